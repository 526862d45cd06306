// The database checks at start: a read-only, damaged or empty file and a database already in use
// by another server each stop the start with status 1 and a message; --init takes an empty file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/server/support/DbPeek.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;

namespace {
std::vector<std::string> serve(const std::string& db) { return {"--port", "0", "--db", db, "--data", runtimeRoot()}; }

// A database with a few accounts in it, its server stopped (so the file holds everything).
std::string filledDatabase(const TempDir& dir) {
  std::string db = dir.file("g.db");
  {
    ServerProcess server;
    GameClient client{server.port()};
    for (int i = 0; i < 20; ++i) {
      Device d{freshMac()};
      client.login(d);
    }
    server.stop();
    std::filesystem::copy_file(server.dbPath(), db);
  }
  return db;
}
}  // namespace

TEST(StartChecks, ASecondServerOnTheSameDatabaseIsRefused) {
  ServerProcess first;
  std::string out;
  EXPECT_EQ(ServerProcess::runOnce(serve(first.dbPath()), out), 1);
  EXPECT_NE(out.find("in use by another gameserver"), std::string::npos) << out;
  GameClient client{first.port()};
  Device d{freshMac()};
  EXPECT_TRUE(client.login(d)["User"].contains("UId")) << "the first one still serves";
}

TEST(StartChecks, AnEmptyFileIsRefusedUnlessInitAsksForANewDatabase) {
  TempDir dir;
  std::ofstream(dir.file("g.db")).close();
  std::string out;
  EXPECT_EQ(ServerProcess::runOnce(serve(dir.file("g.db")), out), 1);
  EXPECT_NE(out.find("empty file"), std::string::npos) << out;
  EXPECT_NE(out.find("--init"), std::string::npos) << out;
  EXPECT_EQ(std::filesystem::file_size(dir.file("g.db")), 0u) << "nothing written into it";

  // With --init the server makes its schema there and serves (stopped here by a bad port so
  // runOnce returns: the schema is made before it listens).
  std::vector<std::string> args = serve(dir.file("g.db"));
  args.insert(args.end(), {"--init", "--bind", "not-an-address"});
  ServerProcess::runOnce(args, out);
  EXPECT_GE(peekCount(dir.file("g.db"), "SELECT version FROM schema_version"), 1) << out;
}

TEST(StartChecks, ADamagedDatabaseIsRefused) {
  TempDir dir;
  std::string db = filledDatabase(dir);
  {
    // Garbage over the pages after the first: the schema still reads, the tables do not.
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096 * 2);
    std::string junk(4096 * 3, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  std::string out;
  EXPECT_EQ(ServerProcess::runOnce(serve(db), out), 1);
  EXPECT_NE(out.find("damaged"), std::string::npos) << out;
}

TEST(StartChecks, AReadOnlyDatabaseIsRefused) {
  TempDir dir;
  std::string db = filledDatabase(dir);
  chmod(dir.path().c_str(), 0777);
  chmod(db.c_str(), 0444);
  // As root every file is writable: the server then runs as nobody, for whom the file is not.
  std::vector<std::string> wrapper;
  if (geteuid() == 0) wrapper = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  std::string out;
  EXPECT_EQ(ServerProcess::runOnce(serve(db), out, wrapper), 1);
  EXPECT_NE(out.find("read-only"), std::string::npos) << out;
}

TEST(LogFile, IsRotatedAtItsSizeLimit) {
  ServerProcess server;
  std::string path = server.dir().file("server.log");  // the file this helper reads the port from
  ServerConfig config;
  config.extraArgs = {"--log-file", path, "--log-max-bytes", "4096"};
  server.restart(config);
  GameClient client{server.port()};
  Device d{freshMac()};
  client.login(d);
  for (int i = 0; i < 150; ++i) ASSERT_TRUE(client.send(d, 5).contains("User"));
  EXPECT_LE(std::filesystem::file_size(path), 4096u);
  ASSERT_TRUE(std::filesystem::exists(path + ".1"));
  EXPECT_LE(std::filesystem::file_size(path + ".1"), 4096u);
  EXPECT_GT(std::filesystem::file_size(path + ".1"), 3000u) << "a rotated file is full";
}
