// Hero bonds: for every hero its bond rows in order. A bond raises one attribute (the row's one
// attribute key) by a percentage per purple step while the partner Rid stands in the line-up.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace conf {

struct HeroBondRow {
  int Id = 0;
  std::string Name;
  int Index = 0;
  int Rid = 0;
  std::string Des;
  std::string AttrKey;      // the attribute key the row carries, e.g. "PhyAtt"
  std::vector<int> Values;  // its percentages, one per purple step
};

namespace HeroR {
const std::map<int, std::vector<HeroBondRow>>& all();
const std::vector<HeroBondRow>* bonds(int heroId);  // nullptr without bonds
}  // namespace HeroR

}  // namespace conf
