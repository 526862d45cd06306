// The attribute chain and fighting power in exact thousandths, read from the hero, monster,
// HeroES and Equip tables.
#include "formula/HeroAttributes.h"

#include "conf/Constant.h"
#include "conf/Equip.h"
#include "conf/HeroES.h"
#include "conf/hero.h"
#include "conf/monster.h"

namespace formula {

namespace {

// Builds a unit's attributes in layers and reduces them to one fighting-power number. countData
// takes the star row at the unit's level, adds the gear of earlier classes, derives the secondary
// values with worn gear included in the primaries, and adds the worn gear itself last;
// getHeroCapacity then weighs those totals. Values travel between the steps as maps of
// thousandths. The order of the layers matters, because the secondary formulas read the primaries
// as they stand at that moment.
constexpr std::int64_t kScale = Milli::kScale;

// floor(a / b) for b > 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  // Integer division rounds toward zero, so a negative inexact quotient is one too high: -7 / 2
  // gives -3 and is lowered to -4.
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
    // Copied before the erase, which invalidates the iterator. The value is added to any Body the
    // item already has, not put in its place.
    Milli v = it->second;
    m.erase(it);
    m["Body"] = valueOr0(m, "Body") + v;
  }
  return m;
}

// The hero table is asked first, so an id and star present in both tables gives the hero row.
const conf::FighterStats* fighterRow(int id, int star) {
  if (const auto* h = conf::hero::row(id, star)) return h;
  return conf::monster::row(id, star);
}

const std::array<int, 6>* classItems(int heroId, int totalClass) {
  const conf::HeroExtrasRecord* r = conf::HeroES::record(heroId);
  return r ? r->equipOfClass(totalClass) : nullptr;
}

}  // namespace

// Level 1 adds no growth. Base 20 with growth 2.5 at level 4 is 27.5, floored to 27.
Milli getStrength(int lv, Milli base, Milli grow) {
  return whole((base + grow * (lv - 1)).floor());
}
Milli getBody(int lv, Milli base, Milli grow) { return getStrength(lv, base, grow); }
Milli getVitality(int lv, Milli base, Milli grow) { return getStrength(lv, base, grow); }

Milli getLive(Milli strength, Milli baseLive) { return whole((strength * 18 + baseLive).floor()); }

// Everything is scaled by 10 so that 0.6 stays an integer factor. Strength 27, body 16 and base 10
// make 466000 / 10000, floored to 46. The unnamed live argument has no effect on the result.
Milli getPhyAtk(Milli strength, Milli body, Milli, Milli basePhyAtk) {
  // strength + body x 0.6 + base
  return whole(floorDiv(
      10 * strength.thousandths + 6 * body.thousandths + 10 * basePhyAtk.thousandths, 10 * kScale));
}

// The common denominator 12 lets the sum be floored once. Base 5, strength 15 and body 18 give 5 +
// 2.5 + 1.5 = 9, where flooring each term would give 8.
Milli getPhyDef(Milli basePhyDef, Milli strength, Milli body) {
  // base + strength / 6 + body / 12
  return whole(floorDiv(12 * basePhyDef.thousandths + 2 * strength.thousandths + body.thousandths,
                        12 * kScale));
}

// Base + vitality x 2.6, scaled by 10 to stay in integers.
Milli getMagAtk(Milli baseMagAtk, Milli vitality) {
  return whole(floorDiv(10 * baseMagAtk.thousandths + 26 * vitality.thousandths, 10 * kScale));
}

// Base + vitality x 0.2, scaled the same way.
Milli getMagDef(Milli baseMagDef, Milli vitality) {
  return whole(floorDiv(10 * baseMagDef.thousandths + 2 * vitality.thousandths, 10 * kScale));
}

Milli getPowerReg(std::optional<Milli> basePowerReg, Milli vitality, Milli body, Milli strength) {
  // (v + b + s) / 3 x 0.03 is (v + b + s) / 100
  Milli sum = vitality + body + strength;
  return whole(
      floorDiv(sum.thousandths + 100 * basePowerReg.value_or(Milli{}).thousandths, 100 * kScale));
}

// The extra is doubled inside the floor and taken off once after it, because countData adds the
// worn gear again. With vitality 100, strength 100, base 10 and extra 5, the floor gives 42 and
// the result is 37; adding the worn 5 brings the total back to 42.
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
  // base comes before primaries. In countData the primaries already contain worn gear, so reading
  // flat values from there would count that gear twice once it is added to the total.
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
  const conf::FighterStats* row = fighterRow(heroId, star);
  const conf::FighterStats& r = row ? *row : none;
  AttrMap m{{"Strength", r.Strength}, {"Body", r.BodyStep},       {"Vitality", r.Vitality},
            {"Live", r.Live},         {"PhyAtk", r.PhyAtt},       {"PhyDef", r.PhyDef},
            {"MagAtk", r.MagAtt},     {"MagDef", r.MagDef},       {"Dodge", r.Dodge},
            {"Speed", r.Speed},       {"StrengthGrow", r.SValue}, {"VitalityGrow", r.VValue},
            {"BodyGrow", r.BValue}};
  // calcPrimaryAttrs returns a new map, so all three values are computed from the row's starting
  // values before any is overwritten. The growth keys stay in m, so running this step on the
  // result again would apply growth twice.
  for (const auto& [k, v] : calcPrimaryAttrs(m, lv)) m[k] = v;
  return m;
}

