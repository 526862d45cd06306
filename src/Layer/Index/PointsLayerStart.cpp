// The battle start of the pre-battle screen: the request of each battle kind, the data store
// fields the battle reads, both sides' stat blocks in battle order, and the start table.
#include <string>

#include "Layer/Index/PointsLayer.h"
#include "Layer/Talisman/TalismanRobLayer.h"
#include "Layer/Index/PvpLayer.h"
#include "Layer/Index/PvpRecord.h"
#include "common/BattleOrder.h"
#include "common/DataParser.h"
#include "common/GameMgr.h"
#include "common/ToolFuncs/HeroProCount.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/base/Log.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "scene/index/IndexHelper.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;

constexpr const char* kNoStamina = "体力不足";
constexpr const char* kNoDefence = "对方防守记录为空";

// Starting from json::array() keeps an empty line-up as an empty list; a default json would be
// sent and stored as null.
json teamJson(const std::vector<int64_t>& lineUp) {
  json team = json::array();
  for (int64_t id : lineUp) team.push_back(id);
  return team;
}

// Entry index (from 1) of a list held under key of a record; null outside it.
json opponentAt(const json& record, const char* key, const json& index) {
  // value() throws on anything but an object, so the type is tested before the key is read.
  if (!record.is_object()) return nullptr;
  const json& list = record.value(key, json());
  auto i = DataParser::toInt(index);
  // An index that does not convert, one below 1 and one past the end all give null. In a list of
  // 4, index 4 reads element 3 and index 5 gives null.
  if (!list.is_array() || !i || *i < 1 || static_cast<size_t>(*i) > list.size()) return nullptr;
  return list[static_cast<size_t>(*i) - 1];
}

// An opponent record's hero entries as stat blocks, each worn slot as equipment 301010.
std::vector<HeroPro> unitsOf(const json& records, bool withRolls) {
  std::vector<HeroPro> out;
  for (const json* r : DataParser::listOf(records)) {
    if (!r->is_object()) continue;
    json entry = *r;
    // The erase works on the copy in entry, so the records in the data store keep their randTable.
    // Rob battles ask for units without it, arena battles with it.
    if (!withRolls) entry.erase("randTable");
    out.push_back(PvpRecord::unitOf(entry));
  }
  return out;
}

// Fight records keep the opponent's name under n and the head under i; they are repeated under
// Name and HeadId, the keys the opponent list uses. Anything but an object becomes an empty
// object, not null.
json withNameAndHead(json opponent) {
  if (!opponent.is_object()) return json::object();
  if (opponent.contains("n")) opponent["Name"] = opponent["n"];
  if (opponent.contains("i")) opponent["HeadId"] = opponent["i"];
  return opponent;
}

}  // namespace

// Both sides of arena and rob battles pass through here, so one key (HPosition, HType, Id) orders
// them alike. Stage battles skip it: createSendData keeps the order of the queue.
std::vector<HeroPro> PointsLayer::heroSort(std::vector<HeroPro> list) {
  BattleOrder::sort(list, [](const HeroPro& p) { return BattleOrder::Key{p.HPosition, p.HType, p.Id}; });
  return list;
}

