// A wave's start: the scene and battle layer, both sides' units in list order with their sites,
// their reset and placement one delay apart, and the loop's start right after the resets.
#include "scene/BattleFieldScene.h"

#include <cmath>

#include "common/DelayCall.h"
#include "common/Tools.h"
#include "conf/Constant.h"
#include "conf/HeroS.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/sprite/Sprite.h"
#include "lib/Data.h"
#include "lib/UiHelper.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldAttackMovie.h"
#include "scene/battle/BattleFieldConfig.h"
#include "scene/battle/BattleFieldHelper.h"
#include "scene/battle/BattleFieldHttp.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/HeroProCount.h"
#include "scene/battle/BattleWidgets.h"

namespace {

// Builds one wave of a battle and hands it to the attack loop. new_ makes the scene and layer,
// fills both unit lists, gives the units their sites and schedules their set-up; short delayed
// calls then reset each unit, start the loop and place the skeletons. What must outlast a wave,
// such as gold, chests and the drop plan, lives in the static battle(), while own units come back
// through resultSoFar. Data's line-up and enemy lists have to be filled before new_ runs.
constexpr double kW = 1136, kH = 640;

// The kinds whose enemies are computed from wave entries; the others bring ready units in
// oldHeroList.
bool stageKind(int type) {
  return type == BattleType::Raid || type == BattleType::Treasure ||
         type == BattleType::HeroicRaid || type == BattleType::FourBeast;
}

BattleUnitPtr unitFrom(const HeroPro& pro) {
  auto u = std::make_shared<BattleUnit>();
  // Assigns only the HeroPro part, so the battle fields of the new unit keep their defaults.
  static_cast<HeroPro&>(*u) = pro;
  // A recorded unit brings its rolls: six lists of numbers or true/false.
  const auto& rolls = pro.extra.is_object() ? pro.extra.value("randTable", nlohmann::json()) : nlohmann::json();
  if (rolls.is_array())
    for (size_t k = 0; k < rolls.size() && k < 6; ++k)
      if (rolls[k].is_array())
        for (const auto& v : rolls[k])
          if (v.is_boolean() || v.is_number())
            u->randTable[k].push_back(v.is_boolean() ? (v.get<bool>() ? 1 : 0) : v.get<int>());
  return u;
}

// Node handles of the scene a unit stood in last; a new wave draws it afresh.
void clearNodes(BattleUnit& u) {
  u.skeleton = nullptr;
  u.blood_perBg = nullptr;
  u.blood_per = nullptr;
  u.sboss_icon = nullptr;
  u.headBgSprite = u.headSprite = u.gasMovie = u.bloodMovie = nullptr;
  u.skeleton_animation = nullptr;
  u.layerColor = nullptr;
  u.skeleton_walk_action = u.skeleton_walk_action_icon = u.nextAttackAction = nullptr;
  u.newMovieTable.clear();
  u.ChestDown.clear();
}

// Fractions are cut toward zero, so 3.7 gives 3; anything but a number gives nothing.
std::optional<int64_t> intOf(const nlohmann::json& j) {
  if (j.is_number_integer()) return j.get<int64_t>();
  if (j.is_number()) return static_cast<int64_t>(j.get<double>());
  return std::nullopt;
}

}  // namespace

BattleFieldScene::Battle& BattleFieldScene::battle() {
  static Battle b;
  return b;
}

// Keeps the totals for the next wave's scene: new_ clears gold and chests only at the first step,
// and setUpUnits passes them to the loop.
void BattleFieldScene::setGameEnd(int gameEnd, int64_t gold, int chests) {
  Battle& b = battle();
  b.gameEnd = gameEnd;
  b.m_Gold = gold;
  b.m_Chest = chests;
}

// Also clears the layer that new_ stores in BattleFieldHelper, so it belongs before new_ and not
// after it.
void BattleFieldScene::resetBattle() {
  battle() = {};
  BattleFieldAttack::state() = {};
  BattleFieldAttackHelper::state() = {};
  BattleFieldAttackMovie::state() = {};
  BattleFieldHttp::state() = {};
  BattleFieldHelper::state() = {};
}

