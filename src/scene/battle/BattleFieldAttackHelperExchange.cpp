// One exchange between two units: life, energy by source and row, death with its silver and
// chests, the own heads kept in step, automatic and enemy big attacks, the flinch and hit clip.
#include <algorithm>

#include "common/DelayCall.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "conf/HeroS.h"
#include "engine/actions/Actions.h"
#include "lib/Data.h"
#include "lib/UiHelper.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldAttackMovie.h"
#include "scene/battle/BattleFieldConfig.h"
#include "scene/battle/BattleFieldHelper.h"
#include "Layer/Index/GuideLayer.h"
#include "common/ToolFuncs/UIHelper.h"
#include "lib/SendHelper.h"
#include "scene/battle/BattleWidgets.h"

namespace BattleFieldAttackHelper {

namespace {

// An Id counts as a hero when the attack table has rows for it. updateHeroBlood asks this before
// it lets an enemy fire a big attack by itself.
bool isHero(const BattleUnit& u) { return conf::HeroS::attacks(static_cast<int>(u.Id)) != nullptr; }
// Code 5 is laid by SpecialSkills, which may also turn the figure round. flinch does not cut the
// walk of a unit that carries it.
bool charmed(const BattleUnit& u) { return u.skillStatus.count(5) > 0; }
bool guideBattle() {
  const auto& t = state().ctorTable;
  return t && t->Type == BattleType::Guide;
}
// False without a battle table, so no loot drops then.
bool stageBattle() {
  const auto& t = state().ctorTable;
  return t && (t->Type == BattleType::Raid || t->Type == BattleType::Treasure ||
               t->Type == BattleType::HeroicRaid);
}
// A missing or malformed record reads as 0, not as -1. The caller compares with -1, so an absent
// record still lets the hint appear.
int tutorialDone() {
  const auto& g = Data::GuideList;
  if (!g.is_object() || !g.contains("Guide") || !g["Guide"].is_object()) return 0;
  const auto& d = g["Guide"].value("Done", nlohmann::json());
  return d.is_number_integer() ? d.get<int>() : 0;
}

void redrawCounter(const char* image, const std::string& text) {
  eng::Node* node = BattleWidgets::find(state().uiLayer.get(), image);
  if (!node) return;
  // The old digits are children of this node, so they go first, or the new number would be drawn
  // over them.
  node->removeAllChildren();
  if (auto digits = UiHelper::getFontNum(text).layer) {
    digits->setAnchorPoint({0, 0});
    digits->setPosition(-10, node->getContentSize().height / 2 - 10);
    node->addChild(digits);
  }
  node->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2, 1.3), eng::ScaleTo::create(0.2, 1)}));
}

// Silver and chests of an enemy killed in a stage battle.
void dropLoot(BattleUnit& enemy, int enemyIndex) {
  // Both tables are keyed by wave, then by the enemy's place: enemy 3 of wave 2 reads its silver
  // from "Gold2" under "3". Without a battle table the wave is 1.
  State& s = state();
  const int wave = s.ctorTable ? s.ctorTable->step : 1;
  const auto& gold = Data::GoPointsList.is_object()
                         ? Data::GoPointsList.value("Gold" + std::to_string(wave), nlohmann::json())
                         : nlohmann::json();
  if (gold.is_object()) {
    const auto& v = gold.value(std::to_string(enemyIndex), nlohmann::json());
    int64_t silver = v.is_number() ? v.get<int64_t>() : 0;
    if (silver > 0) {
      s.m_Gold += silver;
      redrawCounter("Image_top_gold", std::to_string(s.m_Gold));
    }
  }
  // A wave or a place without chests is normal and leaves m_Chest as it is.
  auto w = s.m_chestRate.find(wave);
  if (w == s.m_chestRate.end()) return;
  auto e = w->second.find(enemyIndex);
  if (e == w->second.end()) return;
  int n = 0;
  // Chests lie 100 apart from where the enemy stood, so three of them land at x, x + 100 and x +
  // 200.
  for (int64_t item : e->second) {
    auto chest = BattleFieldHelper::createChestLayout(
        s.mLayer.get(), item, enemy.skeleton_x + 100.0 * n, enemy.skeleton_y, enemy);
    if (s.mLayer) s.mLayer->addChild(chest, 21);
    ++n;
  }
  s.m_Chest += n;
}

