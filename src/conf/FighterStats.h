// The attribute fields a hero or monster star row carries: primaries at level 1, their growth
// per level, flat base values, dodge (ten-thousandths) and attack interval (seconds).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "conf/Milli.h"
#include "conf/RowReader.h"

namespace conf {

struct FighterStats {
  int Id = 0;
  std::string Name;
  int HStar = 0;
  int HPosition = 0;  // 1 front, 2 middle, 3 back
  int HType = 0;      // 1 tank, 2 physical, 3 mage, 4 healer
  Milli Strength, BodyStep, Vitality;
  Milli SValue, BValue, VValue;
  Milli Live, PhyAtt, PhyDef, MagAtt, MagDef;
  Milli Dodge;
  Milli Speed;
};

namespace rows {
void readFighterStats(const Json& row, FighterStats& out);
// A map from card id to its five star rows, row k carrying HStar k and the key's Id.
template <class Row, class Parse>
std::map<int, std::vector<Row>> starTable(const Json& doc, Parse parse) {
  if (!doc.is_object()) fail("the table is not a map");
  std::map<int, std::vector<Row>> out;
  for (const auto& [key, list] : doc.items()) {
    int id = intKey(key, "card id");
    try {
      if (!list.is_array() || list.size() != 5) fail("is not a list of five star rows");
      std::vector<Row> stars;
      for (std::size_t k = 0; k < 5; ++k) {
        Row r = parse(list[k], k == 0);
        if (r.Id != id || r.HStar != static_cast<int>(k + 1))
          fail("star row " + std::to_string(k + 1) + " carries Id " + std::to_string(r.Id) +
               " HStar " + std::to_string(r.HStar));
        stars.push_back(std::move(r));
      }
      out.emplace(id, std::move(stars));
    } catch (const TableError& e) {
      fail(key + ": " + e.what());
    }
  }
  return out;
}
// Star row k (1-5) of an id, or nullptr.
template <class Row>
const Row* starRow(const std::map<int, std::vector<Row>>& table, int id, int star) {
  auto it = table.find(id);
  if (it == table.end()) return nullptr;
  return numberedRow(it->second, star);
}
}  // namespace rows

}  // namespace conf
