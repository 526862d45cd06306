// The grid of sites, backgrounds by kind and wave, floating numbers and chests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/Data.h"
#include "scene/battle/BattleFieldHelper.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using battletest::BattleWorld;

// Checks where BattleFieldHelper puts things on the battlefield and which picture lies behind
// them. The sites are compared as a full table for both sides, and the backgrounds are chosen from
// files that the fixture writes to disk first. Floating numbers and chests are nodes that move, so
// those tests read the position at the start or the planned landing place, then let a BattleWorld
// run past the movement and look again. Numbers hang on the unit's skeleton, while chests lie on a
// layer and are also recorded in the enemy's ChestDown.
TEST(BattleGrid, SitesFollowTheRowSpacingOnBothSides) {
  struct Case {
    int row, site, x, y, s;
  };
  // Front row 80 px off the middle (sites 1 and 3) or 150 (sites 2, 4, 5); each row 150 further
  // back; the range reaches the middle plus 80.
  const Case cases[] = {
      {1, 1, 488, 290, 160}, {1, 2, 418, 230, 230}, {1, 3, 488, 170, 160}, {1, 4, 418, 110, 230},
      {1, 5, 418, 350, 230}, {2, 1, 338, 290, 310}, {2, 2, 268, 230, 380}, {2, 3, 338, 170, 310},
      {2, 4, 268, 110, 380}, {2, 5, 268, 350, 380}, {3, 1, 188, 290, 460}, {3, 2, 118, 230, 530},
      {3, 3, 188, 170, 460}, {3, 4, 118, 110, 530}, {3, 5, 118, 350, 530}};
  auto sites = BattleFieldHelper::createHeroSite();
  EXPECT_EQ(sites.heroDiffSize, 80);
  EXPECT_EQ(sites.beforeAfterSpace, 150);
  // The middle is 568. Row 3, site 2 stands at 568 - 150 - 2 x 150 = 118, and its range is the 450
  // to the middle plus 80, so 530.
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " site " + std::to_string(c.site));
    EXPECT_EQ(sites.PointXY.at(1, c.row, c.site), (BattleSite{c.x, c.y, c.s}));
    // The other side is mirrored across the width of 1136: x 488 becomes 648, while y and the
    // range stay the same.
    EXPECT_EQ(sites.PointXY.at(2, c.row, c.site), (BattleSite{1136 - c.x, c.y, c.s}));
  }
}

TEST(BattleGrid, EveryCallHandsOutAFreshGrid) {
  auto first = BattleFieldHelper::createHeroSite();
  // The caller may change its own grid, here to 460; a grid shared between calls would carry that
  // into the next battle.
  first.PointXY.at(2, 1, 1).s += 300;
  EXPECT_EQ(BattleFieldHelper::createHeroSite().PointXY.at(2, 1, 1).s, 160);
}

class BattleBackground : public ::testing::Test {
 protected:
  // How many numbered pictures a folder holds decides the later waves, so the counts matter:
  // bbg1_2 gets one, bbg2_1 two and bbg1_3 three.
  void SetUp() override {
    for (const char* f : {"bbg2_1/1.jpg", "bbg2_1/2.jpg", "bbg1_2/1.jpg", "bbg1_3/1.jpg",
                          "bbg1_3/2.jpg", "bbg1_3/3.jpg", "bbg4_1/1.jpg", "bbg1_5/1.jpg",
                          "bbg1_1/1.jpg"})
      touch(std::string("battle/battle_bg/") + f);
  }
  void touch(const std::string& rel) {
    // The files go under update/ in the writable folder, but the paths the tests expect back begin
    // at battle/.
    std::filesystem::path p = world.world().writable() + "update/" + rel;
    // An ofstream does not create folders, so without this the file would silently not be written.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  std::string path(int type, int instance, int step) {
    auto t = world.table(type);
    t->Instance = instance;
    t->step = step;
    return BattleFieldHelper::getSceneBgPath(t);
  }
  BattleWorld world;
};

TEST_F(BattleBackground, FolderByKindAndChapter) {
  EXPECT_EQ(path(BattleType::Treasure, 1, 1), "battle/battle_bg/bbg2_1/1.jpg");
  // The elite campaign shows the normal campaign's pictures.
  EXPECT_EQ(path(BattleType::HeroicRaid, 2, 1), "battle/battle_bg/bbg1_2/1.jpg");
  EXPECT_EQ(path(BattleType::FourBeast, 3, 1), "battle/battle_bg/bbg1_5/1.jpg");
  EXPECT_EQ(path(BattleType::Arena, 1, 1), "battle/battle_bg/bbg4_1/1.jpg");
  EXPECT_EQ(path(BattleType::Raid, 6, 1), "battle/battle_bg/bbg4_1/1.jpg");
  EXPECT_EQ(path(BattleType::TalismanRob, 1, 1), "battle/battle_bg/bbg1_1/1.jpg");
  // SetUp makes no folder for chapter 97, and the path leads to the picture of chapter 1.
  EXPECT_EQ(path(BattleType::Raid, 97, 1), "battle/battle_bg/bbg1_1/1.jpg");
}

