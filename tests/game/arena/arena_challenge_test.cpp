// A challenge from the arena screen: the opponent's team (41) into EPlayHeroList, the challenge
// line-up from FTeam, the start (32) with its fields and FTeam; the resume of an interrupted
// fight with the recorded heroes in record order; the forfeit's end (38) then the state (30);
// and replies that come after the arena has gone.
#include "tests/game/arena/ArenaFixture.h"

#include "Layer/Index/PointsLayer.h"
#include "scene/BattleFieldScene.h"
#include "socket/Command.h"
#include "tests/game/support/RecordingTransport.h"

using namespace arenatest;
using gametest::Answer;

namespace {

// Records differ in their id alone, so comparing two lists checks which heroes are in them and in
// what order.
json record(int id) {
  return {{"c", id}, {"d", 3}, {"f", 10}, {"g", {1, 1, 1}}, {"i", 2}, {"b", 2}, {"h", json::object()}};
}

// Looks among the running scene's children and gives null when no battle was opened, so tests
// assert it before reading its fields.
BattleFieldScene* battleOf(campaigntest::CampaignWorld& w) {
  auto found = gametest::childrenOf<BattleFieldScene>(w.world().director().getRunningScene());
  return found.empty() ? nullptr : found[0];
}

class Challenge : public Arena {
 protected:
  // A derived destructor runs before the base's members go, so the battle is reset while the world
  // still exists.
  ~Challenge() override { BattleFieldScene::resetBattle(); }
};

}  // namespace

TEST_F(Challenge, TheOpponentsTeamOpensTheLineUpWhoseStartChallengesIt) {
  // FTeam differs from the default Team in both length and order, so the queue checked below shows
  // which of the two the line-up was filled from.
  open(state({{"FTeam", json::array({102020, 101020})}}));
  w.world().runFor(0.1);
  const json heroes = json::array({record(101040), record(102030)});
  // The answer is laid down before the tap, because the tap is what sends the request.
  w.net().answerCommand(Command::ArenaOpponentTeam, Answer::reply({{"heros", heroes}}));
  // The panels count from 1, so panel 2 is the second opponent, uid 12. The button is looked up
  // under its panel.
  w.tap(at("Panel_middle_gage2"), "Button_gage1");
  w.world().step(3);
  ASSERT_EQ(sent(Command::ArenaOpponentTeam).size(), 1u);
  EXPECT_EQ(sent(Command::ArenaOpponentTeam)[0].p["UId"], 12);
  // The reply's records are stored as they came, with all their fields.
  EXPECT_EQ(Data::EPlayHeroList, heroes);
  PointsLayer* lineUp = PointsLayer::current();
  ASSERT_TRUE(lineUp);
  EXPECT_EQ(lineUp->kind(), 4);
  EXPECT_EQ(lineUp->data, 2);
  EXPECT_EQ(PointsLayer::getQueue(), (std::vector<int64_t>{102020, 101020})) << "the last challenge's team";

  w.net().answerCommand(Command::ArenaChallengeStart, Answer::reply({{"a", 0}}));
  w.tap(lineUp->uiLayer2.get(), "Button_start");
  w.world().step(3);
  ASSERT_EQ(sent(Command::ArenaChallengeStart).size(), 1u);
  const json p = sent(Command::ArenaChallengeStart)[0].p;
  EXPECT_EQ(p["UId"], 12);
  // The start sends the team in the queue's order, not sorted by id.
  EXPECT_EQ(p["Team"], json({102020, 101020}));
  EXPECT_EQ(Data::PvpList["FTeam"], json({102020, 101020}));
  ASSERT_TRUE(battleOf(w));
  EXPECT_EQ(battleOf(w)->ctorTable->PvpUid, 12);
}

TEST_F(Challenge, AnOpponentWithoutDefenceOpensNoLineUp) {
  open();
  w.world().runFor(0.1);
  // An empty list is still a successful reply. The arena must catch it itself, with a toast
  // instead of a line-up.
  w.net().answerCommand(Command::ArenaOpponentTeam, Answer::reply({{"heros", json::array()}}));
  w.tap(at("Panel_middle_gage1"), "Button_gage1");
  w.world().step(3);
  EXPECT_EQ(w.toasts().back(), "对方防守记录为空");
  EXPECT_EQ(PointsLayer::current(), nullptr);
}

