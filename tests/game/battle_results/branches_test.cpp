// What the end request's reply does before the window of the arena and robbing: the arena
// state takes the reply's fields and one attempt less; the robbing screen is cleared so that it
// fetches its data again.
#include <gtest/gtest.h>

#include "lib/Data.h"
#include "scene/battle/BattleFieldHttp.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using battletest::BattleWorld;
using nlohmann::json;

// A one-wave fight of the kind won against one weak enemy, its end answered with reply.
void fightAndAnswer(BattleWorld& world, int type, int command, const json& reply) {
  auto& net = world.world().record();
  net.answerCommand(command, gametest::Answer::reply(reply));
  auto t = world.table(type);
  t->PvpUid = 5;
  t->FabaoUid = 6;
  t->FabaoPieceId = 300301;
  t->FabaoTy = 1;
  world.start(t, {{.lives = 1000000, .speeds = 1, .phyAtt = 100000, .magAtt = 100000}}, {{.lives = 1}});
  ASSERT_TRUE(world.runUntil([&] { return !net.sent().empty() && net.last().c == command; }, 30));
  world.step(3);
}

TEST(EndReply, TheArenaStateTakesTheReplyAndLosesAnAttempt) {
  struct Case {
    json before;
    json reply;
    json after;
  };
  const Case cases[] = {
      {{{"Times", 2}, {"Rank", 9}, {"BYB", 1}},
       {{"DFB", 50}, {"Rank", 3}, {"Time", 120}, {"OUser", json::array({{{"UId", 8}}})}},
       {{"Times", 1}, {"Rank", 3}, {"BYB", 1}, {"DFB", 50}, {"Time", 120}, {"OUser", json::array({{{"UId", 8}}})}}},
      // No attempt left stays at none; fields the reply lacks stay as they were.
      {{{"Times", 0}, {"Rank", 9}}, {{"AddExp", 3}}, {{"Times", 0}, {"Rank", 9}}},
      // Attempts not known: nothing to count down.
      {{{"Rank", 9}}, {{"Rank", 4}}, {{"Rank", 4}}},
  };
  for (const Case& c : cases) {
    BattleWorld world;
    Data::PvpList = c.before;
    fightAndAnswer(world, BattleType::Arena, 38, c.reply);
    EXPECT_EQ(Data::PvpList, c.after) << c.reply.dump();
  }
  Data::PvpList = json();
}

TEST(EndReply, ARobbingFightClearsTheRobbingScreen) {
  BattleWorld world;
  Data::TalismanRobLayer = eng::Node::create();
  fightAndAnswer(world, BattleType::TalismanRob, 60, {{"Gets", json::array()}});
  EXPECT_FALSE(Data::TalismanRobLayer);
}

TEST(EndReply, AWonFourBeastReplyIsCompletedFromTheStageRecord) {
  BattleCtorTable t;
  t.Type = BattleType::FourBeast;
  t.Instance = 3;
  t.Class = 2;
  t.m_PointsData->TeamExp = 40;
  t.m_PointsData->HeroExp = 9;
  t.m_PointsData->Power = 6;
  const json things = json::array({{{"b", 200010}, {"c", 2}}});
  json out = BattleFieldHttp::completeFourBeastReply({{"get", things}}, t);
  EXPECT_EQ(out, (json{{"get", things}, {"Type", 5}, {"Instance", 3}, {"Class", 2}, {"Exp", 40}, {"HExp", 9},
                       {"Power", 6}, {"Things", things}, {"Gold", 0}}));
  EXPECT_EQ(BattleFieldHttp::completeFourBeastReply(json::object(), t)["Things"], json::array());
}

}  // namespace
