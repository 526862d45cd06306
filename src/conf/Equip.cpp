// Equipment records, loaded once from Equip.json.
#include "conf/Equip.h"

#include "conf/RowReader.h"

namespace conf::Equip {

namespace {
EquipRecord read(const rows::Json& r) {
  EquipRecord e;
  e.Id = rows::intField(r, "Id");
  e.Name = rows::textField(r, "Name");
  e.Des = rows::textField(r, "Des");
  e.AttributeDesc = rows::textField(r, "AttributeDesc");
  e.Color = rows::intField(r, "Color");
  e.NeedLevel = rows::intField(r, "NeedLevel");
  e.Gold = rows::intField(r, "Gold");
  e.EncExp = rows::intField(r, "EncExp");
  e.CanEqu = rows::intField(r, "CanEqu");
  for (const auto& [key, v] : rows::objectField(r, "Attribute").items())
    e.Attribute.emplace(key, rows::asInt(v, key));
  for (const auto& [key, list] : rows::objectField(r, "EncAttr").items()) {
    if (!list.is_array()) rows::fail("EncAttr " + key + " is not a list");
    // The entry is created before its values are read, so an empty list leaves the attribute
    // present with no values.
    auto& values = e.EncAttr[key];
    // File order is kept because position carries the meaning: the first value is for refine level
    // 1, the second for level 2.
    for (const auto& v : list) values.push_back(rows::asInt(v, key));
  }
  e.Esp = rows::optInt(r, "Esp");
  // A missing field leaves Synthesis unset, which differs from an empty list: that one is set but
  // names no materials.
  if (r.contains("Synthesis")) {
    std::vector<int> materials;
    for (const auto& m : rows::listField(r, "Synthesis"))
      materials.push_back(rows::asInt(m, "Synthesis entry"));
    e.Synthesis = std::move(materials);
  }
  return e;
}
}  // namespace

const std::map<int, EquipRecord>& all() {
  static const auto table = rows::parseTable("Equip", [](const rows::Json& doc) {
    if (!doc.is_object()) rows::fail("the table is not a map");
    std::map<int, EquipRecord> out;
    for (const auto& [key, r] : doc.items()) {
      int id = rows::intKey(key, "equipment id");
      // A TableError raised while reading the record is caught here and reported again with the
      // record's key in front, so the message tells which item is bad.
      try {
        EquipRecord e = read(r);
        // The key and the Id inside must agree, so a record found by id carries that same id.
        if (e.Id != id) rows::fail("carries Id " + std::to_string(e.Id));
        out.emplace(id, std::move(e));
      } catch (const TableError& err) {
        rows::fail(key + ": " + err.what());
      }
    }
    return out;
  });
  return table;
}

const EquipRecord* record(int id) {
  auto it = all().find(id);
  return it == all().end() ? nullptr : &it->second;
}

}  // namespace conf::Equip
