// The account change from the phone side: the managers and the data store are dropped, the road
// starts again at the start scene, and the next login works with fresh managers.
#include <gtest/gtest.h>

#include "common/GameMgr.h"
#include "common/PlatformBridge.h"
#include "common/PlayerMgr.h"
#include "lib/Data.h"
#include "lib/GuideHelper.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/server/support/ServerProcess.h"

namespace {

// Logs in as a visitor, triggers the account change through the bridge call, checks the state it
// leaves, and logs in again within the same client run. The uid, token and device id are copied
// first, because the change empties the shared Data record they come from. The device id must
// survive it: the second login has to reach the same uid, but with a new token.
TEST(AccountChange, TheRoadRestartsAtTheStartSceneAndTheNextLoginWorks) {
  const std::string key = "e2eKey-8";
  gstest::ServerProcess server{gstest::ServerConfig{0, "", {"--skew", "604800", "--key", key}}};
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};
  e2e::writeClientSettings(inst, server.port(), key);
  e2e::ClientRun run(inst);
  auto loginScreen = [&] { return Data::status == Data::kStatusLogin && run.runningSceneName() == "LoginScene"; };
  // Either end counts as logged in: the hub, or the scripted first battle.
  auto handedOver = [&] {
    return Data::status == Data::kStatusHub || run.runningSceneName() == GuideHelper::kFirstBattleScene;
  };

  ASSERT_TRUE(run.until(loginScreen)) << server.log();
  run.runner().step();
  run.tap(run.loginWidget("Button_visitorLogin"));
  ASSERT_TRUE(run.until(handedOver));
  const int64_t uid = Data::userInt("UId");
  const std::string token = Data::Tocken;
  const std::string mac = Data::Mac;
  // Makes the later check meaningful: the hero list must exist before the change for its absence
  // to prove a rebuild.
  ASSERT_TRUE(PlayerMgr::getInstance().m_heroList);

  onBridgeChangeLogin();
  EXPECT_EQ(Data::status, Data::kStatusStart);
  // The data store's scene pointer has to follow the director to the new start scene.
  EXPECT_EQ(Data::mScene.get(), run.director().getRunningScene());
  EXPECT_TRUE(Data::userList.empty());
  EXPECT_TRUE(Data::Tocken.empty());
  EXPECT_TRUE(Data::GuideList.empty());
  EXPECT_EQ(Data::Mac, mac);
  EXPECT_FALSE(PlayerMgr::getInstance().m_heroList) << "the player model was not rebuilt";
  EXPECT_FALSE(GameMgr::getInstance().m_mainScene);

  ASSERT_TRUE(run.until(loginScreen));
  run.runner().step();
  EXPECT_TRUE(run.screenshot("account-change-login"));
  run.tap(run.loginWidget("Button_visitorLogin"));
  ASSERT_TRUE(run.until(handedOver));
  EXPECT_EQ(Data::userInt("UId"), uid);
  EXPECT_FALSE(Data::Tocken.empty());
  EXPECT_NE(Data::Tocken, token);
  EXPECT_TRUE(PlayerMgr::getInstance().m_heroList);
  EXPECT_EQ(run.director().errors().errorCount(), 0);
}

}  // namespace
