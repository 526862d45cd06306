// The treasure dungeon screen: building it over the hub, the card flop, the dungeon buttons, the
// tier window and the tutorial steps on it.
#include "Layer/Index/WonderfulLayer.h"

#include <algorithm>
#include <string>

#include "Layer/Index/GuideLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/point/PointsHelper.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "common/GameMgr.h"
#include "common/Tools.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/DongTian.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/Sprite.h"
#include "lib/Data.h"
#include "lib/LoadAsync.h"
#include "lib/SendHelper.h"
#include "lib/UiHelper.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleWidgets.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;
using BattleWidgets::find;
using BattleWidgets::findOptional;
using PointsHelper::onTap;

// Runs one screen at a time, held in module state together with the dungeon whose window was
// opened last. On opening, an attempts figure of -1 brings up the card flop, whose result becomes
// the number of attempts; otherwise the dungeon buttons lead to the tier window, and a tier leads
// on to PointsLayer. Server replies keep the screen alive by reference, store their data in any
// case and touch the widgets only if that screen is still the current one. At the guide
// checkpoint, tutorial steps drive the same path.
constexpr const char* kLayout = "res/resource/wonderful.json";
constexpr const char* kFaces = "res/resource/images/ui/wonderful/fanpai";
constexpr const char* kNoAttempts = "次数不足，无法进入副本，请明天再来。";
constexpr const char* kLevelTooLow = "等级不够";
constexpr int kTreasure = 2;
constexpr int kTiers = 4;
// Indexed by tier - 1. These levels decide how the boss is drawn; whether a tap enters the tier is
// decided by ClearanceStar.
constexpr int kTierLevels[kTiers] = {10, 30, 50, 70};
constexpr int kGuideCheckpoint = 55;

// The module state: the screen built last and the current dungeon.
struct State {
  // This reference keeps a closed screen in memory until the next new_, which is why current()
  // also asks for a parent.
  eng::Ptr<WonderfulLayer> live;
  // Follows the tier window as well as new_, so it can differ from the screen's own m_chapter,
  // which stays at the dungeon the screen was built for.
  int chapter = 1;
};
State& state() {
  static State s;
  return s;
}

// A Done that cannot be read as a number gives an empty optional, which equals no checkpoint.
bool atCheckpoint(int done) {
  const json& g = Data::GuideList;
  if (!g.is_object() || !g.contains("Guide") || !g["Guide"].is_object()) return false;
  return DataParser::toInt64(g["Guide"].value("Done", json())) == done;
}

Data::ChapterRecord* dungeonRecord(int dungeon) {
  auto& held = Data::pointsOf(kTreasure);
  auto it = held.find(dungeon);
  return it == held.end() ? nullptr : &it->second;
}

// Empty means unknown, which is not the same as 0: callers treat -1 as a flop still to be made, 0
// as used up, and let an unknown figure pass.
std::optional<int64_t> attemptsOf(int dungeon) {
  const Data::ChapterRecord* r = dungeonRecord(dungeon);
  return r ? DataParser::toInt64(r->LastTimes) : std::nullopt;
}

// 1 closes the second dungeon, 2 closes the first, and 3 closes neither; a missing or unreadable
// record counts as 3.
int openOf(int dungeon) {
  const Data::ChapterRecord* r = dungeonRecord(dungeon);
  return r ? DataParser::toInt(r->Open).value_or(3) : 3;
}

void showPlayerBar() { GameMgr::getInstance().showPlayerInfo(true); }

// The sound plays as the finger goes down, but the action waits for the touch to end on the
// widget.
void clickOnTouchDown(eng::Node* widget, std::function<void()> onEnd) {
  BattleWidgets::addTouchEventListener(widget, [onEnd = std::move(onEnd)](eng::Node*, BattleWidgets::Touch phase) {
    if (phase == BattleWidgets::Touch::Began) AudioMgr::playEffect("button_click");
    if (phase == BattleWidgets::Touch::Ended && onEnd) onEnd();
  });
}

}  // namespace

WonderfulLayer* WonderfulLayer::current() {
  WonderfulLayer* live = state().live.get();
  return live && live->getParent() ? live : nullptr;
}

int WonderfulLayer::currentChapter() { return state().chapter; }

// The old screen is removed before the running scene is looked up, so without a scene there is no
// screen at all afterwards. The new one is recorded as live and added to the scene before
// createHome, since the callbacks started there compare themselves with current().
void WonderfulLayer::new_(int chapter) {
  State& s = state();
  if (s.live) s.live->removeFromParent();
  s.live = nullptr;
  auto* director = eng::Director::getInstance();
  eng::Scene* scene = director ? director->getRunningScene() : nullptr;
  if (!scene) return;
  auto layer = eng::make<WonderfulLayer>();
  layer->setName("WonderfulLayer");
  layer->m_chapter = chapter;
  s.chapter = chapter;
  s.live = layer;
  scene->addChild(layer, 0);
  layer->createHome();
}

