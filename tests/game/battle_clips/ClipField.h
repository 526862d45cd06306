// A field for clip tests: a running battle layer with placed units that carry real skeletons,
// shared by the clip, attack and status modules, and a scratch folder of clip pictures put in
// front of the search paths.
#pragma once

#include <string>

#include "scene/battle/BattleUnit.h"
#include "tests/game/battle/BattleWorld.h"

namespace cliptest {

class ClipField {
 public:
  ClipField();
  // A unit at (x, y) with the skeleton of its id, 80 x 120.
  BattleUnit& add(int side, const battletest::Block& b, int x = 300, int y = 200);
  battletest::BattleWorld& world() { return world_; }
  eng::Node* layer() { return layer_.get(); }

 private:
  battletest::BattleWorld world_;
  BattleHeroListPtr list_;
  eng::Ptr<eng::Node> layer_;
};

// Copies of a generated picture as "<folder>/1.png" ... "<folder>/<count>.png" under dir.
void writeFrames(const std::string& dir, const std::string& folder, int count);
// Puts dir in front of the director's search paths.
void searchFirst(battletest::BattleWorld& world, const std::string& dir);

}  // namespace cliptest
