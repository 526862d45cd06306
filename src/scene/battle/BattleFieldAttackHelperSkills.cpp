// The status codes an attack lays on the targets it lands on: the apply roll, each code's
// effect, its ticks and its end timer.
#include <cstdlib>
#include <string>

#include "common/DelayCall.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "common/common.h"
#include "conf/Chance.h"
#include "conf/HeroS.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldAttackMovie.h"
#include "scene/battle/BattleFieldConfig.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleWidgets.h"

namespace BattleFieldAttackHelper {

namespace {

using conf::Milli;
// Attributes are in thousandths, and the heal below multiplies three such factors, which could
// pass 64 bits.
__extension__ typedef __int128 Wide;

// Timers keep side and index and come back through here, so a unit or list that has gone reads as
// null instead of a dangling pointer.
BattleUnit* unitAt(int side, int index) {
  const auto& list = state().HeroList;
  return list ? list->at(side, index) : nullptr;
}

// Plain division cuts toward zero, so -7 / 2 would be -3. This gives -4, rounding the same way for
// both signs. The divisor must not be 0.
int64_t floorDiv(Wide n, Wide d) {
  Wide q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return static_cast<int64_t>(q);
}

// The tag's decimal digits: applier side and index, target side and index, attack index.
int64_t applicationTag(int as, int ai, int ts, int ti, int k) {
  // Side 1 place 3 striking side 2 place 4 with attack 2 gives 13242. The same number marks the
  // hit clip and the status entry, which is how one finds the other.
  const std::string digits = std::to_string(as) + std::to_string(ai) + std::to_string(ts) +
                             std::to_string(ti) + std::to_string(k);
  return std::stoll(digits);
}

// Target of a damage-over-time run, told apart by place (two monsters may share an id).
int64_t placeKey(int side, int index) { return static_cast<int64_t>(side) * 1000 + index; }

// Without a battle layer the work is dropped, not run at once.
void after(double seconds, std::function<void()> fn) {
  if (auto& layer = state().mLayer) DelayCall::after(layer.get(), seconds, std::move(fn));
}

void removeClip(BattleUnit& u, int64_t tag) {
  if (u.skeleton) u.skeleton->removeChildByTag(static_cast<int>(tag));
}

// True when the code was on.
bool clearCode(BattleUnit& u, int code) { return u.skillStatus.erase(code) > 0; }

// One draw against a chance under the rule every roll shares (conf/Chance.h).
bool rollChance(Milli chance) { return conf::chanceHits(math_random(1, 1000), chance); }

Milli entryA(const std::vector<Milli>& e) { return e.empty() ? Milli{} : e[0]; }
bool hasB(const std::vector<Milli>& e) { return e.size() >= 2; }
// Two parts mean a base plus a step per level, counted from level 0: {100, 5} at level 3 is 115. A
// single part is a flat value and an empty entry is 0.
Milli valueOf(const std::vector<Milli>& e, int level) {
  return hasB(e) ? e[0] + e[1] * level : entryA(e);
}
// Milli x Milli, floored to thousandths.
Milli times(Milli v, Milli x) {
  // 1.5 x 0.2 is 1500 x 200 / 1000 = 300 thousandths, or 0.3.
  return Milli{floorDiv(static_cast<Wide>(v.thousandths) * x.thousandths, 1000)};
}

// A timed change of one attribute, undone by its own timer.
void timedChange(int side, int index, int code, Milli BattleUnit::*field, Milli delta, double t,
                 int64_t tag, bool dropClip) {
  // The unit must exist, as it is not checked here. The timer takes back the same delta and does
  // not restore an old value, so overlapping changes of one field can end in any order.
  BattleUnit* u = unitAt(side, index);
  u->*field = u->*field + delta;
  State& s = state();
  const int id = ++s.lastChangeId;
  // The entry lets reverseLeftChanges undo a change whose timer has not fired. Places count from 1
  // and the vector from 0, hence the - 1.
  s.pendingChanges.push_back({s.HeroList->side(side)[static_cast<size_t>(index) - 1], field, delta, id});
  after(t, [side, index, code, field, delta, tag, dropClip, id] {
    auto& pending = state().pendingChanges;
    // Taken off the list before the undo, so reverseLeftChanges cannot take the same delta back
    // again.
    std::erase_if(pending, [id](const State::PendingChange& p) { return p.id == id; });
    BattleUnit* v = unitAt(side, index);
    if (!v) return;
    clearCode(*v, code);
    v->*field = v->*field - delta;
    if (dropClip) removeClip(*v, tag);
  });
}

// A change of the attack interval that never takes Speeds below 0 (a strong haste stops at
// 0), so the timer that reverses it gives back exactly what it took.
Milli speedsChange(Milli speeds, Milli delta) {
  if (delta.thousandths >= 0) return delta;
  // With Speeds at 0.8 and a delta of -1.0 this gives -0.8, and the timer later adds exactly 0.8.
  // Speeds at or below 0 gives no change.
  return Milli{std::max(delta.thousandths, -std::max<int64_t>(speeds.thousandths, 0))};
}

// A revived unit's bars and head as a living unit's, at once: the death emptied the bars and
// greyed the head.
void redrawRevived(BattleUnit& u, int side, int index) {
  // The bar goes straight to 100 because the revive has just set life to Lives.
  if (u.blood_per) BattleWidgets::setPercent(u.blood_per.get(), 100);
  if (side != 1) return;
  BattleWidgets::setPercent(hudWidget("ProgressBar_fine", index), 100);
  BattleWidgets::setPercent(hudWidget("ProgressBar_gas", index),
                            u.gas * 100.0 / state().gas);
  if (u.headBgSprite) UIHelper::resetGLState(u.headBgSprite.get());
  if (u.headSprite) UIHelper::resetGLState(u.headSprite.get());
}

void faceFor(BattleUnit& u, bool right) {
  if (!u.skeleton) return;
  if (right) {
    u.skeleton->setScaleX(1);
    if (u.blood_perBg) u.blood_perBg->setScaleX(1);
  } else {
    // Facing left mirrors the whole figure, so its children are mirrored a second time to read the
    // right way round. Taking the absolute value first makes repeated calls harmless.
    u.skeleton->setScaleX(-1);
    for (const auto& c : u.skeleton->getChildren()) {
      c->setScaleX(-std::abs(c->getScaleX()));
      c->setScaleY(std::abs(c->getScaleY()));
    }
  }
}

}  // namespace

// Gives back every change still running, in any order, since they are plain sums. Units already
// gone are skipped. The timers do not look at this list before they subtract, so call this when
// they will no longer fire.
void reverseLeftChanges() {
  auto& pending = state().pendingChanges;
  for (const auto& p : pending)
    if (auto u = p.unit.lock()) (*u).*(p.field) = (*u).*(p.field) - p.delta;
  pending.clear();
}

// Runs after updateHeroBlood for the same hit and walks the row's codes in order, each with its
// own entry. Several cases return instead of breaking, which also drops the codes behind them, so
// the order in the table matters. Damage feeds code 2, and order is the target's position in the
// attack.
void SpecialSkills(int as, int ai, int ts, int ti, int k, int64_t damage, int order) {
  BattleUnit* applier = unitAt(as, ai);
  BattleUnit* target = unitAt(ts, ti);
  if (!applier || !target) return;
  const conf::HeroAttackRecord* row = conf::HeroS::attack(static_cast<int>(applier->Id), k);
  if (!row || row->Effect.empty()) return;
  const int L = k >= 1 ? skillLevelOf(*applier, k) : 0;
  const double T = row->EffectT && row->EffectT->thousandths > 0 ? row->EffectT->toDouble() : 1.0;
  // Whole seconds, at least one: 3.7 gives 3 ticks, and 0.5 gives 1 tick, while T itself stays 0.5
  // for the end timers.
  const int ticks = std::max(1, static_cast<int>(T));
  const int64_t tag = applicationTag(as, ai, ts, ti, k);
  const bool self = as == ts && ai == ti;

  for (size_t n = 0; n < row->Effect.size(); ++n) {
    const int code = row->Effect[n];
    if (code <= 0) continue;
    // EffectE may be shorter than Effect. A code without an entry gets an empty one, which the
    // cases read as no value.
    const std::vector<Milli> entry =
        n < row->EffectE.size() ? row->EffectE[n] : std::vector<Milli>{};
    // Looked up afresh for each code, because the effect before may have hurt, killed or restarted
    // either unit.
    applier = unitAt(as, ai);
    target = unitAt(ts, ti);
    if (!applier || !target) return;

    // The apply roll, kept as the rule reads: sure at a skill level of at least the target's
    // level, else 1 - 0.05 per level of difference only when the skill level equals the
    // applier's level.
    // On itself the chance comes out as 1, but the roll is still drawn unless sure.
    bool sure = L >= target->lvOr1();
    int outcome = 1;
    if (!sure) {
      // With applier and skill at level 20 and a target at 24, the chance is 1000 - 50 x 4 = 800.
      // With the skill at 15 it stays 1000, which the draw cannot exceed, so the code lands.
      int chance = 1000;
      if (L == applier->lvOr1()) chance = 1000 - 50 * (target->lvOr1() - applier->lvOr1());
      outcome = math_random(1, 1000) <= chance ? 1 : 0;
    }
    // Recorded even when sure, so the record keeps its place. The value that comes back decides,
    // not the one drawn.
    outcome = rollRecorded(*applier, 3, outcome);
    if (!outcome) {
      removeClip(*target, tag);
      // The hit clip comes a moment after the codes; take it off too, unless a status holds it.
      after(0.02, [ts, ti, tag] {
        // 0.02 lies just past the 0.01 after which updateHeroBlood creates the clip. An earlier
        // code of this attack may have landed with the same tag, and then the clip stays until
        // that code ends.
        BattleUnit* v = unitAt(ts, ti);
        if (!v) return;
        for (const auto& [c, t] : v->skillStatus)
          if (t == tag) return;
        removeClip(*v, tag);
      });
      return;
    }
    // There is one entry per code, so laying a code again replaces the tag of the earlier one.
    target->skillStatus[code] = tag;
    const Milli x = valueOf(entry, L);

    switch (code) {
      // Healing over time. The first tick comes with no delay, so three ticks fall at 0, 1 and 2
      // seconds, and each computes its amount from the applier's attributes at that moment.
      case 1: {
        // Several targets are healed together, so the sound is left to the first one.
        const bool first = order == 1;
        for (int i = 1; i <= ticks; ++i) {
          after((i - 1) + 0.0, [as, ai, ts, ti, k, i, ticks, first, tag, entry, L] {
            BattleUnit* a = unitAt(as, ai);
            BattleUnit* v = unitAt(ts, ti);
            if (!a || !v) return;
            const auto* r = conf::HeroS::attack(static_cast<int>(a->Id), k);
            const Milli ev = r && r->EVitality ? *r->EVitality : Milli{};
            // In millionths: a + |L - 1| b + V EVitality + 0.28 M, then times (1 + U).
            Wide sum = static_cast<Wide>(entryA(entry).thousandths) * 1000 +
                       static_cast<Wide>(hasB(entry) ? entry[1].thousandths : 0) * std::abs(L - 1) * 1000 +
                       static_cast<Wide>(a->Vitalitys.thousandths) * ev.thousandths +
                       static_cast<Wide>(280) * a->MagAtts.thousandths;
            // Millionths times thousandths, hence the divisor of 10^9. Entry {100, 10} at level 3
            // with MagAtts 500 and no other bonus gives 100 + 2 x 10 + 0.28 x 500 = 260.
            const int64_t heal = floorDiv(sum * (1000 + a->UpCrues.thousandths), 1000000000);
            if (first) AudioMgr::playEffect(BattleFieldConfig::Audio::battle_big_cure);
            updateHeroBlood(as, ai, ts, ti, -heal, 2, k);
            if (i == ticks) {
              if (BattleUnit* w = unitAt(ts, ti)) {
                removeClip(*w, tag);
                clearCode(*w, 1);
              }
            }
          });
        }
        break;
      }
      // Damage over time, with the first tick after one second. last_Effect gathers what the ticks
      // deal for a code 21 in the same row, so it starts from 0 here.
      case 2: {
        applier->last_Effect = 0;
        if (target->blood <= 0) return;
        // A two-part entry with a positive base sets the tick's amount. Otherwise each tick
        // repeats the damage of the hit.
        const int64_t amount =
            hasB(entry) && entry[0].thousandths > 0 ? x.floor() : damage;
        for (int i = 1; i <= ticks; ++i) {
          after(i, [as, ai, ts, ti, k, i, ticks, amount, L] {
            BattleUnit* a = unitAt(as, ai);
            BattleUnit* v = unitAt(ts, ti);
            if (!a || !v) return;
            a->last_Effect += amount;
            // With several targets the last one to start overwrites this mark. That target's final
            // tick alone passes the test below, so the gathered sum is paid back once and not per
            // target.
            if (i == 1) a->suffer_hero_Id = placeKey(ts, ti);
            updateHeroBlood(as, ai, ts, ti, amount, 2, k);
            if (i == ticks) clearCode(*v, 2);
            a = unitAt(as, ai);
            if (!a) return;
            const bool decided = state().gameEnd != 0;
            // The running clip goes with the last tick, or earlier when the battle is decided.
            if ((a->Id == 101080 || a->Id == 101060) && (i == ticks || decided)) {
              auto it = a->newMovieTable.find(std::to_string(k));
              if (it != a->newMovieTable.end() && it->second) {
                it->second->removeFromParent();
                a->newMovieTable.erase(it);
              }
            }
            if (i != ticks || a->suffer_hero_Id != placeKey(ts, ti)) return;
            const auto* r = conf::HeroS::attack(static_cast<int>(a->Id), k);
            if (!r || a->last_Effect <= 0) return;
            // Code 21 does nothing in the switch and is read here as the share given back: 900
            // dealt at a rate of 0.2 heals the applier by 180. The first such code counts.
            for (size_t m = 0; m < r->Effect.size(); ++m) {
              if (r->Effect[m] != 21 || m >= r->EffectE.size()) continue;
              const Milli rate = valueOf(r->EffectE[m], L);
              const int64_t back = floorDiv(static_cast<Wide>(a->last_Effect) * rate.thousandths, 1000);
              if (a->blood > 0 && back > 0) updateHeroBlood(as, ai, as, ai, -back, 2, k);
              break;
            }
          });
        }
        break;
      }
      // Controls that last T seconds. If the code was already taken off, the timer stops at
      // clearCode, so the unit is not sent into a second attack.
      case 3: case 6: case 7: case 13: case 14: {
        target->HeroS_EffectE[code] = entry;
        if (code == 3) BattleFieldHelper::showAttackValue(5, std::nullopt, *target);
        const bool followUp = code == 13 && applier->Id == 101095;
        after(T, [as, ai, ts, ti, k, code, tag, followUp] {
          BattleUnit* v = unitAt(ts, ti);
          if (!v || !clearCode(*v, code)) return;
          removeClip(*v, tag);
          if (followUp) BattleFieldAttackMovie::createSufferMovie(as, ai, ts, ti, k, 3);
          // Cleared first: the attack at once would otherwise meet the control's own guard.
          if (code == 13 || code == 14 || code == 6) BattleFieldAttack::nextAttack(ts, ti, 1);
        });
        break;
      }
      case 5: {
        target->HeroS_EffectE[code] = entry;
        if (target->movieStatus == "walk") {
          if (target->skeleton) {
            target->skeleton->stopAllActions();
            target->skeleton->setAnimation(0, "stand", true);
          }
          target->movieStatus = "stand";
        }
        // The count includes the target itself, so a unit standing alone is not turned.
        int living = 0;
        for (const auto& u : state().HeroList->side(ts)) living += u->blood > 0 ? 1 : 0;
        int turned = 0;  // 1 turned left, 2 turned right
        if (living >= 2 && target->skeleton) {
          const bool right = target->skeleton->getScaleX() > 0;
          faceFor(*target, !right);
          turned = right ? 1 : 2;
        }
        BattleFieldHelper::showAttackValue(4, std::nullopt, *target);
        // turned remembers the facing from before: 1 means it looked right and is turned back to
        // the right.
        after(T, [ts, ti, tag, turned] {
          BattleUnit* v = unitAt(ts, ti);
          if (!v) return;
          clearCode(*v, 5);
          if (v->blood > 0 && turned) {
            faceFor(*v, turned == 1);
          } else {
            BattleFieldAttack::nextAttack(ts, ti, 1);
          }
          // Looked up once more, because nextAttack may have changed the list.
          if ((v = unitAt(ts, ti))) removeClip(*v, tag);
        });
        break;
      }
      case 8:
        target->HeroS_EffectE[code] = entry;
        BattleFieldAttack::HeroMovie(ts, ti, "back");
        break;
      // Lowers a defence by a flat x for T seconds. Codes 22 and 23 instead add a share of the
      // current defence: 500 with x = 0.2 rises by 100.
      case 9: case 12:
        target->HeroS_EffectE[code] = entry;
        if (hasB(entry))
          timedChange(ts, ti, code, code == 9 ? &BattleUnit::PhyDefs : &BattleUnit::MagDefs,
                      Milli{-x.thousandths}, T, tag, code == 9);
        break;
      case 22: case 23: {
        target->HeroS_EffectE[code] = entry;
        if (!hasB(entry)) break;
        Milli BattleUnit::*field = code == 22 ? &BattleUnit::MagDefs : &BattleUnit::PhyDefs;
        timedChange(ts, ti, code, field, times(target->*field, x), T, tag, code == 23);
        if (code == 22 && target->Id == 104010) {
          after(T, [as, ai] {
            if (BattleUnit* a = unitAt(as, ai); a && a->skeleton)
              a->skeleton->addAnimation(0, "stand", true);
          });
        }
        break;
      }
      case 10: case 11:
        target->HeroS_EffectE[code] = entry;
        after(T, [ts, ti, code] {
          if (BattleUnit* v = unitAt(ts, ti)) clearCode(*v, code);
        });
        break;
      // Stores x, already worked out for level L, in both places instead of the raw entry, and
      // starts no end timer.
      case 15:
        target->HeroS_EffectE[15] = {hasB(entry) ? x : Milli{}, hasB(entry) ? x : Milli{}};
        break;
      case 16: {
        // Ends at once, whatever the rolls say.
        const bool kills = hasB(entry) && [&] {
          // Levels above the target's add to the chance, levels below do not reduce it: {0.1,
          // 0.02} with skill 25 against level 20 gives 0.1 + 5 x 0.02 = 0.2.
          const Milli chance = entry[0] + entry[1] * std::max(L - target->lvOr1(), 0);
          const bool ok = rollRecorded(*applier, 4, rollChance(chance) ? 1 : 0) != 0;
          // Failed tries count too, so just the applier's first try can kill. The roll is made
          // before this test, so the record stays in step on later tries.
          applier->MiaoShaNum = applier->MiaoShaNum.value_or(0) + 1;
          return ok && *applier->MiaoShaNum == 1;
        }();
        // The amount is all the life left, so the usual path handles the death, the energy and the
        // loot.
        if (kills) updateHeroBlood(as, ai, ts, ti, target->blood, 1, k);
        if (BattleUnit* v = unitAt(ts, ti)) clearCode(*v, 16);
        if (!kills) return;
        break;
      }
      case 17: {
        clearCode(*target, 17);
        if (!hasB(entry)) {
          // Marks the unit so that its death does not look for a revive again.
          if (!applier->FuHuoNum) applier->FuHuoNum = 0;
          if (self && target->blood <= 0) BattleFieldAttack::HeroMovie(ts, ti, "die");
          return;
        }
        const Milli chance = entry[0] + entry[1] * std::max(L - target->lvOr1(), 0);
        const bool ok = rollRecorded(*applier, 5, rollChance(chance) ? 1 : 0) != 0;
        applier->FuHuoNum = applier->FuHuoNum.value_or(0) + 1;
        if (ok && *applier->FuHuoNum == 1) {
          // Life is set directly because updateHeroBlood turns away a unit at 0. That is also why
          // the bars need redrawRevived.
          target->blood = target->Lives;
          target->movieStatus = "stand";
          if (target->skeleton) target->skeleton->addAnimation(1, "attack" + std::to_string(k), false);
          redrawRevived(*target, ts, ti);
          // An attack already queued is left alone, or the applier would run two attack timers.
          if (applier->blood > 0 && !applier->nextAttackAction) BattleFieldAttack::nextAttack(as, ai);
        } else if (target->blood <= 0) {
          BattleFieldAttack::HeroMovie(ts, ti, "die");
          return;
        } else {
          return;
        }
        break;
      }
      case 18: case 19:
        if (hasB(entry))
          timedChange(ts, ti, code, code == 18 ? &BattleUnit::PhyAtts : &BattleUnit::MagAtts, x, T,
                      tag, false);
        break;
      // Both scale the attack interval. With Speeds 2.0 and x = 0.3, code 4 makes it 2.6 and code
      // 20 makes it 1.4.
      case 4: case 20:
        if (hasB(entry)) {
          const Milli d = times(target->Speeds, x);
          timedChange(ts, ti, code, &BattleUnit::Speeds,
                      speedsChange(target->Speeds, code == 4 ? d : Milli{-d.thousandths}), T, tag,
                      code == 20 && applier->Id == 101080);
        }
        break;
      // The applier pays with its own life. A base above 1 counts as 0, so the level part remains:
      // 1000 life with {0.1, 0.01} at level 5 costs 150.
      case 26: {
        if (!entry.empty()) {
          const Milli a2 = entryA(entry).thousandths > 1000 ? Milli{} : entryA(entry);
          const Milli b2 = hasB(entry) ? entry[1] : Milli{};
          const int64_t cost =
              floorDiv(static_cast<Wide>(applier->blood) * (a2 + b2 * L).thousandths, 1000);
          // Mode -1 keeps the applier from earning the usual attack energy for hurting itself.
          updateHeroBlood(as, ai, as, ai, cost, -1, k);
        }
        if (BattleUnit* v = unitAt(ts, ti)) clearCode(*v, 26);
        break;
      }
      // Codes without a case stay in skillStatus as plain marks, with no timer from here.
      default:
        break;
    }
  }
}

}  // namespace BattleFieldAttackHelper