void WonderfulLayer::onExit() {
  eng::Layer::onExit();
  // The delay that would store the flop result is dropped with the screen, so a result still
  // waiting is written here. Without this the record would stay at -1 and the flop would be
  // offered again.
  if (m_pendingFlop)
    if (Data::ChapterRecord* r = dungeonRecord(m_chapter)) r->LastTimes = *m_pendingFlop;
  m_pendingFlop.reset();
  LoadAsync::release(LoadAsync::FuncName::Wonderful);
}

void WonderfulLayer::createHome() {
  m_ui = BattleWidgets::load(kLayout);
  if (!m_ui) return;
  addChild(m_ui);
  // Handlers of the screen's own widgets hold it by plain pointer: they go with it.
  onTap(find(m_ui.get(), "Button_back"), [this] {
    eng::Node* screen = find(m_ui.get(), "Panel_screen");
    // The button goes back one step at a time: an open tier window returns to the start panel, and
    // without one the screen itself closes.
    if (screen && screen->isVisible()) {
      screen->setVisible(false);
      if (eng::Node* start = find(m_ui.get(), "Panel_start")) start->setVisible(true);
    } else {
      removeFromParent();
    }
    showPlayerBar();
  });
  if (eng::Node* screen = find(m_ui.get(), "Panel_screen")) screen->setVisible(false);
  if (eng::Node* panel = find(m_ui.get(), "Panel_flop")) panel->setVisible(false);

  bindDungeonButton("Button_get_money", 1);
  bindDungeonButton("Button_get_exp", 2);
  // Both buttons are judged by the record of the dungeon the screen was built for, here and again
  // on each tap.
  const int open = openOf(m_chapter);
  if (open == 2) UIHelper::setGreyEffect(find(m_ui.get(), "Image_get_money"));
  if (open == 1) UIHelper::setGreyEffect(find(m_ui.get(), "Image_get_exp"));

  // The flop comes first even at the checkpoint, since createDrawCard has its own guided form and
  // goes on to createGuide afterwards.
  if (attemptsOf(m_chapter) == -1)
    createDrawCard();
  else if (atCheckpoint(kGuideCheckpoint))
    createGuide();
}

void WonderfulLayer::bindDungeonButton(const char* name, int dungeon) {
  clickOnTouchDown(find(m_ui.get(), name), [this, dungeon] {
    const int open = openOf(m_chapter);
    if ((dungeon == 1 && open == 2) || (dungeon == 2 && open == 1)) return;  // closed today
    openDungeon(dungeon, false);
  });
}

// The tier window at once when its record is held, else after fetching it.
void WonderfulLayer::openDungeon(int dungeon, bool afterGuide) {
  // After the guide the record is fetched even when one is held.
  if (dungeonRecord(dungeon) && !afterGuide) {
    openWindow(dungeon);
    return;
  }
  // The reference keeps the screen valid until the reply arrives, even if it is closed meanwhile.
  eng::Ptr<WonderfulLayer> self = this;
  socketInit::new_({{"c", Command::ChapterInfo}, {"p", {{"Type", kTreasure}, {"Instance", dungeon}}}},
                   [self, dungeon](const json& reply) {
                     Data::setPointsList(kTreasure, reply);
                     if (current() != self.get()) return;  // the screen has gone: stored only
                     self->openWindow(dungeon);
                   });
}

void WonderfulLayer::setLastTimes() {
  if (!m_ui) return;
  // Uses the dungeon of the window opened last, not m_chapter. An unknown figure gives an empty
  // label instead of 0.
  auto left = attemptsOf(state().chapter);
  BattleWidgets::setText(find(m_ui.get(), "Label_lastTimes"), left ? std::to_string(*left) : std::string());
}

// Lowers the held figure without asking the server: 3 becomes 2, and 0 stays 0. A missing record
// or an unreadable figure is left alone, and the label is redrawn if a screen is open.
void WonderfulLayer::updateLastTimes() {
  Data::ChapterRecord* r = dungeonRecord(state().chapter);
  if (!r) return;
  if (auto left = DataParser::toInt64(r->LastTimes)) r->LastTimes = std::max<int64_t>(*left - 1, 0);
  if (WonderfulLayer* live = current()) live->setLastTimes();
}

