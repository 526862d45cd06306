// Parameter checks: JSON null counts as absent (encoders drop nothing else).
#include "server/commands/Params.h"

#include <stdexcept>

#include "server/codec/Json.h"

namespace gs {

namespace {

// Turns a request's JSON into typed values by a declared list of fields, and hands them to the
// handlers. The builder methods of ParamSpec append fields; check walks them in that order and
// passes each present value to take, which stores it in the one Params map for its kind. Records
// inside lists and maps go through check again with their own ParamSpec, so nesting is recursive.
// A bad request comes back as an error text, while an accessor that asks for a key under the wrong
// kind, or for an absent one, throws std::logic_error.
template <class Map>
const typename Map::mapped_type& lookup(const Map& m, std::string_view key, const char* what) {
  auto it = m.find(key);
  if (it == m.end()) throw std::logic_error(std::string("parameter not checked as ") + what + ": " + std::string(key));
  return it->second;
}

// Both bounds are inclusive: with min 1 and max 3, 0 entries are too few, 3 pass and 4 are too
// many. A Size left at its defaults admits only an empty list or map.
std::string sizeFault(const std::string& key, std::size_t n, ParamSpec::Size size) {
  if (n < size.min) return "p." + key + " has too few entries";
  if (n > size.max) return "p." + key + " has too many entries";
  return {};
}

}  // namespace

// A handler asks this before reading an optional key, since the accessors throw on an absent one.
// A key sent as JSON null was never stored, so it is absent here too.
bool Params::has(std::string_view key) const {
  return values_.count(key) != 0 || integerLists_.count(key) != 0 || recordLists_.count(key) != 0 ||
         integerMaps_.count(key) != 0 || recordMaps_.count(key) != 0;
}

// Numbers and texts share values_, so the variant's type must be checked as well as the key. A
// field declared textOrNumber is stored as text and has to be read with text().
std::int64_t Params::integer(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::int64_t>(it->second))
    throw std::logic_error("parameter not checked as a number: " + std::string(key));
  return std::get<std::int64_t>(it->second);
}

const std::string& Params::text(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second))
    throw std::logic_error("parameter not checked as a text: " + std::string(key));
  return std::get<std::string>(it->second);
}

const std::vector<std::int64_t>& Params::integers(std::string_view key) const {
  return lookup(integerLists_, key, "a list of numbers");
}

const std::vector<Params>& Params::records(std::string_view key) const {
  return lookup(recordLists_, key, "a list of records");
}

const std::map<std::string, std::int64_t>& Params::integerMap(std::string_view key) const {
  return lookup(integerMaps_, key, "a map of numbers");
}

const std::map<std::string, Params>& Params::recordMap(std::string_view key) const {
  return lookup(recordMaps_, key, "a map of records");
}

ParamSpec& ParamSpec::integer(std::string key, std::int64_t min, std::int64_t max, Need need) {
  fields_.push_back(Field{std::move(key), Kind::Integer, min, max, 0, need});
  return *this;
}

ParamSpec& ParamSpec::text(std::string key, std::size_t maxBytes, Need need) {
  fields_.push_back(Field{std::move(key), Kind::Text, 0, 0, maxBytes, need});
  return *this;
}

ParamSpec& ParamSpec::textOrNumber(std::string key, std::size_t maxBytes, Need need) {
  fields_.push_back(Field{std::move(key), Kind::TextOrNumber, 0, 0, maxBytes, need});
  return *this;
}

ParamSpec& ParamSpec::integerList(std::string key, Size size, std::int64_t min, std::int64_t max, Need need) {
  fields_.push_back(Field{std::move(key), Kind::IntegerList, min, max, 0, need, size});
  return *this;
}

ParamSpec& ParamSpec::recordList(std::string key, Size size, ParamSpec entry, Need need) {
  // The entry list sits behind a shared pointer because a Field cannot hold a ParamSpec by value
  // while that class is still being defined. Copies of the spec share the one const entry list.
  fields_.push_back(Field{std::move(key), Kind::RecordList, 0, 0, 0, need, size,
                          std::make_shared<const ParamSpec>(std::move(entry))});
  return *this;
}

ParamSpec& ParamSpec::integerMap(std::string key, Size size, std::size_t keyBytes, std::int64_t min,
                                 std::int64_t max, Need need) {
  fields_.push_back(Field{std::move(key), Kind::IntegerMap, min, max, keyBytes, need, size});
  return *this;
}

ParamSpec& ParamSpec::recordMap(std::string key, Size size, std::size_t keyBytes, ParamSpec entry, Need need) {
  fields_.push_back(Field{std::move(key), Kind::RecordMap, 0, 0, keyBytes, need, size,
                          std::make_shared<const ParamSpec>(std::move(entry))});
  return *this;
}