CurBaseAttr getHeroCurBaseAttr(int heroId, int star, int lv, int totalClass) {
  CurBaseAttr out{getHeroBaseAttr(heroId, star, lv), {}};
  // Stops before the current class, whose items count only as worn gear. Class 3 adds the items of
  // classes 1 and 2, and class 1 adds none.
  for (int c = 1; c < totalClass; ++c)
    if (const auto* items = classItems(heroId, c))
      for (int id : *items) addInto(out.ExtraAttr, bodyStepAsBody(getEquipAttribute(id, 0)));
  return out;
}

AttrMap getEquipAttribute(int equipId, int enchantLv) {
  AttrMap out;
  const conf::EquipRecord* e = conf::Equip::record(equipId);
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
    // Level n reads the n-th value. A shorter list leaves its key out instead of using its last
    // value: with three values, level 4 gives nothing for that key.
    for (const auto& [k, values] : e->EncAttr)
      if (values.size() >= n) out[key(k)] = whole(values[n - 1]);
  }
  return out;
}

AttrMap getHeroExtraAttr(const std::optional<std::vector<WornItem>>& equipList) {
  AttrMap out;
  if (!equipList) return out;
  for (const WornItem& slot : *equipList) {
    if (!slot.isEquip) continue;
    AttrMap item = bodyStepAsBody(getEquipAttribute(slot.Id, slot.EnchantLv.value_or(0)));
    // Scaled per item, before the sum. Item values are whole numbers, so the division is exact:
    // 250 becomes 2.5.
    if (auto it = item.find("UpCrue"); it != item.end())
      it->second = Milli{it->second.thousandths / 100};
    addInto(out, item);
  }
  return out;
}

// Example: Strength 30 before worn gear, base Live 100, and worn gear with Strength 10 and Live
// 50. The primaries hold 40, so derived Live is 40 x 18 + 100 = 820, and adding the worn gear
// gives totals of 870 Live and 40 Strength.
AttrSet countData(const AttrUnit& unit) {
  CurBaseAttr cur = getHeroCurBaseAttr(unit.Id, unit.Star, unit.Lv, unit.TotalClass);
  AttrMap w = getHeroExtraAttr(unit.EquipList);
  AttrMap b1 = cur.base;  // B' = base + earlier-class gear
  addInto(b1, cur.ExtraAttr);
  AttrMap p = b1;
  addInto(p, w);
  p = withoutGrowth(std::move(p));
  AttrMap b2 = b1;
  // Replaces the seven derived keys only; primaries, Dodge, Speed and the growths keep their
  // values from b1, still without worn gear.
  for (const auto& [k, v] : calcSecondaryAttrs(p, b1, w)) b2[k] = v;
  AttrMap total = b2;
  addInto(total, w);
  return {withoutGrowth(std::move(total)), std::move(b2), std::move(w)};
}

std::int64_t getHeroCapacity(const AttrUnit& unit) {
  AttrMap t = countData(unit).total;
  std::int64_t sum = 0;
  // Attributes without a factor add nothing, and each product is floored on its own, so summing
  // first could give a different power.
  for (const auto& [k, v] : t)
    if (const Milli* f = Constant::CapacityFactor.find(k))
      sum += floorDiv(v.thousandths * f->thousandths, kScale * kScale);
  Milli m = Constant::CapacityFactorHeroSite.get(unit.HPosition, Milli{}) +
            Constant::CapacityFactorHeroJob.get(unit.HType, Milli{});
  // With a sum of 1000, a combined factor of 1.2 gives 240. A factor of 0 or less counts as none
  // and gives the plain fifth, 200.
  sum = m > Milli{} ? floorDiv(sum * m.thousandths, 5 * kScale) : floorDiv(sum, 5);
  // Skills are added after the scaling, so place and job do not affect them. The three products
  // are summed in thousandths and floored once.
  std::int64_t skill = 0;  // thousandths
  if (unit.SkillLv)
    for (int i = 1; i <= 3; ++i)
      skill += Constant::CapacityFactorSkillLv.get(i, Milli{}).thousandths *
               (*unit.SkillLv)[static_cast<std::size_t>(i - 1)];
  return sum + floorDiv(skill, kScale);
}

std::vector<WornItem> wornItemsOf(int heroId, int totalClass, const std::map<int, int>& enchantBySlot) {
  std::vector<WornItem> out;
  const auto* items = classItems(heroId, totalClass);
  if (!items) return out;
  for (std::size_t i = 0; i < items->size(); ++i) {
    WornItem w{(*items)[i], false, std::nullopt};
    // Slots count from 1 and the array from 0. A slot absent from the map is still listed but not
    // worn, so getHeroExtraAttr skips it; a slot given level 0 is worn with its plain attributes.
    if (auto it = enchantBySlot.find(static_cast<int>(i + 1)); it != enchantBySlot.end()) {
      w.isEquip = true;
      w.EnchantLv = it->second;
    }
    out.push_back(w);
  }
  return out;
}

// EquipList and SkillLv stay absent, so gear and skills count for nothing until the caller sets
// them. Without a row, place and job stay 0.
AttrUnit unitOf(int id, int star, int lv, int totalClass) {
  AttrUnit u;
  u.Id = id;
  u.Star = star;
  u.Lv = lv;
  u.TotalClass = totalClass;
  if (const conf::FighterStats* row = fighterRow(id, star)) {
    u.HPosition = row->HPosition;
    u.HType = row->HType;
  }
  return u;
}

}  // namespace formula