eng::Ptr<BattleFieldScene> BattleFieldScene::new_(
    const BattleCtorTablePtr& ctorTable, std::optional<std::vector<BattleUnitPtr>> resultSoFar,
    std::shared_ptr<const BattleHeroLists> oldHeroList) {
  auto* director = eng::Director::getInstance();
  auto scene = eng::Scene::create();
  auto layer = eng::make<BattleFieldScene>();
  scene->addChild(layer, kLayerZ, kLayerTag);
  layer->mScene = scene.get();
  Data::mScene = scene;
  BattleFieldHelper::state().mLayer = layer;
  battle().gameEnd = 0;

  layer->ctorTable = ctorTable ? ctorTable : std::make_shared<BattleCtorTable>();
  layer->oldHeroList = oldHeroList ? oldHeroList : std::make_shared<const BattleHeroLists>();
  layer->gameResultData = std::move(resultSoFar);
  const BattleCtorTable& t = *layer->ctorTable;
  layer->autoAttack = t.autoAttack.value_or(0);
  if (t.Type == BattleType::Arena) layer->autoAttack = 1;

  // The first wave goes on top of the current scene, so that one is still there after the battle.
  // Later waves replace the battle scene, which keeps the stack from growing.
  if (t.step <= 1) {
    battle().m_Gold = 0;
    battle().m_Chest = 0;
    if (director) director->pushScene(scene);
  } else if (director) {
    director->replaceScene(scene);
  }

  auto background = eng::Sprite::create(BattleFieldHelper::getSceneBgPath(layer->ctorTable));
  background->setPosition(kW / 2, kH / 2);
  layer->addChild(background);

  if (t.step <= 1) {
    // Rolled once for the whole battle, since the plan already spreads the drops over the waves;
    // rolling per wave would hand them out again.
    if (t.Type == BattleType::Raid || t.Type == BattleType::Treasure ||
        t.Type == BattleType::HeroicRaid)
      battle().m_chestRate = UiHelper::ChestDownRate();
    BattleFieldHelper::runMusic(t.Type);
  }

  auto sites = BattleFieldHelper::createHeroSite();
  *layer->PointXY = sites.PointXY;
  layer->heroDiffSize = sites.heroDiffSize;
  layer->beforeAfterSpace = sites.beforeAfterSpace;

  // The order matters: the lists must stand before sites are counted, and placeUnit later needs
  // the bossMode that buildEnemyList settles and the _site numbers from assignSites.
  layer->buildOwnList();
  layer->buildEnemyList();
  layer->assignSites();
  layer->setUpUnits();
  layer->createHud();
  return layer;
}

// Goes through the line-up slot by slot and finds a unit for each. Slots without one are dropped,
// so the list can be shorter than the line-up.
void BattleFieldScene::buildOwnList() {
  auto& own = HeroList->side(1);
  own.clear();
  const BattleCtorTable& t = *ctorTable;
  const bool copyAll = t.pvpRecord == 1 || t.Type == BattleType::Guide;
  std::vector<std::optional<int64_t>> source;
  if (copyAll) {
    for (const auto& p : oldHeroList->own) source.push_back(p.Id);
  } else if (Data::PlayHeroList.is_array()) {
    // An entry that is no number stays as an empty slot, so the index still matches
    // oldHeroList->own.
    for (const auto& id : Data::PlayHeroList) source.push_back(intOf(id));
  }
  for (size_t i = 0; i < source.size(); ++i) {
    BattleUnitPtr u;
    // From the second wave on, the units of the last wave return as the same objects, with the
    // blood they have left. They are matched by position, not by Id, so the result must keep the
    // line-up's order.
    if (t.step > 1 && gameResultData) {
      if (i < gameResultData->size()) u = (*gameResultData)[i];
    } else if (i < oldHeroList->own.size()) {
      u = unitFrom(oldHeroList->own[i]);
    } else if (source[i]) {
      if (PlayerMgr::getInstance().getHeroData(static_cast<int>(*source[i])))
        u = unitFrom(HeroProCount::getAllPro(static_cast<int>(*source[i]), std::nullopt, t.Type));
      else
        eng::log::warn("battle: the line-up's hero " + std::to_string(*source[i]) + " is not owned");
    }
    if (!u) continue;
    clearNodes(*u);
    own.push_back(u);
  }
}

