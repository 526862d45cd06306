// The battle test world.
#include "tests/game/battle/BattleWorld.h"

#include "common/common.h"
#include "lib/Data.h"
#include "scene/battle/BattleFieldConfig.h"
#include "scene/battle/BattleWidgets.h"

namespace battletest {

// Builds the hero record a battle unit starts from. PowerRegs and LifeRegs are fixed at 50 for
// every block, so a test cannot vary them through Block.
HeroPro pro(const Block& b) {
  HeroPro p;
  p.Id = static_cast<int>(b.id);
  p.HStar = 1;
  p.HPosition = b.row;
  p.HType = b.type;
  p.Lv = b.lv;
  p.Lives = static_cast<int>(b.lives);
  p.blood = p.Lives;
  p.gas = static_cast<int>(b.gas);
  // Speeds is kept in thousandths. The cast truncates, so adding 0.5 first rounds to the nearest:
  // 2.0 gives 2000.5, then 2000. This holds only for speeds that are not negative.
  p.Speeds = conf::Milli{static_cast<int64_t>(b.speeds * 1000 + 0.5)};
  p.PhyAtts = conf::Milli::whole(b.phyAtt);
  p.PhyDefs = conf::Milli::whole(b.phyDef);
  p.MagAtts = conf::Milli::whole(b.magAtt);
  p.MagDefs = conf::Milli::whole(b.magDef);
  p.Crits = conf::Milli::whole(b.crits);
  p.Dodges = conf::Milli::whole(b.dodges);
  p.PowerRegs = conf::Milli::whole(50);
  p.LifeRegs = conf::Milli::whole(50);
  p.SkillLv = b.skillLv;
  return p;
}

BattleWorld::BattleWorld(uint64_t seed, std::unique_ptr<eng::Backend> backend)
    : world_(std::move(backend)) {
  world_.record();  // tutorial saves go to a recording transport
  BattleFieldScene::resetBattle();
  BattleFieldConfig::setConfig(false);
  math_randomseed(seed);
  Data::PlayHeroList = nlohmann::json::array();
  Data::EPlayHeroList = nlohmann::json::array();
  Data::GoPointsList = nlohmann::json::object();
}

BattleWorld::~BattleWorld() {
  // Lets go of the scene before the battle state is reset, so this object no longer holds it while
  // that runs.
  scene_ = nullptr;
  BattleFieldScene::resetBattle();
  Data::PlayHeroList = nlohmann::json::array();
  Data::EPlayHeroList = nlohmann::json::array();
  Data::GoPointsList = nlohmann::json::object();
}

BattleCtorTablePtr BattleWorld::table(int type) {
  auto t = std::make_shared<BattleCtorTable>();
  t->Type = type;
  t->step = 1;
  // Arena and TalismanRob battles get a single step, other types three.
  t->all_step = type == BattleType::Arena || type == BattleType::TalismanRob ? 1 : 3;
  t->Instance = 1;
  t->Class = 1;
  return t;
}

eng::Ptr<BattleFieldScene> BattleWorld::start(const BattleCtorTablePtr& t,
                                              const std::vector<Block>& own,
                                              const std::vector<Block>& enemies) {
  auto lists = std::make_shared<BattleHeroLists>();
  for (const Block& b : own) lists->own.push_back(pro(b));
  // The wave must exist before it is indexed below; with no enemies it stays as one empty wave.
  lists->enemyWaves.emplace_back();
  for (const Block& b : enemies) lists->enemyWaves[0].push_back(pro(b));
  return startWith(t, lists);
}

// Fills the shared line-up lists before creating the scene. Own heroes go in as bare ids, enemies
// as objects such as {"c": 150301}. For types other than Arena and TalismanRob, EPlayHeroList
// keeps what it held. own(), enemy(), list() and scene() dereference scene_, so they need this
// call first.
eng::Ptr<BattleFieldScene> BattleWorld::startWith(const BattleCtorTablePtr& t,
                                                  std::shared_ptr<BattleHeroLists> lists) {
  Data::PlayHeroList = nlohmann::json::array();
  for (const auto& p : lists->own) Data::PlayHeroList.push_back(p.Id);
  if (t->Type == BattleType::Arena || t->Type == BattleType::TalismanRob) {
    Data::EPlayHeroList = nlohmann::json::array();
    if (!lists->enemyWaves.empty())
      for (const auto& p : lists->enemyWaves[0]) Data::EPlayHeroList.push_back({{"c", p.Id}});
  }
  scene_ = BattleFieldScene::new_(t, std::nullopt, lists);
  return scene_;
}

double BattleWorld::now() const {
  return eng::toSeconds(const_cast<BattleWorld*>(this)->director().clock().elapsed());
}

bool BattleWorld::runUntil(const std::function<bool()>& pred, double maxSeconds) {
  // Counts 60 frames to a second; the extra one makes up for the truncated fraction, so 0.99
  // seconds gives 59 + 1 = 60 frames.
  int frames = static_cast<int>(maxSeconds * 60) + 1;
  return world_.runner().runUntil(pred, frames);
}

void BattleWorld::tapWidget(eng::Node* root, const std::string& name) {
  eng::Node* w = BattleWidgets::find(root, name);
  // Fails the test by name here, before the null widget would be dereferenced.
  if (!w) throw std::runtime_error("no widget " + name);
  eng::Rect box = w->getWorldBoundingBox();
  world_.tap({box.midX(), box.midY()});
}

}  // namespace battletest
