// The game's --smoke walk of the login road: it succeeds against a running server and reports
// a failure, instead of waiting for ever, when no server answers.
#include <gtest/gtest.h>

#include "lib/Data.h"
#include "lib/LoginSmoke.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/game/support/RuntimeWorld.h"
#include "tests/server/support/ServerProcess.h"

namespace {

TEST(LoginSmoke, WalksTheRoadToTheHandOver) {
  const std::string key = "e2eKey-9";
  gstest::ServerProcess server{gstest::ServerConfig{0, "", {"--skew", "604800", "--key", key}}};
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};
  e2e::writeClientSettings(inst, server.port(), key);
  e2e::ClientRun run(inst);
  EXPECT_EQ(runLoginSmoke(run.runner()), 0);
  EXPECT_GT(Data::userInt("UId"), 0);
}

TEST(LoginSmoke, FailsWhenNoServerAnswers) {
  gametest::SilentServer silent;
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};
  e2e::writeClientSettings(inst, silent.port(), "whatever");
  e2e::ClientRun run(inst);
  EXPECT_EQ(runLoginSmoke(run.runner()), 1);
  EXPECT_EQ(Data::status, Data::kStatusStart);
}

}  // namespace