void BattleFieldScene::buildEnemyList() {
  auto& enemies = HeroList->side(2);
  enemies.clear();
  const BattleCtorTable& t = *ctorTable;
  // Steps 0 and 1 both mean the first wave, index 0.
  const size_t wave = static_cast<size_t>(std::max(t.step, 1)) - 1;
  const nlohmann::json* entries = nullptr;
  if (Data::EPlayHeroList.is_array() && wave < Data::EPlayHeroList.size() &&
      Data::EPlayHeroList[wave].is_array())
    entries = &Data::EPlayHeroList[wave];
  const std::vector<HeroPro>* given =
      wave < oldHeroList->enemyWaves.size() ? &oldHeroList->enemyWaves[wave] : nullptr;

  if (stageKind(t.Type)) {
    if (entries)
      for (const auto& e : *entries) {
        if (!e.is_array() || e.size() < 4) {
          eng::log::warn("battle: a wave entry is not [Id, Lv, Star, TotalClass]");
          continue;
        }
        auto id = intOf(e[0]), lv = intOf(e[1]), star = intOf(e[2]), cls = intOf(e[3]);
        if (!id || !lv || !star || !cls || *id <= 0) continue;
        HeroProCount::UnitDesc d;
        d.Id = static_cast<int>(*id);
        d.Lv = static_cast<int>(*lv);
        d.Star = static_cast<int>(*star);
        d.TotalClass = static_cast<int>(*cls);
        d.Quality = CardInfo::getCardQuality(d.TotalClass);
        // The entry carries no skill levels, so all three skills take the unit's level: Lv 12
        // gives 12, 12, 12.
        d.SkillLv = std::array<int, 3>{*d.Lv, *d.Lv, *d.Lv};
        enemies.push_back(unitFrom(HeroProCount::getAllPro(d.Id, d)));
      }
  } else if (given) {
    size_t n = given->size();
    // Outside guide battles and records EPlayHeroList is one flat line-up, so its own size is the
    // count: five given units with three entries there field three. A guide battle counts the
    // entries of this wave, and a record takes all given units.
    if (t.Type != BattleType::Guide && t.pvpRecord != 1)
      n = Data::EPlayHeroList.is_array() ? Data::EPlayHeroList.size() : 0;
    else if (t.Type == BattleType::Guide)
      n = entries ? entries->size() : 0;
    for (size_t i = 0; i < n && i < given->size(); ++i) enemies.push_back(unitFrom((*given)[i]));
  }
  // One boss is enough, and the flag affects how placeUnit sets both sides, so it must be final
  // before any unit is placed.
  bossMode = false;
  for (const auto& e : enemies) {
    clearNodes(*e);
    if (BattleFieldConfig::isBossHero(e->Id)) bossMode = true;
  }
}

// Numbers the units of each row from 1 in list order: rows 1, 2, 1 give sites 1, 1, 2. Fallen own
// units take no number, so the living close up; they may keep an old one, but placeUnit skips
// them.
void BattleFieldScene::assignSites() {
  for (int side = 1; side <= 2; ++side) {
    std::map<int, int> perRow;
    for (const auto& u : HeroList->side(side)) {
      if (side == 1 && u->blood <= 0) continue;
      u->_site = ++perRow[u->HPosition];
    }
  }
}

