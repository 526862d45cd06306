// Talismans, loaded once from FaBao.json.
#include "conf/FaBao.h"

#include "conf/RowReader.h"

namespace conf::FaBao {

namespace {

// Keeps the order of the list, which pairs the codes in Add with the texts in ExtraDesc by
// position. One bad entry is reported under the field's key.
std::vector<std::string> texts(const rows::Json& row, std::string_view key) {
  std::vector<std::string> out;
  for (const auto& v : rows::listField(row, key)) out.push_back(rows::asText(v, key));
  return out;
}

FaBaoRow parseRow(const rows::Json& r) {
  FaBaoRow row;
  row.Id = rows::intField(r, "Id");
  row.Name = rows::textField(r, "Name");
  row.Des = rows::textField(r, "Des");
  row.Color = rows::intField(r, "Color");
  row.Type = rows::intField(r, "Type");
  row.EncExp = rows::intField(r, "EncExp");
  // The keys are taken as they come, so level 1 values and their "Grow" gains end up side by side
  // in one map.
  for (const auto& [key, value] : rows::objectField(r, "Attr").items())
    row.Attr.emplace(key, rows::asMilli(value, key));
  row.Add = texts(r, "Add");
  row.ExtraDesc = texts(r, "ExtraDesc");
  return row;
}

}  // namespace

const std::map<int, std::vector<FaBaoRow>>& talismans() {
  static const std::map<int, std::vector<FaBaoRow>> table =
      rows::parseTable("FaBao", [](const rows::Json& doc) {
        if (!doc.is_object()) rows::fail("the table is not a map of talisman ids");
        std::map<int, std::vector<FaBaoRow>> out;
        for (const auto& [key, colours] : doc.items()) {
          int id = rows::intKey(key, "talisman id");
          // The rows of one talisman are numbered by Color, which lets row() look a colour up by
          // its number.
          auto list = rows::numberedList<FaBaoRow>(colours, "Color", parseRow);
          // A row listed under key 7 but carrying Id 8 fails the load.
          for (const auto& r : list)
            if (r.Id != id)
              rows::fail("talisman " + key + " holds a row of id " + std::to_string(r.Id));
          out.emplace(id, std::move(list));
        }
        return out;
      });
  return table;
}

// An unknown id gives nullptr before the colour is looked at.
const FaBaoRow* row(int id, int colour) {
  auto it = talismans().find(id);
  if (it == talismans().end()) return nullptr;
  return rows::numberedRow(it->second, colour);
}

}  // namespace conf::FaBao
