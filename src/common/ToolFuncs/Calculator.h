// The formulas of heroes and monsters: attributes by level, star, class and worn gear, fighting
// power, the silver prices and level-up results of the upgrade screens, and a skill's battle
// numbers. Table decimals are held as whole thousandths (Milli) and every formula floors exactly
// where it reads floor.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/HeroData.h"
#include "conf/Milli.h"
#include "scene/battle/BattleFieldAttackNumerical.h"

namespace Calculator {

using conf::Milli;
// Attribute key -> value, keys spelt as the formulas name them (Body, PhyAtk, MagAtk, ...).
using AttrMap = std::map<std::string, Milli, std::less<>>;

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

// ---- hero attributes ----
// The row of (heroId, star) mapped to the formula keys, primaries at level lv; every key 0 when
// the catalogue has no such row.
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
AttrMap getHeroExtraAttr(const std::optional<std::vector<EquipSlot>>& equipList);
struct AttrSet {
  AttrMap total;
  AttrMap base;   // still holds the growth keys
  AttrMap extra;  // worn gear
};
// The unit supplies Id, Star, Lv, TotalClass and EquipList (absent: star from the row, level 1,
// class 1, nothing worn).
AttrSet countData(const HeroData& unit);
AttrMap getHeroTotalAttr(const HeroData& unit);
struct AttrLine {
  std::string AttrField;
  Milli Base;
  std::optional<Milli> Extra;  // absent when no worn item gives the key
  Milli Total;
};
// Primaries (Body, Strength, Vitality) first, then the other keys, each in byte order.
std::vector<AttrLine> getHeroAttr(const HeroData& unit);
std::int64_t getHeroCapacity(const HeroData& unit);
struct AttrChange {
  std::string AttrField;
  Milli Value;
};
// Every total that rose from the old unit to the new one, in getHeroAttr order.
std::vector<AttrChange> getAttrChange(const HeroData& oldUnit, const HeroData& newUnit);

// ---- prices and level-up results ----
// A numeric Esp: Esp x 600; else Color x 2000 + NeedLevel x 100; 0 for an unknown item.
std::int64_t getSynthPrice(int equipId);
// 0 for no exp; -1 when the refine step is missing (no such level).
std::int64_t getEnchantCost(int enchantLv, int color, std::optional<std::int64_t> exp);
struct LevelUpResult {
  int Lv = 0;
  std::int64_t Exp = 0;
  std::int64_t RealAddExp = 0;
};
// The level-up loop: while the need of the level is above 0 and covered by the pool, level up.
// need(lv) -1 marks the top level.
LevelUpResult levelUp(int lv, std::int64_t exp, std::int64_t addExp,
                      const std::function<std::int64_t(int)>& need);
struct EnchantResult {
  int EnchantLv = 0;
  std::int64_t EnchantExp = 0;
  std::int64_t RealAddExp = 0;
};
EnchantResult getNewEnchantInfo(int color, int enchantLv, std::int64_t enchantExp,
                                std::int64_t addExp);
int upSkillLvCost(int skillIdx, int skillLv);  // -1 where the skill cannot rise
int getTotalNeedRecharge(int vipLv);
std::int64_t getTalismanAttr(Milli base, std::optional<Milli> grow, std::optional<int> lv);
LevelUpResult getTalismanExpInfo(int lv, std::int64_t exp, std::int64_t addExp);
std::int64_t getTalismanEnchPrice(std::int64_t exp);
std::int64_t getTalismanMergePrice(int lv, std::int64_t exp);
int getTalismanMergeSkillPrice(int color);

// ---- skill numbers ----
// The battle's numbers of one skill (1-3) of an own hero; empty without such a skill.
BattleFieldAttackNumerical::Numbers calcSkillEffect(int heroId, int skillIdx);

// floor(x ^ 0.9) exactly, for the talisman prices; 0 for x <= 0.
std::int64_t floorPow09(std::int64_t x);

}  // namespace Calculator
