// The stage result window: when it opens after the end request, the reward applied once, the
// stars by own dead, the hero panels and exp bars in one unit order, the drops one by one.
#include <gtest/gtest.h>

#include "common/PlayerMgr.h"
#include "engine/director/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "scene/battle/BattleFieldHttp.h"
#include "scene/battle/BattleWidgets.h"
#include "tests/game/battle_results/StageResult.h"

namespace {

using nlohmann::json;
using resulttest::StageOptions;
using resulttest::StageResult;

json stageReply() {
  return {{"Exp", 50}, {"Gold", 120}, {"HExp", 30}, {"Type", 1}, {"Instance", 1}, {"Class", 1},
          {"Things", json::array({{{"b", 200010}, {"c", 2}}, {{"b", 301010}, {"c", 1}}})}};
}

std::string textOf(eng::Node* window, const std::string& name) {
  auto* t = dynamic_cast<eng::ui::Text*>(BattleWidgets::find(window, name));
  return t ? t->getString() : "<none>";
}

TEST(StageResultWindow, OpensThreeSecondsAfterSendingWhenTheReplyTakesASecond) {
  StageResult stage;
  stage.start(stageReply(), 1.0);
  const double sent = stage.runUntilSent();
  ASSERT_GE(sent, 0);
  stage.world().runFor(2.9 - (stage.world().now() - sent));
  EXPECT_FALSE(BattleFieldHttp::state().resultWindow);
  ASSERT_TRUE(stage.runUntilWindow(0.3));
  EXPECT_NEAR(stage.world().now() - sent, 3.0, 0.05);
}

TEST(StageResultWindow, OpensAtOnceWhenTheReplyTookFiveSeconds) {
  StageResult stage;
  stage.start(stageReply(), 0.5);
  const double sent = stage.runUntilSent();
  ASSERT_GE(sent, 0);
  // The wall clock moves 4.5 s while the engine waits half a second (a slow network).
  eng::Clock& clock = stage.world().director().clock();
  clock.setEpochStart(clock.wallMicros() - clock.elapsed() + 4500000);
  ASSERT_TRUE(stage.runUntilWindow(0.6));
  EXPECT_LT(stage.world().now() - sent, 0.6);
}

TEST(StageResultWindow, TheRewardReachesThePlayerOnce) {
  StageResult stage;
  stage.start(stageReply());
  ASSERT_GE(stage.runUntilSent(), 0);
  ASSERT_TRUE(stage.runUntilWindow(4));
  stage.world().runFor(2);
  EXPECT_EQ(Data::userInt("Exp"), 50);
  EXPECT_EQ(Data::userInt("Gold"), 500 + 120);
  EXPECT_EQ(Data::userInt("Power"), 40);  // no Power in the reply
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200010), 2);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(301010), 1);
  // Hero exp 30 at level 1 with none: level 1 needs 25, so every line-up hero is at level 2
  // with 5 into it.
  for (int64_t id : StageResult::heroIds()) {
    const HeroData* hero = PlayerMgr::getInstance().getHeroData(static_cast<int>(id));
    EXPECT_EQ(hero->Lv, 2) << id;
    EXPECT_EQ(hero->Exp, 5) << id;
  }
  eng::Node* w = stage.window();
  EXPECT_EQ(textOf(w, "Label_exp"), "+50");
  EXPECT_EQ(textOf(w, "Label_gold"), "+120");
  EXPECT_EQ(textOf(w, "Label_level"), "LV:12");
  // A second window cannot open for the same fight, nor apply the reward again.
  BattleFieldHttp::createResultWindow(stageReply());
  stage.tap("Button_back");
  stage.world().runFor(1);
  EXPECT_EQ(Data::userInt("Gold"), 620);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200010), 2);
}

