// A hero as the player model keeps it: the copied star row, what the server's hero record says
// (level, exp, stars, site, class, skills, slots, talisman), the soul counts, and the computed
// totals written over the row. Fields no record has described stay absent.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "common/TalismanData.h"
#include "conf/FighterStats.h"
#include "conf/Milli.h"
#include "conf/hero.h"

// One equipment slot of the hero's current class.
struct EquipSlot {
  int Id = 0;
  bool isEquip = false;
  std::optional<int> EnchantLv;   // worn slots only
  std::optional<int> EnchantExp;  // worn slots only
  friend bool operator==(const EquipSlot&, const EquipSlot&) = default;
};

struct HeroData : conf::FighterStats {
  // From the hero row; absent on a unit built from a monster row.
  std::optional<int> HOpen;
  std::optional<int> IsBoss;

  // From the hero record.
  std::optional<int> Exp;
  std::optional<int> Star;  // the same value as HStar
  std::optional<int> Lv;
  std::optional<int> Site;  // 1-5, 0 not lined up
  std::optional<int> TotalClass;
  std::optional<int> RealClass;
  std::optional<int> Quality;
  std::optional<std::array<int, 3>> SkillLv;  // skills 1-3, 0 not learned
  std::optional<std::vector<EquipSlot>> EquipList;
  std::optional<TalismanData> Talisman;  // none worn, or not described
  bool IsSummon = false;
  int CurSoulNum = 0;
  int NeedSoulNum = -1;
  std::optional<int> Capacity;  // owned heroes only

  // Totals that have no row field of their own (Strength, Vitality, Live, PhyDef, MagDef, Dodge
  // and Speed hold their totals in the row fields once parsed). Crit and UpCrue only with gear.
  std::optional<conf::Milli> Body, PhyAtk, MagAtk, PowerReg, LifeReg, Crit, UpCrue;

  static HeroData fromRow(const conf::HeroStarRow& row);
  static HeroData fromFighter(const conf::FighterStats& row);

  // Writes a freshly parsed record over this one in place. Capacity survives a parse that did not
  // set it; every other field takes the fresh value, so gear taken off no longer leaves Crit or
  // UpCrue behind.
  void merge(const HeroData& fresh);

  // The star used for table reads: Star, else the row's HStar, else 1.
  int starOr1() const;
  int lvOr1() const { return Lv.value_or(1); }
  int classOr1() const { return TotalClass.value_or(1); }
};
