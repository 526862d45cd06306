// What a hero keeps whatever its star: texts, sex, summon star, attack cycles and the six items
// of equipment for each advancement class 1-9.
#pragma once

#include <array>
#include <map>
#include <string>

namespace conf {

struct HeroExtrasRecord {
  int Id = 0;
  std::string Name;
  std::string Des;  // may go on after a line break with "选择理由"
  int Sex = 0;      // 0 female, 1 male
  int BeginS = 0;   // star at which the hero is summoned
  std::string SoulDes;
  std::array<int, 5> Skill1{};  // attack cycle: 0 normal attack, 2 or 3 a skill
  std::array<int, 5> Skill2{};
  std::array<std::array<int, 6>, 9> Equip{};  // Equip[class - 1][slot - 1]

  // Slot items of an advancement class 1-9, or nullptr outside it.
  const std::array<int, 6>* equipOfClass(int totalClass) const {
    if (totalClass < 1 || totalClass > 9) return nullptr;
    return &Equip[static_cast<std::size_t>(totalClass) - 1];
  }
};

namespace HeroES {
const std::map<int, HeroExtrasRecord>& all();
const HeroExtrasRecord* record(int heroId);  // nullptr without a row
}  // namespace HeroES

}  // namespace conf
