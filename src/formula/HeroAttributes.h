// A hero's or monster's attributes from its star row, level, class and worn gear, and its
// fighting power: the one chain both the game and the server work out (the arena's `Capa`).
// Table decimals are whole thousandths (Milli) and every step floors exactly where it reads floor.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "conf/Milli.h"

namespace formula {

using conf::Milli;
// Attribute key -> value, keys spelt as the formulas name them (Body, PhyAtk, MagAtk, ...).
using AttrMap = std::map<std::string, Milli, std::less<>>;

// One equipment slot of a unit.
struct WornItem {
  int Id = 0;
  bool isEquip = false;
  std::optional<int> EnchantLv;
};

// What the attribute chain reads of a unit.
struct AttrUnit {
  int Id = 0;
  int Star = 1;
  int Lv = 1;
  int TotalClass = 1;
  std::optional<std::vector<WornItem>> EquipList;  // absent: nothing worn
  int HPosition = 0;
  int HType = 0;
  std::optional<std::array<int, 3>> SkillLv;
};

// ---- single formulas ----
Milli getStrength(int lv, Milli base, Milli grow);
Milli getBody(int lv, Milli base, Milli grow);
Milli getVitality(int lv, Milli base, Milli grow);
Milli getLive(Milli strength, Milli baseLive);
Milli getPhyAtk(Milli strength, Milli body, Milli live, Milli basePhyAtk);
Milli getPhyDef(Milli basePhyDef, Milli strength, Milli body);
Milli getMagAtk(Milli baseMagAtk, Milli vitality);
Milli getMagDef(Milli baseMagDef, Milli vitality);
Milli getPowerReg(std::optional<Milli> basePowerReg, Milli vitality, Milli body, Milli strength);
Milli getLifeReg(std::optional<Milli> baseLifeReg, Milli vitality, Milli strength,
                 std::optional<Milli> extraLifeReg);
// Strength, Body, Vitality at level lv from the map's values and growths.
AttrMap calcPrimaryAttrs(const AttrMap& attrs, int lv);
// Live, PhyAtk, PhyDef, MagAtk, MagDef, PowerReg, LifeReg.
AttrMap calcSecondaryAttrs(const AttrMap& primaries, const AttrMap& base, const AttrMap& extra);
AttrMap getRegs(const AttrMap& primaries, const AttrMap& base, const AttrMap& extra);

// ---- a unit's attributes ----
// The hero or monster row of (id, star) mapped to the formula keys, primaries at level lv;
// every key 0 when there is no such row.
AttrMap getHeroBaseAttr(int heroId, int star, int lv);
struct CurBaseAttr {
  AttrMap base;
  AttrMap ExtraAttr;  // the plain attributes of every earlier class's six items
};
CurBaseAttr getHeroCurBaseAttr(int heroId, int star, int lv, int totalClass);
// One item's attributes: its Attribute map at refine level 0, else its EncAttr values of that
// level (replacing, not adding to, the plain ones). MagAtt/PhyAtt read as MagAtk/PhyAtk.
AttrMap getEquipAttribute(int equipId, int enchantLv = 0);
// Sum over the worn slots, BodyStep read as Body and UpCrue divided by 100.
AttrMap getHeroExtraAttr(const std::optional<std::vector<WornItem>>& equipList);
struct AttrSet {
  AttrMap total;
  AttrMap base;   // still holds the growth keys
  AttrMap extra;  // worn gear
};
AttrSet countData(const AttrUnit& unit);
// The fighting power: the factor sum of the totals by place and job, a fifth, plus the skills.
std::int64_t getHeroCapacity(const AttrUnit& unit);
// A hero's worn items: its class's six items (HeroES), each slot worn when its enchant level is
// given (by slot 1-6); a missing class leaves nothing worn.
std::vector<WornItem> wornItemsOf(int heroId, int totalClass,
                                  const std::map<int, int>& enchantBySlot);
// The unit of a catalogue hero or monster row, its place and job from the row.
AttrUnit unitOf(int id, int star, int lv, int totalClass);

}  // namespace formula