// Checks come before the emplace in each branch, so a faulty value leaves nothing of its key in
// out. If a key were declared twice with the same storage, emplace would keep the first value.
std::string ParamSpec::take(const Field& f, const nlohmann::json& v, Params& out) const {
  const std::string& key = f.key;
  // For the entries of lists and maps: n is written only when the entry passes, with min and max
  // both allowed.
  auto number = [&](const nlohmann::json& e, std::int64_t& n) -> std::string {
    auto whole = wholeNumber(e);
    if (!whole) return "p." + key + " holds something that is not a whole number";
    if (*whole < f.min || *whole > f.max) return "p." + key + " holds a number out of range";
    n = *whole;
    return {};
  };
  auto record = [&](const nlohmann::json& e, Params& r) -> std::string {
    if (!e.is_object()) return "p." + key + " holds something that is not a record";
    ParamsOutcome inner = f.entry->check(e);
    // The inner fault is kept behind the outer key: a record in "items" without its "id" gives
    // "p.items: p.id is missing".
    if (!inner.params) return "p." + key + ": " + inner.error;
    r = std::move(*inner.params);
    return {};
  };
  // Length is counted in bytes, not characters. An empty map key is refused, whereas an empty text
  // value passes.
  auto mapKey = [&](const std::string& k) -> std::string {
    if (k.empty() || k.size() > f.maxBytes) return "p." + key + " has a key of a wrong length";
    if (k.find('\0') != std::string::npos) return "p." + key + " has a key holding a NUL";
    return {};
  };

  switch (f.kind) {
    case Kind::Integer: {
      auto n = wholeNumber(v);
      if (!n) return "p." + key + " is not a whole number";
      if (*n < f.min || *n > f.max) return "p." + key + " is out of range";
      out.values_.emplace(key, *n);
      return {};
    }
    case Kind::Text:
    case Kind::TextOrNumber: {
      // A number is accepted only for TextOrNumber and becomes its decimal digits, so 42 and "42"
      // end up as the same text. The length and NUL checks below then apply to both forms.
      std::string text;
      if (v.is_string()) text = v.get<std::string>();
      else if (auto n = wholeNumber(v); n && f.kind == Kind::TextOrNumber) text = std::to_string(*n);
      else return "p." + key + " is not a text";
      if (text.size() > f.maxBytes) return "p." + key + " is too long";
      if (text.find('\0') != std::string::npos) return "p." + key + " holds a NUL";
      out.values_.emplace(key, std::move(text));
      return {};
    }
    case Kind::IntegerList:
    case Kind::RecordList: {
      if (!v.is_array()) return "p." + key + " is not a list";
      // The size is checked before the entries are walked, so an oversized list is turned away
      // without converting any of it.
      if (std::string fault = sizeFault(key, v.size(), f.size); !fault.empty()) return fault;
      if (f.kind == Kind::IntegerList) {
        std::vector<std::int64_t> list;
        for (const auto& e : v) {
          std::int64_t n = 0;
          if (std::string fault = number(e, n); !fault.empty()) return fault;
          list.push_back(n);
        }
        out.integerLists_.emplace(key, std::move(list));
      } else {
        std::vector<Params> list;
        for (const auto& e : v) {
          // A fresh Params for each entry, because record moves its result into r and r is then
          // moved into the list.
          Params r;
          if (std::string fault = record(e, r); !fault.empty()) return fault;
          list.push_back(std::move(r));
        }
        out.recordLists_.emplace(key, std::move(list));
      }
      return {};
    }
    case Kind::IntegerMap:
    case Kind::RecordMap: {
      if (!v.is_object()) return "p." + key + " is not a map";
      if (std::string fault = sizeFault(key, v.size(), f.size); !fault.empty()) return fault;
      if (f.kind == Kind::IntegerMap) {
        std::map<std::string, std::int64_t> map;
        for (auto it = v.begin(); it != v.end(); ++it) {
          std::int64_t n = 0;
          // The key is checked before its value, so an entry with both faults is reported for its
          // key.
          if (std::string fault = mapKey(it.key()); !fault.empty()) return fault;
          if (std::string fault = number(it.value(), n); !fault.empty()) return fault;
          map.emplace(it.key(), n);
        }
        out.integerMaps_.emplace(key, std::move(map));
      } else {
        std::map<std::string, Params> map;
        for (auto it = v.begin(); it != v.end(); ++it) {
          Params r;
          if (std::string fault = mapKey(it.key()); !fault.empty()) return fault;
          if (std::string fault = record(it.value(), r); !fault.empty()) return fault;
          map.emplace(it.key(), std::move(r));
        }
        out.recordMaps_.emplace(key, std::move(map));
      }
      return {};
    }
  }
  // Each kind returns inside the switch; this line is reached only by a value outside the enum.
  return "p." + key + " has an unknown kind";
}

// Stops at the first fault in declaration order and then returns no params at all. A p that is not
// an object finds no keys, so it fails on the first required field but passes when the declared
// fields are all optional.
ParamsOutcome ParamSpec::check(const nlohmann::json& p) const {
  Params out;
  for (const Field& f : fields_) {
    auto it = p.find(f.key);
    if (it == p.end() || it->is_null()) {
      if (f.need == Need::Required) return {std::nullopt, "p." + f.key + " is missing"};
      // An absent optional key leaves no default behind; the handler learns of it through has().
      continue;
    }
    if (std::string fault = take(f, *it, out); !fault.empty()) return {std::nullopt, std::move(fault)};
  }
  return {std::move(out), {}};
}

}  // namespace gs