TEST_F(Challenge, RepliesAfterTheArenaHasGoneOpenNothing) {
  open();
  w.world().runFor(0.1);
  // The delay leaves a gap between request and reply in which the arena can be closed. The 0.6 s
  // run below goes well past it, so the reply does arrive.
  w.net().answerCommand(Command::ArenaOpponentTeam, Answer::reply({{"heros", json::array({record(101040)})}}).after(0.3));
  w.tap(at("Panel_middle_gage1"), "Button_gage1");
  PvpLayer::current()->removeFromParent();  // closed while the reply is on its way
  w.world().runFor(0.6);
  EXPECT_EQ(PointsLayer::current(), nullptr) << "no line-up for a closed arena";

  // The same race with the other request: the change button asks for a new state, whose reply
  // would normally build a new arena.
  open();
  w.net().answerCommand(Command::ArenaInfo, Answer::reply(state()).after(0.3));
  w.tap(PvpLayer::current(), "Button_change_hero");
  PvpLayer::current()->removeFromParent();
  w.world().runFor(0.6);
  EXPECT_EQ(PvpLayer::current(), nullptr) << "no arena reopened by a late state";
}

TEST_F(Challenge, ANewSetOfOpponentsBuildsTheArenaAnew) {
  PvpLayer* first = open();
  // Holding the old layer keeps its address taken. Without this the new layer could be allocated
  // at the same place, and the pointer comparison below would mean nothing.
  eng::Ptr<PvpLayer> keep(first);
  w.net().answerCommand(Command::ArenaInfo, Answer::reply(state({{"OUser", json::array({opponent(31, 5)})}})));
  w.tap(first, "Button_change_hero");
  w.world().runFor(0.1);
  ASSERT_NE(PvpLayer::current(), first);
  EXPECT_EQ(Data::PvpList["OUser"].size(), 1u);
  // There is one opponent now, so the second panel has nobody to show.
  EXPECT_FALSE(shown("Panel_middle_gage2"));
}

TEST_F(Challenge, TheResumeFightsTheRecordedHeroesInRecordOrder) {
  // The recorded heroes are 103020, 101020, 102020 and the team is 101020, 103020. Keeping the
  // records that are in the team gives 103020, 101020: the third is dropped and the team's own
  // order is ignored. The opponent's side works the same way, leaving 101040 and 101030 of its
  // three.
  json todo = {{"h", json::array({record(103020), record(101020), record(102020)})},
               {"sd", {{"team", json::array({101020, 103020})}}},
               {"rh", json::array({record(101040), record(102030), record(101030)})},
               {"rd", {{"a", 11}, {"n", "中断对手"}, {"i", 101030}, {"team", json::array({101030, 101040})}}}};
  open(state({{"todo", todo}}));
  w.tap(PvpLayer::current(), "Button_fail_go");
  w.world().step(3);
  EXPECT_EQ(Data::PlayHeroList, json({103020, 101020})) << "the records of the team, in the records' order";
  // The opponent's list holds whole records, while the player's list above holds bare ids.
  EXPECT_EQ(Data::EPlayHeroList, json::array({record(101040), record(101030)}));
  ASSERT_TRUE(battleOf(w));
  EXPECT_EQ(battleOf(w)->ctorTable->PvpStep, 3);
  // The uid comes from "a" in the interrupted fight's "rd", not from the opponents now on offer.
  EXPECT_EQ(battleOf(w)->ctorTable->PvpUid, 11);
  EXPECT_EQ(battleOf(w)->ctorTable->pvpFailGo, 1);
}

TEST_F(Challenge, TheForfeitEndsTheFightThenBuildsTheArenaFromANewState) {
  // Both teams and both record lists are empty, because giving up needs no heroes; only the
  // opponent's entry in "rd" matters.
  json todo = {{"h", json::array()}, {"sd", {{"team", json::array()}}}, {"rh", json::array()},
               {"rd", {{"a", 11}, {"n", "中断对手"}, {"i", 101030}, {"team", json::array()}}}};
  open(state({{"todo", todo}}));
  // Two requests follow from one tap, so both answers are ready beforehand. The new state is asked
  // for after the end has been answered.
  w.net().answerCommand(Command::ArenaChallengeEnd, Answer::reply({{"DFB", 5}, {"Time", 600}}));
  w.net().answerCommand(Command::ArenaInfo, Answer::reply(state({{"Time", 600}})));
  w.tap(PvpLayer::current(), "Button_fail_back");
  w.world().step(6);
  ASSERT_GE(w.commands().size(), 2u);
  // The whole list is compared, so a request sent twice or in the other order fails here.
  EXPECT_EQ(w.commands(), (std::vector<int>{Command::ArenaChallengeEnd, Command::ArenaInfo}));
  const json p = sent(Command::ArenaChallengeEnd)[0].p;
  // The opponent is named by the "a" of the recorded fight, 11 here.
  EXPECT_EQ(p["r"], 11);
  EXPECT_EQ(p["res"], 0);
  EXPECT_EQ(p["d"], "");
  ASSERT_TRUE(PvpLayer::current());
  EXPECT_FALSE(Data::PvpList.contains("todo"));
  EXPECT_TRUE(PvpLayer::current()->findDescendant("Button_adjustment")) << "the home part";
  EXPECT_TRUE(PvpLayer::current()->cdPanel()->isVisible());
}
