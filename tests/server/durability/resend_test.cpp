// A resend (the same envelope again) is applied once and answered with the same reply, also after
// the server was killed in between; two real actions in the same second both apply.
#include <gtest/gtest.h>

#include "tests/server/support/FixedClock.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {
const std::string kRich = "resend-rich";

class Resends : public ::testing::Test {
 protected:
  void SetUp() override { client.login(player); }
  json record() { return client.send(player, 5)["User"]; }
  // Restarts with the clock moved `ahead` seconds further.
  void restartAfterKill(std::int64_t ahead = 0) {
    server.kill9();
    ServerConfig again = config;
    again.clockOffset = config.clockOffset + ahead;
    server.restart(again);
    client.retarget(server.port(), again.clockOffset);
  }

  // Ten in the morning, so an hour ahead stays on the same day.
  ServerConfig config{.clockOffset = offsetToTimeOfDay(10), .fixtureJson = R"({"accounts": [{"Mac": "resend-rich", "User": {"Vip": 3, "YB": 5000}}]})"};
  ServerProcess server{config};
  GameClient client{server.port(), config.clockOffset};
  Device player{kRich};
};
}  // namespace

TEST_F(Resends, TheSameEnvelopeTwiceIsAppliedOnceWithTheSameReply) {
  std::string text = client.envelopeText(player, 42, {{"num", 10}, {"ty", 1}});
  HttpReply first = client.postEnvelope(text);
  HttpReply again = client.postEnvelope(text);
  ASSERT_TRUE(first.json);
  EXPECT_EQ((*first.json)["GoldNum"], 1);
  EXPECT_EQ(again.body, first.body);
  EXPECT_EQ(record()["GoldNum"], 1);
  EXPECT_EQ(record()["YB"], 5000 - 10);
}

TEST_F(Resends, AResendAfterAKillIsStillAnsweredOnce) {
  std::string text = client.envelopeText(player, 44, {{"num", 50}});
  HttpReply first = client.postEnvelope(text);
  ASSERT_TRUE(first.json && first.json->contains("PowerNum"));
  restartAfterKill();
  HttpReply again = client.postEnvelope(text);
  EXPECT_EQ(again.body, first.body);
  EXPECT_EQ(record()["PowerNum"], 1);
}

TEST_F(Resends, TheStoredReplyComesBeforeTheTimeCheck) {
  std::string text = client.envelopeText(player, 42, {{"num", 10}, {"ty", 1}});
  HttpReply first = client.postEnvelope(text);
  restartAfterKill(3600);  // the envelope's t is now an hour old
  EXPECT_EQ(client.postEnvelope(text).body, first.body);
  EXPECT_EQ(client.send(player, 42, {{"num", 10}, {"ty", 1}}, {.t = client.serverNow() - 3600})["c"], -3)
      << "a new envelope that old is stale";
  EXPECT_EQ(record()["GoldNum"], 1);
}

TEST_F(Resends, TwoPurchasesInTheSameSecondBothApply) {
  std::int64_t t = client.serverNow();
  json a = client.send(player, 42, {{"num", 10}, {"ty", 1}}, {.t = t});
  json b = client.send(player, 42, {{"num", 10}, {"ty", 1}}, {.t = t});
  EXPECT_EQ(a["GoldNum"], 1);
  EXPECT_EQ(b["GoldNum"], 2);
  EXPECT_EQ(record()["Gold"], 10000 + 22000 + 23000) << "the starting silver and rows 1 and 2";
}

TEST_F(Resends, AReusedSeqWithAnotherEnvelopeIsRefused) {
  client.send(player, 42, {{"num", 10}, {"ty", 1}}, {.seq = 500});
  json before = record();
  json r = client.send(player, 44, {{"num", 50}}, {.seq = 500});
  EXPECT_EQ(r["c"], -6);
  EXPECT_EQ(record(), before);
}

TEST_F(Resends, CommittedChangesSurviveAKill) {
  client.send(player, 4, {{"Name", "不灭"}, {"HeadId", 101030}});
  client.send(player, 83, {{"ty", 1}, {"done", 22}, {"data", R"({"complete":{"22":1},"detail":{}})"}});
  client.send(player, 42, {{"num", 10}, {"ty", 1}});
  restartAfterKill();
  json login = client.login(player);
  EXPECT_EQ(login["Name"], "不灭");
  EXPECT_EQ(login["User"]["HeadId"], 101030);
  EXPECT_EQ(login["User"]["GoldNum"], 1);
  EXPECT_EQ(login["Guide"]["done"], 22);
}

TEST(ResendTerms, UnderTheLongestSkewAResendAtTheFarEndIsStillAnsweredFromTheStore) {
  // t is accepted from a week before the clock to a week after it: the same text can come back
  // two weeks after it was first answered.
  constexpr std::int64_t kWeek = 7 * 24 * 3600;
  ServerConfig config{.clockOffset = -kWeek + 60,
                      .fixtureJson = R"({"accounts": [{"Mac": "skew-rich", "User": {"Vip": 3, "YB": 5000}}]})",
                      .extraArgs = {"--skew", std::to_string(kWeek), "--token-ttl", std::to_string(4 * kWeek)}};
  ServerProcess server{config};
  GameClient client{server.port(), config.clockOffset};
  Device player{"skew-rich"};
  client.login(player);
  std::int64_t t = client.serverNow() + kWeek - 120;
  std::string text = client.envelopeText(player, 42, {{"num", 10}, {"ty", 1}}, {.t = t});
  HttpReply first = client.postEnvelope(text);
  ASSERT_TRUE(first.json && first.json->contains("GoldNum")) << first.body;

  config.clockOffset = kWeek - 180;  // the clock two weeks on, t still inside the window
  server.restart(config);
  client.retarget(server.port(), config.clockOffset);
  client.send(player, 5);  // the first request of a run drops old stored replies
  EXPECT_EQ(client.postEnvelope(text).body, first.body);
  EXPECT_EQ(client.send(player, 5)["User"]["YB"], 5000 - 10) << "paid once";
}

TEST(ResendTerms, AnotherAccountUsingADevicesSeqsDoesNotBlockIt) {
  ServerProcess server;
  GameClient client{server.port()};
  Device victim{freshMac()}, other{freshMac()};
  client.login(victim);
  client.login(other);
  // The other account sends with the victim's device identifier and its next counter values.
  Device forged = other;
  forged.mac = victim.mac;
  forged.seq = victim.seq;
  auto guide = [](int done) {
    return json{{"ty", 1}, {"done", done}, {"data", R"({"complete":{},"detail":{}})"}};
  };
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(client.send(forged, 83, guide(10 + i)).contains("c"));
  for (int i = 0; i < 3; ++i) {
    json r = client.send(victim, 83, guide(20 + i));
    EXPECT_FALSE(r.contains("c")) << r.dump();
  }
}
