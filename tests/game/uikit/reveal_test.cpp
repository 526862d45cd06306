// The hero reveal at fixed 60 Hz steps: the burst's frames at 0.07 s, the hero shown at 1.05 s,
// the looping glow, the star row and the soul note, closing, chains, and a reveal that goes
// early taking its timer with it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Layer/AcquireHeroLayer.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "tests/game/support/Probes.h"
#include "tests/game/uikit/UikitWorld.h"

using nlohmann::json;

namespace {

// Steps a world by hand while UIHelper::playAcquireHeroAnim puts AcquireHeroLayer nodes on
// Data::mScene, then checks what those layers show. After a play call the tests fetch the layer
// from the scene with top(), and info() and stars() reach into its panel. Time moves only through
// world.step and world.runFor, so a check sees the state exactly at the step it names. Tests that
// tap the confirm button first run 1.1 s, past the 1.05 s at which the panel appears.
class Reveal : public ::testing::Test {
 protected:
  uikit::UikitWorld world;

  std::vector<AcquireHeroLayer*> reveals() { return gametest::childrenOf<AcquireHeroLayer>(Data::mScene.get()); }
  // The last matching child is the newest reveal, which matters in tests that open several without
  // closing them. Null when the scene holds none.
  AcquireHeroLayer* top() {
    auto all = reveals();
    return all.empty() ? nullptr : all.back();
  }
  static eng::ui::Widget* info(AcquireHeroLayer* r) { return r->m_widget->findOptional("Info_Layout"); }
  // Needs a reveal whose Info_Layout exists, because the panel is used without a null check.
  static eng::Node* stars(AcquireHeroLayer* r) { return info(r)->getChildByName("Star_Node"); }
  // A frame name absent from the cache gives false, so a missing image fails the check instead of
  // crashing it.
  static bool showsFrame(AcquireHeroLayer* r, int n) {
    auto f = eng::SpriteFrameCache::getInstance().getSpriteFrameByName("acquire_hero_anim_" + std::to_string(n) + ".png");
    return f && r->m_burst->isFrameDisplayed(f.get());
  }
  // Makes this the one owned hero. The star count goes under "b", where a reveal played without a
  // star argument finds it.
  void ownHero(int id, int star) {
    PlayerMgr::getInstance().setHeroList(json::array({{{"Id", id}, {"i", 1}, {"b", star}, {"d", 10}, {"g", 3}}}));
  }
};

TEST_F(Reveal, BurstFramesTheHeroAtOnePointOFiveAndTheLoopingGlow) {
  UIHelper::playAcquireHeroAnim(101020, nullptr, 3);
  AcquireHeroLayer* r = top();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->getLocalZOrder(), 5);
  EXPECT_EQ(r->m_burst->getPosition(), eng::Vec2(568, 320));
  EXPECT_EQ(r->m_burst->getScale(), 2);
  EXPECT_EQ(r->m_widget->getChildren().back().get(), r->m_burst.get());

  struct At {
    int frames;  // 1/60-s steps since the reveal was built
    int shown;
  };
  // A frame lasts 0.07 s: 30 steps are 0.5 s, 7.14 frames, so frame 8 shows. Step 105 is 1.75 s,
  // the end of frame 25, and the burst goes back to 19. Frames 19 to 25 take 0.49 s, so step 120
  // (0.25 s into the loop) shows 22 and step 135 (0.5 s) shows 19 again.
  const At timeline[] = {{1, 1}, {30, 8}, {62, 15}, {104, 25}, {105, 19}, {120, 22}, {135, 19}};
  int done = 0;
  for (const auto& at : timeline) {
    world.step(at.frames - done);
    done = at.frames;
    EXPECT_TRUE(showsFrame(r, at.shown)) << "after " << at.frames << " frames";
    bool heroShown = at.frames >= 63;
    EXPECT_EQ(info(r)->isVisible(), heroShown) << at.frames;
    EXPECT_EQ(r->m_skeleton->isVisible(), heroShown) << at.frames;
    // Step 63 is 1.05 s, fifteen burst frames. Checking hidden at 62 and visible one step later
    // pins the moment exactly. The extra step is added to done so that the next entry still lands
    // on step 104.
    if (at.frames == 62) {
      world.step(1);
      ++done;
      EXPECT_TRUE(info(r)->isVisible());
      EXPECT_TRUE(r->m_skeleton->isVisible());
      EXPECT_FALSE(world.screenshot("acquire_hero").empty());
    }
  }
  EXPECT_EQ(r->m_skeleton->getCurrentAnimation(0), "stand");
  EXPECT_EQ(r->m_skeleton->getScale(), 1.6);
  EXPECT_EQ(r->m_skeleton->getParent(), info(r));
}

