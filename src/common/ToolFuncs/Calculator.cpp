// Attribute, fighting-power and price formulas in exact thousandths.
#include "common/ToolFuncs/Calculator.h"

#include <cmath>
#include <cstdint>

#include "common/CardFactory.h"
#include "conf/Constant.h"
#include "conf/Enchant.h"
#include "conf/FBExp.h"
#include "conf/SUpMoney.h"
#include "conf/VIP.h"
#include "formula/EquipSynth.h"
#include "formula/HeroGrowth.h"
#include "formula/Refining.h"

namespace Calculator {

namespace {

// floor(a / b) for b > 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// An absent key reads as zero, which lets two maps with different keys be compared.
Milli valueOr0(const AttrMap& m, std::string_view key) {
  auto it = m.find(key);
  return it == m.end() ? Milli{} : it->second;
}

// Keeps an absent key apart from a stored zero, which valueOr0 cannot do; AttrLine.Extra relies on
// this.
std::optional<Milli> find(const AttrMap& m, std::string_view key) {
  auto it = m.find(key);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> orderedKeys(const AttrMap& m) {
  std::vector<std::string> primary, others;
  // One walk splits the keys into two groups, and each group keeps the order of the map.
  for (const auto& [k, v] : m) (Constant::PrimaryAttr.contains(k) ? primary : others).push_back(k);
  primary.insert(primary.end(), others.begin(), others.end());
  return primary;
}

}  // namespace

std::int64_t floorPow09(std::int64_t x) { return formula::floorPow09(x); }

namespace {
std::optional<std::vector<formula::WornItem>> wornOf(const std::optional<std::vector<EquipSlot>>& list) {
  // A missing list stays missing instead of turning into an empty one, so the formulas can tell
  // the two apart.
  if (!list) return std::nullopt;
  std::vector<formula::WornItem> worn;
  for (const EquipSlot& slot : *list) worn.push_back({slot.Id, slot.isEquip, slot.EnchantLv});
  return worn;
}
}  // namespace

AttrMap getHeroExtraAttr(const std::optional<std::vector<EquipSlot>>& equipList) {
  return formula::getHeroExtraAttr(wornOf(equipList));
}

// countData and getHeroCapacity both take their input from here, so attributes and fighting power
// rest on the same values. A field the formulas are to see has to be copied here.
formula::AttrUnit attrUnitOf(const HeroData& unit) {
  formula::AttrUnit u;
  u.Id = unit.Id;
  u.Star = unit.starOr1();
  u.Lv = unit.lvOr1();
  u.TotalClass = unit.classOr1();
  u.EquipList = wornOf(unit.EquipList);
  u.HPosition = unit.HPosition;
  u.HType = unit.HType;
  u.SkillLv = unit.SkillLv;
  return u;
}

AttrSet countData(const HeroData& unit) { return formula::countData(attrUnitOf(unit)); }

AttrMap getHeroTotalAttr(const HeroData& unit) { return countData(unit).total; }

std::vector<AttrLine> getHeroAttr(const HeroData& unit) {
  AttrSet set = countData(unit);
  std::vector<AttrLine> out;
  // The keys come from the total, so total.at cannot fail, while base and extra may lack a key and
  // are read through the tolerant helpers.
  for (const auto& k : orderedKeys(set.total))
    out.push_back({k, valueOr0(set.base, k), find(set.extra, k), set.total.at(k)});
  return out;
}

std::int64_t getHeroCapacity(const HeroData& unit) {
  return formula::getHeroCapacity(attrUnitOf(unit));
}

std::vector<AttrChange> getAttrChange(const HeroData& oldUnit, const HeroData& newUnit) {
  AttrMap before = getHeroTotalAttr(oldUnit), after = getHeroTotalAttr(newUnit);
  std::vector<AttrChange> out;
  // Walks the new unit's keys only. A key the old unit lacked counts from zero: nothing before and
  // 12 now is a rise of 12.
  for (const auto& k : orderedKeys(after)) {
    Milli rise = after.at(k) - valueOr0(before, k);
    // Equal and falling values are left out, so an empty result means that nothing rose.
    if (rise > Milli{}) out.push_back({k, rise});
  }
  return out;
}

std::int64_t getSynthPrice(int equipId) { return formula::synthPrice(equipId); }

std::int64_t getEnchantCost(int enchantLv, int color, std::optional<std::int64_t> exp) {
  return formula::getEnchantCost(enchantLv, color, exp);
}

LevelUpResult levelUp(int lv, std::int64_t exp, std::int64_t addExp,
                      const std::function<std::int64_t(int)>& need) {
  return formula::levelUp(lv, exp, addExp, need);
}

EnchantResult getNewEnchantInfo(int color, int enchantLv, std::int64_t enchantExp,
                                std::int64_t addExp) {
  return formula::getNewEnchantInfo(color, enchantLv, enchantExp, addExp);
}

int upSkillLvCost(int skillIdx, int skillLv) {
  return static_cast<int>(formula::skillUpCost(skillIdx, skillLv));
}

int getTotalNeedRecharge(int vipLv) {
  const conf::VipRow* row = conf::VIP::row(vipLv);
  // An unknown VIP level and a row without Rmb both give 0, so the caller cannot tell them apart.
  return row ? row->Rmb.value_or(0) : 0;
}

std::int64_t getTalismanAttr(Milli base, std::optional<Milli> grow, std::optional<int> lv) {
  // Level 1 has no growth step, so level 5 counts four. An absent level counts as 1, and 0 or less
  // is held at no steps so that growth is never subtracted.
  int steps = std::max(lv.value_or(1) - 1, 0);
  // Floors once, after the sum. Base 10.5 with grow 0.3 at level 4 is 11.4 and gives 11; flooring
  // the parts first would give 10.
  return (base + grow.value_or(Milli{}) * steps).floor();
}

LevelUpResult getTalismanExpInfo(int lv, std::int64_t exp, std::int64_t addExp) {
  return formula::getTalismanExpInfo(lv, exp, addExp);
}

std::int64_t getTalismanEnchPrice(std::int64_t exp) { return formula::getTalismanEnchPrice(exp); }

std::int64_t getTalismanMergePrice(int lv, std::int64_t exp) { return formula::getTalismanMergePrice(lv, exp); }

int getTalismanMergeSkillPrice(int color) { return formula::getTalismanMergeSkillPrice(color); }

BattleFieldAttackNumerical::Numbers calcSkillEffect(int heroId, int skillIdx) {
  BattleFieldAttackNumerical::Result all = BattleFieldAttackNumerical::get(heroId, skillIdx);
  // The result is keyed by skill index. The entry is moved out because the map is local and ends
  // with this call.
  auto it = all.find(skillIdx);
  return it == all.end() ? BattleFieldAttackNumerical::Numbers{} : std::move(it->second);
}

}  // namespace Calculator
