// Commands 18, 72, 86, 99 and 91 and the notice flag of 71, on a server started with a content
// file of the test's own; each refusal changes nothing.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "tests/server/commands/Fixture.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TempDir.h"

using namespace gstest;
using nlohmann::json;

namespace {

// The notice ids 3 and 7 leave a gap that the flag test probes. GIFT1 pays one bag item and
// 299997, which arrives as Gold; FULL adds 10 to a stack of 995 to meet the stack limit.
const char* kContent = R"({
  "notices": [{"id": 3, "content": "甲<red>乙</red>丙"}, {"id": 7, "content": "第二条"}],
  "announcement": "公告正文",
  "giftCodes": [
    {"code": "GIFT1", "rewards": [{"id": 200301, "count": 5}, {"id": 299997, "count": 1000}]},
    {"code": "FULL", "rewards": [{"id": 200302, "count": 10}]}
  ]
})";

// Writes the text under a fixed name and returns the path, ready to be passed to --content.
std::string contentFile(const TempDir& dir, const std::string& text) {
  dir.write("content.json", text);
  return dir.file("content.json");
}

// Each test gets its own directory, server and client, so a code used in one test is unused in the
// next.
class HubContent : public ::testing::Test {
 protected:
  // Called while server is being initialized, so it may only use members declared before it, which
  // means files alone.
  ServerConfig config() {
    ServerConfig c;
    c.extraArgs = {"--content", contentFile(files, kContent)};
    // Item 200303 is held with a count of 0, to show that the bag list leaves such rows out.
    c.fixtureJson = fixtureOf({{{"Mac", "bag-owner"}, {"User", {{"Gold", 500}}},
                                {"Pack", json::array({{{"Id", 200301}, {"c", 5}}, {{"Id", 200302}, {"c", 995}},
                                                      {{"Id", 200303}, {"c", 0}}})}}});
    return c;
  }
  // Gives -1 when there is no row at all, so a missing stack differs from one with a count of 0.
  std::int64_t bagCount(const Device& d, std::int64_t id) {
    return peekCount(server.dbPath(), "SELECT COALESCE(SUM(count), -1) FROM bag WHERE uid = ? AND item_id = ?",
                     {std::to_string(*d.uid), std::to_string(id)});
  }
  // Puts n chat lines straight into the table. Line i has uid 10000 + i and time 1700000000 + i,
  // so a line can be recognised in the reply. The ASSERT macros return from the function they
  // stand in, which is why it is void.
  void say(int n) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(server.dbPath().c_str(), &db), SQLITE_OK);
    // The running server uses the same database, so a write waits up to five seconds for a lock
    // instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    for (int i = 1; i <= n; ++i) {
      std::string sql = "INSERT INTO chat_lines (uid, name, head_id, level, vip, text, sent_at, type) VALUES (" +
                        std::to_string(10000 + i) + ", '说话人', 101020, 12, 3, '第" + std::to_string(i) +
                        "句', " + std::to_string(1700000000 + i) + ", 1)";
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
  }
  Device logged(const std::string& mac) {
    Device d{mac};
    client.login(d);
    return d;
  }

  // The order of these three matters: config() writes into files, and client needs the port of a
  // started server.
  TempDir files;
  ServerProcess server{config()};
  GameClient client{server.port()};
};

TEST_F(HubContent, TheBagListsEveryItemHeld) {
  Device d = logged("bag-owner");
  EXPECT_EQ(client.send(d, 18), json::parse(R"([{"Id": 200301, "c": 5}, {"Id": 200302, "c": 995}])"));
  Device fresh = logged(freshMac());
  // A new account gets an empty list, not null.
  EXPECT_EQ(client.send(fresh, 18), json::array());
}

TEST_F(HubContent, TheChatListIsTheLastFiftyLinesOldestFirst) {
  Device d = logged(freshMac());
  EXPECT_EQ(client.send(d, 72), json::array());
  say(55);
  json lines = client.send(d, 72);
  // Of 55 lines the last 50 are numbers 6 to 55, so the front has time 1700000006 and uid 10006.
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines.front(), json::parse(R"({"a": 1700000006, "b": 10006, "c": "说话人", "h": 101020, "d": 12,
                                           "e": 3, "f": "第6句", "t": 1})"));
  EXPECT_EQ(lines.back()["f"], "第55句");
}

