// The wave's head-up display: the heads with life and energy bars, the automatic-mode toggle,
// the top bar with wave counter, silver and chests, the 90-second wave timer and the pause
// window.
#include <algorithm>
#include <cstdio>

#include "common/DelayCall.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "lib/Data.h"
#include "lib/FileHelper.h"
#include "lib/UiHelper.h"
#include "scene/BattleFieldScene.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleFieldHttp.h"
#include "scene/battle/BattleFieldPvp.h"
#include "scene/battle/BattleWidgets.h"

namespace {

constexpr double kW = 1136, kH = 640;
constexpr const char* kAutoOn = "res/resource/images/ui/battle/battle_low_auto2.png";
constexpr const char* kAutoOff = "res/resource/images/ui/battle/battle_low_auto.png";
// The picture shows the current state: this one while silence is on, the other while sound plays.
constexpr const char* kSoundOff = "res/resource/images/ui/battle/battle_close_sound.png";
constexpr const char* kSoundOn = "res/resource/images/ui/battle/battle_open_sound.png";

// These two kinds use Panel_top_pvp, have no wave counter and keep the automatic button's
// visibility from the layout.
bool pvpKind(int type) { return type == BattleType::Arena || type == BattleType::TalismanRob; }

int tutorialDone() {
  const auto& g = Data::GuideList;
  if (!g.is_object() || !g.contains("Guide") || !g["Guide"].is_object()) return 0;
  // The lookup returns a temporary, which the const reference keeps alive to the end of the
  // function. A missing or non-integer Done counts as 0.
  const auto& d = g["Guide"].value("Done", nlohmann::json());
  return d.is_number_integer() ? d.get<int>() : 0;
}

// Bitmap digits sized to their glyphs, so an anchor other than the lower left means the text.
eng::Ptr<eng::Node> digits(const std::string& text, const eng::Vec2& anchor) {
  auto layer = UiHelper::getFontNum(text).layer;
  eng::Ptr<eng::Node> node = layer;
  // An empty node replaces missing digits, so callers can position and attach the result without a
  // check.
  if (!node) node = eng::Node::create();
  double w = 0, h = 0;
  for (const auto& glyph : node->getChildren()) {
    eng::Rect box = glyph->getBoundingBox();
    // The size is the furthest right and top edge from the origin, not a sum: glyphs spanning 0 to
    // 20 and 20 to 40 give a width of 40.
    w = std::max(w, box.maxX());
    h = std::max(h, box.maxY());
  }
  node->setContentSize({w, h});
  node->setAnchorPoint(anchor);
  return node;
}

}  // namespace

void BattleFieldScene::createHud() {
  uiLayer = BattleWidgets::load("resource/battle_scene.json");
  // The parts below look their widgets up in this node, so it must be set first. With an empty
  // node the lookups find nothing and each part skips what is missing.
  if (!uiLayer) uiLayer = eng::Node::create();
  addChild(uiLayer, 20);
  createHeads();
  createAutoButton();
  createTopBar();
  if (auto* go = BattleWidgets::findOptional(uiLayer.get(), "Button_middle_go")) {
    // Starts hidden; onAutoTouched takes its being visible as leave to move on to the next wave.
    go->setVisible(false);
    BattleWidgets::addTouchEventListener(go, [](eng::Node*, BattleWidgets::Touch phase) {
      if (phase == BattleWidgets::Touch::Ended) BattleFieldHttp::goNextScene();
    });
  }
  // The first second passes before the first tick; timerTick then schedules its own successor.
  DelayCall::after(this, 1, [this] { timerTick(); });
}

