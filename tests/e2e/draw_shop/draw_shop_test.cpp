// The recruit screen and the mystic shop against a real gameserver, played by the test bot: a
// developed fixture account logs in, draws a free normal card, pays for an advanced ten draw
// through each hero reveal and draws the ten again; in the shop it sells its gold bars, buys at
// once and refreshes with a token. After each step the client's heroes, bag and currencies are
// the server's. Every screen reached is saved as a PNG.
#include <gtest/gtest.h>

#include "Layer/AcquireHeroLayer.h"
#include "Layer/DrawCard/TenDrawRetLayer.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "lib/Data.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/StoredRecord.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

const std::string kKey = "e2eKey-29";
const std::string kMac = "5a6e0000000000000000000000000029";
constexpr int kSoulFactor = 100;

std::string fixture() {
  json user = {{"Level", 20}, {"Gold", 100000}, {"YB", 6000}};
  // Past the tutorial, its side steps done: no step covers the screens.
  json guide = {{"ty", 1},
                {"done", 74},
                {"data", {{"complete", {{"76", 1}, {"80", 1}, {"82", 1}}}, {"detail", json::object()}}}};
  json pack = json::array({{{"Id", 200100}, {"c", 2}}, {{"Id", 200102}, {"c", 1}}, {{"Id", 200301}, {"c", 1}}});
  json heroes = json::array({{{"Id", 101020}, {"a", 1}, {"b", 3}, {"d", 20}, {"g", 1}}});
  return json{{"accounts", json::array({{{"Mac", kMac}, {"User", user}, {"Guide", guide}, {"Pack", pack}, {"Heros", heroes}}})}}
      .dump();
}

class DrawShopE2E : public ::testing::Test {
 protected:
  gstest::ServerProcess server{gstest::ServerConfig{0, fixture(), {"--skew", "604800", "--key", kKey, "--seed", "29"}}};
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};
  std::unique_ptr<e2e::ClientRun> run;
  std::unique_ptr<e2e::TestBot> bot;

  void SetUp() override {
    run = e2e::loginAs(inst, server.port(), kKey, kMac);
    ASSERT_TRUE(run) << server.log();
    bot = std::make_unique<e2e::TestBot>(*run);
  }
  void TearDown() override {
    bot.reset();
    run.reset();
  }

  std::string uid() { return e2e::clientUid(); }
  std::int64_t stored(const char* column) { return e2e::storedAccount(server.dbPath(), column); }

  // The client's heroes, bag and currencies against what the server stored.
  void expectInStep(const std::string& after) {
    SCOPED_TRACE(after);
    PlayerMgr& p = PlayerMgr::getInstance();
    EXPECT_EQ(p.m_silver, stored("gold"));
    EXPECT_EQ(p.m_gold, stored("yb"));
    auto ids = gstest::peekColumn(server.dbPath(), "SELECT item_id FROM bag WHERE uid = ? ORDER BY item_id", {uid()});
    auto counts = gstest::peekColumn(server.dbPath(), "SELECT count FROM bag WHERE uid = ? ORDER BY item_id", {uid()});
    for (size_t i = 0; i < ids.size(); ++i) {
      int id = std::stoi(ids[i]);
      std::int64_t count = std::stoll(counts[i]);
      if (const HeroData* hero = id % kSoulFactor == 0 ? p.getHeroData(id / kSoulFactor) : nullptr)
        EXPECT_EQ(hero->CurSoulNum, count) << "souls " << id;
      else
        EXPECT_EQ(p.getItemNum(id), count) << "item " << id;
    }
    auto heroes = gstest::peekColumn(server.dbPath(), "SELECT hero_id FROM heroes WHERE uid = ? ORDER BY hero_id", {uid()});
    std::vector<int> mine = p.getOwnHeroIdList();
    std::sort(mine.begin(), mine.end());
    std::vector<int> theirs;
    for (const auto& h : heroes) theirs.push_back(std::stoi(h));
    EXPECT_EQ(mine, theirs);
  }

  // Closes each hero reveal as it comes until the screen's name shows.
  bool throughReveals(const char* until, const std::string& shot) {
    return bot->waitUntil(
        [&] {
          if (bot->find(until) && gametestRevealsGone()) return true;
          if (auto* reveal = revealButton()) {
            bot->screenshot(shot);
            eng::Rect box = reveal->getWorldBoundingBox();
            bot->tapAt({box.midX(), box.midY()});
          }
          return false;
        },
        60);
  }
  bool gametestRevealsGone() {
    for (const auto& c : Data::mScene->getChildren())
      if (dynamic_cast<AcquireHeroLayer*>(c.get())) return false;
    return true;
  }
  eng::ui::Widget* revealButton() {
    for (const auto& c : Data::mScene->getChildren())
      if (auto* r = dynamic_cast<AcquireHeroLayer*>(c.get()))
        if (auto* b = r->m_widget->findOptional("Confirm_Btn"); b && b->isVisibleInTree()) return b;
    return nullptr;
  }
};

