// A battle test world: a stepped client run with every battle module reset, a fixed seed, stat
// blocks made to measure, and the start of a wave from a start table.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "scene/BattleFieldScene.h"
#include "scene/battle/BattleUnit.h"
#include "tests/game/support/RuntimeWorld.h"

namespace battletest {

// A unit's stat block: row, job and numbers as a test states them.
struct Block {
  int64_t id = 150301;  // a monster: no skills, aims at the first candidate
  int row = 1;
  int type = 2;
  int lv = 10;
  int64_t lives = 1000;
  double speeds = 2.0;
  int64_t phyAtt = 100, phyDef = 50, magAtt = 100, magDef = 50;
  int64_t crits = 0, dodges = 0;
  int64_t gas = 0;
  std::optional<std::array<int, 3>> skillLv;
};
HeroPro pro(const Block& b);

class BattleWorld {
 public:
  // A backend for the run: none visits the scene as drawing would.
  explicit BattleWorld(uint64_t seed = 7, std::unique_ptr<eng::Backend> backend = nullptr);
  ~BattleWorld();

  gametest::RuntimeWorld& world() { return world_; }
  eng::Director& director() { return world_.director(); }

  // A battle between the given blocks: own units through the line-up, enemies as a robbing
  // opponent's team (so their blocks are used as given). Type may be changed before start.
  BattleCtorTablePtr table(int type = BattleType::TalismanRob);
  eng::Ptr<BattleFieldScene> start(const BattleCtorTablePtr& t, const std::vector<Block>& own,
                                   const std::vector<Block>& enemies);
  eng::Ptr<BattleFieldScene> startWith(const BattleCtorTablePtr& t,
                                       std::shared_ptr<BattleHeroLists> lists);

  BattleUnit& own(int i) { return *list().at(1, i); }
  BattleUnit& enemy(int i) { return *list().at(2, i); }
  BattleHeroList& list() { return *scene_->HeroList; }
  BattleFieldScene& scene() { return *scene_; }

  double now() const;  // engine seconds
  void step(int frames = 1) { world_.step(frames); }
  void runFor(double seconds) { world_.runFor(seconds); }
  // Steps until pred holds; false when maxSeconds passed first.
  bool runUntil(const std::function<bool()>& pred, double maxSeconds);
  // Taps the middle of a widget of the head-up display or the pause window.
  void tapWidget(eng::Node* root, const std::string& name);

 private:
  gametest::RuntimeWorld world_;
  eng::Ptr<BattleFieldScene> scene_;
};

}  // namespace battletest
