// Props, loaded once from Tool.json.
#include "conf/Tool.h"

#include "conf/RowReader.h"

namespace conf::Tool {

// Parses the prop table on the first call and keeps it as a map by id, since prop ids need not be
// consecutive. The map does not change afterwards, so pointers from row() stay valid. A failed
// load throws and leaves the table unset, so the next call tries again.
const std::map<int, ToolRow>& rows() {
  static const std::map<int, ToolRow> table = rows::parseTable("Tool", [](const rows::Json& doc) {
    if (!doc.is_object()) rows::fail("the table is not a map of prop ids");
    std::map<int, ToolRow> out;
    for (const auto& [key, r] : doc.items()) {
      ToolRow row;
      row.Id = rows::intField(r, "Id");
      if (row.Id != rows::intKey(key, "prop id")) rows::fail("prop " + key + " carries another Id");
      row.Name = rows::textField(r, "Name");
      // Optional fields keep "absent" apart from 0, but a wrong type still fails the load.
      row.Des = rows::optText(r, "Des");
      row.Color = rows::intField(r, "Color");
      row.Gold = rows::optInt(r, "Gold");
      row.Effect = rows::optInt(r, "Effect");
      row.Effect1 = rows::optInt(r, "Effect1");
      row.CanUse = rows::optInt(r, "CanUse");
      row.IsSell = rows::optInt(r, "IsSell");
      row.Show = rows::optInt(r, "Show");
      row.Type = rows::optInt(r, "Type");
      out.emplace(row.Id, std::move(row));
    }
    return out;
  });
  return table;
}

// Uses find(), as operator[] would need a mutable map and would insert unknown ids.
const ToolRow* row(int id) {
  auto it = rows().find(id);
  return it == rows().end() ? nullptr : &it->second;
}

}  // namespace conf::Tool