// The own unit's head after an exchange: glow, hint, low-life frame, tutorial, auto mode.
void ownHeadAfter(BattleUnit& shown, int index, int attackerSide, int attackerIndex) {
  State& s = state();
  // The glow's own pointer keeps this block from running again while the glow is up, so the hint
  // below is weighed when the glow starts and not on every hit at full energy.
  if (shown.blood > 0 && shown.gas >= s.gas) {
    if (!shown.gasMovie) {
      showGasMovie(shown, index, true);
      auto& guide = Data::GuideList["Guide"];
      const auto& count = guide.is_object() && guide.contains("data")
                              ? guide["data"]["detail"].value("85", nlohmann::json())
                              : nlohmann::json();
      int shownTimes = count.is_number_integer() ? count.get<int>() : 0;
      // GuideBigAttack stops a second hint while it is set, and the stored count stops it over
      // time: a count of 4 still shows it and sends 5, a count of 5 shows nothing.
      if (tutorialDone() != -1 && !s.GuideBigAttack && shownTimes < 5) {
        s.GuideBigAttack = true;
        GuideLayer::Options over;
        over.cLayer = hudWidget("Button_", index);
        s.GuideSprite = GuideLayer::new_(85, nullptr, over);
        SendHelper::createGuide(std::nullopt, std::nullopt, {{"85", shownTimes + 1}});
      }
    }
  }
  // The frame is for less than a fifth of full life. With Lives 1000, 199 gives 995 < 1000 and
  // shows it, while 200 gives 1000 and does not. The product is taken in 64 bits so that a large
  // life cannot overflow.
  if (shown.blood > 0 && int64_t{shown.blood} * 5 < shown.Lives) {
    if (!shown.bloodMovie) BattleFieldHelper::createOtherMovie2(shown, hudWidget("Button_", index));
  } else if (shown.bloodMovie) {
    shown.bloodMovie->removeFromParent();
    shown.bloodMovie = nullptr;
  }
  BattleUnit* attacker = s.HeroList->at(attackerSide, attackerIndex);
  // createGuide moves GuideStatus from 1 to 2, so later exchanges fail this test and the phase
  // starts once.
  if (guideBattle() && s.GuideStatus == 1 && shown.gas >= s.gas && attacker &&
      attacker->Id == BattleFieldConfig::Guide::sendBigHero)
    createGuide(2, 1, index);
  if (s.autoAttack == 1 && !guideBattle() && shown.gas >= s.gas) {
    // The timer keeps the index and not the pointer, because the list may have changed or gone a
    // second later.
    DelayCall::after(s.mLayer.get(), 1, [index] {
      const auto& list = state().HeroList;
      if (list) SendBigAttack(list->at(1, index), index, 1);
    });
  }
}

// Enemy counterpart of the automatic attack in ownHeadAfter, with the same one-second wait and the
// same fresh lookup by place.
void fireLater(int side, int index) {
  DelayCall::after(state().mLayer.get(), 1, [side, index] {
    const auto& list = state().HeroList;
    if (list) SendBigAttack(list->at(side, index), index, side);
  });
}

// Two independent reactions: a walking target is stopped for half a second, and a living one plays
// the suffer clip. A walking target can get both.
void flinch(BattleUnit& target, int targetSide, int targetIndex, const BattleUnit& attacker,
            int kind) {
  State& s = state();
  if (!target.skeleton) return;
  if (target.movieStatus == "walk" && !charmed(target)) {
    target.skeleton->stopAllActions();
    target.skeleton->addAnimation(0, "stand", true);
    target.movieStatus = "stand";
    target.status = 5;
    target.movieId = 0;
    // Status stays at 5 until this timer puts it back to 0. The unit is looked up again because it
    // may be gone by then.
    DelayCall::after(s.mLayer.get(), 0.5, [targetSide, targetIndex] {
      BattleUnit* u = state().HeroList ? state().HeroList->at(targetSide, targetIndex) : nullptr;
      if (!u) return;
      u->status = 0;
      u->movieStatus = "stand";
    });
  }
  if (target.Id == 101020 && target.attackId == 1) target.skeleton->setAnimation(0, "stand", true);
  const auto* row = conf::HeroS::attack(static_cast<int>(attacker.Id), kind);
  // Effect code 1 is the heal in SpecialSkills, so an attack that leads with it does not make its
  // target wince.
  bool heals = row && !row->Effect.empty() && row->Effect.front() == 1;
  // sufferStatus holds for half a second, so hits at 0 and 0.3 seconds give one clip and one sound
  // instead of a pile on track 1.
  if (target.blood > 0 && target.sufferStatus != 1 && target.movieStatus != "attack1" && !heals) {
    target.skeleton->addAnimation(1, "suffer_attack", false);
    AudioMgr::playEffect(BattleFieldConfig::Audio::battle_suffer);
    target.sufferStatus = 1;
    DelayCall::after(s.mLayer.get(), 0.5, [targetSide, targetIndex] {
      BattleUnit* u = state().HeroList ? state().HeroList->at(targetSide, targetIndex) : nullptr;
      if (u) u->sufferStatus = 0;
    });
  }
}

}  // namespace

