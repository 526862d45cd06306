// Item sources, loaded once from ItemDropWay.json.
#include "conf/ItemDropWay.h"

#include "conf/RowReader.h"

namespace conf::ItemDropWay {

namespace {

// Builds the map from item id to the places the item comes from, once, on the first call of
// rows(). parseRow fills one row, using stagesByChapter for the two campaign maps and ints for
// plain number lists. A source missing from the row becomes an empty container, so users can loop
// over each field without asking whether it was there.
std::map<int, std::vector<int>> stagesByChapter(const rows::Json& r, std::string_view key) {
  std::map<int, std::vector<int>> out;
  if (!r.contains(key)) return out;
  for (const auto& [chapter, stages] : rows::objectField(r, key).items()) {
    std::vector<int> list;
    if (!stages.is_array())
      rows::fail(std::string(key) + " of chapter " + chapter + " is not a list");
    for (const auto& s : stages) list.push_back(rows::asInt(s, key));
    // Chapter keys are text in the document and become numbers here: "3" with [5, 10] is stored as
    // 3 -> {5, 10}.
    out.emplace(rows::intKey(chapter, "chapter"), std::move(list));
  }
  return out;
}

std::vector<int> ints(const rows::Json& r, std::string_view key) {
  std::vector<int> out;
  // No key means no entries, not an error; a key that is present must hold whole numbers.
  if (!r.contains(key)) return out;
  for (const auto& v : rows::listField(r, key)) out.push_back(rows::asInt(v, key));
  return out;
}

// Name is the one field read without first allowing for its absence.
ItemDropWayRow parseRow(const rows::Json& r) {
  ItemDropWayRow row;
  row.Name = rows::textField(r, "Name");
  row.normal = stagesByChapter(r, "normal");
  row.elite = stagesByChapter(r, "elite");
  row.Mi = ints(r, "Mi");
  if (r.contains("FitOut"))
    for (const auto& f : rows::listField(r, "FitOut"))
      row.FitOut.push_back({rows::intField(f, "Id"), rows::intField(f, "TotalClass")});
  row.special = ints(r, "special");
  if (r.contains("Adventure"))
    for (const auto& a : rows::listField(r, "Adventure"))
      row.Adventure.push_back({rows::intField(a, "Id"), rows::intField(a, "Star")});
  return row;
}

}  // namespace

const std::map<int, ItemDropWayRow>& rows() {
  static const std::map<int, ItemDropWayRow> table =
      rows::parseTable("ItemDropWay", [](const rows::Json& doc) {
        if (!doc.is_object()) rows::fail("the table is not a map of item ids");
        std::map<int, ItemDropWayRow> out;
        for (const auto& [key, r] : doc.items())
          out.emplace(rows::intKey(key, "item id"), parseRow(r));
        return out;
      });
  return table;
}

// Searches the shared map without adding to it, so an unknown item gives nullptr and not an empty
// row.
const ItemDropWayRow* row(int itemId) {
  auto it = rows().find(itemId);
  return it == rows().end() ? nullptr : &it->second;
}

}  // namespace conf::ItemDropWay
