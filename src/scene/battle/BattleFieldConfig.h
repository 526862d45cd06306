// The battle field's fixed data: sound names, status-code groups, boss ids and their range
// growth, the hit-clip tables, the tutorial constants and the development debug switch.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>

#include "conf/Milli.h"

struct BattleUnit;

namespace BattleFieldConfig {

namespace Audio {
inline constexpr std::string_view battle_big_cure = "battle_big_cure";
inline constexpr std::string_view battle_collect = "battle_collect";
inline constexpr std::string_view battle_common = "battle_common";
inline constexpr std::string_view battle_die = "battle_die";
inline constexpr std::string_view battle_fail = "battle_fail";
inline constexpr std::string_view battle_hero_up = "battle_hero_up";
inline constexpr std::string_view battle_mag_big_attack = "battle_mag_big_attack";
inline constexpr std::string_view battle_phy_big_attack = "battle_phy_big_attack";
inline constexpr std::string_view battle_skill = "battle_skill";
inline constexpr std::string_view battle_suffer = "battle_suffer";
inline constexpr std::string_view battle_team_up = "battle_team_up";
inline constexpr std::string_view battle_win1 = "battle_win1";
inline constexpr std::string_view battle_win4 = "battle_win4";
inline constexpr std::string_view bg1 = "battle_bg1";
inline constexpr std::string_view bg2 = "battle_bg2";
inline constexpr std::string_view bg3 = "battle_bg3";
}  // namespace Audio

// Status codes that stop a unit walking or attacking.
namespace AttackPauseSkill {
inline constexpr std::array<int, 3> pause_all_walk{13, 14, 6};
inline constexpr std::array<int, 3> pause_all_skill{13, 14, 6};
inline constexpr std::array<int, 1> pause_all_PhyAtts{10};
inline constexpr std::array<int, 2> pause_all_MagAtts{11, 3};
}  // namespace AttackPauseSkill

// Ended by damage; no big attack while one is on.
inline constexpr std::array<int, 4> AttackRemoveSkill{13, 14, 3, 6};

// Range growth in a boss wave: enemy sites, own sites.
struct SiteGrowth {
  int enemy, own;
};
inline constexpr SiteGrowth HeroSiteOther{300, 170};

// The four beasts' boss ids.
inline constexpr std::array<int64_t, 4> BossHero{105130, 105140, 105150, 105160};
bool isBossHero(int64_t id);

// Hit clips of these SufferStatus values loop.
inline constexpr std::array<int, 17> SufferStatusIsCycle{101, 102, 103, 104, 105, 106, 107, 108, 109,
                                                         110, 19,  6,   7,   10,  12,  14,  15};
// Seconds per frame of a hit clip, by SufferStatus.
const std::map<int, conf::Milli>& SufferStatusDelayTime();
struct Offset {
  int x, y;
};
// Extra offset of a hit clip, by SufferStatus.
const std::map<int, Offset>& SufferStatusSite();

namespace Guide {
inline constexpr int getBigGas = 100;
inline constexpr int64_t sendBigHero = 103025;
}  // namespace Guide

// The debug switch: empty in every live build.
struct DataConfig {
  int openAllSkill = 0;
  int selfHeroGasVal = 0;
};
const DataConfig& dataConfig();
// Thrown once at load in a development build with the battle debug flag on; tests may call it.
void setConfig(bool on = true);

// The unit with full energy when selfHeroGasVal is on.
BattleUnit& createStartVal(BattleUnit& unit);

}  // namespace BattleFieldConfig