TEST_F(HubContent, NoticesAnnouncementAndTheNoticeFlag) {
  Device d = logged(freshMac());
  EXPECT_EQ(client.send(d, 86), json::parse(R"([{"id": 3, "content": "甲<red>乙</red>丙"}, {"id": 7, "content": "第二条"}])"));
  EXPECT_EQ(client.send(d, 99), json::parse(R"({"c": "公告正文"})"));
  // The flag is 1 while the newest notice id, 7, is greater than the id the client has seen: 6
  // gives 1, 7 gives 0, and 40 gives 0 as well.
  for (auto [seen, flag] : {std::pair{0, 1}, {3, 1}, {6, 1}, {7, 0}, {40, 0}})
    EXPECT_EQ(client.send(d, 71, {{"id", seen}})["h"], flag) << seen;
  EXPECT_EQ(client.send(d, 71)["h"], 1) << "no id is 0";
}

TEST_F(HubContent, AGiftCodeGivesItsRewardsOnceThroughTheGrant) {
  Device d = logged("bag-owner");
  // Spaces and tabs around the code are trimmed before it is looked up.
  json reply = client.send(d, 91, {{"c", "  GIFT1 \t"}});
  EXPECT_EQ(reply, json::parse(R"({"rewards": "1|200301|0|5,1|299997|0|1000"})"));
  // 5 held and 5 given. The 1000 of 299997 raise Gold from 500 to 1500.
  EXPECT_EQ(bagCount(d, 200301), 10);
  EXPECT_EQ(client.send(d, 5)["User"]["Gold"], 1500);
  // Capped at the stack limit: 995 + 10 stops at 999.
  client.send(d, 91, {{"c", "FULL"}});
  EXPECT_EQ(bagCount(d, 200302), 999);

  // Refusals: -5 with the text, nothing changed.
  for (auto [code, text] : {std::pair<std::string, std::string>{"GIFT1", "兑换码已使用"}, {"", "兑换码无效"},
                            {"   ", "兑换码无效"}, {"gift1", "兑换码无效"}, {"NOPE", "兑换码无效"}}) {
    // Blank text counts as no code once trimmed, and the lookup is case-sensitive, so gift1 does
    // not match GIFT1.
    json r = client.send(d, 91, {{"c", code}});
    EXPECT_EQ(r["c"], -5) << code;
    EXPECT_EQ(r["d"], text) << code;
  }
  // Too long, or not a string as below, is a bad request with -1, unlike an unknown code with -5.
  EXPECT_EQ(client.send(d, 91, {{"c", std::string(65, 'A')}})["c"], -1) << "over 64 bytes";
  EXPECT_EQ(client.send(d, 91, {{"c", 12}})["c"], -1);
  EXPECT_EQ(bagCount(d, 200301), 10);
  EXPECT_EQ(client.send(d, 5)["User"]["Gold"], 1500);

  // Another account may use the same code.
  Device other = logged(freshMac());
  // Use is recorded for each account, so the first account's use does not block this one.
  EXPECT_TRUE(client.send(other, 91, {{"c", "GIFT1"}}).contains("rewards"));
}

TEST_F(HubContent, AResentGiftCodeGetsItsFirstReplyAndGivesNothingMore) {
  Device d = logged("bag-owner");
  // One t for both, so a second ticking between them cannot make the resend another envelope.
  const std::int64_t t = client.serverNow();
  json first = client.send(d, 91, {{"c", "GIFT1"}}, {.t = t, .seq = 500});
  // With the same t and seq this is the same envelope. As a new request it would be refused as
  // already used, so an equal reply shows that the first answer was returned again.
  json again = client.send(d, 91, {{"c", "GIFT1"}}, {.t = t, .seq = 500});
  EXPECT_EQ(again, first);
  EXPECT_EQ(bagCount(d, 200301), 10);
}

// Uses no fixture, because here the server must not come up.
TEST(HubContentFile, AFaultyContentFileStopsTheStart) {
  TempDir dir;
  // In turn: a root that is not an object, a repeated notice id, a code with a leading space, a
  // reward count of 0, an unknown key, and broken JSON.
  for (const char* bad : {"[]", R"({"notices": [{"id": 2, "content": "a"}, {"id": 2, "content": "b"}]})",
                          R"({"giftCodes": [{"code": " X", "rewards": []}]})",
                          R"({"giftCodes": [{"code": "X", "rewards": [{"id": 1, "count": 0}]}]})",
                          R"({"notice": []})", "{"}) {
    std::string out;
    // Runs the server to its end and expects exit code 1. Port 0 lets the system choose a free
    // port, so no fixed one can clash.
    EXPECT_EQ(ServerProcess::runOnce({"--port", "0", "--db", dir.file("g.db"), "--data", runtimeRoot(),
                                      "--content", contentFile(dir, bad)},
                                     out),
              1)
        << bad;
    // The output must name the file at fault, so that whoever starts the server knows what to
    // correct.
    EXPECT_NE(out.find("content.json"), std::string::npos) << out;
  }
}

}  // namespace
