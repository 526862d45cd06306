// Units laid straight into the battle's lists on a running layer, with no scene built: for
// calling the status code of an attack on a target and stepping its ticks and timers.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "tests/game/battle/BattleWorld.h"

namespace statustest {

class StatusField : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = BattleFieldAttackHelper::state();
    s.ctorTable = world.table(BattleType::Arena);
    layer = eng::Node::create();
    world.world().scene()->addChild(layer);
    clear();
  }
  // Empty lists on the same layer, for the next case of a table.
  void clear() {
    list = std::make_shared<BattleHeroList>();
    BattleFieldAttackHelper::state().HeroList = list;
    BattleFieldAttackHelper::state().mLayer = layer;
    BattleFieldAttackHelper::state().gameEnd = 0;
    BattleFieldAttack::state().HeroList = list;
    BattleFieldAttack::state().mLayer = layer;
  }
  BattleUnit& add(int side, const battletest::Block& b) {
    auto u = std::make_shared<BattleUnit>();
    static_cast<HeroPro&>(*u) = battletest::pro(b);
    list->side(side).push_back(u);
    return *u;
  }
  // An applier of level 10 with skill levels 2: sure against level-1 targets.
  BattleUnit& applier(int64_t id, int side = 1) {
    return add(side, {.id = id, .lv = 10, .lives = 1000, .skillLv = std::array<int, 3>{2, 2, 2}});
  }

  battletest::BattleWorld world;
  BattleHeroListPtr list;
  eng::Ptr<eng::Node> layer;
};

}  // namespace statustest
