// The login road as a player walks it, against a real gameserver: the login screen with the
// suggested server, the server list, a server chosen, the visitor login, the loading bar's
// steps, the new account's hand-over to the scripted first battle, and a second run of the
// same installation finding the same account.
#include <gtest/gtest.h>

#include <filesystem>

#include "lib/Data.h"
#include "lib/GuideHelper.h"
#include "scene/LoadingScene.h"
#include "scene/ServerScene.h"
#include "engine/ui/Text.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/server/support/ServerProcess.h"

namespace {

// Walks the login screens with real taps against a server process that each test gets afresh from
// the fixture. SetUp writes the client's settings, then a test builds a ClientRun on an
// installation and steps it until a condition on the scene or the global Data record holds. Data
// is shared by all runs in the process, so one run is destroyed before the next is built. The
// account's identity is followed through the installation's data folder: the same folder must give
// the same uid, another folder a different one.
const std::string kKey = "e2eKey-7";

class LoginRoad : public ::testing::Test {
 protected:
  // The stepped clock runs ahead of the wall clock, so the server allows a wide skew.
  gstest::ServerProcess server{gstest::ServerConfig{0, "", {"--skew", "604800", "--key", kKey}}};
  gstest::TempDir home;
  // Its paths come from home, which therefore has to be declared first.
  e2e::Installation inst{home.file("data"), home.file("config")};

  void SetUp() override { e2e::writeClientSettings(inst, server.port(), kKey); }

