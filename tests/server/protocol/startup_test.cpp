// Starting gameserver: --help, bad settings, a wrong data folder, a database from a newer build,
// a faulty fixture, and migrations that leave an existing database's accounts in place.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "tests/server/support/DbPeek.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;

namespace {
// Starts the server in two ways: runOnce for starts that should end by themselves, giving the exit
// status and the output, and ServerProcess with a GameClient for starts that should serve. A
// setting that cannot be parsed is expected to end with status 2, a start that fails later with
// status 1. After each restart the client is retargeted to the new port and the device logs in
// again before anything else is sent. Stored state is read straight from the database file, and
// the helper here writes to that file to pass it off as one from another build, so its server is
// stopped first.
void setVersion(const std::string& db, int version) {
  sqlite3* h = nullptr;
  // A failed ASSERT returns from this helper only; the calling test goes on with the version
  // unchanged.
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  std::string sql = "UPDATE schema_version SET version = " + std::to_string(version);
  ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(h);
}
}  // namespace

TEST(Startup, HelpListsTheSettingsAndExitsZero) {
  std::string out;
  EXPECT_EQ(ServerProcess::runOnce({"--help"}, out), 0);
  for (const char* flag : {"--bind", "--port", "--db", "--data", "--key", "--token-ttl", "--skew", "--seed",
                           "--log-level", "--clock-offset", "--fixture"})
    EXPECT_NE(out.find(flag), std::string::npos) << flag;
}

TEST(Startup, BadSettingsStopTheStartWithAReason) {
  std::string out;
  EXPECT_EQ(ServerProcess::runOnce({"--port", "eighty"}, out), 2);
  EXPECT_NE(out.find("--port"), std::string::npos) << out;
  TempDir dir;
  // The settings are well formed here, but the data folder is empty, so the start fails at the
  // first table it looks for.
  EXPECT_EQ(ServerProcess::runOnce({"--port", "0", "--db", dir.file("g.db"), "--data", dir.path()}, out), 1);
  EXPECT_NE(out.find("src/conf/"), std::string::npos) << "names the missing table file: " << out;
  // The data folder is good this time; only the folder meant to hold the database is absent.
  EXPECT_EQ(ServerProcess::runOnce(
                {"--port", "0", "--db", dir.file("no/such/folder/g.db"), "--data", runtimeRoot()}, out),
            1);
  EXPECT_NE(out.find("cannot open database"), std::string::npos) << out;
}

TEST(Startup, AFaultyOrMissingRulesFileStopsTheStart) {
  TempDir dir;
  // The link supplies the real tables, which leaves server/rules.json as the one thing absent from
  // this data folder.
  std::filesystem::create_directory_symlink(runtimeRoot() + "/src", dir.file("src"));
  std::string out;
  EXPECT_EQ(ServerProcess::runOnce({"--port", "0", "--db", dir.file("g.db"), "--data", dir.path()}, out), 1);
  EXPECT_NE(out.find("server/rules.json: cannot be read"), std::string::npos) << out;
  std::filesystem::create_directory(dir.file("server"));
  // Valid JSON with a text where a number belongs, so the file parses and the message has to name
  // the setting, chat.lines.
  dir.write("server/rules.json", R"({"chat": {"lines": "fifty"}})");
  EXPECT_EQ(ServerProcess::runOnce({"--port", "0", "--db", dir.file("g.db"), "--data", dir.path()}, out), 1);
  EXPECT_NE(out.find("chat.lines"), std::string::npos) << out;
}

TEST(Startup, ADatabaseFromANewerBuildIsRefused) {
  ServerProcess server;
  // A database still in use also ends the start with status 1, so the first server must be gone
  // for the version to be the reason.
  server.stop();
  setVersion(server.dbPath(), 99);
  std::string out;
  EXPECT_EQ(ServerProcess::runOnce({"--port", "0", "--db", server.dbPath(), "--data", runtimeRoot()}, out), 1);
  EXPECT_NE(out.find("newer"), std::string::npos) << out;
}

TEST(Startup, AFaultyFixtureCreatesNothing) {
  TempDir dir;
  // The first account is good and only the second is faulty. If accounts were stored one by one as
  // they are read, the count below would be 1 instead of 0.
  dir.write("f.json", R"({"accounts": [{"Mac": "ok-one", "User": {"Level": 5}},
                                        {"Mac": "bad-one", "User": {"Level": "five"}}]})");
  std::string out;
  EXPECT_EQ(ServerProcess::runOnce({"--port", "0", "--db", dir.file("g.db"), "--data", runtimeRoot(),
                                    "--fixture", dir.file("f.json")},
                                   out),
            1);
  EXPECT_NE(out.find("Level"), std::string::npos) << out;
  EXPECT_EQ(peekCount(dir.file("g.db"), "SELECT COUNT(*) FROM accounts"), 0);
}

