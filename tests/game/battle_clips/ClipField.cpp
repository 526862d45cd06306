// The clip test field.
#include "tests/game/battle_clips/ClipField.h"

#include <filesystem>

#include "lib/UiHelper.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldAttackMovie.h"

namespace cliptest {

namespace fs = std::filesystem;

// Wires one hero list and one layer into the helper, attack and movie modules, so a unit placed by
// add is seen alike by whichever module a test calls. Construct the field before calling those
// modules. The two free functions prepare numbered pictures on disk and let the director find
// them.
ClipField::ClipField() {
  list_ = std::make_shared<BattleHeroList>();
  layer_ = eng::Node::create();
  world_.world().scene()->addChild(layer_);
  auto& helper = BattleFieldAttackHelper::state();
  helper.HeroList = list_;
  helper.mLayer = layer_;
  helper.ctorTable = world_.table(BattleType::Arena);
  BattleFieldAttack::state().HeroList = list_;
  BattleFieldAttack::state().mLayer = layer_;
  BattleFieldAttackMovie::state().HeroList = list_;
  BattleFieldAttackMovie::state().mLayer = layer_;
}

BattleUnit& ClipField::add(int side, const battletest::Block& b, int x, int y) {
  auto u = std::make_shared<BattleUnit>();
  // Only the HeroPro part is assigned; the fields that BattleUnit adds keep their own initial
  // values until set below.
  static_cast<HeroPro&>(*u) = battletest::pro(b);
  u->skeleton = UiHelper::createSkeleton(u->Id);
  u->skeleton->setPosition(x, y);
  layer_->addChild(u->skeleton, 10);
  u->skeleton_x = x;
  u->skeleton_y = y;
  u->skeleton_width = 80;
  u->skeleton_height = 120;
  // Order of adding gives the unit's number on its side, counted from 1: the third unit added to
  // side 1 is at(1, 3).
  list_->side(side).push_back(u);
  return *u;
}

void writeFrames(const std::string& dir, const std::string& folder, int count) {
  const fs::path from = fs::path(GAME_ROOT_DIR) / "res/battle/suffer_attack/20/1.png";
  const fs::path to = fs::path(dir) / folder;
  fs::create_directories(to);
  for (int k = 1; k <= count; ++k)
    fs::copy_file(from, to / (std::to_string(k) + ".png"), fs::copy_options::overwrite_existing);
}

void searchFirst(battletest::BattleWorld& world, const std::string& dir) {
  world.director().fileUtils().addSearchPath(dir, true);
}

}  // namespace cliptest
