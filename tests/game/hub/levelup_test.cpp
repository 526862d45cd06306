// The level-up popup: the pairs of old and new values, the first feature the rise opens, and
// the tutorial step it offers for the shop, the elite stages, the treasure dungeon and the arena.
#include <gtest/gtest.h>

#include "Layer/Index/GuideLayer.h"
#include "Layer/Index/TeamUpLayer.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "tests/game/hub/HubWorld.h"
#include "tests/game/support/Probes.h"

namespace hubtest {
namespace {

// The popup takes the old level and old stamina as arguments and the new values from the player's
// record, so open() prepares the record and the hub before it creates the popup.
class LevelUp : public HubTest {
 protected:
  // The 60 is the old stamina, against the 80 put into the record. The last popup among the
  // scene's children is the newest one.
  TeamUpLayer* open(int from, int to, int maxIns = 2) {
    Data::userList["Level"] = to;  // the rise itself is the popup's input here, not the record's
    build({{"Level", to}, {"MaxIns", maxIns}, {"Power", 80}});
    TeamUpLayer::new_(from, 60);
    auto popups = gametest::childrenOf<TeamUpLayer>(IndexScene::getScene());
    return popups.empty() ? nullptr : popups.back();
  }
  // Both labels are searched for inside the row, since each row has its own pair under the same
  // two names. The result reads like "12>16".
  std::string pairOf(TeamUpLayer* p, const char* row) {
    auto* r = p->m_widget->findOptional(row);
    return r->findOptional<eng::ui::Text>("Label_old")->getString() + ">" +
           r->findOptional<eng::ui::Text>("Label_new")->getString();
  }
  // Looks for number 0 because that is the step the popup offers. Null means it offered none.
  GuideLayer* stepZero() {
    for (GuideLayer* g : gametest::childrenOf<GuideLayer>(IndexScene::getScene()))
      if (g->step() == 0) return g;
    return nullptr;
  }
};

// The feature line and the step are decided separately. A rise from 19 to 25 shows a line without
// a step, and 10 to 11 shows the same line for both values of maxIns but offers the step only at
// 2.
TEST_F(LevelUp, TheFeatureLineAndTheStepOfferedByTheTable) {
  struct Case {
    int from, to, maxIns;
    const char* line;  // nullptr: hidden
    bool step;
  };
  const Case cases[] = {
      {12, 16, 2, "洞天福地功能开启", true},  {19, 25, 2, "装备精炼功能开启", false},
      {9, 13, 2, "神秘商店功能开启", true},   {2, 3, 2, nullptr, false},
      {10, 11, 1, "噩梦战场功能开启", false}, {10, 11, 2, "噩梦战场功能开启", true},
  };
  // Every case builds a new hub and popup, and the levels in the messages tell which row failed.
  for (const Case& c : cases) {
    TeamUpLayer* popup = open(c.from, c.to, c.maxIns);
    ASSERT_NE(popup, nullptr) << c.from << ">" << c.to;
    EXPECT_EQ(popup->getLocalZOrder(), TeamUpLayer::kZ);
    auto* line = popup->m_widget->findOptional<eng::ui::Text>("Label_open");
    if (c.line) {
      EXPECT_TRUE(line->isVisible()) << c.to;
      EXPECT_EQ(line->getString(), c.line) << c.from << ">" << c.to;
    } else {
      EXPECT_FALSE(line->isVisible()) << c.to;
    }
    GuideLayer* step = stepZero();
    EXPECT_EQ(step != nullptr, c.step) << c.from << ">" << c.to;
    if (step) EXPECT_EQ(step->getLocalZOrder(), TeamUpLayer::kStepTag);
  }
}

TEST_F(LevelUp, ThePairsShowOldAndNew) {
  TeamUpLayer* popup = open(12, 16);
  EXPECT_EQ(pairOf(popup, "Label_team_level"), "12>16");
  EXPECT_EQ(pairOf(popup, "Label_power"), "60>80");
  EXPECT_EQ(pairOf(popup, "Label_maxpower"), "72>76");
  EXPECT_EQ(pairOf(popup, "Label_hero_level_max"), "16>18");
}

// Runs the action kept for step 0 directly, without a tap. It has to replace the hub, turn it to
// -17 and open step 56 there.
TEST_F(LevelUp, TheStepsActionRebuildsTheHubFacingTheTreasureDungeonWithItsStep) {
  open(12, 16);
  // Kept only to compare addresses. The old hub may be gone after the action, so it must not be
  // used through this pointer.
  IndexScene* before = IndexScene::live();
  ASSERT_NE(stepZero(), nullptr);
  ASSERT_TRUE(GuideLayer::keptCallback());
  GuideLayer::keptCallback()();
  world.step(2);
  EXPECT_NE(IndexScene::live(), before);
  EXPECT_EQ(IndexScene::getRotationX(), -17);
  EXPECT_EQ(IndexScene::live()->rotationImage()->getRotation(), -17);
  auto steps = gametest::childrenOf<GuideLayer>(IndexScene::getScene());
  // Exactly one step means that the popup's step 0 has gone and only the new hub's step is left.
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0]->step(), 56);
}

// The same result as above, reached through a real touch, which also shows that the popup does not
// swallow the tap.
TEST_F(LevelUp, TappingStepZeroOverThePopupRunsThePopupsAction) {
  open(12, 16);
  GuideLayer* step = nullptr;
  // The tap box can only be used once the step is built, so this waits for it, up to a limit. The
  // lambda stores the step it finds, and the lines below use that pointer.
  ASSERT_TRUE(world.runner().runUntil([&] { return (step = stepZero()) && step->built(); }, 60));
  auto* box = dynamic_cast<eng::ui::Widget*>(step->findDescendant(GuideLayer::kTapBox));
  ASSERT_NE(box, nullptr);
  world.tapOn(box);
  world.step(2);
  auto steps = gametest::childrenOf<GuideLayer>(IndexScene::getScene());
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0]->step(), 56) << "the treasure dungeon's first step on a new hub";
}

// The rise from 2 to 3 offers no step, as the table above shows, so nothing lies over the
// background when it is tapped.
TEST_F(LevelUp, ATappedBackgroundClosesThePopup) {
  TeamUpLayer* popup = open(2, 3);
  // Keeps the popup alive after it closes, so that its parent can still be read.
  eng::Ptr<TeamUpLayer> keep(popup);
  world.tapOn(popup->m_widget->findOptional("Panel_window"));
  EXPECT_EQ(keep->getParent(), nullptr);
}

}  // namespace
}  // namespace hubtest