TEST_F(DrawShopE2E, AFreeNormalDrawAndAnAdvancedTenDrawTwiceThroughEachReveal) {
  // The hub's recruit button opens the screen through the navigation.
  NavigationMgr::getInstance().jumpToLayer(FuncType::DrawCard);
  ASSERT_TRUE(bot->waitFor("Normal_Draw_Btn"));
  ASSERT_TRUE(bot->screenshot("draw-card"));
  std::int64_t silver = PlayerMgr::getInstance().m_silver;

  ASSERT_TRUE(bot->tap("Normal_Draw_Btn"));
  ASSERT_TRUE(throughReveals("Again_Btn", "draw-one-hero"));
  ASSERT_TRUE(bot->screenshot("draw-one"));
  EXPECT_GE(PlayerMgr::getInstance().m_silver, silver);  // free: nothing was paid
  expectInStep("the free normal draw");
  ASSERT_TRUE(bot->tap("Confirm_Btn"));

  ASSERT_TRUE(bot->tap("Advanced_Draw_Btn_10"));
  ASSERT_TRUE(throughReveals("Again_Btn", "draw-ten-reveal"));
  ASSERT_TRUE(bot->screenshot("draw-ten"));
  EXPECT_EQ(stored("yb"), 6000 - 2520);
  expectInStep("the first ten draw");

  ASSERT_TRUE(bot->tap("Again_Btn"));
  ASSERT_TRUE(bot->waitUntil([&] { return stored("yb") == 6000 - 2 * 2520; }, 10));
  ASSERT_TRUE(throughReveals("Again_Btn", "draw-ten-again-reveal"));
  ASSERT_TRUE(bot->screenshot("draw-ten-again"));
  expectInStep("the ten draw again");
  ASSERT_TRUE(bot->tap("Confirm_Btn"));
  ASSERT_TRUE(bot->tap("Close_Btn"));
}

TEST_F(DrawShopE2E, TheShopSellsTheGoldBarsBuysAtOnceAndRefreshesWithAToken) {
  NavigationMgr::getInstance().jumpToLayer(FuncType::Shop);
  ASSERT_TRUE(bot->waitFor("Auto_Sell_Bg"));
  bot->wait(0.4);
  ASSERT_TRUE(bot->screenshot("auto-sell"));
  std::int64_t silver = stored("gold");
  ASSERT_TRUE(bot->tap("Confirm_Btn"));
  ASSERT_TRUE(bot->waitUntil([&] { return stored("gold") == silver + 24000; }, 10));
  ASSERT_TRUE(bot->waitUntil([&] { return !bot->find("Auto_Sell_Bg"); }, 5));
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200100), 0);
  expectInStep("the auto-sell");
  ASSERT_TRUE(bot->screenshot("mystic-shop"));

  std::int64_t gold = stored("gold"), yb = stored("yb");
  ASSERT_TRUE(bot->tap("Buy_Btn"));
  ASSERT_TRUE(bot->waitUntil([&] { return stored("gold") != gold || stored("yb") != yb; }, 10));
  bot->wait(0.5);
  ASSERT_TRUE(bot->screenshot("mystic-shop-bought"));
  expectInStep("the quick buy");

  ASSERT_EQ(PlayerMgr::getInstance().getItemNum(200301), 1);
  ASSERT_TRUE(bot->tap("Refresh_Btn"));
  ASSERT_TRUE(bot->waitUntil([&] { return PlayerMgr::getInstance().getItemNum(200301) == 0; }, 10));
  bot->wait(0.5);
  ASSERT_TRUE(bot->screenshot("mystic-shop-refreshed"));
  expectInStep("the token refresh");
  ASSERT_TRUE(bot->tap("Return_Btn"));
}

}  // namespace
