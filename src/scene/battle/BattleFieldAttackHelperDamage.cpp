// A hit point: for each target the damage factor, the damage of the normal attack or the skill,
// the crit and the hit, all rolled through the unit's record and computed in whole numbers.
#include <algorithm>

#include "common/common.h"
#include "conf/Chance.h"
#include "conf/HeroES.h"
#include "conf/HeroS.h"
#include "lib/print.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleHitLog.h"

namespace BattleFieldAttackHelper {

namespace {

__extension__ typedef __int128 Wide;

int64_t floorDiv(Wide n, Wide d) {
  Wide q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return static_cast<int64_t>(q);
}

bool physical(const BattleUnit& u) { return u.HType == 1 || u.HType == 2; }

int kindOfName(const std::string& name) {
  if (name == "attack1") return 1;
  if (name == "attack2") return 2;
  if (name == "attack3") return 3;
  return 0;
}

}  // namespace

int64_t baseDamage(const BattleUnit& attacker, const BattleUnit& target, int skill, int roll) {
  // In thousandths: a the attack, d the defence. A defence pushed to 0 or below counts as 0, so
  // the division stays defined and the damage never turns into healing.
  const Wide a = physical(attacker) ? attacker.PhyAtts.thousandths : attacker.MagAtts.thousandths;
  const Wide d = std::max<Wide>(
      physical(attacker) ? target.PhyDefs.thousandths : target.MagDefs.thousandths, 0);
  // base = a^2 x roll / (100 000 x (a + d)) whole units: numerator bn over denominator bd.
  Wide bn = a > 0 ? a * a * roll : 0;
  Wide bd = a > 0 ? Wide(100000) * (a + d) : 1;
  const conf::HeroAttackRecord* row =
      skill > 0 ? conf::HeroS::attack(static_cast<int>(attacker.Id), skill) : nullptr;
  if (!row) return std::max<int64_t>(floorDiv(bn, bd), 0);

  auto t = [](const std::optional<conf::Milli>& m) -> Wide { return m ? m->thousandths : 0; };
  int lv = skillLevelOf(attacker, skill);
  // Flat parts in millionths: factors and attributes are both in thousandths.
  Wide flat = t(row->Estrength) * attacker.Strengths.thousandths +
              t(row->EVitality) * attacker.Vitalitys.thousandths +
              t(row->EBodyStep) * attacker.BodySteps.thousandths +
              (t(row->Add) + t(row->Base) + t(row->Grow) * (lv - 1)) * 1000;
  Wide factor = (t(row->EPhyAtt) + t(row->EMagAtt)) * 1000;
  int64_t damage = floorDiv(flat * bd + factor * bn, Wide(1000000) * bd);
  return std::max<int64_t>(damage, 0);
}

namespace {
// Ten-thousandths held as Milli: one whole chance is 10000 x 1000.
constexpr int64_t kTenThousandths = 10000 * conf::Milli::kScale;
}  // namespace

bool hitTest(int draw, int attackerLv, int targetLv, conf::Milli dodges) {
  const int64_t chance = (attackerLv <= targetLv ? 9500 : 10000) * conf::Milli::kScale - dodges.thousandths;
  return conf::chanceHits(draw, chance, kTenThousandths);
}

bool critTest(int draw, conf::Milli crits) { return conf::chanceHits(draw, crits.thousandths, kTenThousandths); }

void AttackResult(int side, int index, const std::string& name, std::optional<Targets> targets,
                  std::optional<int> kindGiven) {
  State& s = state();
  if (s.gameEnd > 0 || !s.HeroList) return;
  BattleUnit* attacker = s.HeroList->at(side, index);
  if (!attacker) return;
  const int kind = kindGiven ? *kindGiven : kindOfName(name);
  if (attacker->Id == 101110 && kind == 3) return;

  int skill = kind;
  Targets aim;
  if (!targets) {
    Aim a = HeroAttackSite(side, index, kind);
    aim = {a.side, a.targets};
    skill = conf::HeroES::record(static_cast<int>(attacker->Id)) ? a.skill : 0;
  } else {
    aim = *targets;
  }
  if (aim.indexes.empty()) return;

  const bool guide = s.ctorTable && s.ctorTable->Type == BattleType::Guide;
  const conf::HeroAttackRecord* row = conf::HeroS::attack(static_cast<int>(attacker->Id), kind);
  const int mode = aim.indexes.size() == 1 ? 1 : 2;
  int j = 0;
  for (int t : aim.indexes) {
    ++j;
    attacker = s.HeroList->at(side, index);
    if (!attacker) return;
    if (isSkillImpact(*attacker)) {
      BattleFieldAttack::nextAttack(side, index);
      return;
    }
    BattleUnit* target = s.HeroList->at(aim.side, t);
    bool anyAlive = false;
    for (const auto& u : s.HeroList->side(aim.side)) anyAlive = anyAlive || u->blood > 0;
    if (!target || !anyAlive) {
      print("找不到攻击对象");
      return;
    }
    const int roll = rollRecorded(*attacker, 1, math_random(90, 110));
    int64_t damage = baseDamage(*attacker, *target, skill, roll);
    if (attacker->Id == 102020) {
      Wide num = damage, den = 1;
      for (int k = 1; k < j; ++k) {
        num *= 4;
        den *= 5;
      }
      damage = floorDiv(num, den);
    }
    bool crit = false;
    if (attacker->Crits.thousandths > 0) {
      int draw = math_random(1, 1000);
      crit = rollRecorded(*attacker, 6, critTest(draw, attacker->Crits)) != 0;
      if (crit) damage = damage * 3 / 2;
    }
    if (attacker->HType == 1 || attacker->HType == 4) damage = damage * 3 / 4;
    bool sure = false, noDamage = false;
    if (guide && kind == 1 && side == 2) {
      damage = 5000;
      sure = true;
    }
    if (row) {
      if (row->Type == 3) {
        damage = 0;
        noDamage = true;
      } else if (row->Type == 2) {
        // As the table's rule reads: the skill level term never adds.
        int lv = skillLevelOf(*attacker, kind == 0 ? 1 : kind);
        conf::Milli figure = row->Base.value_or(conf::Milli{}) +
                             row->Grow.value_or(conf::Milli{}) * std::min(lv - 1, 0);
        if (figure >= conf::Milli::whole(target->lvOr1())) sure = true;
      }
    }
    // Drawn and recorded even where the hit is sure, so the record keeps its place.
    int draw = math_random(1, 1000);
    bool hit = rollRecorded(*attacker, 2,
                            hitTest(draw, attacker->lvOr1(), target->lvOr1(), target->Dodges)) != 0;
    BattleHitLog::Hit entry{side, index, aim.side, t, attacker->Id, target->Id, damage, crit, hit, {}};
    if (!hit && !noDamage && !sure) {
      BattleHitLog::add(std::move(entry));
      BattleFieldHelper::showAttackValue(3, std::nullopt, *target);
      continue;
    }
    updateHeroBlood(side, index, aim.side, t, damage, mode, kind);
    SpecialSkills(side, index, aim.side, t, kind, damage, j);
    if (BattleUnit* struck = s.HeroList ? s.HeroList->at(aim.side, t) : nullptr)
      for (const auto& [code, tag] : struck->skillStatus) entry.statuses.push_back(code);
    BattleHitLog::add(std::move(entry));
  }
}

}  // namespace BattleFieldAttackHelper
