// Equipment: the gear heroes wear in their six slots and the blueprints ("图纸") that only serve
// as synthesis material, with attributes by refine level and how each item is synthesised.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace conf {

struct EquipRecord {
  int Id = 0;
  std::string Name;
  std::string Des;
  std::string AttributeDesc;
  int Color = 0;  // 1 white, 2 green, 3 blue, 4 purple
  int NeedLevel = 0;
  int Gold = 0;
  int EncExp = 0;
  int CanEqu = 0;
  std::map<std::string, int> Attribute;             // at refine level 0
  std::map<std::string, std::vector<int>> EncAttr;  // [n - 1] is the full value at refine level n
  std::optional<int> Esp;                           // own pieces that make one item
  std::optional<std::vector<int>> Synthesis;        // materials; an id listed twice is needed twice

  bool isBlueprint() const { return Name.find("图纸") != std::string::npos; }
};

namespace Equip {
const std::map<int, EquipRecord>& all();
const EquipRecord* record(int id);  // nullptr outside the table
}  // namespace Equip

}  // namespace conf
