// Many clients at once: the same envelope sent by 32 clients together is applied once and all
// get the same reply; 32 reads with one token together all succeed and move the token forward.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "tests/server/support/DbPeek.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {
constexpr int kClients = 32;

// Posts each text from its own thread, all released together; returns the replies in order.
std::vector<HttpReply> together(const GameClient& client, const std::vector<std::string>& texts) {
  std::vector<HttpReply> replies(texts.size());
  std::latch start(static_cast<std::ptrdiff_t>(texts.size()));
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < texts.size(); ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      replies[i] = client.postEnvelope(texts[i]);
    });
  for (auto& t : threads) t.join();
  return replies;
}

class Concurrency : public ::testing::Test {
 protected:
  void SetUp() override { client.login(player); }

  ServerConfig config{.fixtureJson = R"({"accounts": [{"Mac": "busy-rich", "User": {"Vip": 3, "YB": 5000}}]})",
                      .extraArgs = {"--threads", "8"}};
  ServerProcess server{config};
  GameClient client{server.port()};
  Device player{"busy-rich"};
};
}  // namespace

TEST_F(Concurrency, ThirtyTwoClientsSendingOneSeqTogetherApplyItOnce) {
  std::string text = client.envelopeText(player, 42, {{"num", 10}, {"ty", 1}});
  std::vector<HttpReply> replies = together(client, std::vector<std::string>(kClients, text));
  for (const HttpReply& r : replies) {
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body, replies[0].body);
  }
  ASSERT_TRUE(replies[0].json);
  EXPECT_EQ((*replies[0].json)["GoldNum"], 1);
  json user = client.send(player, 5)["User"];
  EXPECT_EQ(user["GoldNum"], 1);
  EXPECT_EQ(user["YB"], 5000 - 10);
}

TEST_F(Concurrency, ThirtyTwoReadsWithOneTokenTogetherAllSucceedAndExtendIt) {
  // The token is extended only once it has aged; a restart an hour on makes every read extend.
  ServerConfig later = config;
  later.clockOffset = 3600;
  server.restart(later);
  client.retarget(server.port(), later.clockOffset);
  std::vector<std::string> texts;
  for (int i = 0; i < kClients; ++i) texts.push_back(client.envelopeText(player, i % 2 ? 5 : 71, {{"id", 0}}));
  std::int64_t before = client.serverNow();
  std::vector<HttpReply> replies = together(client, texts);
  for (const HttpReply& r : replies) {
    ASSERT_TRUE(r.json) << r.body;
    EXPECT_FALSE(r.json->contains("c") && (*r.json)["c"].is_number() && (*r.json)["c"] < 0) << r.json->dump();
  }
  std::int64_t expiry = std::stoll(peekColumn(server.dbPath(), "SELECT expires_at FROM tokens WHERE uid = ?",
                                              {std::to_string(*player.uid)}).at(0));
  EXPECT_GE(expiry, before + 86400 - 1);
}