// Sends the start request that fits m_kind and leaves the rest to its reply: stage kinds go on to
// createSendData, an arena challenge to createPvpSendData and a rob to createFabaoSendData.
// Setting a defence team starts no battle.
void PointsLayer::createLineUp() {
  const std::vector<int64_t> lineUp = getQueue();
  // The counted pointer keeps the layer alive until the reply comes, but not on screen, so the
  // replies that use it still compare it with current().
  eng::Ptr<PointsLayer> self = this;
  switch (m_kind) {
    case BattleType::Raid:
    case BattleType::Treasure:
    case BattleType::HeroicRaid:
    case BattleType::FourBeast: {
      // Checked before anything is sent: with Power 5 and a cost of 6 the alert shows and no
      // request goes out. Without m_PointsData the cost counts as 0.
      if (Data::userInt("Power") < (m_PointsData ? m_PointsData->Power : 0)) {
        UIHelper::showAlertBar(kNoStamina);
        IndexHelper::exchange_power(this);
        return;
      }
      json request;
      // FourBeast has a command of its own that takes neither Type nor Team; the other three kinds
      // share one command and are told apart by Type.
      if (m_kind == BattleType::FourBeast)
        request = {{"c", Command::FourBeastBattleStart}, {"p", {{"Instance", m_chapter}, {"Class", m_stage}}}};
      else
        request = {{"c", Command::StageBattleStart},
                   {"p", {{"Type", m_kind}, {"Instance", m_chapter}, {"Class", m_stage}, {"Team", teamJson(lineUp)}}}};
      socketInit::new_(request, [self](const json& reply) {
        // The first test catches a newer pre-battle screen in this one's place, the second a layer
        // already taken out of its parent. Both come before createSendData overwrites the data
        // store.
        if (current() != self.get() || !self->getParent()) {
          eng::log::info("stage start: the pre-battle screen has gone; no battle starts");
          return;
        }
        self->createSendData(reply);
      });
      return;
    }
    case BattleType::Arena: {
      // With no opponent index in data the screen was opened to set the defence team, so the
      // line-up is saved and the arena rebuilt.
      if (data.is_null()) {
        socketInit::new_({{"c", Command::ArenaSetDefence}, {"p", {{"Team", teamJson(lineUp)}}}}, [](const json& reply) {
          // Must come before PvpLayer::new_, which builds the arena from Data::PvpList.
          Data::PvpList = reply;
          removeLayer();
          PvpLayer::new_();
        });
        return;
      }
      // In the arena, data is the opponent's place in OUser, counted from 1: 2 picks the second
      // entry.
      const json opponent = opponentAt(Data::PvpList, "OUser", data);
      socketInit::new_({{"c", Command::ArenaChallengeStart},
                        {"p", {{"UId", opponent.is_object() ? opponent.value("UId", json()) : json()},
                               {"Team", teamJson(lineUp)}}}},
                       [lineUp](const json& reply) {
                         // Writing by key throws on a json that is neither object nor null, such
                         // as an array, so a fresh object is put in place first.
                         if (!Data::PvpList.is_object()) Data::PvpList = json::object();
                         Data::PvpList["FTeam"] = teamJson(lineUp);
                         Data::setPvpStartList(reply);
                         createPvpSendData(1);
                       });
      return;
    }
    case BattleType::TalismanRob: {
      if (m_defence) {
        socketInit::new_({{"c", Command::RobSetDefence}, {"p", {{"Team", teamJson(lineUp)}}}}, [](const json& reply) {
          // The rob layer gets its new data before the refresh event goes out, so whatever redraws
          // on the event finds it.
          TalismanRobLayer::setData(reply);
          GameMgr::getInstance().dispatchCustomEvent(std::string(Constant::EventName::Global_Refresh));
          removeLayer();
        });
        return;
      }
      // Here data is the record that holds OUser and m_chapter is the index into it, unlike the
      // arena, where data is the index itself.
      const json opponent = opponentAt(data, "OUser", m_chapter);
      socketInit::new_({{"c", Command::RobBattleStart},
                        {"p", {{"ty", 1}, {"UId", opponent.is_object() ? opponent.value("UId", json()) : json()},
                               {"Team", teamJson(lineUp)}}}},
                       [self](const json&) {
                         // createFabaoSendData reads data and m_chapter of this layer, so it runs
                         // only while this layer is still the open one.
                         if (current() == self.get()) self->createFabaoSendData(1);
                       });
      return;
    }
    default:
      eng::log::warn(std::string("pre-battle screen: no start for battle kind ") + kindName(m_kind));
  }
}

void PointsLayer::createSendData(const json& reply) {
  const std::vector<int64_t> lineUp = getQueue();
  Data::GoPointsList = reply;
  Data::PlayHeroList = teamJson(lineUp);
  // HeroList() gives a reference to the shared lists. Existing lists are reused and only own is
  // refilled, so whatever else they hold stays.
  auto lists = HeroList();
  if (!lists) lists = HeroList() = std::make_shared<BattleHeroLists>();
  lists->own.clear();
  for (int64_t id : lineUp) {
    auto& cache = heroDataTable();
    auto it = cache.find(id);
    // A stat block already in heroDataTable() is used as it is; otherwise it is worked out for
    // this battle kind.
    lists->own.push_back(it != cache.end() ? it->second
                                           : HeroProCount::getAllPro(static_cast<int>(id), std::nullopt, m_kind));
  }
  auto t = std::make_shared<BattleCtorTable>();
  t->all_step = 3;
  t->step = 1;
  t->Type = m_kind;
  t->m_PointsData = m_PointsData;
  t->Instance = m_chapter;
  t->Class = m_stage;
  t->Team = lineUp;
  BattleFieldScene::new_(t, std::nullopt, lists);
}