void BattleFieldScene::setUpUnits() {
  for (int side : {2, 1})
    for (const auto& u : HeroList->side(side))
      BattleFieldHelper::createHeroRelationSkill(*u, side, HeroIdPro);
  // The calls below add to these sums, so they have to start from zero.
  setupTable.SpeedTable = {};
  for (int side : {2, 1})
    for (int i = 1; i <= HeroList->count(side); ++i)
      DelayCall::after(this, 0.01, [this, side, i] {
        // Looked up again by side and index, because the list may have changed since the call was
        // scheduled.
        BattleUnit* u = HeroList->at(side, i);
        if (!u) return;
        // Added before the blood test, so fallen units still count toward their side's speed.
        setupTable.SpeedTable[static_cast<size_t>(side) - 1] =
            setupTable.SpeedTable[static_cast<size_t>(side) - 1] + u->Speeds;
        if (u->blood <= 0) return;
        resetUnit(*u, side);
        // Stores the shared pointer from the list, as at() only gives a raw one. Of two units with
        // the same Id, the one reset later stays.
        HeroIdPro[u->Id] = HeroList->side(side)[static_cast<size_t>(i) - 1];
        DelayCall::after(this, 0.01, [this, side, i] { placeUnit(side, i); });
      });
  // Scheduled last with the same delay as the resets, so it relies on equal delays running in the
  // order they were made: SpeedTable must be complete when it is handed over. The placements come
  // one delay later, after this call.
  DelayCall::after(this, 0.01, [this] {
    const Battle& b = battle();
    setupTable.PointXY = PointXY;
    setupTable.heroDiffSize = heroDiffSize;
    setupTable.beforeAfterSpace = beforeAfterSpace;
    setupTable.m_chestRate = b.m_chestRate;
    setupTable.gameEnd = 0;
    setupTable.ctorTable = ctorTable;
    setupTable.uiLayer = uiLayer;
    setupTable.oldHeroList = oldHeroList;
    setupTable.Label_gold = Label_gold;
    setupTable.Label_chest = Label_chest;
    setupTable.autoAttack = autoAttack;
    setupTable.m_Gold = b.m_Gold;
    setupTable.m_Chest = b.m_Chest;
    BattleFieldAttack::scheduleUpdateAttack(eng::Ptr<eng::Node>(this), HeroList, setupTable);
  });
}

// Clears what the last wave left on a unit that fights on. Blood is not touched here, so wounds
// carry over.
void BattleFieldScene::resetUnit(BattleUnit& u, int side) {
  u.movieId.reset();
  u.attackObj = 1;
  u.nextAttack = 0;
  u.movieStatus = "stand";
  u.status = 0;
  u.skillStatus.clear();
  u.HeroS_EffectE.clear();
  u.eventData.clear();
  u.newMovieTable.clear();
  // A recorded battle keeps the rolls that unitFrom copied, so it can play out as recorded; other
  // battles start with none.
  if (ctorTable->pvpRecord != 1) u.randTable = {};
  u.pvpRandTimes.clear();
  u.MiaoShaNum.reset();
  u.FuHuoNum.reset();
  u.DelayStatus = false;
  u.StopSkillStatus.clear();
  const auto& limit = ctorTable->m_PointsData ? ctorTable->m_PointsData->Limit : std::nullopt;
  // Limits 2 and 3 both admit anyone, but each stops a different skill entry for the own side. An
  // absent limit equals neither.
  if (side == 1 && ctorTable->Type == BattleType::FourBeast) {
    if (limit == 2) u.StopSkillStatus[10] = 1;
    if (limit == 3) u.StopSkillStatus[11] = 1;
  }
  u.distance = 0;
  u.stopAttack = 0;
  u.pause = 0;
  u.sufferStatus = 0;
  u.oldmovieStatus.clear();
  u.skeleton_width.reset();
  u.skeleton_height.reset();
  // Comes last, since the clearing above would wipe whatever it writes to the same fields.
  BattleFieldConfig::createStartVal(u);
}