TEST(StageResultWindow, StarsByOwnDeadAndTheyOnlyRiseInTheRecord) {
  struct Case {
    int dead;
    int stars;
    std::vector<bool> darkStars;  // Image_star1..3 showing the dark star
  };
  const std::string dark = "res/resource/images/ui/battle/point_guanka_detail_star.png";
  for (const Case& c : {Case{0, 3, {false, false, false}}, Case{1, 2, {false, false, true}},
                        Case{2, 1, {false, true, true}}}) {
    StageResult stage({.dead = c.dead});
    stage.start(stageReply());
    ASSERT_GE(stage.runUntilSent(), 0) << c.dead;
    EXPECT_EQ(stage.net().last().p["Dead"], c.dead);
    ASSERT_TRUE(stage.runUntilWindow(4)) << c.dead;
    EXPECT_EQ(BattleFieldHttp::state().stars, c.stars) << c.dead;
    EXPECT_EQ(stage.table()->m_PointsData->ClearanceStar, c.stars) << c.dead;
    for (int k = 1; k <= 3; ++k) {
      auto* star = dynamic_cast<eng::ui::ImageView*>(BattleWidgets::find(stage.window(), "Image_star" + std::to_string(k)));
      ASSERT_NE(star, nullptr);
      EXPECT_EQ(star->getTextureName() == dark, c.darkStars[static_cast<size_t>(k - 1)]) << c.dead << " star " << k;
    }
  }
  // A stage at three stars keeps them after a one-star win.
  StageResult again({.dead = 2});
  again.table()->m_PointsData->ClearanceStar = 3;
  again.start(stageReply());
  ASSERT_TRUE(again.runUntilWindow(40));
  EXPECT_EQ(BattleFieldHttp::state().stars, 1);
  EXPECT_EQ(again.table()->m_PointsData->ClearanceStar, 3);
}

TEST(StageResultWindow, HeroPanelsAndExpBarsFollowTheOwnUnits) {
  // Two heroes fight: panels 1 and 2 show them, 3 to 5 are hidden, and each exp bar lies in the
  // panel of its own unit even though the line-up lists them the other way round.
  StageResult stage({.heroes = 2});
  stage.start(stageReply());
  Data::PlayHeroList = json::array({StageResult::heroIds()[1], StageResult::heroIds()[0]});
  ASSERT_TRUE(stage.runUntilWindow(40));
  eng::Node* w = stage.window();
  for (int k = 1; k <= 5; ++k) {
    eng::Node* panel = BattleWidgets::find(w, "Panel_hero" + std::to_string(k));
    EXPECT_EQ(panel->isVisible(), k <= 2) << k;
  }
  EXPECT_EQ(textOf(w, "Label_hero_exp1"), "EXP+30");
  EXPECT_EQ(textOf(w, "Label_hero_level2"), "2");
  for (int k = 1; k <= 2; ++k) {
    eng::Node* bar = BattleWidgets::find(w, "Image_hero_exp" + std::to_string(k));
    EXPECT_EQ(bar->getChildrenCount(), 1u) << "one exp bar in panel " << k;
  }
  // The panel whose hero levelled up shows its level mark.
  eng::Node* mark = BattleWidgets::find(BattleWidgets::find(w, "Panel_hero1"), "Image_update_level");
  EXPECT_TRUE(mark->isVisible());
}

TEST(StageResultWindow, DropsAppearHalfASecondApart) {
  StageResult stage;
  stage.start(stageReply());
  ASSERT_TRUE(stage.runUntilWindow(40));
  eng::Node* w = stage.window();
  eng::Node* first = BattleWidgets::find(w, "Button_drop1");
  eng::Node* bg = BattleWidgets::find(w, "Image_bg");
  EXPECT_EQ(first->getTag(), 200010);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(BattleWidgets::find(first, "Label_drop_down_num1")->isVisible());  // two of them
  const size_t before = bg->getChildrenCount();
  stage.world().runFor(0.4);
  EXPECT_EQ(bg->getChildrenCount(), before);
  stage.world().runFor(0.2);
  ASSERT_EQ(bg->getChildrenCount(), before + 1);
  eng::Node* second = bg->getChildren().back().get();
  EXPECT_EQ(second->getTag(), 301010);
  EXPECT_DOUBLE_EQ(second->getPositionX(), first->getPositionX() + first->getContentSize().width + 20);
  EXPECT_FALSE(BattleWidgets::find(second, "Label_drop_down_num1")->isVisible());  // just one

  StageResult none;
  json reply = stageReply();
  reply["Things"] = json::array();
  none.start(reply);
  ASSERT_TRUE(none.runUntilWindow(40));
  EXPECT_FALSE(BattleWidgets::find(none.window(), "Button_drop1")->isVisible());
}

}  // namespace
