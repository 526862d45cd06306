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
#include "formula/HeroGrowth.h"

namespace Calculator {

namespace {

constexpr std::int64_t kScale = Milli::kScale;

// floor(a / b) for b > 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

Milli whole(std::int64_t n) { return Milli::whole(n); }

Milli valueOr0(const AttrMap& m, std::string_view key) {
  auto it = m.find(key);
  return it == m.end() ? Milli{} : it->second;
}

std::optional<Milli> find(const AttrMap& m, std::string_view key) {
  auto it = m.find(key);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

bool isGrowth(std::string_view key) {
  return key == "StrengthGrow" || key == "BodyGrow" || key == "VitalityGrow";
}

// Adds b into a key by key; a key missing on one side counts as 0.
void addInto(AttrMap& a, const AttrMap& b) {
  for (const auto& [k, v] : b) a[k] = valueOr0(a, k) + v;
}

AttrMap withoutGrowth(AttrMap m) {
  std::erase_if(m, [](const auto& kv) { return isGrowth(kv.first); });
  return m;
}

// The table spells Body as BodyStep in gear maps.
AttrMap bodyStepAsBody(AttrMap m) {
  if (auto it = m.find("BodyStep"); it != m.end()) {
    Milli v = it->second;
    m.erase(it);
    m["Body"] = valueOr0(m, "Body") + v;
  }
  return m;
}

std::vector<std::string> orderedKeys(const AttrMap& m) {
  std::vector<std::string> primary, others;
  for (const auto& [k, v] : m) (Constant::PrimaryAttr.contains(k) ? primary : others).push_back(k);
  primary.insert(primary.end(), others.begin(), others.end());
  return primary;
}

// ---- exact floor(x ^ 0.9): the largest n with n^10 <= x^9 ----
__extension__ typedef unsigned __int128 U128;
using Big = std::vector<std::uint64_t>;  // little-endian limbs

Big bigPow(std::uint64_t base, int exponent) {
  Big r{1};
  for (int e = 0; e < exponent; ++e) {
    U128 carry = 0;
    for (auto& limb : r) {
      U128 p = static_cast<U128>(limb) * base + carry;
      limb = static_cast<std::uint64_t>(p);
      carry = p >> 64;
    }
    if (carry) r.push_back(static_cast<std::uint64_t>(carry));
  }
  while (r.size() > 1 && r.back() == 0) r.pop_back();
  return r;
}

bool bigLessEq(const Big& a, const Big& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i];
  return true;
}

}  // namespace

std::int64_t floorPow09(std::int64_t x) {
  if (x <= 0) return 0;
  Big target = bigPow(static_cast<std::uint64_t>(x), 9);
  auto n = static_cast<std::int64_t>(std::floor(std::pow(static_cast<long double>(x), 0.9L)));
  if (n < 0) n = 0;
  while (n > 0 && !bigLessEq(bigPow(static_cast<std::uint64_t>(n), 10), target)) --n;
  while (bigLessEq(bigPow(static_cast<std::uint64_t>(n + 1), 10), target)) ++n;
  return n;
}

Milli getStrength(int lv, Milli base, Milli grow) {
  return whole((base + grow * (lv - 1)).floor());
}
Milli getBody(int lv, Milli base, Milli grow) { return getStrength(lv, base, grow); }
Milli getVitality(int lv, Milli base, Milli grow) { return getStrength(lv, base, grow); }

Milli getLive(Milli strength, Milli baseLive) { return whole((strength * 18 + baseLive).floor()); }

Milli getPhyAtk(Milli strength, Milli body, Milli, Milli basePhyAtk) {
  // strength + body x 0.6 + base
  return whole(floorDiv(
      10 * strength.thousandths + 6 * body.thousandths + 10 * basePhyAtk.thousandths, 10 * kScale));
}

Milli getPhyDef(Milli basePhyDef, Milli strength, Milli body) {
  // base + strength / 6 + body / 12
  return whole(floorDiv(12 * basePhyDef.thousandths + 2 * strength.thousandths + body.thousandths,
                        12 * kScale));
}

Milli getMagAtk(Milli baseMagAtk, Milli vitality) {
  return whole(floorDiv(10 * baseMagAtk.thousandths + 26 * vitality.thousandths, 10 * kScale));
}

Milli getMagDef(Milli baseMagDef, Milli vitality) {
  return whole(floorDiv(10 * baseMagDef.thousandths + 2 * vitality.thousandths, 10 * kScale));
}

Milli getPowerReg(std::optional<Milli> basePowerReg, Milli vitality, Milli body, Milli strength) {
  // (v + b + s) / 3 x 0.03 is (v + b + s) / 100
  Milli sum = vitality + body + strength;
  return whole(
      floorDiv(sum.thousandths + 100 * basePowerReg.value_or(Milli{}).thousandths, 100 * kScale));
}

Milli getLifeReg(std::optional<Milli> baseLifeReg, Milli vitality, Milli strength,
                 std::optional<Milli> extraLifeReg) {
  Milli extra = extraLifeReg.value_or(Milli{});
  Milli regs = baseLifeReg.value_or(Milli{}) + extra;
  // ((v + s) x 0.03 + base + extra) x 2, in hundredths of thousandths
  std::int64_t hundredfold = 3 * (vitality + strength).thousandths + 100 * regs.thousandths;
  return whole(floorDiv(2 * hundredfold, 100 * kScale)) - extra;
}

AttrMap calcPrimaryAttrs(const AttrMap& attrs, int lv) {
  return {
      {"Strength", getStrength(lv, valueOr0(attrs, "Strength"), valueOr0(attrs, "StrengthGrow"))},
      {"Body", getBody(lv, valueOr0(attrs, "Body"), valueOr0(attrs, "BodyGrow"))},
      {"Vitality", getVitality(lv, valueOr0(attrs, "Vitality"), valueOr0(attrs, "VitalityGrow"))}};
}

AttrMap calcSecondaryAttrs(const AttrMap& primaries, const AttrMap& base, const AttrMap& extra) {
  Milli s = valueOr0(primaries, "Strength"), b = valueOr0(primaries, "Body"),
        v = valueOr0(primaries, "Vitality");
  auto flat = [&](std::string_view key) {
    if (auto x = find(base, key)) return *x;
    return valueOr0(primaries, key);
  };
  AttrMap out;
  out["Live"] = getLive(s, flat("Live"));
  out["PhyAtk"] = getPhyAtk(s, b, flat("Live"), flat("PhyAtk"));
  out["PhyDef"] = getPhyDef(flat("PhyDef"), s, b);
  out["MagAtk"] = getMagAtk(flat("MagAtk"), v);
  out["MagDef"] = getMagDef(flat("MagDef"), v);
  out["PowerReg"] = getPowerReg(find(base, "PowerReg"), v, b, s);
  out["LifeReg"] = getLifeReg(find(base, "LifeReg"), v, s, find(extra, "LifeReg"));
  return out;
}

AttrMap getRegs(const AttrMap& primaries, const AttrMap& base, const AttrMap& extra) {
  AttrMap all = calcSecondaryAttrs(primaries, base, extra);
  return {{"PowerReg", all["PowerReg"]}, {"LifeReg", all["LifeReg"]}};
}

AttrMap getHeroBaseAttr(int heroId, int star, int lv) {
  conf::FighterStats none;
  const conf::FighterStats* row = CardFactory::getInstance().getCardRawInfo(heroId, star).fighter();
  const conf::FighterStats& r = row ? *row : none;
  AttrMap m{{"Strength", r.Strength}, {"Body", r.BodyStep},       {"Vitality", r.Vitality},
            {"Live", r.Live},         {"PhyAtk", r.PhyAtt},       {"PhyDef", r.PhyDef},
            {"MagAtk", r.MagAtt},     {"MagDef", r.MagDef},       {"Dodge", r.Dodge},
            {"Speed", r.Speed},       {"StrengthGrow", r.SValue}, {"VitalityGrow", r.VValue},
            {"BodyGrow", r.BValue}};
  for (const auto& [k, v] : calcPrimaryAttrs(m, lv)) m[k] = v;
  return m;
}

CurBaseAttr getHeroCurBaseAttr(int heroId, int star, int lv, int totalClass) {
  CurBaseAttr out{getHeroBaseAttr(heroId, star, lv), {}};
  auto& factory = CardFactory::getInstance();
  for (int c = 1; c < totalClass; ++c)
    for (int id : factory.getHeroEquip(heroId, c))
      addInto(out.ExtraAttr, bodyStepAsBody(getEquipAttribute(id, 0)));
  return out;
}

AttrMap getEquipAttribute(int equipId, int enchantLv) {
  AttrMap out;
  const conf::EquipRecord* e = CardFactory::getInstance().getCardRawInfo(equipId).equip();
  if (!e) return out;
  auto key = [](const std::string& k) -> std::string {
    if (k == "MagAtt") return "MagAtk";
    if (k == "PhyAtt") return "PhyAtk";
    return k;
  };
  if (enchantLv <= 0) {
    for (const auto& [k, v] : e->Attribute) out[key(k)] = whole(v);
  } else {
    auto n = static_cast<std::size_t>(enchantLv);
    for (const auto& [k, values] : e->EncAttr)
      if (values.size() >= n) out[key(k)] = whole(values[n - 1]);
  }
  return out;
}

AttrMap getHeroExtraAttr(const std::optional<std::vector<EquipSlot>>& equipList) {
  AttrMap out;
  if (!equipList) return out;
  for (const EquipSlot& slot : *equipList) {
    if (!slot.isEquip) continue;
    AttrMap item = bodyStepAsBody(getEquipAttribute(slot.Id, slot.EnchantLv.value_or(0)));
    if (auto it = item.find("UpCrue"); it != item.end())
      it->second = Milli{it->second.thousandths / 100};
    addInto(out, item);
  }
  return out;
}

AttrSet countData(const HeroData& unit) {
  CurBaseAttr cur = getHeroCurBaseAttr(unit.Id, unit.starOr1(), unit.lvOr1(), unit.classOr1());
  AttrMap w = getHeroExtraAttr(unit.EquipList);
  AttrMap b1 = cur.base;  // B' = base + earlier-class gear
  addInto(b1, cur.ExtraAttr);
  AttrMap p = b1;
  addInto(p, w);
  p = withoutGrowth(std::move(p));
  AttrMap b2 = b1;
  for (const auto& [k, v] : calcSecondaryAttrs(p, b1, w)) b2[k] = v;
  AttrMap total = b2;
  addInto(total, w);
  return {withoutGrowth(std::move(total)), std::move(b2), std::move(w)};
}

AttrMap getHeroTotalAttr(const HeroData& unit) { return countData(unit).total; }

std::vector<AttrLine> getHeroAttr(const HeroData& unit) {
  AttrSet set = countData(unit);
  std::vector<AttrLine> out;
  for (const auto& k : orderedKeys(set.total))
    out.push_back({k, valueOr0(set.base, k), find(set.extra, k), set.total.at(k)});
  return out;
}

std::int64_t getHeroCapacity(const HeroData& unit) {
  AttrMap t = getHeroTotalAttr(unit);
  std::int64_t sum = 0;
  for (const auto& [k, v] : t)
    if (const Milli* f = Constant::CapacityFactor.find(k))
      sum += floorDiv(v.thousandths * f->thousandths, kScale * kScale);
  Milli m = Constant::CapacityFactorHeroSite.get(unit.HPosition, Milli{}) +
            Constant::CapacityFactorHeroJob.get(unit.HType, Milli{});
  sum = m > Milli{} ? floorDiv(sum * m.thousandths, 5 * kScale) : floorDiv(sum, 5);
  std::int64_t skill = 0;  // thousandths
  if (unit.SkillLv)
    for (int i = 1; i <= 3; ++i)
      skill += Constant::CapacityFactorSkillLv.get(i, Milli{}).thousandths *
               (*unit.SkillLv)[static_cast<std::size_t>(i - 1)];
  return sum + floorDiv(skill, kScale);
}

std::vector<AttrChange> getAttrChange(const HeroData& oldUnit, const HeroData& newUnit) {
  AttrMap before = getHeroTotalAttr(oldUnit), after = getHeroTotalAttr(newUnit);
  std::vector<AttrChange> out;
  for (const auto& k : orderedKeys(after)) {
    Milli rise = after.at(k) - valueOr0(before, k);
    if (rise > Milli{}) out.push_back({k, rise});
  }
  return out;
}

std::int64_t getSynthPrice(int equipId) {
  const conf::EquipRecord* e = CardFactory::getInstance().getCardRawInfo(equipId).equip();
  if (!e) return 0;
  if (e->Esp) return static_cast<std::int64_t>(*e->Esp) * 600;
  return static_cast<std::int64_t>(e->Color) * 2000 + static_cast<std::int64_t>(e->NeedLevel) * 100;
}

std::int64_t getEnchantCost(int enchantLv, int color, std::optional<std::int64_t> exp) {
  if (!exp || *exp == 0) return 0;
  const conf::EnchantStep* step = conf::Enchant::step(enchantLv, color);
  if (!step) return Constant::LvLimitExp;
  return static_cast<std::int64_t>(step->Price) * *exp;
}

LevelUpResult levelUp(int lv, std::int64_t exp, std::int64_t addExp,
                      const std::function<std::int64_t(int)>& need) {
  std::int64_t pool = exp + addExp;
  std::int64_t n = need(lv);
  while (n > 0 && n <= pool) {
    pool -= n;
    ++lv;
    n = need(lv);
  }
  return {lv, pool, n > 0 ? addExp : addExp - pool};
}

EnchantResult getNewEnchantInfo(int color, int enchantLv, std::int64_t enchantExp,
                                std::int64_t addExp) {
  LevelUpResult r = levelUp(enchantLv, enchantExp, addExp, [color](int lv) -> std::int64_t {
    const conf::EnchantStep* s = conf::Enchant::step(lv, color);
    return s ? s->Exp : Constant::LvLimitExp;
  });
  return {r.Lv, r.Exp, r.RealAddExp};
}

int upSkillLvCost(int skillIdx, int skillLv) {
  return static_cast<int>(formula::skillUpCost(skillIdx, skillLv));
}

int getTotalNeedRecharge(int vipLv) {
  const conf::VipRow* row = conf::VIP::row(vipLv);
  return row ? row->Rmb.value_or(0) : 0;
}

std::int64_t getTalismanAttr(Milli base, std::optional<Milli> grow, std::optional<int> lv) {
  int steps = std::max(lv.value_or(1) - 1, 0);
  return (base + grow.value_or(Milli{}) * steps).floor();
}

namespace {
std::int64_t talismanNeed(int lv) {
  const conf::FBExpRow* row = conf::FBExp::row(lv);
  return row ? row->FBExp_Total : Constant::LvLimitExp;
}
}  // namespace

LevelUpResult getTalismanExpInfo(int lv, std::int64_t exp, std::int64_t addExp) {
  return levelUp(lv, exp, addExp, talismanNeed);
}

std::int64_t getTalismanEnchPrice(std::int64_t exp) { return floorPow09(exp * 65); }

std::int64_t getTalismanMergePrice(int lv, std::int64_t exp) {
  std::int64_t x = exp;
  for (int i = 1; i < lv; ++i) x += talismanNeed(i);
  return floorPow09(floorDiv(x * 7, 10) * 65);
}

int getTalismanMergeSkillPrice(int color) { return color * 100; }

BattleFieldAttackNumerical::Numbers calcSkillEffect(int heroId, int skillIdx) {
  BattleFieldAttackNumerical::Result all = BattleFieldAttackNumerical::get(heroId, skillIdx);
  auto it = all.find(skillIdx);
  return it == all.end() ? BattleFieldAttackNumerical::Numbers{} : std::move(it->second);
}

}  // namespace Calculator