// Energy for being hit is the share of full life lost times the figure for the unit's row. With a
// figure of 400, losing 250 of 1000 gives 100. Rows outside 1 to 3 and a life of 0 give 0, which
// keeps the index and the division valid.
int64_t sufferGas(int64_t amount, int64_t lives, int row) {
  if (lives <= 0 || row < 1 || row > 3) return 0;
  return amount * state().sufferattckGas[static_cast<size_t>(row) - 1] / lives;
}

// The pointer doubles as the record that a glow is up, so repeated calls do not stack glows. If
// the button is not found it stays null and a later call tries again.
void showGasMovie(BattleUnit& unit, int index, bool on) {
  if (!on) {
    if (unit.gasMovie) unit.gasMovie->removeFromParent();
    unit.gasMovie = nullptr;
    return;
  }
  if (unit.gasMovie) return;
  eng::Node* button = hudWidget("Button_", index);
  if (!button) return;
  auto glow = BattleFieldHelper::createOtherMovie(1);
  glow->setAnchorPoint({0, 0});
  glow->setPosition(-15, -10);
  button->addChild(glow, 1);
  unit.gasMovie = glow;
}

// A positive amount takes life and a negative one gives it. The result stays within 0 and Lives:
// at 950 of 1000, -100 ends at 1000. Whether the unit is alive is for the caller to check.
void updateBlood(int side, int index, int64_t amount) {
  State& s = state();
  BattleUnit* u = s.HeroList ? s.HeroList->at(side, index) : nullptr;
  if (!u) return;
  u->blood = std::clamp<int64_t>(u->blood - amount, 0, u->Lives);
  const double percent = u->Lives > 0 ? u->blood * 100.0 / u->Lives : 0;
  if (u->blood > 0 && u->blood_perBg && u->skeleton) {
    BattleWidgets::setPercent(u->blood_per.get(), percent);
    auto [height, xOffset] = BattleFieldAttack::getPerHeight(*u);
    u->blood_perBg->setPosition(BattleFieldAttack::overHead(*u, xOffset, height));
    u->blood_perBg->setVisible(true);
  }
  // The head widgets belong to side 1, so an enemy is finished once its overhead bar is set.
  if (side != 1) return;
  BattleWidgets::setPercent(hudWidget("ProgressBar_fine", index), percent);
  // Death empties the energy bar, takes off both head effects and greys the head. redrawRevived
  // undoes the bars and the grey when a revive succeeds.
  if (u->blood == 0) {
    BattleWidgets::setPercent(hudWidget("ProgressBar_gas", index), 0);
    showGasMovie(*u, index, false);
    if (u->bloodMovie) u->bloodMovie->removeFromParent();
    u->bloodMovie = nullptr;
    if (u->headBgSprite) UIHelper::setGreyEffect(u->headBgSprite.get());
    if (u->headSprite) UIHelper::setGreyEffect(u->headSprite.get());
  }
}