void BattleFieldScene::createHeads() {
  const auto& own = HeroList->side(1);
  const int n = static_cast<int>(own.size());
  // Heads are 132 wide with gaps of 14 and are centred in a strip of 803. Three heads take 424,
  // leaving 189.5 on each side; head 1 then sits at 481.5 and head 3 at 189.5, so the row runs
  // from right to left.
  const double strip = 803, width = 132 * n + 14 * (n - 1);
  const bool guide = ctorTable->Type == BattleType::Guide;
  for (int i = 1; i <= 5; ++i) {
    const std::string k = std::to_string(i);
    // Slots without a hero lose both bar backgrounds and the button, and get no touch listener.
    if (i > n) {
      for (const char* name : {"Image_fine_bg", "Image_gas_bg", "Button_"})
        if (auto* w = BattleWidgets::find(uiLayer.get(), name + k)) w->setVisible(false);
      continue;
    }
    BattleUnit& u = *own[static_cast<size_t>(i) - 1];
    if (auto* panel = BattleWidgets::find(uiLayer.get(), "Panel_low_" + k))
      panel->setPositionX(strip - (strip - width) / 2 - (132 * i + 14 * (i - 1)));
    // A unit with Lives of 0 shows an empty bar, which also avoids dividing by zero.
    BattleWidgets::setPercent(BattleWidgets::find(uiLayer.get(), "ProgressBar_fine" + k),
                              u.Lives > 0 ? u.blood * 100.0 / u.Lives : 0);
    BattleWidgets::setPercent(BattleWidgets::find(uiLayer.get(), "ProgressBar_gas" + k),
                              u.gas * 100.0 / gas);
    eng::Node* button = BattleWidgets::find(uiLayer.get(), "Button_" + k);
    if (!button) continue;
    auto head = UiHelper::setHeroHeadIconFrame(button, u.Id, u.classOr1(), u.HStar);
    // Kept in the unit so that its head can be changed later, as the greying below does.
    u.headBgSprite = head.frame;
    u.headSprite = head.head;
    u.gasMovie = nullptr;
    u.bloodMovie = nullptr;
    // A living unit that starts with full energy gets its movie slightly later. The callback looks
    // the unit up again by slot and repeats both tests, since it may have died or spent its energy
    // by then.
    if (u.blood > 0 && u.gas >= gas) {
      DelayCall::after(this, 0.01, [this, i] {
        BattleUnit* v = HeroList->at(1, i);
        if (v && v->blood > 0 && v->gas >= gas) BattleFieldAttackHelper::showGasMovie(*v, i, true);
      });
    } else if (u.blood > 0 && int64_t{u.blood} * 5 < u.Lives) {
      // For a living unit under a fifth of its life whose energy is not full: 199 of 1000
      // qualifies (995 < 1000), 200 does not. The product is taken in 64 bits so that large values
      // cannot overflow.
      BattleFieldHelper::createOtherMovie2(u, button);
    }
    if (u.blood <= 0) {
      if (u.headBgSprite) UIHelper::setGreyEffect(u.headBgSprite.get());
      if (u.headSprite) UIHelper::setGreyEffect(u.headSprite.get());
    }
    // Holds the slot number instead of the unit, so the tap acts on whoever is in that slot at
    // that time. In a guide battle taps on heads do nothing.
    BattleWidgets::addTouchEventListener(button, [this, i, guide](eng::Node*, BattleWidgets::Touch phase) {
      if (phase != BattleWidgets::Touch::Ended || guide) return;
      BattleFieldAttackHelper::SendBigAttack(HeroList->at(1, i), i, 1);
    });
  }
}

void BattleFieldScene::createAutoButton() {
  eng::Node* button = BattleWidgets::find(uiLayer.get(), "Button_vol");
  if (!button) return;
  button->setTag(1);
  const BattleCtorTable& t = *ctorTable;
  // The arena shows the on picture whatever autoAttack says, matching onAutoTouched, which refuses
  // to switch there.
  BattleWidgets::loadTexture(button, autoAttack == 1 || t.Type == BattleType::Arena ? kAutoOn : kAutoOff);
  if (t.Type == BattleType::Guide) {
    button->setVisible(false);
  } else if (!pvpKind(t.Type)) {
    // Outside the guide, arena and robbing battles, the toggle is offered only for a point already
    // cleared with three stars.
    button->setVisible(t.m_PointsData && t.m_PointsData->ClearanceStar == 3);
  }
  BattleWidgets::addTouchEventListener(button, [this](eng::Node*, BattleWidgets::Touch phase) {
    // Reacts to the press itself, unlike the other buttons here, which wait for the release.
    if (phase == BattleWidgets::Touch::Began) onAutoTouched();
  });
}