void WonderfulLayer::createDrawCard() {
  if (!m_ui) return;
  if (eng::Node* panel = find(m_ui.get(), "Panel_flop")) panel->setVisible(true);
  if (eng::Node* start = find(m_ui.get(), "Panel_start")) start->setVisible(false);
  if (eng::Node* face = findOptional(m_ui.get(), "Image_flop_diff")) face->setVisible(false);
  eng::Ptr<WonderfulLayer> self = this;
  // In the guided form the step itself flips card 2, and the three card buttons get no handlers.
  if (atCheckpoint(kGuideCheckpoint)) {
    GuideSprite = GuideLayer::new_(57, [self] { self->flop(2, true); });
    return;
  }
  for (int i = 1; i <= 3; ++i)
    onTap(find(m_ui.get(), "Button_flop" + std::to_string(i)), [this, i] { flop(i, false); });
}

void WonderfulLayer::flop(int card, bool guide) {
  // One request at a time: a second tap before the reply is ignored.
  if (m_flopSent) return;
  m_flopSent = true;
  if (GuideSprite) GuideSprite->removeFromParent();
  GuideSprite = nullptr;
  eng::Ptr<WonderfulLayer> self = this;
  // Copied now, so that the result goes to the dungeon the request was made for.
  const int chapter = m_chapter;
  socketInit::new_({{"c", Command::TreasureFlop}, {"p", json::object()}}, [self, card, guide, chapter](const json& reply) {
    // Cleared before the reply is looked at, so a reply without Num leaves the cards open for
    // another try.
    self->m_flopSent = false;
    const auto num = DataParser::toInt64(reply.is_object() ? reply.value("Num", json()) : json());
    if (!num) return;
    // Stored whatever the screen does meanwhile; drawn only while it is the one shown.
    auto store = [chapter, n = *num] {
      if (Data::ChapterRecord* r = dungeonRecord(chapter)) r->LastTimes = n;
    };
    if (current() != self.get()) {
      store();
      return;
    }
    // A Num of 3 turns up the picture fanpai3.png at once, while LastTimes becomes 3 when the
    // delay ends or the screen is left, whichever comes first.
    self->DrawCardAction(kCardTurn, card, static_cast<int>(*num));
    self->m_pendingFlop = *num;  // stored on leaving, should the screen go before the delay
    WonderfulLayer* layer = self.get();  // the delay is the screen's action: it goes with it
    DelayCall::after(layer, kFlopDelay, [layer, store, guide] {
      // Cleared as the result is stored, so that onExit does not write it again later over a
      // figure that has since gone down.
      layer->m_pendingFlop.reset();
      store();
      if (eng::Node* panel = find(layer->m_ui.get(), "Panel_flop")) panel->setVisible(false);
      if (eng::Node* start = find(layer->m_ui.get(), "Panel_start")) start->setVisible(true);
      if (guide) layer->createGuide();
    });
  });
}

void WonderfulLayer::DrawCardAction(double t, int card, int num) {
  eng::Node* face = find(m_ui.get(), "Image_flop_diff");
  eng::Node* button = find(m_ui.get(), "Button_flop" + std::to_string(card));
  if (!face || !button) return;
  // Takes away the picture of an earlier flop before the new one is added.
  face->removeAllChildren();
  if (auto picture = eng::Sprite::create(std::string(kFaces) + std::to_string(num) + ".png")) {
    const eng::Size size = face->getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    picture->setName("fanpai" + std::to_string(num));
    face->addChild(picture);
  }
  face->setVisible(false);
  face->setPosition(button->getPosition());
  eng::Ptr<eng::Node> faceKeep = face;
  // The two turns run one after the other: the card turns for t and hides, and then the face,
  // already placed on the same spot, appears and turns for another t. The captured reference keeps
  // the face valid until then.
  button->runAction(eng::Sequence::create(
      {eng::CardFlip::create(t, 0, 84), eng::Hide::create(), eng::CallFunc::create([faceKeep, t] {
         faceKeep->setVisible(true);
         faceKeep->runAction(eng::CardFlip::create(t, 275, 85));
       })}));
}

void WonderfulLayer::openWindow(int dungeon) {
  if (!m_ui) return;
  // Set before setLastTimes, which reads the dungeon from here.
  state().chapter = dungeon;
  eng::Node* screen = find(m_ui.get(), "Panel_screen");
  if (!screen) return;
  screen->setVisible(true);
  if (eng::Node* bg = find(m_ui.get(), "Image_screen_bg")) {
    // A scaling still running from an earlier opening is stopped, so the window grows from 0 each
    // time.
    bg->stopAllActions();
    bg->setScale(0);
    bg->runAction(eng::ScaleTo::create(0.2, 1));
  }
  setLastTimes();
  for (int tier = 1; tier <= kTiers; ++tier) drawTier(dungeon, tier);

  if (!atCheckpoint(kGuideCheckpoint)) return;
  eng::Ptr<WonderfulLayer> self = this;
  // Step 62 opens the first tier and step 63 then its hero choice. The second handler holds the
  // PointsLayer by reference because it runs on a later tap, and tests it because new_ may have
  // given none.
  GuideSprite = GuideLayer::new_(62, [self, dungeon] {
    eng::Ptr<PointsLayer> points = PointsLayer::new_(kTreasure, nullptr, dungeon, 1);
    GuideLayer::new_(63, [points] {
      SendHelper::createGuide(4, 64);
      if (points) points->createHeroHome();
    });
  });
}

