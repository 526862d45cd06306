// Where an attack clip starts: at the attacker's front edge a quarter up its body, with the
// attackers whose clips start elsewhere.
#include <gtest/gtest.h>

#include "scene/battle/BattleFieldAttackMovie.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

TEST(ClipStart, FrontEdgeAQuarterUpAndTheAttackersOfTheirOwn) {
  struct Case {
    int64_t id;
    int side;
    double x, y;
  };
  // Attacker at (400, 200), 80 x 120, clip 60 high: default y 200 + 30 - 30 = 200.
  const Case cases[] = {
      {150301, 1, 440, 200}, {150301, 2, 360, 200},  // front edge by side
      {101020, 1, 400, 200},                         // from its middle
      {150341, 2, 320, 240},                         // a whole width back, a third up
      {103020, 2, 400, 80},  {103020, 1, 440, 200},  // from above only as an enemy
      {150621, 2, 280, 200}, {150630, 1, 360, 200},  // the default, one width back
  };
  battletest::BattleWorld world;
  for (const Case& c : cases) {
    auto list = std::make_shared<BattleHeroList>();
    auto u = std::make_shared<BattleUnit>();
    u->Id = c.id;
    u->blood = 1;
    list->side(c.side).push_back(u);
    BattleFieldAttackMovie::state().HeroList = list;
    eng::Vec2 p = BattleFieldAttackMovie::newMovie_start_site(c.side, 1, 0, 400, 200, 80, 120, 50, 60);
    EXPECT_DOUBLE_EQ(p.x, c.x) << c.id << " side " << c.side;
    EXPECT_DOUBLE_EQ(p.y, c.y) << c.id << " side " << c.side;
  }
}

}  // namespace

namespace {

TEST(ClipEnd, EachAttackerMovesTheTargetPointByItsOwnRule) {
  struct Case {
    int64_t id;
    int side, skill, x, y;
  };
  // Target at (600, 200), 80 x 120 (a quarter up: 230); attacker at 300, 90 wide; clip 60 x 40.
  const Case cases[] = {
      {150301, 1, 0, 600, 230},  {103020, 1, 2, 570, 240}, {103020, 2, 2, 630, 240},
      {102025, 1, 0, 540, 230},  {101080, 1, 2, 580, 190}, {101080, 2, 2, 660, 190},
      {150521, 1, 0, 600, 190},  {101040, 1, 1, 390, 230}, {101040, 1, 0, 520, 230},
      {103025, 1, 1, 500, 190},  {103025, 2, 1, 700, 190}, {101085, 1, 2, 520, 190},
      {101075, 1, 1, 600, 190},  {101075, 1, 3, 570, 210}, {101075, 2, 0, 630, 230},
      {101095, 2, 2, 650, 230},  {104070, 1, 2, 530, 200}, {104070, 1, 1, 600, 200},
      {105130, 2, 3, 400, 130},  {105130, 1, 2, 600, 230},
  };
  for (const Case& c : cases) {
    auto [x, y] = BattleFieldAttackMovie::endPointFor(c.id, c.side, c.skill, 600, 200, 80, 120, 300,
                                                      90, 60, 40);
    EXPECT_EQ(x, c.x) << c.id << " skill " << c.skill << " side " << c.side;
    EXPECT_EQ(y, c.y) << c.id << " skill " << c.skill << " side " << c.side;
  }
}

TEST(ClipEnd, MergedAttacksMeetBetweenTheFirstAndLastTargets) {
  using BattleFieldAttackMovie::EndPoints;
  auto points = [](std::vector<std::array<int, 3>> targets) {
    EndPoints p;
    for (auto [i, x, y] : targets) p.records[i] = {x, y, nullptr, 2, i};
    p.first = targets.front()[0];
    p.last = targets.back()[0];
    return p;
  };
  // Listed 3 then 1: the first in list order moves, halfway (rounded down) to the last.
  EndPoints p = points({{3, 600, 200}, {1, 705, 251}});
  BattleFieldAttackMovie::mergeEndPoints(102020, 1, 3, p);
  EXPECT_EQ(*p.records[3].x, 652);
  EXPECT_EQ(*p.records[3].y, 225);
  EXPECT_EQ(*p.records[1].x, 705);
  p = points({{3, 600, 200}, {1, 705, 251}});
  BattleFieldAttackMovie::mergeEndPoints(104060, 1, 1, p);
  EXPECT_EQ(*p.records[3].y, 170);
  p = points({{1, 700, 200}, {2, 595, 200}});
  BattleFieldAttackMovie::mergeEndPoints(101080, 2, 3, p);
  EXPECT_EQ(*p.records[1].x, 648);
  // Not a merged attack, or a single target: the point stays; 101095's skill 1 then moves back.
  p = points({{1, 700, 200}, {2, 595, 200}});
  BattleFieldAttackMovie::mergeEndPoints(101080, 2, 1, p);
  EXPECT_EQ(*p.records[1].x, 700);
  p = points({{2, 600, 200}});
  BattleFieldAttackMovie::mergeEndPoints(101095, 1, 1, p);
  EXPECT_EQ(*p.records[2].x, 450);
  EXPECT_EQ(*p.records[2].y, 150);
}

}  // namespace