TEST_F(Reveal, StarRowSitsAboveTheConfirmButtonAndTheHeroStandsOnIt) {
  ownHero(101020, 4);
  // No star count is passed, so the four come from the owned record: 4 x 20 gives the width of 80.
  UIHelper::playAcquireHeroAnim(101020);
  AcquireHeroLayer* r = top();
  ASSERT_NE(r, nullptr);
  auto* row = stars(r);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->getLocalZOrder(), 2);
  EXPECT_EQ(row->getContentSize(), eng::Size(80, 20));  // the owned hero's four stars
  auto* confirm = r->m_widget->findOptional("Confirm_Btn");
  EXPECT_EQ(row->getPosition(),
            eng::Vec2(confirm->getPositionX(), confirm->getPositionY() + confirm->getContentSize().height / 2 + 22));
  EXPECT_EQ(r->m_skeleton->getPosition(), eng::Vec2(row->getPositionX(), row->getPositionY() + 10));
  EXPECT_EQ(r->m_widget->findOptional<eng::ui::Text>("Name_Label")->getString(), "孙悟空");
}

TEST_F(Reveal, OneOrNoStarShowsASingleStar) {
  // The reveals of this loop stay open, so top() must pick the latest one. A lone star is the row
  // node itself, 20 x 20 and without children.
  for (int star : {0, 1}) {
    UIHelper::playAcquireHeroAnim(101020, nullptr, star);
    EXPECT_EQ(stars(top())->getContentSize(), eng::Size(20, 20));
    EXPECT_EQ(stars(top())->getChildrenCount(), 0u);
  }
  // Not owned and no star given: one star.
  UIHelper::playAcquireHeroAnim(101030);
  EXPECT_EQ(stars(top())->getContentSize(), eng::Size(20, 20));
}

TEST_F(Reveal, SoulNoteOnlyWithASoulCount) {
  UIHelper::playAcquireHeroAnim(101030, nullptr, 3, 30);
  auto* note = top()->m_widget->findOptional<eng::ui::Text>("Convert_Desc_Label");
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->getString(), "已拥有此英雄，3星英雄转化为魂魄30个，魂魄可用于英雄飞升");
  UIHelper::playAcquireHeroAnim(101030, nullptr, 3);
  EXPECT_FALSE(top()->m_widget->findOptional<eng::ui::Text>("Convert_Desc_Label")->isVisible());
}

TEST_F(Reveal, ClosingRunsTheCloseFunctionOnceBeforeTheRevealGoes) {
  int calls = 0;
  bool stillThere = false;
  UIHelper::playAcquireHeroAnim(101020, [&] {
    ++calls;
    // Looks at the scene from inside the close function, which shows that the layer is still
    // attached while the function runs.
    stillThere = !reveals().empty();
  }, 2);
  world.runFor(1.1);
  world.tapOn(top()->m_widget->findOptional("Confirm_Btn"));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(stillThere);
  EXPECT_TRUE(reveals().empty());
  world.runFor(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(Reveal, AChainOfThreeShowsEachHeroInTurnAndLeavesNothing) {
  std::vector<int> shown;
  std::function<void(size_t)> reveal = [&](size_t i) {
    static const int heroes[] = {101020, 101030, 101040};
    // The next reveal is opened from the close function of the one before. The index is captured
    // by value because that function runs after this call has returned, while reveal itself is
    // held by reference and outlives the chain.
    UIHelper::playAcquireHeroAnim(heroes[i], [&, i] {
      if (i + 1 < 3) reveal(i + 1);
    }, 1);
    shown.push_back(heroes[i]);
  };
  reveal(0);
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(reveals().size(), 1u);
    world.runFor(1.1);
    world.tapOn(top()->m_widget->findOptional("Confirm_Btn"));
  }
  EXPECT_EQ(shown, (std::vector<int>{101020, 101030, 101040}));
  EXPECT_TRUE(reveals().empty());
  EXPECT_EQ(Data::mScene->getChildrenCount(), 0u);
}

TEST_F(Reveal, ARevealThatGoesEarlyTakesItsTimerWithIt) {
  UIHelper::playAcquireHeroAnim(101020, nullptr, 2);
  // These pointers keep the layer and its panel alive after removal, so both can still be read at
  // the end.
  eng::Ptr<AcquireHeroLayer> r(top());
  eng::Ptr<eng::ui::Widget> panel(info(r.get()));
  world.runFor(0.5);
  r->removeFromParent();
  // Brings the total to 2 s, well past 1.05 s. A timer still running would have shown the panel by
  // now.
  world.runFor(1.5);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(r->m_skeleton->isVisible());
}

}  // namespace