void BattleFieldScene::onAutoTouched() {
  eng::Node* button = BattleWidgets::find(uiLayer.get(), "Button_vol");
  if (ctorTable->Type == BattleType::Arena) {
    UIHelper::showAlertBar(kArenaAutoOnly);
    return;
  }
  if (autoAttack == 1) {
    autoAttack = 0;
    BattleWidgets::loadTexture(button, kAutoOff);
  } else {
    autoAttack = 1;
    BattleWidgets::loadTexture(button, kAutoOn);
    // Switching on acts at once: during a fight each own slot is sent its big attack, and after it
    // the next wave is entered if the go button is showing.
    if (battle().gameEnd == 0) {
      for (int i = 1; i <= HeroList->count(1); ++i)
        BattleFieldAttackHelper::SendBigAttack(HeroList->at(1, i), i, 1);
    } else if (auto* go = BattleWidgets::findOptional(uiLayer.get(), "Button_middle_go");
               go && go->isVisible()) {
      BattleFieldHttp::goNextScene();
    }
  }
  // Both directions end here, so the attack module gets the same value as the member.
  BattleFieldAttack::setAuto(autoAttack);
}

void BattleFieldScene::createTopBar() {
  const BattleCtorTable& t = *ctorTable;
  // A layer of its own at order 2, below the widgets of uiLayer at 20.
  TopLayer = eng::Layer::create();
  addChild(TopLayer, 2);
  if (!pvpKind(t.Type)) {
    // For wave 2 of 3 this reads "2/3". The anchor is the top middle, so the text stays centred on
    // x = 558 whatever its length.
    auto counter = digits(std::to_string(t.step) + "/" + std::to_string(t.all_step), {0.5, 1});
    counter->setPosition(kW / 2 - 10, kH - 60);
    TopLayer->addChild(counter);
  }
  // Built before its parent is chosen. If neither panel exists it stays unattached, and timerTick
  // allows for a missing parent.
  timerLabel = digits(timerText(), {0, 0});
  if (pvpKind(t.Type)) {
    if (auto* top = BattleWidgets::find(uiLayer.get(), "Panel_top")) top->setVisible(false);
    if (auto* pvp = BattleWidgets::find(uiLayer.get(), "Panel_top_pvp")) {
      pvp->setVisible(true);
      // The two modes keep their opponent in different fields of the constructor table.
      BattleFieldPvp::setTopBg(uiLayer.get(), t.Type == BattleType::Arena ? t.PvpOuser : t.FabaoOuser);
      timerLabel->setPosition(kW / 2 - 55, 0);
      pvp->addChild(timerLabel, 5);
    }
  } else if (auto* box = BattleWidgets::find(uiLayer.get(), "Image_top_timeout")) {
    timerLabel->setPosition(-10, box->getContentSize().height / 2 - 10);
    box->addChild(timerLabel, 5);
  }
  if (t.Type == BattleType::Arena && t.PvpStep == 2) {
    if (auto* a = BattleWidgets::find(uiLayer.get(), "Image_font_pvp_top1")) a->setVisible(false);
    if (auto* b = BattleWidgets::find(uiLayer.get(), "Image_font_pvp_top2")) b->setVisible(true);
  }
  if (auto* pause = BattleWidgets::find(uiLayer.get(), "Button_top_pause")) {
    // A guide battle can't be paused, and an arena fight only at PvpStep 2.
    bool hidden = t.Type == BattleType::Guide || (t.Type == BattleType::Arena && t.PvpStep != 2);
    pause->setVisible(!hidden);
    BattleWidgets::addTouchEventListener(pause, [this](eng::Node*, BattleWidgets::Touch phase) {
      if (phase == BattleWidgets::Touch::Ended) openPause();
    });
  }
  const Battle& b = battle();
  if (auto* gold = BattleWidgets::find(uiLayer.get(), "Image_top_gold")) {
    // Starts from the battle's own total instead of assuming zero.
    Label_gold = digits(std::to_string(b.m_Gold), {0, 0});
    Label_gold->setPosition(-10, gold->getContentSize().height / 2 - 10);
    gold->addChild(Label_gold);
  }
  if (auto* chest = BattleWidgets::find(uiLayer.get(), "Image_top_chest")) {
    Label_chest = digits(std::to_string(b.m_Chest), {0, 0.5});
    Label_chest->setPosition(-10, chest->getContentSize().height / 2 - 10);
    chest->addChild(Label_chest);
  }
}

