// VIP levels, loaded once from VIP.json.
#include "conf/VIP.h"

#include "conf/RowReader.h"

namespace conf::VIP {

namespace {

// Turns the VIP document into rows by level and answers lookups on them. The first accessor call
// makes table() parse the document into a static const Table, and later calls read that same
// object, so the returned references and pointers stay usable after the call. Lookups by level go
// through levels(), and dailyLimit puts a default on top of privilegeValue.
VipRow parseRow(const rows::Json& r) {
  VipRow row;
  row.Rmb = rows::optInt(r, "Rmb");
  for (const auto& p : rows::listField(r, "privilege")) {
    VipPrivilege entry;
    entry.Func = rows::textField(p, "Func");
    const auto& v = rows::field(p, "value");
    if (entry.Func == "open") {
      if (!v.is_array()) rows::fail("the value of open is not a list of keys");
      for (const auto& key : v) entry.open.push_back(rows::asText(key, "open key"));
    } else {
      entry.value = rows::asInt(v, entry.Func);
    }
    row.privilege.push_back(std::move(entry));
  }
  return row;
}

struct Table {
  std::map<int, VipRow> levels;
  VipRow unkeyed;
};

const Table& table() {
  static const Table t = rows::parseTable("VIP", [](const rows::Json& doc) {
    if (!doc.is_object()) rows::fail("the table is not a map of levels");
    Table out;
    for (const auto& [key, value] : doc.items()) {
      // Must come before intKey, so the blank key never becomes a level.
      if (key.empty()) {
        out.unkeyed = parseRow(value);
        continue;
      }
      out.levels.emplace(rows::intKey(key, "VIP level"), parseRow(value));
    }
    return out;
  });
  return t;
}

}  // namespace

const std::map<int, VipRow>& levels() { return table().levels; }
const VipRow& unkeyedRow() { return table().unkeyed; }

const VipRow* row(int level) {
  auto it = levels().find(level);
  return it == levels().end() ? nullptr : &it->second;
}

int maxLevel() {
  // Stops at the first gap: levels 0, 1, 2 and 4 give 2.
  int n = 0;
  while (levels().count(n + 1)) ++n;
  return n;
}

std::optional<int> privilegeValue(int level, std::string_view key) {
  const VipRow* r = row(level);
  if (!r) return std::nullopt;
  // An "open" entry matches too and yields 0, because its keys are kept in the list and value
  // stays at its default.
  for (const auto& p : r->privilege)
    if (p.Func == key) return p.value;
  return std::nullopt;
}

int dailyLimit(int level, std::string_view key) { return privilegeValue(level, key).value_or(1); }

}  // namespace conf::VIP