  static bool onLoginScreen(e2e::ClientRun& run) {
    return Data::status == Data::kStatusLogin && run.runningSceneName() == "LoginScene";
  }
  // Accepts both ends of the loading, so a test that cares which one was reached must check the
  // scene itself.
  static bool handedOver(e2e::ClientRun& run) {
    return Data::status == Data::kStatusHub || run.runningSceneName() == GuideHelper::kFirstBattleScene;
  }
};

TEST_F(LoginRoad, ANewPlayerWalksFromTheStartSceneIntoTheFirstBattle) {
  // Clears earlier pictures, so the file checks at the end can only pass on ones saved by this
  // run.
  std::filesystem::remove_all(E2E_OUTPUT_DIR);
  int64_t uid = 0;
  {
    // The inner scope ends this client before the second run starts on the same installation; uid
    // lives outside it to be compared there.
    e2e::ClientRun run(inst);
    EXPECT_EQ(Data::status, Data::kStatusStart);
    run.runner().step();
    EXPECT_TRUE(run.screenshot("1-start"));

    ASSERT_TRUE(run.until([&] { return onLoginScreen(run); })) << server.log();
    run.runner().step();
    EXPECT_TRUE(run.screenshot("2-login"));
    auto* name = dynamic_cast<eng::ui::Text*>(run.loginWidget("Label_server_name"));
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->getString().empty());
    EXPECT_EQ(name->getString(), Data::LoadLoginList["Server"]["Name"]);
    EXPECT_TRUE(run.loginWidget("Image_stat")->isVisible());
    EXPECT_TRUE(run.loginWidget("Button_visitorLogin")->isVisibleInTree());

    run.tap(run.loginWidget("Label_change_server"));
    ASSERT_TRUE(run.until([] { return ServerScene::current() != nullptr; }));
    run.runner().step();
    EXPECT_TRUE(run.screenshot("3-server-list"));
    ASSERT_FALSE(Data::ServerList.empty());
    // Rows are named from 1 while ServerList counts from 0, so row "1" is ServerList[0].
    auto* first = ServerScene::current()->m_widget->findOptional("1");
    ASSERT_NE(first, nullptr) << "no row for the first server";
    run.tap(first->findOptional("Button_content1"));
    EXPECT_EQ(ServerScene::current(), nullptr);
    EXPECT_EQ(Data::ServerId, Data::ServerList[0]["Id"]);
    EXPECT_EQ(name->getString(), Data::ServerList[0]["Name"]);

    run.tap(run.loginWidget("Button_visitorLogin"));
    ASSERT_TRUE(run.until([] { return Data::status == Data::kStatusLoading; }));
    ASSERT_TRUE(run.until([&] { return run.loadingBar() != nullptr; }, 1));

    // The bar, frame by frame, until the hand-over.
    std::vector<std::pair<double, double>> changes;  // (seconds, percent)
    auto clock = [&] { return eng::toSeconds(run.director().clock().elapsed()); };
    // The first sample is taken before the loop, so changes.back() is valid from the first call
    // on.
    changes.emplace_back(clock(), run.loadingBar()->getPercent());
    bool shot = false;
    // The predicate doubles as the sampler. It records the bar before testing for the hand-over,
    // so a last change seen in the same call is kept, and it allows for the bar being gone
    // already.
    ASSERT_TRUE(run.until([&] {
      if (auto* bar = run.loadingBar(); bar && bar->getPercent() != changes.back().second)
        changes.emplace_back(clock(), bar->getPercent());
      if (!shot && changes.back().second == 50) shot = run.screenshot("4-loading");
      return handedOver(run);
    }, 5));
    std::vector<double> values;
    for (auto& c : changes) values.push_back(c.second);
    EXPECT_EQ(values, (std::vector<double>{20, 30, 40, 50, 60, 70, 100}));
    // Starts at 2 because the first sample's time is when the test noticed the bar, not when it
    // reached 20. The gaps from 30 onwards must be 0.1 s give or take a sixtieth, so about 0.083
    // to 0.117.
    for (size_t i = 2; i < changes.size(); ++i)
      EXPECT_NEAR(changes[i].first - changes[i - 1].first, 0.1, 1.0 / 60) << "step " << i;
    EXPECT_TRUE(shot);

    // handedOver would also accept the hub; this pins the plan for a new account to the first
    // battle.
    EXPECT_EQ(LoadingScene::resumePlan(Data::GuideList["Guide"], Data::userInt("Level")).opens,
              LoadingScene::ResumePlan::Opens::FirstBattle);
    run.runner().step(2);
    EXPECT_EQ(run.runningSceneName(), GuideHelper::kFirstBattleScene);
    EXPECT_TRUE(run.screenshot("5-hand-over"));
    uid = Data::userInt("UId");
    EXPECT_GT(uid, 0);
    EXPECT_FALSE(Data::Tocken.empty());
    EXPECT_EQ(run.director().errors().errorCount(), 0);
  }
  for (const char* shot : {"1-start", "2-login", "3-server-list", "4-loading", "5-hand-over"})
    EXPECT_TRUE(std::filesystem::exists(std::string(E2E_OUTPUT_DIR) + "/" + shot + ".png")) << shot;

  // The same installation again: the same account.
  e2e::ClientRun again(inst);
  ASSERT_TRUE(again.until([&] { return onLoginScreen(again); }));
  again.runner().step();
  again.tap(again.loginWidget("Button_visitorLogin"));
  ASSERT_TRUE(again.until([&] { return handedOver(again); }));
  EXPECT_EQ(Data::userInt("UId"), uid);
  EXPECT_EQ(again.director().errors().errorCount(), 0);
}

TEST_F(LoginRoad, AnotherInstallationIsAnotherAccount) {
  int64_t first = 0;
  for (int i = 0; i < 2; ++i) {
    gstest::TempDir other;
    // Only the data folder is new. The config folder is the fixture's, so the settings written in
    // SetUp still lead to the server.
    e2e::Installation each{other.file("data"), inst.configHome};
    e2e::ClientRun run(each);
    ASSERT_TRUE(run.until([&] { return onLoginScreen(run); }));
    run.runner().step();
    run.tap(run.loginWidget("Button_visitorLogin"));
    ASSERT_TRUE(run.until([&] { return handedOver(run); }));
    if (i == 0)
      first = Data::userInt("UId");
    else
      EXPECT_NE(Data::userInt("UId"), first);
  }
}

}  // namespace