std::string BattleFieldScene::timerText() const {
  char buf[16];
  // 90 gives "01:30", 59 gives "00:59" and anything below zero "00:00". The minute is fixed at 01,
  // so TimeOut has to stay below 120.
  if (TimeOut > 59)
    std::snprintf(buf, sizeof buf, "01:%02d", TimeOut - 60);
  else
    std::snprintf(buf, sizeof buf, "00:%02d", std::max(TimeOut, 0));
  return buf;
}

void BattleFieldScene::timerTick() {
  TimeOut -= 1;
  if (timerLabel) {
    // The digits are separate glyphs, so the label is rebuilt each second. Parent and position
    // must be read before the removal, which detaches the old label.
    eng::Node* parent = timerLabel->getParent();
    eng::Vec2 at = timerLabel->getPosition();
    timerLabel->removeFromParent();
    timerLabel = digits(timerText(), {0, 0});
    timerLabel->setPosition(at);
    if (parent) parent->addChild(timerLabel, 5);
  }
  // A decided fight ends the chain of ticks here, after one last redraw, because no further call
  // is scheduled.
  if (battle().gameEnd > 0) return;
  if (TimeOut > 0) {
    DelayCall::after(this, 1, [this] { timerTick(); });
    return;
  }
  // Running out of time does not lose a guide battle; the clock just stops at zero.
  if (ctorTable->Type == BattleType::Guide) return;
  // Time up counts as a loss. The result is set before the result data and window are made.
  battle().gameEnd = 2;
  BattleFieldAttackHelper::setGameResultData(2);
  BattleFieldHttp::createGameResult();
}

void BattleFieldScene::openPause() {
  const BattleCtorTable& t = *ctorTable;
  // After the last wave there is nothing left to pause. Between waves it still works: step 1 of 3
  // with a decided fight passes.
  if (battle().gameEnd > 0 && t.step == t.all_step) return;
  if (tutorialDone() == 22) {
    UIHelper::showAlertBar(kGuideNoLeave);
    return;
  }
  // A second tap while the window is open must not pause again or stack another window.
  if (pauseWindow) return;
  pause();
  // Paired with removePause in closePause, which passes the same 2.
  BattleFieldAttackHelper::createPause(2);
  pauseWindow = BattleWidgets::load("resource/attack_pause.json");
  if (!pauseWindow) pauseWindow = eng::Node::create();
  addChild(pauseWindow, 100);
  if (auto* out = BattleWidgets::find(pauseWindow.get(), "Button_out"))
    BattleWidgets::addTouchEventListener(out, [](eng::Node*, BattleWidgets::Touch phase) {
      if (phase != BattleWidgets::Touch::Ended) return;
      // Leaves the battle outright without going through closePause.
      BattleFieldHelper::CancelBattle();
      BattleFieldHelper::removeMLayer();
      AudioMgr::playMusic("Background1");
    });
  if (auto* audio = BattleWidgets::find(pauseWindow.get(), "Button_audio")) {
    BattleWidgets::loadTexture(audio, AudioMgr::getSilence() ? kSoundOff : kSoundOn);
    BattleWidgets::addTouchEventListener(audio, [](eng::Node* w, BattleWidgets::Touch phase) {
      if (phase != BattleWidgets::Touch::Ended) return;
      // The state is read at each tap, so the same handler switches both ways.
      if (AudioMgr::getSilence()) {
        AudioMgr::resumeAll();
        BattleWidgets::loadTexture(w, kSoundOn);
      } else {
        AudioMgr::stopAll();
        BattleWidgets::loadTexture(w, kSoundOff);
      }
      FileHelper::setMusic();
    });
  }
  if (auto* on = BattleWidgets::find(pauseWindow.get(), "Button_on"))
    BattleWidgets::addTouchEventListener(on, [this](eng::Node*, BattleWidgets::Touch phase) {
      if (phase == BattleWidgets::Touch::Ended) closePause();
    });
}

void BattleFieldScene::closePause() {
  if (pauseWindow) pauseWindow->removeFromParent();
  // Cleared so that openPause can open the window again.
  pauseWindow = nullptr;
  // Resumes the tagged layer of mScene, or this node when there is no scene.
  eng::Node* layer = mScene ? mScene->getChildByTag(kLayerTag) : this;
  if (layer) layer->resume();
  BattleFieldAttackHelper::removePause(nullptr, std::nullopt, 2);
}
