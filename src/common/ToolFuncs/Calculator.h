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
#include "formula/HeroAttributes.h"
#include "formula/Refining.h"
#include "scene/battle/BattleFieldAttackNumerical.h"

namespace Calculator {

using conf::Milli;
// Attribute key -> value, keys spelt as the formulas name them (Body, PhyAtk, MagAtk, ...).
using formula::AttrMap;

// ---- single formulas (the shared library's, which the server works out alike) ----
using formula::calcPrimaryAttrs;
using formula::calcSecondaryAttrs;
using formula::getBody;
using formula::getLifeReg;
using formula::getLive;
using formula::getMagAtk;
using formula::getMagDef;
using formula::getPhyAtk;
using formula::getPhyDef;
using formula::getPowerReg;
using formula::getRegs;
using formula::getStrength;
using formula::getVitality;

// ---- hero attributes ----
using formula::AttrSet;
using formula::CurBaseAttr;
using formula::getEquipAttribute;
using formula::getHeroBaseAttr;
using formula::getHeroCurBaseAttr;
// Sum over the worn slots, BodyStep read as Body and UpCrue divided by 100.
AttrMap getHeroExtraAttr(const std::optional<std::vector<EquipSlot>>& equipList);
// The unit as the shared chain reads it: Id, Star, Lv, TotalClass and EquipList (absent: star
// from the row, level 1, class 1, nothing worn), place, job and skill levels.
formula::AttrUnit attrUnitOf(const HeroData& unit);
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
using LevelUpResult = formula::LevelUpResult;
// The level-up loop: while the need of the level is above 0 and covered by the pool, level up.
// need(lv) -1 marks the top level.
LevelUpResult levelUp(int lv, std::int64_t exp, std::int64_t addExp,
                      const std::function<std::int64_t(int)>& need);
using EnchantResult = formula::EnchantResult;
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