TEST_F(BattleBackground, LaterWavesByHowManyPicturesTheFolderHolds) {
  // One picture: every wave; two: the last wave the second; three: each wave its own.
  EXPECT_EQ(path(BattleType::Raid, 2, 3), "battle/battle_bg/bbg1_2/1.jpg");
  EXPECT_EQ(path(BattleType::Treasure, 1, 2), "battle/battle_bg/bbg2_1/1.jpg");
  EXPECT_EQ(path(BattleType::Treasure, 1, 3), "battle/battle_bg/bbg2_1/2.jpg");
  EXPECT_EQ(path(BattleType::Raid, 3, 2), "battle/battle_bg/bbg1_3/2.jpg");
  EXPECT_EQ(path(BattleType::Raid, 3, 3), "battle/battle_bg/bbg1_3/3.jpg");
}

TEST(BattleField, FloatingNumbersSitOffCentreByTheirDigits) {
  BattleWorld world;
  BattleUnit unit;
  unit.skeleton = eng::SkeletonNode::createWithData(nullptr, nullptr);
  struct Case {
    int kind;
    std::optional<int64_t> value;
    double x;  // from the middle of the unit
  };
  // One digit sits at -50, two and three digits alike at -80, and a kind without a value stays in
  // the middle.
  const Case cases[] = {{1, 7, -50}, {1, 12, -80}, {2, 345, -80}, {3, std::nullopt, 0}};
  for (const Case& c : cases) {
    // A number stays a child until its rise is over, and no time passes in this loop, so the one
    // before must go for the count to be 1.
    unit.skeleton->removeAllChildren();
    BattleFieldHelper::showAttackValue(c.kind, c.value, unit);
    ASSERT_EQ(unit.skeleton->getChildrenCount(), 1u);
    eng::Node* n = unit.skeleton->getChildren()[0].get();
    EXPECT_DOUBLE_EQ(n->getPositionX(), c.x);
    EXPECT_DOUBLE_EQ(n->getPositionY(), 100);
    EXPECT_EQ(n->getLocalZOrder(), 5);
  }
  // A mirrored unit: the number is turned back and placed from its left edge.
  unit.skeleton->setScaleX(-1);
  unit.skeleton->removeAllChildren();
  BattleFieldHelper::showAttackValue(1, 12, unit);
  eng::Node* n = unit.skeleton->getChildren()[0].get();
  // The unit's -1 times the number's own -1 gives 1, so the digits read the right way round. The
  // parent's x axis is turned as well, which makes the -80 of two digits 80.
  EXPECT_DOUBLE_EQ(n->getScaleX(), -1);
  EXPECT_DOUBLE_EQ(n->getPositionX(), 80);
  // It rises 50 px in 0.3 s and goes.
  world.runFor(0.35);
  EXPECT_EQ(unit.skeleton->getChildrenCount(), 0u);
}

TEST(BattleField, DamageDigitsUseTheStripCells) {
  BattleWorld world;
  // The sign takes a cell too, so there are four glyphs, at 0, 29, 58 and 87.
  auto num = BattleFieldHelper::getFontNum(1, "-105");
  ASSERT_EQ(num.node->getChildrenCount(), 4u);
  EXPECT_EQ(num.glyphWidth, 32);
  // Glyphs 29 px apart, bottom-left anchored.
  for (size_t k = 0; k < 4; ++k)
    EXPECT_DOUBLE_EQ(num.node->getChildren()[k]->getPositionX(), 29.0 * static_cast<double>(k));
  // Without a value there is still a node, only with no glyphs in it.
  EXPECT_EQ(BattleFieldHelper::getFontNum(2, std::nullopt).node->getChildrenCount(), 0u);
}

TEST(BattleField, AChestNearTheRightEdgeLandsToTheLeftAndIsCollectedOnce) {
  BattleWorld world;
  auto layer = eng::Node::create();
  world.world().scene()->addChild(layer);
  BattleUnit enemy;
  // 1040 + 100 would be 1140, beyond the width of 1136, so this chest goes 100 to the left, to
  // 940. The one from 500 has room and goes to 600.
  auto chest = BattleFieldHelper::createChestLayout(layer.get(), 301010, 1040, 300, enemy);
  // The call has already recorded the chest in ChestDown, but adding the returned node to the
  // layer is left to the caller.
  layer->addChild(chest, 21);
  ASSERT_EQ(enemy.ChestDown.size(), 1u);
  EXPECT_DOUBLE_EQ(enemy.ChestDown[0]->move_x, 940);
  EXPECT_DOUBLE_EQ(enemy.ChestDown[0]->move_y, 250);
  world.runFor(0.35);
  EXPECT_DOUBLE_EQ(chest->getPositionX(), 940);
  EXPECT_DOUBLE_EQ(chest->getScale(), 1);
  auto second = BattleFieldHelper::createChestLayout(layer.get(), 301011, 500, 300, enemy);
  EXPECT_DOUBLE_EQ(enemy.ChestDown[1]->move_x, 600);

  BattleFieldHelper::state().m_Chest = 0;
  // Chests are numbered from 1, so this is ChestDown[0]. Collecting empties the entry, so the
  // second call finds nothing to count. The entry is not erased, which keeps the second chest at
  // its own number.
  BattleFieldHelper::GoodCollectTouchEvent(enemy, layer.get(), 301010, 1);
  BattleFieldHelper::GoodCollectTouchEvent(enemy, layer.get(), 301010, 1);
  EXPECT_EQ(BattleFieldHelper::state().m_Chest, 1);
  EXPECT_FALSE(enemy.ChestDown[0].has_value());
  EXPECT_FALSE(chest->isVisible());
  EXPECT_TRUE(enemy.ChestDown[1].has_value());
}

}  // namespace
