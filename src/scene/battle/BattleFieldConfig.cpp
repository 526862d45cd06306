// The battle field's fixed tables and the debug switch, which only a development build with
// the battle debug flag ever throws.
#include "scene/battle/BattleFieldConfig.h"

#include <algorithm>

#include "lib/config.h"
#include "scene/battle/BattleUnit.h"

namespace BattleFieldConfig {

using conf::operator""_milli;

// Serves the battle's lookup tables and holds one process-wide debug setting. The tables are built
// on first use and handed out by reference. The setting takes its first value from the build flags
// when first read, setConfig can replace it afterwards, and createStartVal consults it for a
// unit's starting energy.
bool isBossHero(int64_t id) { return std::find(BossHero.begin(), BossHero.end(), id) != BossHero.end(); }

const std::map<int, conf::Milli>& SufferStatusDelayTime() {
  static const std::map<int, conf::Milli> table{
      {101, 0.15_milli}, {102, 0.18_milli}, {103, 0.18_milli}, {104, 0.18_milli},
      {105, 0.15_milli}, {106, 0.18_milli}, {107, 0.18_milli}, {108, 0.18_milli},
      {109, 0.18_milli}, {110, 0.18_milli}, {19, 0.12_milli},  {6, 0.18_milli}};
  return table;
}

const std::map<int, Offset>& SufferStatusSite() {
  static const std::map<int, Offset> table{
      {7, {40, -20}},   {12, {30, 150}},  {20, {20, -50}},  {21, {0, 0}},     {101, {30, 0}},
      {102, {30, 120}}, {103, {30, 120}}, {104, {30, 120}}, {105, {30, 120}}, {106, {30, 120}},
      {107, {30, 120}}, {108, {30, 120}}, {109, {30, 120}}, {110, {30, 120}}};
  return table;
}

namespace {
DataConfig& current() {
  static DataConfig config = [] {
    DataConfig c;
    // Both conditions must hold; otherwise both fields stay 0.
    if (config::SET_BattleDEBUG == 1 && config::STATUS_CHANGE == config::kModeDevelopment)
      c = {1, 1};
    return c;
  }();
  return config;
}
}  // namespace

const DataConfig& dataConfig() { return current(); }

// The whole setting is replaced, so passing false clears both fields, including values the build
// flags had set.
void setConfig(bool on) { current() = on ? DataConfig{1, 1} : DataConfig{}; }

BattleUnit& createStartVal(BattleUnit& unit) {
  // With the setting off, the unit keeps the gas it came with.
  if (dataConfig().selfHeroGasVal == 1) unit.gas = 1000;
  return unit;
}

}  // namespace BattleFieldConfig
