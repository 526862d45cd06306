// The battle stat block of one unit: the unit's record (an own hero's HeroData, or the catalogue
// row with the describing fields written over it) and the battle values computed from its totals.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/HeroData.h"
#include "common/ToolFuncs/Calculator.h"
#include "conf/Milli.h"

struct HeroPro : HeroData {
  // From a monster row.
  std::optional<int> Goal;
  std::optional<std::string> Des;
  // Describing fields the block does not name (a recorded unit's randTable, ...), as given.
  nlohmann::json extra = nlohmann::json::object();

  conf::Milli Strengths, BodySteps, Vitalitys;
  int Lives = 0;
  int blood = 0;
  int gas = 0;
  conf::Milli PhyAtts, PhyDefs, MagAtts, MagDefs;
  conf::Milli Crits, Dodges;
  conf::Milli PowerRegs, LifeRegs;
  conf::Milli Speeds, UpCrues;

  // Sets the battle values from a total attribute map (a missing key counts 0).
  void setBattleValues(const Calculator::AttrMap& total);
};
