// Many clients at once: the same envelope sent by 32 clients together is applied once and all
// get the same reply; 32 reads with one token together all succeed and move the token forward;
// while another process holds the write lock, reads are answered at once and a write fails with
// -9 within the busy time-out.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <future>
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

TEST(WriteLock, HeldByAnotherProcessReadsGoOnAndAWriteFailsWithinTheBusyTimeOut) {
  ServerProcess server{ServerConfig{.fixtureJson = R"({"accounts": [{"Mac": "locked-out", "User": {"YB": 5000}}]})",
                                    .extraArgs = {"--busy-timeout", "1500"}}};
  GameClient client{server.port()};
  Device player{"locked-out"};
  client.login(player);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(server.dbPath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };

  std::string purchase = client.envelopeText(player, 42, {{"num", 10}, {"ty", 1}});
  auto writeStart = Clock::now();
  auto write = std::async(std::launch::async, [&] { return client.postEnvelope(purchase); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto readStart = Clock::now();
  json read = client.send(player, 5);
  double readTook = seconds(readStart);
  HttpReply written = write.get();
  double writeTook = seconds(writeStart);

  EXPECT_TRUE(read.contains("User")) << read.dump();
  EXPECT_LT(readTook, 0.8) << "a read does not wait behind the blocked write";
  ASSERT_TRUE(written.json) << written.body;
  EXPECT_EQ((*written.json)["c"], -9);
  EXPECT_GE(writeTook, 1.4);
  EXPECT_LT(writeTook, 4.0);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  json again = client.send(player, 42, {{"num", 10}, {"ty", 1}});
  EXPECT_EQ(again["GoldNum"], 1) << again.dump() << ": the failed write left nothing behind";
}
