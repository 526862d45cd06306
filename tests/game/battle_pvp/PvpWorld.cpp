// The arena and robbing test world: a hub, a known player with one owned hero, a slow fight
// and the result window opened on its battle layer.
#include "tests/game/battle_pvp/PvpWorld.h"

#include "common/PlayerMgr.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleFieldPvp.h"
#include "scene/battle/BattleWidgets.h"

namespace pvptest {

// Prepares what an arena or robbing fight needs before it starts: a hub scene, a player record,
// one owned hero and a battle table naming the opponent. The constructor leaves the fight
// unstarted, so a test can still change the table or the stored arena data. start() must run
// before openWindow(), which hands the side 1 units of the running battle to the window and then
// looks that window up by name on the battle scene. The arena lists are static data that outlive
// the object, so the constructor and the destructor both empty them.
PvpWorld::PvpWorld(int kind) : kind_(kind) {
  record_ = &battle_.world().record();
  IndexScene::new_();
  hub_ = IndexScene::getScene();
  battle_.step();
  Data::setUserList({{"UId", kPlayer}, {"HeadId", 101030}, {"Name", "玩家"}, {"Level", 12},
                     {"Exp", 40}, {"Gold", 1000}, {"Power", 50}, {"HLevel_max", 10}});
  PlayerMgr::getInstance().initHeroList();
  PlayerMgr::getInstance().setHeroList(nlohmann::json::array({{{"Id", kHero}, {"b", 1}, {"c", 30}, {"d", 3}}}));
  Data::PvpList = nlohmann::json::object();
  Data::PvpHeroList = nlohmann::json::object();
  table_ = battle_.table(kind == 1 ? BattleType::Arena : BattleType::TalismanRob);
  const nlohmann::json opponent = {{"HeadId", 102020}, {"Name", "对手"}};
  if (kind == 1) {
    table_->PvpOuser = opponent;
    table_->PvpUid = 77;
  } else {
    table_->FabaoOuser = opponent;
    table_->FabaoUid = 88;
    table_->FabaoPieceId = 3001;
    table_->FabaoTy = 1;
  }
}

PvpWorld::~PvpWorld() {
  Data::PvpList = nlohmann::json::object();
  Data::PvpHeroList = nlohmann::json::object();
}

void PvpWorld::start() {
  const battletest::Block slow{.lives = 1000000000, .speeds = 5, .phyAtt = 1, .magAtt = 1};
  battletest::Block hero = slow;
  hero.id = kHero;
  // The owned hero goes first, which makes it unit 1 of side 1; the second own block keeps the
  // default id.
  battle_.start(table_, {hero, slow}, {slow});
  battle_.step(3);
}

eng::Node* PvpWorld::openWindow(const nlohmann::json& reply, int gameEnd) {
  eng::Node* layer = &battle_.scene();
  BattleFieldPvp::createResultWindow(layer, reply, gameEnd, battle_.list().side(1), kind_, table_);
  // The name hangs on gameEnd alone: a value other than 1 looks for the lost window, in both
  // kinds.
  return layer->getChildByName(gameEnd == 1 ? "Panel_pvp_attack_win" : "Panel_attack_fail");
}

std::string textOf(eng::Node* root, const std::string& name) {
  auto* t = dynamic_cast<eng::ui::Text*>(BattleWidgets::findOptional(root, name));
  return t ? t->getString() : "";
}

bool shown(eng::Node* root, const std::string& name) {
  eng::Node* n = BattleWidgets::findOptional(root, name);
  return n && n->isVisible();
}

nlohmann::json ownFields(const nlohmann::json& p) {
  nlohmann::json out = p;
  // Erasing an absent key does nothing, so requests without these fields pass unchanged.
  for (const char* common : {"Server", "Mac", "Seq"}) out.erase(common);
  return out;
}

}  // namespace pvptest
