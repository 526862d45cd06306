// The common routes of the test bot.
#include "tests/e2e/support/Player.h"

#include <cmath>

#include "Layer/AcquireHeroLayer.h"
#include "Layer/Index/BattleLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleFieldHttp.h"

namespace e2e {

namespace {

eng::Scene* scene() { return eng::Director::getInstance()->getRunningScene(); }

GuideLayer* shownStep() {
  GuideLayer* g = GuideLayer::current();
  return g && g->built() && g->getParent() && g->isVisible() ? g : nullptr;
}

}  // namespace

bool Player::serveStep() {
  GuideLayer* g = shownStep();
  if (!g) return false;
  // A hint that lets touches through points at a control the player may use or not: the test
  // decides.
  if (!g->blocksTouches()) return false;
  for (const char* control : {GuideLayer::kBigAttackButton, GuideLayer::kTapBox, GuideLayer::kArrowBox}) {
    auto found = visibleWidgets(g, control);
    if (found.empty()) continue;
    if (steps_.empty() || steps_.back() != g->step()) {
      steps_.push_back(g->step());
      bot_.screenshot("step_" + std::to_string(g->step()));
    }
    eng::Rect box = found.back()->getWorldBoundingBox();
    bot_.tapAt({box.midX(), box.midY()});
    bot_.wait(0.1);
    return true;
  }
  return false;
}

bool Player::closeLevelUp() {
  eng::Node* popup = scene() ? scene()->findDescendant("TeamUpLayer") : nullptr;
  if (!popup || !popup->isVisible()) return false;
  auto bg = visibleWidgets(popup, "Panel_bg");
  if (bg.empty()) return false;
  bot_.wait(0.5);
  bot_.screenshot("level_up_" + std::to_string(Data::userInt("Level")));
  eng::Rect box = bg.back()->getWorldBoundingBox();
  bot_.tapAt({box.midX(), box.midY()});
  return true;
}

bool Player::until(const std::function<bool()>& pred, double seconds) {
  return bot_.waitUntil(
      [&] {
        if (serveStep() || closeLevelUp()) return false;
        return pred();
      },
      seconds);
}

bool Player::tap(const std::string& name, double seconds) {
  eng::ui::Widget* w = nullptr;
  if (!until([&] { return (w = bot_.find(name)) != nullptr; }, seconds)) return false;
  eng::Rect box = w->getWorldBoundingBox();
  bot_.tapAt({box.midX(), box.midY()});
  return true;
}

void Player::followTutorial(double quietSeconds, double limit) {
  double quiet = 0;
  const double step = 1.0 / 60;
  bot_.waitUntil(
      [&] {
        bool acted = serveStep() || closeLevelUp();
        if (!acted)
          if (AcquireHeroLayer* reveal = firstOfType<AcquireHeroLayer>(scene()))
            if (auto confirm = visibleWidgets(reveal, "Confirm_Btn"); !confirm.empty()) {
              bot_.wait(0.5);
              bot_.screenshot("tutorial_reveal");
              bot_.run().tap(confirm.back());
              acted = true;
            }
        // A hint the bot leaves to the test counts as quiet.
        quiet = acted ? 0 : quiet + step;
        return quiet >= quietSeconds;
      },
      limit);
}

bool Player::hubAlone() {
  return IndexScene::live() && scene() == IndexScene::getScene() && scene()->getChildrenCount() <= 2;
}

bool Player::backToHub(double seconds) {
  return until(
      [&] {
        if (hubAlone()) return true;
        for (const char* close : {"Confirm_Btn", "Close_Btn", "Return_Btn", "Button_close", "Button_back", "Back_Btn"})
          if (auto* w = bot_.find(close)) {
            bot_.run().tap(w);
            bot_.wait(0.5);
            break;
          }
        return false;
      },
      seconds);
}

// The map on the running scene (not under a battle), no pre-battle screen over it. The tutorial's
// last pre-battle screen stays the current one after its road left it for the hub: only a
// running one covers the map.
bool Player::onChapterMap() {
  BattleLayer* map = BattleLayer::current();
  PointsLayer* detail = PointsLayer::current();
  return map && map->isRunning() && (!detail || !detail->isRunning());
}

std::string Player::winStage(int chapter, int n) {
  const std::string tag = std::to_string(chapter) + "-" + std::to_string(n);
  // A finished battle's result window must not count for this one; a battle the tutorial already
  // started keeps its state.
  if (!firstOfType<BattleFieldScene>(scene())) BattleFieldScene::resetBattle();
  // Whatever the screen offers next, tapped as a player would, until the result window: the
  // stage on the map, its battle button, the line-up's fight button; the tutorial's steps may
  // take the player through some of these themselves.
  std::string seen;
  auto once = [&](const char* what) {
    if (seen.find(what) != std::string::npos) return false;
    seen += what;
    return true;
  };
  bool fought = false;
  // The window is looked for before any step is served: the tutorial's step over it leads on.
  if (!bot_.waitUntil([&] {
        if (BattleFieldHttp::state().resultWindow) return true;
        if (serveStep() || closeLevelUp()) return false;
        if (bot_.find("Button_top_pause")) {
          if (once("battle")) {
            bot_.wait(1.5);
            bot_.screenshot("battle_" + tag);
          }
          fought = true;
          // A stage not yet won with three stars has no automatic walk: the player moves on.
          if (auto* go = bot_.find("Button_middle_go")) bot_.run().tap(go);
        } else if (fought) {
          // between the fight and its window
        } else if (auto* start = bot_.find("Button_start")) {
          bot_.wait(0.5);
          if (once("line-up")) bot_.screenshot("line_up_" + tag);
          bot_.run().tap(start);
        } else if (auto* battle = bot_.find("Button_go")) {
          bot_.wait(0.3);
          if (once("detail")) bot_.screenshot("stage_" + tag);
          bot_.run().tap(battle);
        } else if (onChapterMap()) {
          // Some stages have a panel over their mark, the others only the mark.
          auto* stage = bot_.find("Panel_guanka" + std::to_string(n));
          if (!stage) stage = bot_.find("Button_guanka" + std::to_string(n));
          if (stage) bot_.run().tap(stage);
        } else if (hubAlone()) {
          if (auto* campaign = bot_.find("Button_zc")) bot_.run().tap(campaign);
          bot_.wait(0.5);
        }
        return false;
      }, 360)) {
    bot_.screenshot("stuck_" + tag);
    return "no result window of " + tag + " (seen: " + seen + ")";
  }
  if (BattleFieldScene::battle().gameEnd != 1) return "stage " + tag + " lost";
  bot_.wait(1);
  bot_.screenshot("result_" + tag);
  // The tutorial's step over the window takes the player on: the caller follows it. A hint that
  // lets touches through (the battle's swap hint) leads nowhere.
  if (GuideLayer* g = shownStep(); g && g->blocksTouches()) return "";
  if (!tap("Button_back")) return "no way out of the result window of " + tag;
  // The battle leaves at the next frame: a second tap at the window's back button would land on
  // the line-up's fight button beneath it.
  if (!bot_.waitUntil([] { return !firstOfType<BattleFieldScene>(scene()); }, 10))
    return "the result window of " + tag + " stayed";
  // Back through the line-up and the stage detail to the chapter map, unless the tutorial
  // takes the player from the window to the hub.
  if (!until([&] {
        if (onChapterMap() || (IndexScene::live() && scene() == IndexScene::getScene() && !BattleLayer::current()))
          return true;
        if (auto* back = bot_.find("Button_back")) bot_.run().tap(back);
        bot_.wait(0.3);
        return false;
      }, 20)) {
    bot_.screenshot("stuck_after_" + tag);
    return "neither on the chapter map nor on the hub after " + tag;
  }
  return "";
}

// A drag of many small moves turns the panorama without a fling and opens nothing.
bool bringIntoView(TestBot& bot, std::string_view name) {
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  auto offCentre = [&]() -> double {
    eng::ui::Widget* w = bot.find(name);
    return w ? w->getWorldBoundingBox().midX() - win.width / 2 : 1e9;
  };
  double step = 15;  // points a move; turned back when a drag takes the building further away
  for (int drag = 0; drag < 12; ++drag) {
    const double before = offCentre();
    if (std::abs(before) < win.width / 2 - 120) return true;
    const eng::Vec2 from{win.width / 2, win.height / 2};
    auto& director = bot.run().director();
    director.queueTouch(eng::TouchPhase::Began, 1, from);
    for (int i = 1; i <= 16; ++i) {
      director.queueTouch(eng::TouchPhase::Moved, 1, {from.x + step * i, from.y});
      bot.run().runner().step();
    }
    director.queueTouch(eng::TouchPhase::Ended, 1, {from.x + step * 16, from.y});
    bot.wait(0.2);
    if (std::abs(offCentre()) > std::abs(before)) step = -step;
  }
  return std::abs(offCentre()) < win.width / 2 - 120;
}

}  // namespace e2e
