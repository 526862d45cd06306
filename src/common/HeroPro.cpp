// Battle values of a stat block from its totals.
#include "common/HeroPro.h"

// Turns attribute totals into the starting battle state of a unit: life is floored to a whole
// number, blood starts equal to it and gas at 0.
void HeroPro::setBattleValues(const Calculator::AttrMap& total) {
  auto at = [&](std::string_view key) {
    auto it = total.find(key);
    return it == total.end() ? conf::Milli{} : it->second;
  };
  Strengths = at("Strength");
  BodySteps = at("Body");
  Vitalitys = at("Vitality");
  Lives = static_cast<int>(at("Live").floor());
  blood = Lives;
  gas = 0;
  PhyAtts = at("PhyAtk");
  PhyDefs = at("PhyDef");
  MagAtts = at("MagAtk");
  MagDefs = at("MagDef");
  Crits = at("Crit");
  Dodges = at("Dodge");
  // Both regeneration values add to a base of 50, so a total of 12 gives 62.
  PowerRegs = conf::Milli::whole(50) + at("PowerReg");
  LifeRegs = conf::Milli::whole(50) + at("LifeReg");
  Speeds = at("Speed");
  UpCrues = at("UpCrue");
}
