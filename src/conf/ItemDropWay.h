// Where items come from, per item id (equipment, hero souls, pieces): the campaign stages that
// drop it, what it is a synthesis material of, who wears it at which class, special sources and
// four-beast sources. An empty field is a field the row does not have.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace conf {

struct DropWayFit {
  int Id = 0;          // hero id
  int TotalClass = 0;  // advancement class at which the hero wears the item
};

struct DropWayAdventure {
  int Id = 0;  // card that labels the four-beast channel
  int Star = 0;
};

struct ItemDropWayRow {
  std::string Name;
  std::map<int, std::vector<int>> normal;  // chapter -> stage indices of Instance
  std::map<int, std::vector<int>> elite;   // chapter -> stage indices of InstanceJ
  std::vector<int> Mi;                     // equipment this item is a material of
  std::vector<DropWayFit> FitOut;
  std::vector<int> special;  // 1-3, texts in Document::SpecailDropWayDes
  std::vector<DropWayAdventure> Adventure;
};

namespace ItemDropWay {
const std::map<int, ItemDropWayRow>& rows();
const ItemDropWayRow* row(int itemId);  // nullptr: the item has no channels
}  // namespace ItemDropWay

}  // namespace conf