// Damage is positive, healing negative, and 0 brings just the hit clip and the upkeep around it.
// Both units must be alive, so a late tick cannot hurt or heal the dead. Mode picks the attacker's
// energy: 1 for a single target, -1 for none, other values for several.
void updateHeroBlood(int attackerSide, int attackerIndex, int targetSide, int targetIndex,
                     int64_t amount, int mode, int kind) {
  State& s = state();
  if (!s.HeroList || s.gameEnd > 0) return;
  BattleUnit* attacker = s.HeroList->at(attackerSide, attackerIndex);
  BattleUnit* target = s.HeroList->at(targetSide, targetIndex);
  if (!attacker || !target || attacker->blood <= 0 || target->blood <= 0) return;

  bool shielded = false;
  // Asked for damage and not for healing. A true answer suppresses the flinch and the hit clip
  // further down.
  if (amount > 0) shielded = breakControlsAndShield(targetSide, targetIndex, amount);

  if (amount != 0) {
    updateBlood(targetSide, targetIndex, amount);
    if (amount > 0)
      BattleFieldHelper::showAttackValue(1, amount, *target);
    else
      BattleFieldHelper::showAttackValue(2, -amount, *target);
    // Tested after the life change, so a killing blow earns attackGas1 whatever the mode, even -1.
    // Healing earns energy by the same rule.
    int64_t gain = target->blood <= 0 ? s.attackGas1 : mode == 1 ? s.attackGas2 : mode != -1 ? s.attackGas3 : 0;
    if (guideBattle()) gain += BattleFieldConfig::Guide::getBigGas;
    attacker->gas = std::min<int64_t>(attacker->gas + gain, s.gas);
    if (amount > 0) {
      int64_t got = guideBattle() ? BattleFieldConfig::Guide::getBigGas
                                  : sufferGas(amount, target->Lives, target->HPosition);
      target->gas = std::min<int64_t>(target->gas + got, s.gas);
    }
    // This comes after the gain above, or the killing blow would leave energy on the dead unit.
    if (target->blood <= 0) target->gas = 0;
  }

  if (target->blood <= 0) {
    // Loot is placed by the figure's position, so it is dropped before the death movie starts.
    if (targetSide == 2 && stageBattle()) dropLoot(*target, targetIndex);
    // The killer's glow is taken off here, and ownHeadAfter puts it back if its energy is still
    // full and the battle goes on.
    if (attackerSide == 1) showGasMovie(*attacker, attackerIndex, false);
    BattleFieldAttack::HeroMovie(targetSide, targetIndex, "die");
    isGameEnd();
    if (attackerSide == 1) {
      DelayCall::after(s.mLayer.get(), 0.01, [attackerIndex] {
        eng::Node* button = hudWidget("Button_", attackerIndex);
        if (!button) return;
        auto mark = BattleFieldHelper::createOtherMovie(4);
        mark->setPosition(50, 50);
        button->addChild(mark, 3);
      });
    }
  }

  const bool ownInvolved = attackerSide == 1 || targetSide == 1;
  // One head is redrawn per exchange. When both units are on side 1, as in healing an ally, it is
  // the target's.
  BattleUnit* shown = targetSide == 1 ? target : attackerSide == 1 ? attacker : nullptr;
  const int shownIndex = targetSide == 1 ? targetIndex : attackerIndex;
  if (ownInvolved && shown)
    BattleWidgets::setPercent(hudWidget("ProgressBar_gas", shownIndex), shown->gas * 100.0 / s.gas);

  // Read after the isGameEnd call above, so a battle decided by this blow starts no further music,
  // hints or automatic attacks.
  if (s.gameEnd == 0) {
    startMusic(attackerSide, attackerIndex, kind);
    if (ownInvolved && shown) ownHeadAfter(*shown, shownIndex, attackerSide, attackerIndex);
    // At most one enemy big attack is scheduled here. An enemy acting on a comrade at full energy
    // lets the comrade fire, otherwise it fires itself. An enemy hit by side 1 fires when its own
    // energy is full. The tutorial battle is left out, as its script fires the enemies.
    if ((attackerSide == 2 || targetSide == 2) && !guideBattle()) {
      if (attackerSide == 2 && isHero(*attacker) && attacker->gas >= s.gas) {
        if (targetSide == 2 && target->gas >= s.gas)
          fireLater(targetSide, targetIndex);
        else
          fireLater(attackerSide, attackerIndex);
      } else if (attackerSide == 1 && targetSide == 2 && isHero(*target) && target->gas >= s.gas) {
        fireLater(targetSide, targetIndex);
      }
    }
  }

  if (amount > 0 && !shielded) flinch(*target, targetSide, targetIndex, *attacker, kind);

  // An amount of 0 passes, so attacks that just lay statuses still show their clip. Healing does
  // not.
  if (amount >= 0 && !shielded) {
    const int64_t id = attacker->Id;
    std::optional<int> variant;
    if ((id == 104070 && kind == 1) || ((id == 105160 || id == 105150 || id == 105130) && kind == 2) ||
        (id == 105130 && kind == 3))
      variant = 2;
    const bool secondClip = id == 101085 && (kind == 1 || kind == 2);
    // SpecialSkills counts on this 0.01: after a failed apply roll it removes the clip at 0.02. A
    // longer delay here would let the clip appear after its removal.
    DelayCall::after(s.mLayer.get(), 0.01, [=] {
      BattleFieldAttackMovie::createSufferMovie(attackerSide, attackerIndex, targetSide,
                                                targetIndex, kind, variant);
      if (secondClip)
        BattleFieldAttackMovie::createSufferMovie(attackerSide, attackerIndex, targetSide,
                                                  targetIndex, kind, 0);
    });
  }
}

}  // namespace BattleFieldAttackHelper
