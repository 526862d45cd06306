// The battle start of each kind: the request and what it carries, the stamina check, the data
// store fields and the start table handed to the battle, both sides in battle order, the arena
// replay and resumed fight, and a reply that comes after the screen has gone.
#include <gtest/gtest.h>

#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/PvpLayer.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "tests/game/campaign/CampaignWorld.h"
#include "tests/game/support/Probes.h"

namespace {

using campaigntest::CampaignWorld;
using gametest::Answer;
using nlohmann::json;

// Drives the start of a fight through PointsLayer with a scripted network and checks what comes
// out: the request sent, the Data store, and the ctorTable and hero list of the BattleFieldScene.
// A test fills the Data fields its kind of fight reads, opens a screen through lineUp and queues
// the reply before the call that sends. It then steps the world, because the battle is looked up
// only after the reply has been handled. The line-up queue, the Data fields and the battle are
// reached statically, so the fixture resets the battle around each test.
json record(int id) { return {{"c", id}, {"d", 3}, {"f", 10}, {"g", {1, 1, 1}}, {"i", 2}, {"b", 2}, {"h", json::object()}}; }

// Keeps the side's order, so a single comparison checks both who fights and where each hero
// stands.
std::vector<int64_t> ids(const std::vector<HeroPro>& side) {
  std::vector<int64_t> out;
  for (const auto& p : side) out.push_back(p.Id);
  return out;
}

class BattleStart : public ::testing::Test {
 protected:
  CampaignWorld w;
  void SetUp() override {
    BattleFieldScene::resetBattle();
    w.ownHeroes({101030, 101020, 103020, 102030, 101040});
  }
  void TearDown() override { BattleFieldScene::resetBattle(); }
  // Looks the battle up afresh on each call and gives null when the running scene holds none, so
  // assert on it before dereferencing.
  BattleFieldScene* battle() {
    auto* scene = w.world().director().getRunningScene();
    auto found = gametest::childrenOf<BattleFieldScene>(scene);
    return found.empty() ? nullptr : found[0];
  }
  // The local Ptr ends with this call, so the returned pointer is good only while something else
  // still holds the layer.
  PointsLayer* lineUp(int kind, const json& data, int chapter, int stage, std::vector<int64_t> team,
                      std::optional<int> defence = std::nullopt) {
    eng::Ptr<PointsLayer> p = PointsLayer::new_(kind, data, chapter, stage, defence);
    if (!p->uiLayer2) p->createHeroHome();
    // The queue is replaced once the screen is built, so neither an earlier team nor anything set
    // while opening can reach the request.
    PointsLayer::getQueue() = std::move(team);
    w.world().step(2);
    return p.get();
  }
};

TEST_F(BattleStart, AStageStartHandsTheChaptersOwnRecordToTheBattle) {
  w.holdChapter(1, 1, 13);
  PointsLayer* p = lineUp(1, nullptr, 1, 1, {101030, 101020});
  const json reply = {{"Things", json::array()}, {"Type", 1}, {"Gold1", {{"1", 10}}}, {"Gold2", json::object()},
                      {"Gold3", json::object()}};
  // The reply has to be queued first, since the tap below is what sends the request.
  w.net().answerNext(Answer::reply(reply));
  w.tap(p->uiLayer2.get(), "Button_start");
  ASSERT_EQ(w.commands(), std::vector<int>{9});
  const json& sent = w.net().last().p;
  EXPECT_EQ(sent["Type"], 1);
  EXPECT_EQ(sent["Instance"], 1);
  EXPECT_EQ(sent["Class"], 1);
  EXPECT_EQ(sent["Team"], json({101030, 101020}));
  w.world().step(3);
  ASSERT_NE(battle(), nullptr);
  const BattleCtorTable& t = *battle()->ctorTable;
  EXPECT_EQ(t.Type, 1);
  EXPECT_EQ(t.all_step, 3);
  EXPECT_EQ(t.step, 1);
  EXPECT_EQ(t.Instance, 1);
  EXPECT_EQ(t.Class, 1);
  EXPECT_EQ(t.Team, (std::vector<int64_t>{101030, 101020}));
  EXPECT_EQ(t.m_PointsData, Data::stageOf(1, 1, 1));  // shared, not a copy
  EXPECT_EQ(Data::PlayHeroList, json({101030, 101020}));
  EXPECT_EQ(Data::GoPointsList, reply);
  EXPECT_EQ(ids(battle()->oldHeroList->own), (std::vector<int64_t>{101030, 101020}));
  EXPECT_EQ(battle()->oldHeroList->enemyWaves.size(), 3u);
}

TEST_F(BattleStart, StaminaShortOfTheStageOffersStaminaAndSendsNothing) {
  w.holdChapter(1, 1, 13);
  Data::setUserList({{"Power", 5}});
  // This changes the shared stage record, so holdChapter must have filled it first. A cost of 6
  // against 5 stamina is the narrowest refusal.
  Data::stageOf(1, 1, 1)->Power = 6;
  PointsLayer* p = lineUp(1, nullptr, 1, 1, {101030});
  w.tap(p->uiLayer2.get(), "Button_start");
  EXPECT_EQ(w.toasts().back(), "体力不足");
  EXPECT_NE(p->getChildByName("exchange_power"), nullptr);
  EXPECT_TRUE(w.commands().empty());
}

TEST_F(BattleStart, AFourBeastStartSendsOnlyTheBeastAndDifficulty) {
  // Three records make stage 3 of chapter 2 exist. The start below sends that chapter as Instance
  // 2 and that stage as Class 3.
  Data::pointsOf(5)[2].Detail = {std::make_shared<Data::StageRecord>(), std::make_shared<Data::StageRecord>(),
                                 std::make_shared<Data::StageRecord>()};
  PointsLayer* p = lineUp(5, nullptr, 2, 3, {103020});
  p->createLineUp();
  EXPECT_EQ(w.net().last().c, 68);
  EXPECT_EQ(w.net().last().p["Instance"], 2);
  EXPECT_EQ(w.net().last().p["Class"], 3);
  EXPECT_FALSE(w.net().last().p.contains("Team"));
}

TEST_F(BattleStart, AnArenaChallengeSortsBothSides) {
  // FTeam starts empty, so finding the team in it later shows that the start wrote it.
  Data::PvpList = {{"OUser", json::array({{{"UId", 55}, {"Name", "对手"}}})}, {"FTeam", json::array()}};
  Data::EPlayHeroList = json::array({record(101040), record(102030), record(101020), record(103020), record(101030)});
  // The data value 1 picks the opponent by a count from one, here UId 55. The team is queued out
  // of battle order on purpose: the request and FTeam keep the queued order, and only the battle's
  // own side is sorted.
  PointsLayer* p = lineUp(4, 1, 0, 0, {101040, 103020, 101030});
  w.net().answerNext(Answer::reply({{"a", 1}}));
  p->createLineUp();
  EXPECT_EQ(w.net().last().c, 32);
  EXPECT_EQ(w.net().last().p["UId"], 55);
  EXPECT_EQ(w.net().last().p["Team"], json({101040, 103020, 101030}));
  w.world().step(3);
  ASSERT_NE(battle(), nullptr);
  const BattleCtorTable& t = *battle()->ctorTable;
  EXPECT_EQ(t.Type, 4);
  EXPECT_EQ(t.PvpStep, 1);
  EXPECT_EQ(t.PvpUid, 55);
  EXPECT_EQ(Data::PvpList["FTeam"], json({101040, 103020, 101030}));
  // Front (tank before physical), then middle, then back.
  EXPECT_EQ(ids(battle()->oldHeroList->own), (std::vector<int64_t>{101030, 103020, 101040}));
  EXPECT_EQ(ids(battle()->oldHeroList->enemyWaves.at(0)), (std::vector<int64_t>{101030, 101020, 103020, 102030, 101040}));
}

TEST_F(BattleStart, AnArenaChallengeWithoutDefenceRecordsStartsNothing) {
  Data::PvpList = {{"OUser", json::array({{{"UId", 55}}})}};
  Data::EPlayHeroList = json::array();
  // The own team is filled, so the refusal can come only from the empty defence records.
  PointsLayer::getQueue() = {101030};
  eng::Ptr<PointsLayer> p = PointsLayer::new_(4, 1);
  PointsLayer::createPvpSendData(1);
  EXPECT_EQ(w.toasts().back(), "对方防守记录为空");
  EXPECT_EQ(battle(), nullptr);
}

TEST_F(BattleStart, SavingTheArenaDefenceReplacesTheArenaRecord) {
  Data::PvpList = {{"Team", json::array({101020})}};
  // With null data instead of an opponent number, the same kind saves the defence: command 31 goes
  // out, not 32.
  PointsLayer* p = lineUp(4, nullptr, 0, 0, {101020, 101040});
  const json saved = {{"Team", json::array({101020, 101040})}, {"Rank", 12}, {"OUser", json::array()}};
  w.net().answerNext(Answer::reply(saved));
  p->createLineUp();
  w.world().step(3);
  // Looks at the first request, so one sent later by the screen that opens cannot disturb the
  // check.
  EXPECT_EQ(w.net().sent().front().c, 31);
  EXPECT_EQ(Data::PvpList, saved);
  EXPECT_EQ(PointsLayer::current(), nullptr);
  EXPECT_NE(PvpLayer::current(), nullptr);
}

TEST_F(BattleStart, AReplayAndAResumedFightSetTheirOwnTeams) {
  // The first list is the own side and the second the opponent's. The own records 101040, 101030
  // come out as 101030, 101040.
  Data::PvpHeroList = json::array({json::array({record(101040), record(101030)}), json::array({record(102030)})});
  PointsLayer::createPvpSendData(2, nullptr, {{"rd", {{"n", "回放对手"}, {"i", 101020}}}});
  w.world().step(2);
  ASSERT_NE(battle(), nullptr);
  EXPECT_EQ(Data::PlayHeroList, json({101030, 101040}));  // battle order
  EXPECT_EQ(battle()->ctorTable->pvpRecord, 1);
  EXPECT_EQ(battle()->ctorTable->PvpOuser["Name"], "回放对手");
  EXPECT_EQ(battle()->ctorTable->PvpOuser["HeadId"], 101020);
  // Clears the replay's battle before the second half, which must find the resumed fight and not
  // this one.
  BattleFieldScene::resetBattle();

  Data::PvpList = {{"todo", {{"rd", {{"a", 77}, {"n", "中断"}, {"i", 101030}}}}}};
  Data::EPlayHeroList = json::array({record(102030)});
  // Here the own side comes from the argument and the enemy from EPlayHeroList. The opponent's id
  // is read from the pending record, whose a of 77 becomes PvpUid.
  PointsLayer::createPvpSendData(3, json::array({record(101040), record(101030)}));
  w.world().step(2);
  EXPECT_EQ(Data::PlayHeroList, json({101040, 101030}));  // the records' order
  auto found = gametest::childrenOf<BattleFieldScene>(w.world().director().getRunningScene());
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0]->ctorTable->PvpUid, 77);
  EXPECT_EQ(found[0]->ctorTable->pvpFailGo, 1);
}

