// The common routes of the test bot.
#include "tests/e2e/support/Player.h"

#include "Layer/Index/BattleLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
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

bool Player::onChapterMap() { return BattleLayer::current() != nullptr && PointsLayer::current() == nullptr; }

std::string Player::winStage(int chapter, int n) {
  const std::string tag = std::to_string(chapter) + "-" + std::to_string(n);
  BattleFieldScene::resetBattle();
  if (!PointsLayer::current() && !tap("Panel_guanka" + std::to_string(n))) return "no stage " + tag + " on the map";
  if (!until([] { return PointsLayer::current() != nullptr; })) return "no pre-battle screen of " + tag;
  if (!bot_.find("Button_start")) {
    if (!until([&] { return bot_.find("Button_go") || bot_.find("Button_start"); })) return "no detail of " + tag;
    bot_.screenshot("stage_" + tag);
    if (!bot_.find("Button_start") && !tap("Button_go")) return "no battle button on " + tag;
  }
  if (!until([&] { return bot_.find("Button_start") != nullptr; })) return "no line-up of " + tag;
  bot_.wait(0.5);
  bot_.screenshot("line_up_" + tag);
  if (!tap("Button_start")) return "no fight button on " + tag;
  if (!until([&] { return bot_.find("Button_top_pause") != nullptr; }, 20)) return "the fight of " + tag + " never began";
  bot_.wait(1.5);
  bot_.screenshot("battle_" + tag);
  // A stage not yet won with three stars has no automatic walk: the player moves on between waves.
  if (!until([&] {
        if (auto* go = bot_.find("Button_middle_go")) bot_.run().tap(go);
        return static_cast<bool>(BattleFieldHttp::state().resultWindow);
      }, 300))
    return "no result window after " + tag;
  if (BattleFieldScene::battle().gameEnd != 1) return "stage " + tag + " lost";
  bot_.wait(1);
  bot_.screenshot("result_" + tag);
  if (!tap("Button_back")) return "no way out of the result window of " + tag;
  // Back through the line-up and the stage detail to the chapter map.
  if (!until([&] {
        if (onChapterMap()) return true;
        if (auto* back = bot_.find("Button_back")) bot_.run().tap(back);
        bot_.wait(0.3);
        return false;
      }, 20))
    return "not back on the chapter map after " + tag;
  return "";
}

}  // namespace e2e
