// Status effects as the loop and the damage path ask about them: what stops walking or
// attacking, and the controls and the shield that damage meets first.
#include "common/DelayCall.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldConfig.h"

namespace BattleFieldAttackHelper {

namespace {
template <class Codes>
bool anyOn(const BattleUnit& u, const Codes& codes) {
  for (int c : codes)
    if (u.skillStatus.count(c)) return true;
  return false;
}
}  // namespace

bool isStopWalk(const BattleUnit& unit) {
  return anyOn(unit, BattleFieldConfig::AttackPauseSkill::pause_all_walk);
}

// The first matching check wins, so a code from pause_all_skill hides the two narrower results. Of
// those, 2 can only come from a unit whose HType is not 1, and 3 only from one whose HType is 1.
int isSkillImpact(const BattleUnit& unit) {
  using namespace BattleFieldConfig::AttackPauseSkill;
  if (anyOn(unit, pause_all_skill)) return 1;
  if (unit.HType != 1 && anyOn(unit, pause_all_MagAtts)) return 2;
  if (unit.HType == 1 && anyOn(unit, pause_all_PhyAtts)) return 3;
  return 0;
}

// Lowers amount in place by what the shield takes. The result says whether status 15 was present,
// not whether amount changed.
bool breakControlsAndShield(int side, int index, int64_t& amount) {
  const auto& list = state().HeroList;
  BattleUnit* u = list ? list->at(side, index) : nullptr;
  if (!u || amount <= 0) return false;
  for (int code : BattleFieldConfig::AttackRemoveSkill) {
    auto it = u->skillStatus.find(code);
    if (it == u->skillStatus.end()) continue;
    // The value stored with a status is the tag of its node on the skeleton, so it must be read
    // before the erase.
    if (u->skeleton) u->skeleton->removeChildByTag(static_cast<int>(it->second));
    u->skillStatus.erase(it);
    if (code != 3) BattleFieldAttack::nextAttack(side, index, 1);
  }
  if (!u->skillStatus.count(15)) return false;
  auto& amounts = u->HeroS_EffectE[15];
  if (amounts.empty()) return true;
  const int64_t incoming = amount;
  int64_t left = amounts.front().floor();
  // Only the front entry absorbs. Front 100 against 30 leaves amount 0 and 70 stored; against 150,
  // amount becomes 50 and the entry goes, the rest not reaching the next entry.
  amount = std::max<int64_t>(incoming - left, 0);
  left -= incoming;
  if (left > 0) {
    amounts.front() = conf::Milli::whole(left);
  } else if (amounts.size() == 1) {
    if (u->Id == 104070) {
      if (u->skeleton) u->skeleton->removeChildByTag(static_cast<int>(u->skillStatus[15]));
    } else if (u->skeleton) {
      u->skeleton->setAnimation(0, "stand", true);
    }
    u->skillStatus.erase(15);
    u->HeroS_EffectE.erase(15);
  } else {
    amounts.erase(amounts.begin());
  }
  return true;
}

}  // namespace BattleFieldAttackHelper