void WonderfulLayer::drawTier(int dungeon, int tier) {
  const std::string n = std::to_string(tier);
  Data::StageRecordPtr stage = Data::stageOf(kTreasure, dungeon, tier);

  // The handler looks the records up when tapped, not when drawn, so it sees the attempts left at
  // that moment. Attempts are checked before the level, and a figure or stage record that is
  // missing does not block the way.
  clickOnTouchDown(find(m_ui.get(), "Panel_bg" + n), [dungeon, tier] {
    const auto left = attemptsOf(dungeon);
    if (left && *left == 0) {
      UIHelper::showAlertBar(kNoAttempts);
      return;
    }
    Data::StageRecordPtr record = Data::stageOf(kTreasure, dungeon, tier);
    if (record && record->ClearanceStar == -1) {
      UIHelper::showAlertBar(kLevelTooLow);
      return;
    }
    PointsLayer::new_(kTreasure, nullptr, dungeon, tier);
  });

  if (eng::Node* holder = find(m_ui.get(), "Button_bg" + n)) {
    // The tiers are redrawn each time the window opens, so the previous boss is removed first.
    holder->removeAllChildren();
    const conf::StageCommon* row = stage ? stage->common() : nullptr;
    // 0 stands for no boss, and the holder then stays empty.
    const int64_t boss = row ? row->lastFight3Id() : 0;
    if (boss) {
      if (auto skeleton = UiHelper::createSkeleton(boss)) {
        const eng::Size size = holder->getContentSize();
        skeleton->setPosition(size.width / 2, size.height / 2 + 10);
        if (Tools::getCardTypeById(boss) == Constant::CardType::Hero) skeleton->setScaleX(-1);
        skeleton->setName("boss");
        // A tier above the player's level shows its boss grey and without the stand animation: at
        // level 25 the boss of tier 1 (10) moves, and that of tier 2 (30) is grey.
        if (Data::userInt("Level", 1) < kTierLevels[tier - 1])
          UIHelper::setGreyEffect2(skeleton.get());
        else
          skeleton->setAnimation(0, "stand", true);
        holder->addChild(skeleton);
      }
    }
  }

  eng::Node* panel = find(m_ui.get(), "Image_m" + n);
  if (!panel) return;
  if (eng::Node* power = findOptional(panel, "Label_power"))
    BattleWidgets::setText(power, "消耗体力" + std::to_string(stage ? stage->Power : 0) + "点");
  // The row can hold other kinds of stage; get_if gives null for those, and the drops are then
  // skipped.
  const auto* dungeonRow = stage ? std::get_if<conf::DongTianStage>(&stage->row) : nullptr;
  if (!dungeonRow || dungeonRow->Tool.empty()) return;  // the layout's drops stay as they are
  eng::Node* drops = findOptional(panel, "Label_down");
  if (!drops) return;
  for (int k = 1; k <= 4; ++k) {
    eng::Node* button = findOptional(drops, "Button_drop" + std::to_string(k));
    if (!button) continue;
    // With two tool ids, buttons 3 and 4 are hidden; the cast index below is then within the list.
    if (static_cast<size_t>(k) > dungeonRow->toolIds.size()) {
      button->setVisible(false);
      continue;
    }
    const int id = dungeonRow->toolIds[static_cast<size_t>(k) - 1];
    button->setVisible(true);
    button->setTag(id);
    PointsHelper::drawItem(button, id, false);
    BattleWidgets::addTouchEventListener(button, [panel](eng::Node* w, BattleWidgets::Touch phase) {
      // While a drop is pressed its panel is raised above its siblings at 0, and it goes back on
      // the next phase.
      panel->setLocalZOrder(phase == BattleWidgets::Touch::Began ? 1 : 0);
      BattleFieldHelper::showEquipDetail(w, phase);
    });
  }
}

// Each step opens the next from its own handler, and the screen is held by reference throughout.
// The last one opens a dungeon that is not closed: 2 when the open figure is 2, and 1 when it is 1
// or 3.
void WonderfulLayer::createGuide() {
  eng::Ptr<WonderfulLayer> self = this;
  GuideSprite = GuideLayer::new_(59, [self] {
    GuideLayer::new_(60, [self] {
      GuideLayer::new_(61, [self] {
        const int open = openOf(self->m_chapter);
        const int dungeon = open == 3 ? 1 : open;
        self->openDungeon(dungeon == 2 ? 2 : 1, true);
      });
    });
  });
}
