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
