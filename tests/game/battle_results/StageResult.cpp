// The stage battle set-up of the result tests.
#include "tests/game/battle_results/StageResult.h"

#include "Layer/Index/BattleLayer.h"
#include "common/PlayerMgr.h"
#include "engine/director/Director.h"
#include "lib/Data.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleFieldHttp.h"

namespace resulttest {

using nlohmann::json;

// start takes the first ids in this order, so the options can ask for at most as many heroes as
// are listed here.
const std::vector<int64_t>& StageResult::heroIds() {
  static const std::vector<int64_t> ids = {101020, 101030, 101040};
  return ids;
}

// The order matters: the hub must exist before the player data and screens are built on it, and
// the stage lists must be set before the map and the pre-battle screen that show them.
StageResult::StageResult(const StageOptions& options) : options_(options) {
  net_ = &world_.world().record();
  IndexScene::new_();
  world_.step(2);
  Data::mScene = eng::Ptr<eng::Scene>(IndexScene::getScene());
  // Tests measure rewards and costs against these figures, such as Gold 500 and Power 40.
  Data::setUserList({{"Level", 12}, {"Exp", 0}, {"Gold", 500}, {"Power", 40}, {"HLevel_max", 30}});
  PlayerMgr::getInstance().initPackage();
  PlayerMgr::getInstance().initHeroList();
  json heroes = json::array();
  for (int64_t id : heroIds()) heroes.push_back({{"Id", id}, {"b", 3}, {"c", 0}, {"d", 1}});  // star 3, exp 0, level 1
  PlayerMgr::getInstance().setHeroList(heroes);

  table_ = world_.table(options.type);
  table_->all_step = 1;
  table_->Instance = 1;
  table_->Class = 1;
  // The chapter as command 8 gives it: stage 1 open, stage 2 not reached.
  const int family = options.type == BattleType::FourBeast ? 5 : options.type;
  // Family 1 is loaded for each kind of battle because the campaign map opened below shows it. If
  // the battle's own family is 1 too, the same list is just set twice.
  for (int f : {1, family})
    Data::setPointsList(f, {{"Type", f}, {"i", 1}, {"a", {{"1", json::object()}, {"2", json::object()}}}});
  BattleLayer::new_(1, 1);
  points_ = PointsLayer::new_(options.type, nullptr, 1, 1);
  // The battle works on the pre-battle screen's own stage record, so what a result changes there
  // is what the screen shows.
  table_->m_PointsData = points_->points();
}

eng::Scene* StageResult::hub() { return IndexScene::getScene(); }

void StageResult::start(const json& reply, double replySeconds) {
  // The same choice is made in runUntilSent; the two must agree, or the wait would look for a
  // request that is never answered.
  const int command = options_.type == BattleType::FourBeast ? 69 : 10;
  gametest::Answer a = gametest::Answer::reply(reply);
  net_->answerCommand(command, replySeconds > 0 ? a.after(replySeconds) : a);
  // One monster to meet: a weak one the own side kills at once, or a strong one it cannot hurt.
  const json monster = options_.win ? json::array({150301, 1, 1, 1}) : json::array({150301, 30, 5, 9});
  // One wave with one monster, put in place before the battle starts, which is why the enemy
  // blocks passed to start below are empty.
  Data::EPlayHeroList = json::array({json::array({monster})});
  std::vector<battletest::Block> own;
  for (int i = 0; i < options_.heroes; ++i) {
    battletest::Block b;
    b.id = heroIds()[static_cast<size_t>(i)];
    // To lose, the own heroes have a single life and no attack, so they fall to the strong monster
    // without hurting it.
    b.lives = options_.win ? 1000000 : 1;
    b.speeds = 1;
    b.phyAtt = b.magAtt = options_.win ? 100000 : 0;
    own.push_back(b);
  }
  world_.start(table_, own, {});
  world_.step(3);
  // Done after the start because the units do not exist earlier; they are counted from one.
  for (int i = 1; i <= options_.dead; ++i) world_.own(i).blood = 0;
}

double StageResult::runUntilSent(double maxSeconds) {
  const int command = options_.type == BattleType::FourBeast ? 69 : 10;
  // Looks through all requests sent so far, not just the last, so later traffic does not hide the
  // end request.
  auto sent = [&] {
    for (const auto& e : net_->sent())
      if (e.c == command) return true;
    return false;
  };
  if (!world_.runUntil(sent, maxSeconds)) return -1;
  return world_.now();
}

bool StageResult::runUntilWindow(double maxSeconds) {
  return world_.runUntil([] { return static_cast<bool>(BattleFieldHttp::state().resultWindow); },
                         maxSeconds);
}

// Not owned by the caller, and null until the window opens, so call runUntilWindow before tap.
eng::Node* StageResult::window() { return BattleFieldHttp::state().resultWindow.get(); }

void StageResult::tap(const std::string& name) {
  world_.tapWidget(window(), name);
  world_.step(2);
}

}  // namespace resulttest
