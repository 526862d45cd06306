// The global helpers of Tools.
#include "common/Tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/common.h"
#include "conf/Constant.h"
#include "lib/print.h"

namespace Tools {

namespace {

// Cost of each character in half units: one-byte characters 1, others 2.
struct Char {
  // Byte offset and byte length into the text that was split, so the entries stay meaningful only
  // beside that text.
  size_t start, bytes;
  int halves;
};

// Steps through the text by the length that utf8CharBytes gives for each lead byte. That length
// must be at least 1, or the loop would never advance.
std::vector<Char> characters(std::string_view text) {
  std::vector<Char> out;
  size_t i = 0;
  while (i < text.size()) {
    size_t n = static_cast<size_t>(utf8CharBytes(static_cast<unsigned char>(text[i])));
    n = std::min(n, text.size() - i);  // a character cut short ends the text
    out.push_back({i, n, n == 1 ? 1 : 2});
    i += n;
  }
  return out;
}

// Null and false alone count as absent here; 0 and an empty string do not.
bool isFalse(const nlohmann::json& v) { return v.is_null() || (v.is_boolean() && !v.get<bool>()); }

}  // namespace

int UTF8Len(std::string_view text) { return utfstrlen(text); }

int UTF8DisplayLen(std::string_view text) {
  int halves = 0;
  for (const auto& c : characters(text)) halves += c.halves;
  // An odd half rounds up to a whole cell: "abc" is 3 halves and gives 2.
  return (halves + 1) / 2;
}

// A single line keeps its own width and the bare font size; more lines take the full line width
// and 3 extra units of height each. With 12 cells at font size 20 and width 100, 240 / 100 rounds
// up to 3 lines, giving 100 x 69. Empty text or a width of zero or less gives height 0.
eng::Size UTF8DisplaySize(std::string_view text, double lineWidth, double fontSize) {
  double w = UTF8DisplayLen(text) * fontSize;
  double lines = lineWidth > 0 ? std::ceil(w / lineWidth) : 0;
  if (lines == 1) return {w, fontSize};
  return {lineWidth, lines * (fontSize + 3)};
}

// Appends the wrapped pieces behind those already in into and returns the room left on the last
// line, so a following text can continue there. With lineUnits 3 and unitsLeft 1, "abcdefghi"
// becomes "ab", "cdefgh" and "i", with 2.5 units left.
WordWrap splitStrByWordWrap(std::string_view text, double lineUnits, double unitsLeft,
                            std::vector<std::string> into) {
  // Half units keep every cost whole.
  const long long fullHalves = static_cast<long long>(std::floor(lineUnits * 2));
  // A negative unitsLeft means the text starts on a whole new line.
  long long left = unitsLeft < 0 ? fullHalves : static_cast<long long>(std::floor(unitsLeft * 2));
  auto chars = characters(text);
  long long total = 0;
  for (const auto& c : chars) total += c.halves;
  WordWrap out{0, std::move(into)};
  if (total <= left) {
    out.pieces.emplace_back(text);
    out.unitsLeft = static_cast<double>(left - total) / 2;
    return out;
  }
  size_t i = 0;
  // Cuts the next piece at i and returns the room it leaves. A fresh line takes at least one
  // character even if it is too wide, otherwise the loop below would never end; the returned room
  // is then negative.
  auto take = [&](long long room, bool freshLine) {
    size_t begin = i;
    long long used = 0;
    while (i < chars.size() && (used + chars[i].halves <= room || (freshLine && i == begin))) {
      used += chars[i].halves;
      ++i;
    }
    size_t from = begin < chars.size() ? chars[begin].start : text.size();
    size_t to = i < chars.size() ? chars[i].start : text.size();
    out.pieces.emplace_back(text.substr(from, to - from));
    return room - used;
  };
  // The started line may have no room for even one character. An empty piece is then added, which
  // keeps the first new piece tied to the started line and the later ones to new lines.
  left = take(left, false);
  while (i < chars.size()) left = take(fullHalves, true);
  out.unitsLeft = static_cast<double>(left) / 2;
  return out;
}

std::vector<std::string> explode(std::string_view separators, std::string_view text) {
  return string_split(text, separators);
}

// Fractions are dropped and the hours are not padded: 75.9 gives "01:15" and 3661 gives "1:01:01".
std::string formatRemainTime(double seconds) {
  long long s = static_cast<long long>(std::trunc(seconds));
  char buf[48];
  if (s > 3600)
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", s / 60, s % 60);
  return buf;
}

// Later sources win, key by key or index by index, and nested values are replaced whole, not
// merged. An object source turns a target that is not an object into an empty object first, while
// an array source is skipped unless the target is an array or null.
nlohmann::json& table_merge(nlohmann::json& target, std::initializer_list<nlohmann::json> sources) {
  for (const auto& source : sources) {
    if (source.is_object()) {
      if (!target.is_object()) target = nlohmann::json::object();
      for (auto it = source.begin(); it != source.end(); ++it) target[it.key()] = it.value();
    } else if (source.is_array()) {
      if (target.is_null()) target = nlohmann::json::array();
      if (!target.is_array()) continue;
      for (size_t k = 0; k < source.size(); ++k) {
        if (k < target.size())
          target[k] = source[k];
        else
          target.push_back(source[k]);
      }
    }
  }
  return target;
}

nlohmann::json table_values(const nlohmann::json& table) {
  nlohmann::json out = nlohmann::json::array();
  if (table.is_structured())
    for (const auto& v : table) out.push_back(v);
  return out;
}

// Keeps the entries of a whose key b lacks or holds as null or false; the values themselves are
// not compared. If b is not an object, all of a comes back.
nlohmann::json table_diff_key(const nlohmann::json& a, const nlohmann::json& b) {
  nlohmann::json out = nlohmann::json::object();
  if (!a.is_object()) return out;
  for (auto it = a.begin(); it != a.end(); ++it) {
    bool present = b.is_object() && b.contains(it.key()) && !isFalse(b[it.key()]);
    if (!present) out[it.key()] = it.value();
  }
  return out;
}

// Sums numbers key by key into a copy of base; entries that are not numbers are skipped. The first
// argument that is not an object ends the whole sum, so those after it are not added.
nlohmann::json table_add(const nlohmann::json& base, std::initializer_list<nlohmann::json> more) {
  nlohmann::json out = base;
  for (const auto& add : more) {
    if (!add.is_object()) break;
    if (!out.is_object()) out = nlohmann::json::object();
    for (auto it = add.begin(); it != add.end(); ++it) {
      if (!it->is_number()) continue;
      // The two branches yield a temporary, so held is a copy that lives to the end of the loop
      // body and is unaffected by the assignment to out.
      const nlohmann::json& held = out.contains(it.key()) ? out[it.key()] : nlohmann::json(0);
      // Two integers stay an integer; a float on either side makes the sum a double, and a held
      // value that is not a number counts as 0.
      if (held.is_number_integer() && it->is_number_integer())
        out[it.key()] = held.get<int64_t>() + it->get<int64_t>();
      else
        out[it.key()] = (held.is_number() ? held.get<double>() : 0.0) + it->get<double>();
    }
  }
  return out;
}

// An object adds its values without their keys. A null list becomes an array even when other has
// nothing to add.
nlohmann::json& table_pushBack(nlohmann::json& list, const nlohmann::json& other) {
  if (list.is_null()) list = nlohmann::json::array();
  if (list.is_array() && other.is_structured())
    for (const auto& v : other) list.push_back(v);
  return list;
}

// Searches the values, not the keys, of an object. JSON equality compares numbers across types, so
// 1 matches 1.0.
bool table_find(const nlohmann::json& table, const nlohmann::json& value) {
  if (!table.is_structured()) return false;
  for (const auto& v : table)
    if (v == value) return true;
  return false;
}

// Primary attributes come first, then the rest, each group in byte order, so the order is the same
// for equal key sets.
std::vector<std::string> sortAttrKeys(const nlohmann::json& attrs) {
  std::vector<std::string> primary, others;
  if (!attrs.is_object()) return {};
  for (auto it = attrs.begin(); it != attrs.end(); ++it)
    (Constant::PrimaryAttr.contains(it.key()) ? primary : others).push_back(it.key());
  std::sort(primary.begin(), primary.end());
  std::sort(others.begin(), others.end());
  primary.insert(primary.end(), others.begin(), others.end());
  return primary;
}

// The tests must stay in ascending order, since each relies on the earlier ones having failed:
// 149999 is a Hero, 150000 a Monster. The last range has no upper end.
int getCardTypeById(int64_t id) {
  if (id < 100000) return Constant::CardType::Error;
  if (id < 150000) return Constant::CardType::Hero;
  if (id < 199999) return Constant::CardType::Monster;
  if (id < 299999) return Constant::CardType::Props;
  if (id < 459999) return Constant::CardType::Equip;
  if (id < 499999) return Constant::CardType::Talisman;
  return Constant::CardType::Piece;
}

int getCardTypeById(const nlohmann::json& id) {
  if (id.is_number_integer()) return getCardTypeById(id.get<int64_t>());
  if (id.is_number_float()) {
    double v = id.get<double>();
    // NaN and infinities must go before the cast, and the cap of 9.0e18 below keeps huge values
    // within int64_t, because casting a double outside that range is undefined.
    if (!std::isfinite(v) || v < 100000) return Constant::CardType::Error;
    // Every bound is a strict less-than, so a fraction belongs to the range of its whole part.
    return getCardTypeById(static_cast<int64_t>(std::min(std::floor(v), 9.0e18)));
  }
  return Constant::CardType::Error;
}

eng::Size getWinSize() { return pWinSize; }

namespace {

std::string scalar(const nlohmann::json& v) {
  if (v.is_string()) return "'" + v.get<std::string>() + "'";
  return v.dump();
}

// Prints one line per scalar and an opening and closing line per container, going four spaces
// deeper at each level. Array positions are shown from 1, not 0.
void dump(const nlohmann::json& v, const std::string& indent, const std::string& head) {
  if (!v.is_structured()) {
    print(indent + head + scalar(v) + ",");
    return;
  }
  print(indent + head + "{");
  std::string inner = indent + "    ";
  if (v.is_array()) {
    for (size_t i = 0; i < v.size(); ++i) dump(v[i], inner, "[" + std::to_string(i + 1) + "] = ");
  } else {
    // Keys that are whole numbers first, in numeric order; then the rest in byte order.
    std::vector<std::pair<long long, std::string>> numeric;
    std::vector<std::string> names;
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& k = it.key();
      char* end = nullptr;
      // A key counts as a number only if strtoll consumes all of it, so "12a" goes to names.
      // Numeric order puts "2" before "10", which byte order would not.
      long long n = std::strtoll(k.c_str(), &end, 10);
      if (!k.empty() && end && *end == '\0')
        numeric.emplace_back(n, k);
      else
        names.push_back(k);
    }
    std::sort(numeric.begin(), numeric.end());
    for (auto& [n, k] : numeric) dump(v[k], inner, "[" + std::to_string(n) + "] = ");
    for (auto& k : names) dump(v[k], inner, "[" + k + "] = ");
  }
  print(indent + "},");
}

}  // namespace

// A lone scalar prints without the trailing comma that dump adds to entries; a container starts at
// no indent with the prefix before its brace.
void print_value(const nlohmann::json& value, const std::string& prefix) {
  if (!value.is_structured()) {
    print(prefix + scalar(value));
    return;
  }
  dump(value, "", prefix);
}

}  // namespace Tools