TEST_F(BattleStart, RobbingAttacksAnOpponentOrSavesTheDefence) {
  const json rob = {{"OUser", json::array({{{"UId", 8}}, {{"UId", 9}}})}, {"FTeam", json::array({101030})},
                    {"pieceId", 4601003}};
  Data::EPlayHeroList = json::array({record(102030)});
  // Chapter 2 serves as the opponent's place in OUser, counted from one, so the attack goes to UId
  // 9.
  PointsLayer* p = lineUp(6, rob, 2, 0, {101030});
  w.net().answerNext(Answer::reply(json::object()));
  p->createLineUp();
  EXPECT_EQ(w.net().last().c, 59);
  EXPECT_EQ(w.net().last().p["UId"], 9);
  EXPECT_EQ(w.net().last().p["ty"], 1);
  w.world().step(3);
  ASSERT_NE(battle(), nullptr);
  EXPECT_EQ(battle()->ctorTable->FabaoUid, 9);
  EXPECT_EQ(battle()->ctorTable->FabaoPieceId, 4601003);
  EXPECT_EQ(battle()->ctorTable->FabaoTy, 1);
  BattleFieldScene::resetBattle();

  // The extra defence argument turns the same kind into a save: command 57 with the team, after
  // which the screen closes.
  p = lineUp(6, rob, 0, 0, {101030, 101040}, 1);
  w.net().answerNext(Answer::reply(json::object()));
  p->createLineUp();
  w.world().step(3);
  EXPECT_EQ(w.net().last().c, 57);
  EXPECT_EQ(w.net().last().p["Team"], json({101030, 101040}));
  EXPECT_EQ(PointsLayer::current(), nullptr);
}

TEST_F(BattleStart, AStartReplyAfterTheScreenHasGoneStartsNothing) {
  w.holdChapter(1, 1, 13);
  PointsLayer* p = lineUp(1, nullptr, 1, 1, {101030});
  // The reply is due after 0.2 seconds and the layer is removed at once, so running 0.5 seconds
  // makes sure it arrives with no screen left. Do not use p after the removal.
  w.net().answerNext(Answer::reply({{"Things", json::array()}, {"Type", 1}}).after(0.2));
  p->createLineUp();
  PointsLayer::removeLayer();
  w.world().runFor(0.5);
  EXPECT_EQ(battle(), nullptr);
}

}  // namespace