TEST(Startup, ARestartKeepsAccountsAndTheSchemaVersion) {
  ServerProcess server;
  GameClient client{server.port()};
  Device d{freshMac()};
  std::int64_t uid = client.login(d)["User"]["UId"];
  server.restart();
  client.retarget(server.port(), 0);
  EXPECT_EQ(client.login(d)["User"]["UId"], uid);
  // A second start must not add another version row.
  EXPECT_EQ(peekCount(server.dbPath(), "SELECT COUNT(*) FROM schema_version"), 1);
  EXPECT_GE(peekCount(server.dbPath(), "SELECT version FROM schema_version"), 1);
  // SQLite keeps WAL mode in the database file itself, so a separate connection sees it too.
  EXPECT_EQ(peekColumn(server.dbPath(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST(Startup, AFixtureRaisesAnExistingAccountsLevelAndNeverLowersItAndGivesItemsOnce) {
  ServerProcess server;
  GameClient client{server.port()};
  Device d{freshMac()};
  std::int64_t uid = client.login(d)["User"]["UId"];
  // Builds a fixture that creates no account and names the device by its Mac: raise(25) ends in
  // "Level": 25}]}. The Mac goes into the JSON unescaped.
  auto raise = [&](int level) {
    return ServerConfig{0, R"({"accounts": [], "raise": [{"Mac": ")" + d.mac + R"(", "Level": )" +
                               std::to_string(level) + "}]}"};
  };
  server.restart(raise(25));
  client.retarget(server.port(), 0);
  EXPECT_EQ(client.login(d)["User"]["UId"], uid);
  nlohmann::json user = client.send(d, 5)["User"];
  EXPECT_EQ(user["Level"], 25);
  EXPECT_EQ(user["Exp"], 0);
  EXPECT_EQ(user["Power"], user["MaxPower"]) << "the new level's stamina";
  // Level 12 is below the 25 already reached, so this start must leave the level alone.
  server.restart(raise(12));
  client.retarget(server.port(), 0);
  EXPECT_EQ(client.login(d)["User"]["Level"], 25);

  // Bag and piece counts set, a talisman given once however often the file is read.
  const std::string gifts = R"({"accounts": [], "raise": [{"Mac": ")" + d.mac +
                            R"(", "Level": 25, "Pack": [{"Id": 200200, "c": 7}],
      "FaBaos": {"a": [{"Id": 460100, "l": 2, "c": 2}], "b": [{"Id": 4601001, "c": 3}]},
      "FourBeast": {"fb": [{"Id": 2}]}}]})";
  // Both starts read the same gifts. Counts that were added instead of set would reach 14 and 6 on
  // the second start instead of 7 and 3, and a talisman given again would make the list two long.
  for (int start = 0; start < 2; ++start) {
    server.restart(ServerConfig{0, gifts});
    client.retarget(server.port(), 0);
    nlohmann::json login = client.login(d);
    EXPECT_EQ(login["User"]["Level"], 25);
    // Collects the count of every row with this id, so a doubled count [14] and a duplicate row
    // [7, 7] both fail the comparison with [7].
    nlohmann::json seven = nlohmann::json::array();
    for (const auto& row : login["Pack"])
      if (row["Id"] == 200200) seven.push_back(row.value("c", 0));
    EXPECT_EQ(seven, nlohmann::json::array({7})) << login["Pack"].dump();
    ASSERT_EQ(login["FaBaos"]["a"].size(), 1u) << login["FaBaos"].dump();
    EXPECT_EQ(login["FaBaos"]["a"][0]["Id"], 460100);
    EXPECT_EQ(login["FaBaos"]["a"][0]["l"], 2);
    EXPECT_EQ(login["FaBaos"]["b"], nlohmann::json::parse(R"([{"Id": 4601001, "c": 3}])"));
    EXPECT_EQ(peekCount(server.dbPath(), "SELECT COUNT(*) FROM four_beast_dungeons WHERE uid = ? AND beast = 2",
                        {std::to_string(uid)}),
              1);
  }

  // An unknown device is a fault of the file: nothing starts.
  std::string out;
  // Frees the database; otherwise the start below would be refused for being in use before the
  // fixture mattered.
  server.stop();
  TempDir dir;
  dir.write("f.json", R"({"accounts": [], "raise": [{"Mac": "nobody", "Level": 20}]})");
  EXPECT_EQ(ServerProcess::runOnce({"--port", "0", "--db", server.dbPath(), "--data", runtimeRoot(), "--fixture",
                                    dir.file("f.json")},
                                   out),
            1);
  EXPECT_NE(out.find("no account has that Mac"), std::string::npos) << out;
}