void BattleFieldScene::placeUnit(int side, int index) {
  BattleUnit* u = HeroList->at(side, index);
  // Tests blood again, because the attack loop has already been started and the unit may have
  // fallen since its reset.
  if (!u || u->blood <= 0 || !BattleGrid::valid(side, u->HPosition, u->_site)) return;
  const BattleCtorTable& t = *ctorTable;
  int row = u->HPosition;
  // If the side's first living unit stands in row 2 or 3, the whole side starts one row lower: 3
  // becomes 2, 2 becomes 1, and 1 stays. Only the starting point moves; HPosition keeps the real
  // row.
  BattleUnit* first = nullptr;
  for (const auto& v : HeroList->side(side))
    if (v->blood > 0) {
      first = v.get();
      break;
    }
  if (first && (first->HPosition == 2 || first->HPosition == 3)) row = std::max(1, row - 1);
  BattleSite& own = PointXY->at(side, u->HPosition, u->_site);
  const BattleSite& start = PointXY->at(side, row, u->_site);
  // Shifts the start outward by 568 - 80 = 488: an own site at x 300 starts at -188, an enemy site
  // at 800 starts at 1288, both outside the 1136 wide screen.
  double x = side == 1 ? start.x - kW / 2 + 80 : start.x + kW / 2 - 80;
  double y = start.y;

  const bool enemyHeroCard = side == 2 && t.Type != BattleType::Guide &&
                             t.Type != BattleType::Arena &&
                             Tools::getCardTypeById(u->Id) == Constant::CardType::Hero;
  auto skeleton = UiHelper::createSkeleton(u->Id, enemyHeroCard ? 1.2 : Skeleton_scale);
  // Feet in the middle, so a mirrored unit turns about where it stands.
  skeleton->setAnchorPoint({0.5, 0});

  auto frame = eng::Sprite::create("battle/battle_frame_blood_bg.png");
  frame->setAnchorPoint({0.5, 0});
  frame->setVisible(false);
  auto bar = eng::ProgressTimer::create(eng::Sprite::create(
      side == 2 ? "battle/battle_frame_blood_red.png" : "battle/battle_frame_blood_green.jpg"));
  bar->setAnchorPoint({0, 0.5});
  bar->setPosition(0, frame->getContentSize().height / 2);
  // 300 of 1200 blood shows as 25; the test avoids dividing by zero Lives.
  bar->setPercentage(u->Lives > 0 ? u->blood * 100.0 / u->Lives : 0);
  frame->addChild(bar);
  skeleton->addChild(frame, 4);
  u->blood_perBg = frame;
  u->blood_per = bar;

  u->is_skeleton_reverse = false;
  if (side == 2 && conf::HeroS::attacks(static_cast<int>(u->Id)) && !bossMode) {
    skeleton->setScaleX(-1);
    // The bar hangs on the mirrored skeleton, so flipping it a second time makes it fill the usual
    // way round.
    frame->setScaleX(-1);
    u->is_skeleton_reverse = true;
  }
  if (bossMode) {
    if (side == 2) {
      y -= 100;
      own.s += BattleFieldConfig::HeroSiteOther.enemy;
      // Boss waves are not mirrored, so the x scale read here is still positive and the bar simply
      // becomes three times as wide.
      frame->setScale(3 * frame->getScaleX(), 1.5);
    } else {
      own.s += BattleFieldConfig::HeroSiteOther.own;
    }
  }
  skeleton->setPosition(x, y);
  skeleton->setAnimation(0, "stand", true);
  // Sites 1 to 4 get 11 to 14, while site 5 gets 10 and is drawn behind them.
  const int z = u->_site == 5 ? 10 : 10 + u->_site;
  // Own units are tagged from 1 and enemies from 6, which stays unique while the own side has at
  // most five units.
  addChild(skeleton, z, side == 1 ? index : index + 5);
  u->skeleton = skeleton;

  const auto& points = t.m_PointsData;
  // An SBoss of 0 means the stage has none.
  if (side == 2 && points && points->SBoss != 0 && u->Id == points->SBoss) {
    auto mark = BattleFieldHelper::createOtherMovie(5);
    mark->setPosition(x, y);
    addChild(mark, z);
    u->sboss_icon = mark;
  }
  // floor, not a plain cast, because starting points can be negative: -188.5 gives -189, where a
  // cast would give -188.
  u->skeleton_x = static_cast<int>(std::floor(skeleton->getPositionX()));
  u->skeleton_y = static_cast<int>(std::floor(skeleton->getPositionY()));
}
