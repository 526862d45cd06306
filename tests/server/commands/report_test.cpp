// Command 82: error reports are stored, with or without a valid token, always answered {}, and
// bounded in size and in rate per device and per account.
#include <gtest/gtest.h>

#include "tests/server/support/DbPeek.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {
// Sends error reports and then reads the `error_reports` table straight from the database file,
// since the reply is {} whether a report was stored or dropped by a limit. Each test has its own
// server and so starts with an empty table, which lets the counts go without a filter where one
// sender is enough.
class Reports : public ::testing::Test {
 protected:
  // Each entry of `args` fills one `?` of the statement. Values come back as text, so numbers are
  // compared as strings.
  std::vector<std::string> column(const std::string& sql, const std::vector<std::string>& args = {}) {
    return peekColumn(server.dbPath(), sql, args);
  }
  ServerProcess server;
  GameClient client{server.port()};
};
}  // namespace

TEST_F(Reports, AReportWithATokenIsStoredUnderThePlayer) {
  Device d{freshMac()};
  client.login(d);
  EXPECT_EQ(client.send(d, 82, {{"a", 1700000000}, {"b", "error: boom\nstack"}}), json::object());
  EXPECT_EQ(column("SELECT uid FROM error_reports"), std::vector<std::string>{std::to_string(*d.uid)});
  EXPECT_EQ(column("SELECT text FROM error_reports"), std::vector<std::string>{"error: boom\nstack"});
  EXPECT_EQ(column("SELECT client_time FROM error_reports"), std::vector<std::string>{"1700000000"});
}

TEST_F(Reports, AReportWithoutAValidTokenIsStoredUnderMinusOne) {
  Device loggedIn{freshMac()}, stranger{freshMac()};
  client.login(loggedIn);
  client.login(stranger);
  // Each entry spoils one part of an otherwise valid envelope of `loggedIn`: no token, an unknown
  // one, someone else's, or a user of -1. All four must be stored under -1, hence the count of 4
  // below.
  const SendOptions withoutValidToken[] = {
      {.token = ""},
      {.token = std::string(32, 'f')},
      {.token = stranger.token},  // a token, but not of u
      {.user = json("-1")},
  };
  for (const SendOptions& opt : withoutValidToken)
    EXPECT_EQ(client.send(loggedIn, 82, {{"a", 1}, {"b", "trace"}}, opt), json::object());
  EXPECT_EQ(column("SELECT COUNT(*) FROM error_reports WHERE uid = -1"), std::vector<std::string>{"4"});
}

// The text is required and must be a string; a missing `b` and a number are both refused and leave
// no row. The device never logs in, so the -1 is about the parameters.
TEST_F(Reports, AReportWithoutTextIsAnError) {
  Device d{freshMac()};
  EXPECT_EQ(client.send(d, 82, {{"a", 1}})["c"], -1);
  EXPECT_EQ(client.send(d, 82, {{"a", 1}, {"b", 5}})["c"], -1);
  EXPECT_EQ(column("SELECT COUNT(*) FROM error_reports"), std::vector<std::string>{"0"});
}

TEST_F(Reports, LongTextsAreCutWithoutSplittingACharacter) {
  Device d{freshMac()};
  std::string text;
  for (int i = 0; i < 8000; ++i) text += "错";  // 24000 bytes
  EXPECT_EQ(client.send(d, 82, {{"b", text}}), json::object());
  auto stored = column("SELECT text FROM error_reports");
  // Fatal, because the next lines index `stored[0]`.
  ASSERT_EQ(stored.size(), 1u);
  // 16384 / 3 is 5461 whole characters, and 5461 x 3 = 16383; a cut at 16384 would leave one stray
  // byte of the next character.
  EXPECT_EQ(stored[0].size(), 16383u) << "16 KiB rounded down to whole 3-byte characters";
  EXPECT_EQ(stored[0], text.substr(0, 16383));
}

TEST_F(Reports, EachDeviceIsBoundedPerHour) {
  Device noisy{freshMac()}, quiet{freshMac()};
  // Five more than the 30 that are kept. The surplus is dropped but still answered {}, so the
  // sender cannot tell.
  for (int i = 0; i < 35; ++i) EXPECT_EQ(client.send(noisy, 82, {{"b", "loop"}}), json::object());
  EXPECT_EQ(client.send(quiet, 82, {{"b", "once"}}), json::object());
  EXPECT_EQ(column("SELECT COUNT(*) FROM error_reports WHERE mac = ?", {noisy.mac}),
            std::vector<std::string>{"30"});
  EXPECT_EQ(column("SELECT COUNT(*) FROM error_reports WHERE mac = ?", {quiet.mac}),
            std::vector<std::string>{"1"});
}

TEST_F(Reports, EachAccountIsBoundedPerHourWhateverDeviceItNames) {
  Device player{freshMac()};
  client.login(player);
  for (int i = 0; i < 70; ++i) {
    // A fresh copy keeps the player's uid and token while only the device identifier changes. Each
    // identifier sends a single report, so the limit per device is never reached and the 60 kept
    // out of 70 come from the limit per account.
    Device claimed = player;
    claimed.mac = freshMac();  // a new device identifier for every report
    EXPECT_EQ(client.send(claimed, 82, {{"b", "flood"}}), json::object());
  }
  EXPECT_EQ(column("SELECT COUNT(*) FROM error_reports WHERE uid = ?", {std::to_string(*player.uid)}),
            std::vector<std::string>{"60"});
}