// Step 1 is a fresh challenge with the queue's heroes, step 2 the replay of a recorded fight and
// step 3 an unfinished fight taken up again. own is read only in step 3, record only in a replay.
void PointsLayer::createPvpSendData(int step, const json& own, const json& record) {
  const std::vector<int64_t> lineUp = getQueue();
  if (step == 1) Data::PlayHeroList = teamJson(lineUp);
  if (step == 3) {
    Data::PlayHeroList = json::array();
    for (const json* r : DataParser::listOf(own))
      if (r->is_object()) Data::PlayHeroList.push_back(r->value("c", json()));
  }
  // Stops before HeroList() is replaced and the scene opened, so no battle starts against an empty
  // side.
  if (step == 1 && (!Data::EPlayHeroList.is_array() || Data::EPlayHeroList.empty())) {
    UIHelper::showAlertBar(kNoDefence);
    return;
  }
  auto lists = std::make_shared<BattleHeroLists>();
  std::vector<HeroPro> enemies;
  if (step == 2) {
    // A recorded fight is a list of exactly two line-ups, the own side first and the enemy second.
    const json& fight = Data::PvpHeroList;
    if (!fight.is_array() || fight.size() != 2) {
      eng::log::warn("arena replay: the record holds no two line-ups");
      return;
    }
    lists->own = unitsOf(fight[0], true);
    enemies = unitsOf(fight[1], true);
  } else {
    if (step == 3) lists->own = unitsOf(own, true);
    enemies = unitsOf(Data::EPlayHeroList, true);
  }
  // Only a fresh challenge works out its own stat blocks from hero ids; replays and resumed fights
  // take theirs from the records.
  if (step == 1)
    for (int64_t id : lineUp) lists->own.push_back(HeroProCount::getAllPro(static_cast<int>(id)));
  lists->own = heroSort(std::move(lists->own));
  lists->enemyWaves.push_back(heroSort(std::move(enemies)));
  HeroList() = lists;

  auto t = std::make_shared<BattleCtorTable>();
  t->Type = BattleType::Arena;
  t->all_step = 1;
  t->step = 1;
  t->Team = lineUp;
  t->PvpStep = step;
  if (step == 1) {
    PointsLayer* layer = current();
    // The method is static, so the index comes from the open pre-battle layer. With no layer the
    // index is null, opponentAt gives null and PvpUid is not set.
    const json opponent = opponentAt(Data::PvpList, "OUser", layer ? layer->data : json());
    t->PvpOuser = opponent;
    if (opponent.is_object()) t->PvpUid = DataParser::toInt64(opponent.value("UId", json()));
    if (!Data::PvpList.is_object()) Data::PvpList = json::object();
    Data::PvpList["FTeam"] = teamJson(lineUp);
  } else if (step == 3) {
    const json todo = Data::PvpList.is_object() ? Data::PvpList.value("todo", json()) : json();
    const json rd = todo.is_object() ? todo.value("rd", json()) : json();
    // The opponent's id lies under a in this record, the same value PvpFail::createBack sends when
    // the fight is given up.
    if (rd.is_object()) t->PvpUid = DataParser::toInt64(rd.value("a", json()));
    t->pvpFailGo = 1;
    t->PvpOuser = withNameAndHead(rd);
  } else {
    t->pvpRecord = 1;
    t->PvpOuser = withNameAndHead(record.is_object() ? record.value("rd", json()) : json());
    // The queue has no part in a recorded fight, so PlayHeroList and the Team filled from it above
    // are both rebuilt from the sorted own side.
    Data::PlayHeroList = json::array();
    t->Team.clear();
    for (const auto& p : lists->own) {
      Data::PlayHeroList.push_back(p.Id);
      t->Team.push_back(p.Id);
    }
  }
  BattleFieldScene::new_(t, std::nullopt, lists);
}

void PointsLayer::createFabaoSendData(int step) {
  (void)step;
  const std::vector<int64_t> lineUp = getQueue();
  Data::PlayHeroList = teamJson(lineUp);
  auto lists = std::make_shared<BattleHeroLists>();
  // The enemy heroes must already be in Data::EPlayHeroList; nothing here fetches them.
  std::vector<HeroPro> enemies = unitsOf(Data::EPlayHeroList, false);
  for (int64_t id : lineUp) lists->own.push_back(HeroProCount::getAllPro(static_cast<int>(id)));
  lists->own = heroSort(std::move(lists->own));
  lists->enemyWaves.push_back(heroSort(std::move(enemies)));
  HeroList() = lists;
  const json opponent = opponentAt(data, "OUser", m_chapter);
  auto t = std::make_shared<BattleCtorTable>();
  t->Type = BattleType::TalismanRob;
  t->all_step = 1;
  t->step = 1;
  t->Team = lineUp;
  t->FabaoOuser = opponent;
  if (opponent.is_object()) t->FabaoUid = DataParser::toInt64(opponent.value("UId", json()));
  if (data.is_object()) t->FabaoPieceId = DataParser::toInt64(data.value("pieceId", json()));
  t->FabaoTy = 1;
  BattleFieldScene::new_(t, std::nullopt, lists);
}
