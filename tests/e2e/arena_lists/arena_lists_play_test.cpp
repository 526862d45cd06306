// A level-15 account with arena coins and two refresh tokens fights once in the arena, then, as
// a player, opens its fight records and replays the fight back to the arena, reads the ranking
// and the detail of rank 1, reads the rank rewards, buys a slot of the arena shop and refreshes
// the shop with a token. At each step the server's stored record and the client's agree, and at
// the end a second installation reads the same through the protocol. A PNG of each screen is
// saved under the build folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/PvpLayer.h"
#include "Layer/Index/PvpRecord.h"
#include "Layer/Index/pvp/PvpRank.h"
#include "Layer/Index/pvp/PvpShop.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/FixtureHeroes.h"
#include "tests/e2e/support/StoredRecord.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

// Plays one long scenario against a real server process and compares three views of the same
// facts: the widgets on screen, the client's Data and PlayerMgr state, and the rows in the
// server's database. The fixture JSON seeds the server, the test class owns server and
// installation, and a bot drives the client by taps and waits. The steps form a chain: the fight
// supplies the record that is replayed, and the purchase supplies the item and goods id checked
// after the refresh. The client is closed before a bare protocol client logs in to the same
// account.
const std::string kPlayer = "5a6e0000000000000000000000000032";
// Kept in ascending order, because the replay check sorts the hero ids it finds and compares them
// with this list directly.
const std::vector<int64_t> kTeam = {101020, 102020, 103020};
constexpr int64_t kToken = 200302;
constexpr int64_t kCoins = 1000;

// Builds the server's starting data as JSON text holding one account. The two tokens in Pack and
// the DFB coins in Arena are what the shop steps later spend and count.
std::string fixture() {
  json heroes = e2e::heroesOnSites(kTeam, {4, 40, {30, 30, 20}, 4});
  json user = {{"Level", 15}, {"Exp", 0}, {"Power", 100}, {"Gold", 1000}, {"YB", 500}, {"Vip", 3}};
  json account = {{"Mac", kPlayer},
                  {"User", user},
                  {"Heros", heroes},
                  {"Guide", e2e::pastTutorialGuide()},
                  {"Pack", json::array({{{"Id", kToken}, {"c", 2}}})},
                  {"Arena", {{"DFB", kCoins}}}};
  return json{{"accounts", json::array({account})}}.dump();
}

// Finds a text widget below root and returns its string. A null root, a root that is no widget or
// an absent label gives "(none)", so a comparison fails with readable text instead of a crash.
std::string labelText(eng::Node* root, const char* name) {
  auto* w = dynamic_cast<eng::ui::Widget*>(root);
  auto* label = w ? w->findOptional<eng::ui::Text>(name) : nullptr;
  return label ? label->getString() : std::string("(none)");
}

// Looks only among the direct children of the arena's layout, where the records, ranking and shop
// views hang. Gives null when no arena is open; callers cast the result and assert on it before
// use.
eng::Node* arenaView(const char* name) {
  PvpLayer* arena = PvpLayer::current();
  return arena && arena->layout() ? arena->layout()->getChildByName(name) : nullptr;
}

class ArenaListsPlay : public ::testing::Test {
 protected:
  gstest::ServerProcess server{
      gstest::ServerConfig{0, fixture(), {"--skew", "604800", "--seed", "32"}}};
  gstest::TempDir home;
  // Takes its paths from home, so home must stay declared above it: members are built in
  // declaration order and destroyed in reverse.
  e2e::Installation inst{home.file("data"), home.file("config")};

  std::unique_ptr<e2e::ClientRun> login() {
    // The battle is reached through static functions and so is not tied to one client run; it is
    // reset before the login, and the test later reads gameEnd from it.
    BattleFieldScene::resetBattle();
    return e2e::loginAs(inst, server.port(), gstest::kDefaultKey, kPlayer);
  }
  std::string uid() { return e2e::clientUid(); }
  // Returns the first value of the queried column as text, or "(none)" when no row matches.
  std::string peek(const std::string& sql, const std::vector<std::string>& args) {
    auto column = gstest::peekColumn(server.dbPath(), sql, args);
    return column.empty() ? std::string("(none)") : column.at(0);
  }
  // Needs the player's row to exist: without it peek gives "(none)", and std::stoll throws on
  // that.
  int64_t storedCoins() { return std::stoll(peek("SELECT coins FROM arena_players WHERE uid = ?", {uid()})); }
  // Sums over the item's rows, and COALESCE turns the NULL of an empty sum into 0, so an item the
  // player never owned counts as 0.
  int64_t storedBag(int64_t item) {
    return gstest::peekCount(server.dbPath(), "SELECT COALESCE(SUM(count), 0) FROM bag WHERE uid = ? AND item_id = ?",
                             {uid(), std::to_string(item)});
  }
  // A missing key reads as 0, but PvpShopList itself must already be an object, since value()
  // throws on other JSON types. Call it once the shop has loaded.
  int64_t shopInt(const char* key) { return Data::PvpShopList.value(key, json(0)).get<int64_t>(); }
  // A tap at the middle of a widget that has no name of its own on the screen.
  void tapWidget(e2e::TestBot& bot, eng::ui::Widget* widget) {
    // On null this records a fatal failure and returns from the helper alone; the test body
    // carries on after the call.
    ASSERT_NE(widget, nullptr);
    eng::Rect box = widget->getWorldBoundingBox();
    bot.tapAt({box.midX(), box.midY()});
  }
};

TEST_F(ArenaListsPlay, RecordsReplayRankingRulesAndTheShop) {
  auto run = login();
  ASSERT_TRUE(run) << server.log();
  ASSERT_EQ(Data::status, Data::kStatusHub);
  e2e::TestBot bot(*run);
  bot.wait(1);
  bot.screenshot("hub");

  // The arena is entered by its hub button when the bot finds it, and otherwise by navigating
  // there directly; the rest of the test is the same for both.
  if (bot.find("Button_pvp"))
    bot.tap("Button_pvp");
  else
    NavigationMgr::getInstance().jumpToLayer(FuncType::Arena);
  ASSERT_TRUE(bot.waitUntil([] { return PvpLayer::current() != nullptr; })) << server.log();
  ASSERT_TRUE(bot.waitFor("Button_adjustment"));
  bot.wait(0.5);
  bot.screenshot("arena");

  // One fight: the defence saved, the first opponent challenged, the automatic fight to its end.
  ASSERT_TRUE(bot.tap("Button_adjustment"));
  ASSERT_TRUE(bot.waitFor("Button_start"));
  bot.wait(0.5);
  ASSERT_TRUE(bot.tap("Button_start"));
  // Setting the defence and challenging an opponent both go through PointsLayer with the same
  // Button_start. Waiting until the layer is gone keeps the next wait for that button from
  // matching the defence screen.
  ASSERT_TRUE(bot.waitUntil([] { return PointsLayer::current() == nullptr && PvpLayer::current(); }));
  ASSERT_TRUE(bot.waitFor("Button_gage1"));
  bot.wait(0.5);
  ASSERT_TRUE(bot.tap("Button_gage1"));
  ASSERT_TRUE(bot.waitUntil([] { return PointsLayer::current() != nullptr; })) << server.log();
  ASSERT_TRUE(bot.waitFor("Button_start"));
  bot.wait(0.5);
  ASSERT_TRUE(bot.tap("Button_start"));
  ASSERT_TRUE(bot.waitFor("Panel_top_pvp", 20)) << server.log();
  ASSERT_TRUE(bot.waitFor("Image_rotate", 240)) << server.log();
  // Either outcome is accepted. It is noted here, before the battle is left and the replay starts,
  // and later compared with the record's res.
  const bool won = BattleFieldScene::battle().gameEnd == 1;
  bot.wait(1);
  bot.screenshot("arena_result");
  ASSERT_TRUE(bot.tap("Button_back"));
  ASSERT_TRUE(bot.waitUntil([] { return PvpLayer::current() != nullptr; }));
  ASSERT_TRUE(bot.waitFor("Button_record"));
  bot.wait(0.5);
  bot.screenshot("arena_after_fight");

  // The records: one row, the fight's.
  ASSERT_TRUE(bot.tap("Button_record"));
  ASSERT_TRUE(bot.waitFor("Button_playback")) << server.log();
  bot.wait(0.5);
  bot.screenshot("records");
  auto* records = dynamic_cast<PvpRecord*>(arenaView(PvpRecord::kName));
  ASSERT_NE(records, nullptr);
  ASSERT_EQ(records->m_list.size(), 1u);
  // A win must be stored as 1 and anything else as 0; the default -1 matches neither, so a missing
  // field fails.
  EXPECT_EQ(records->m_list[0].value("res", -1), won ? 1 : 0);
  // dump() turns the numeric id into plain digits, which can be compared with the text read from
  // the database.
  EXPECT_EQ(json(records->m_list[0]["rd"]["a"]).dump(),
            peek("SELECT other_uid FROM arena_records WHERE uid = ?", {uid()}));
  EXPECT_EQ(e2e::visibleWidgets(records->m_widget.get(), "Button_playback").size(), 1u);
  EXPECT_EQ(gstest::peekCount(server.dbPath(), "SELECT COUNT(*) FROM arena_records WHERE uid = ?", {uid()}), 1);

  // The replay: both sides from the record, nothing reported, its window back to the arena.
  const int64_t coinsBefore = storedCoins();
  ASSERT_TRUE(bot.tap("Button_playback"));
  ASSERT_TRUE(bot.waitFor("Panel_top_pvp", 20)) << server.log();
  bot.wait(1);
  bot.screenshot("replay");
  std::vector<int64_t> replayed;
  for (const json& id : Data::PlayHeroList) replayed.push_back(id.get<int64_t>());
  std::sort(replayed.begin(), replayed.end());
  EXPECT_EQ(replayed, kTeam) << "the player's side comes from the record";
  ASSERT_TRUE(bot.waitFor("Button_restart", 240)) << server.log();
  bot.wait(1);
  bot.screenshot("replay_end");
  ASSERT_TRUE(bot.tap("Button_back"));
  // Asks for a running arena and not just an existing one. The replay returns to the open records
  // view, which is why the next wait is for its close button.
  ASSERT_TRUE(bot.waitUntil([] { return PvpLayer::current() != nullptr && PvpLayer::current()->isRunning(); }));
  ASSERT_TRUE(bot.waitFor("Button_record_close"));
  bot.wait(0.5);
  bot.screenshot("records_after_replay");
  EXPECT_EQ(storedCoins(), coinsBefore);
  EXPECT_EQ(gstest::peekCount(server.dbPath(), "SELECT COUNT(*) FROM arena_records WHERE uid = ?", {uid()}), 1);
  ASSERT_TRUE(bot.tap("Button_record_close"));
  bot.wait(0.3);

  // The ranking: fifty rows, then the detail of rank 1.
  ASSERT_TRUE(bot.tap("Button_rank"));
  ASSERT_TRUE(bot.waitFor("Button_rank_look")) << server.log();
  bot.wait(1);
  bot.screenshot("ranking");
  auto* rank = dynamic_cast<PvpRank*>(arenaView(PvpRank::kName));
  ASSERT_NE(rank, nullptr);
  ASSERT_EQ(rank->m_list.size(), 50u);
  // The uid at rank 1 is read from the server once and then used both to check the first row and
  // to look up the wins and fights shown in the detail.
  const std::string first = peek("SELECT uid FROM arena_entrants WHERE rank = 1", {});
  EXPECT_EQ(json(rank->m_list[0]["a"]).dump(), first);
  // One look button is expected per row, and the front one is taken as the row of rank 1; the name
  // and numbers checked below confirm that.
  auto looks = e2e::visibleWidgets(rank->m_widget.get(), "Button_rank_look");
  ASSERT_EQ(looks.size(), 50u);
  tapWidget(bot, looks.front());
  ASSERT_TRUE(bot.waitFor("Label_rank_detail_win_times")) << server.log();
  bot.wait(0.5);
  bot.screenshot("rank_detail");
  // The detail hangs under the ranking's own widget, not under the arena layout, so arenaView
  // would not find it.
  eng::Node* detail = rank->m_widget->getChildByName(PvpRank::kDetailName);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(labelText(detail, "Label_rank_detail_win_times"),
            peek("SELECT wins FROM arena_entrants WHERE uid = ?", {first}));
  EXPECT_EQ(labelText(detail, "Label_rank_detail_all_times"),
            peek("SELECT fights FROM arena_entrants WHERE uid = ?", {first}));
  EXPECT_EQ(labelText(detail, "Label_rank_detail_name"), rank->m_list[0].value("n", std::string()));
  EXPECT_FALSE(e2e::visibleWidgets(detail, "Image_rank_detail_hero1").empty()) << "its defence heroes";
  // The detail's whole layout closes it: a tap beside its panel.
  auto* detailWidget = dynamic_cast<eng::ui::Widget*>(detail);
  ASSERT_NE(detailWidget, nullptr);
  const eng::Rect box = detailWidget->getWorldBoundingBox();
  // Four units in from the corner is inside the layout but clear of the panel: a box starting at
  // (0, 0) is tapped at (4, 4).
  bot.tapAt({box.minX() + 4, box.minY() + 4});
  ASSERT_TRUE(bot.waitUntil([&] { return rank->m_widget->getChildByName(PvpRank::kDetailName) == nullptr; }));
  bot.wait(0.3);
  ASSERT_TRUE(bot.tap("Button_rank_close"));
  bot.wait(0.3);

  // The rules: the player's rank, its bracket's rewards and the next better bracket's.
  ASSERT_TRUE(bot.tap("Button_rules"));
  ASSERT_TRUE(bot.waitFor("Button_rules_close"));
  bot.wait(0.5);
  bot.screenshot("rules");
  // Read after the fight, which may have moved the player, so the label is compared with the
  // current rank. The expected text says "your current rank is N, the daily reward is:".
  const std::string ownRank = peek("SELECT rank FROM arena_entrants WHERE uid = ?", {uid()});
  EXPECT_EQ(labelText(PvpLayer::current()->layout(), "Label_top_rank"), "您当前的排名为" + ownRank + "，每日可获得奖励为：");
  ASSERT_TRUE(bot.tap("Button_rules_close"));
  bot.wait(0.3);

  // The shop: its coins and tokens are the server's.
  ASSERT_TRUE(bot.tap("Button_shop"));
  ASSERT_TRUE(bot.waitFor("Button_shop_update")) << server.log();
  bot.wait(0.5);
  bot.screenshot("shop");
  auto* shop = dynamic_cast<PvpShop*>(arenaView(PvpShop::kName));
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shopInt("DFB"), storedCoins());
  EXPECT_EQ(shopInt("RTNum"), 2);
  ASSERT_EQ(Data::PvpShopList["List"].size(), 8u);

  // A purchase of the first goods that is not the refresh token.
  int key = 0;
  while (key < 8 && Data::PvpShopList["List"][std::to_string(key)].value("a", 0) == kToken) ++key;
  ASSERT_LT(key, 8);
  // A copy, since the purchase and the refresh both change the list while the price d, the amount
  // b and the Id are still needed.
  const json goods = Data::PvpShopList["List"][std::to_string(key)];
  const int64_t item = goods.value("a", 0);
  const int64_t bagBefore = storedBag(item);
  ASSERT_LE(goods.value("d", 0), shopInt("DFB"));
  // Widget names count from 1 and the keys from 0, so key 0 belongs to Button_shop_goods1.
  auto* slot = shop->m_widget->findOptional("Button_shop_goods" + std::to_string(key + 1));
  ASSERT_NE(slot, nullptr);
  // The buy button shares the name Button_shop with the arena's own shop button, so it is looked
  // up inside its slot and tapped by position.
  tapWidget(bot, slot->findOptional("Button_shop"));
  ASSERT_TRUE(bot.waitFor("Confirm_Btn"));
  bot.wait(0.5);
  bot.screenshot("shop_buy_dialog");
  const int64_t coinsAtBuy = shopInt("DFB");
  ASSERT_TRUE(bot.tap("Confirm_Btn"));
  ASSERT_TRUE(bot.waitUntil([&] { return Data::PvpShopList["List"][std::to_string(key)].value("e", 0) == 1; }))
      << server.log();
  bot.wait(1);
  bot.screenshot("shop_bought");
  // With 1000 coins and a price d of 80, for example, 920 must remain, in the client's shop data
  // and in the server's row alike.
  EXPECT_EQ(shopInt("DFB"), coinsAtBuy - goods.value("d", 0));
  EXPECT_EQ(shopInt("DFB"), storedCoins());
  EXPECT_EQ(storedBag(item), bagBefore + goods.value("b", 0));
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(static_cast<int>(item)), storedBag(item));
  // Uses the slot pointer found before the purchase, so a purchase has to update the view in
  // place, unlike a refresh, which replaces it.
  EXPECT_TRUE(slot->findOptional("Image_shop_is_sell")->isVisible());

  // A refresh paid with a token: no confirm, eight new goods, one token left on both sides.
  const int64_t goodsId = goods.value("Id", 0);
  ASSERT_TRUE(bot.tap("Button_shop_update"));
  ASSERT_TRUE(bot.waitUntil([&] { return shopInt("RTNum") == 1; })) << server.log();
  EXPECT_FALSE(bot.find("Confirm_Btn")) << "a token refresh asks nothing";
  bot.wait(0.5);
  bot.screenshot("shop_refreshed");
  EXPECT_EQ(storedBag(kToken), 1);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(static_cast<int>(kToken)), 1);
  EXPECT_EQ(shopInt("DFB"), storedCoins()) << "a token refresh costs no coins";
  ASSERT_EQ(Data::PvpShopList["List"].size(), 8u);
  for (const auto& [k, g] : Data::PvpShopList["List"].items()) {
    // Compares the goods' Id, not the item they sell, so the same item may turn up again in the
    // new batch.
    EXPECT_NE(g.value("Id", 0), goodsId) << "goods of the new batch only";
    // The default 1 makes goods without the field fail as if they were sold.
    EXPECT_EQ(g.value("e", 1), 0) << "nothing sold yet";
  }
  auto* refreshed = dynamic_cast<PvpShop*>(arenaView(PvpShop::kName));
  ASSERT_NE(refreshed, nullptr);
  // The old shop pointer is only compared as an address here; neither it nor slot may be
  // dereferenced once the view has been replaced.
  EXPECT_NE(refreshed, shop) << "the view was rebuilt";
  // Client state is copied now, because the client is shut down before it is compared with the
  // second login.
  const json clientShop = Data::PvpShopList;
  const int64_t clientItems = PlayerMgr::getInstance().getItemNum(static_cast<int>(item));
  ASSERT_TRUE(bot.tap("Button_shop_close"));
  bot.wait(0.3);
  // Ends the first client. The bot was built on this run, so from here on it takes no more taps or
  // waits and only its list of screenshots is read.
  run.reset();

  // Another installation of the same account reads the same shop and bag through the protocol.
  gstest::GameClient client(server.port());
  gstest::Device device{kPlayer, 1000000};
  const json again = client.login(device);
  ASSERT_TRUE(again.contains("Pack")) << again.dump();
  // Gives 0 for an item that is not in the pack. The int64_t{0} defaults also keep both returns of
  // one type, which the lambda's deduced return type requires.
  auto bagOf = [&](int64_t id) {
    for (const json& e : again["Pack"])
      if (e.value("Id", int64_t{0}) == id) return e.value("c", int64_t{0});
    return int64_t{0};
  };
  EXPECT_EQ(bagOf(kToken), 1);
  EXPECT_EQ(bagOf(item), clientItems);
  const json served = client.send(device, 23, {{"Type", 1}});
  // The two defaults differ so that a field absent on both sides does not pass as equal.
  EXPECT_EQ(served.value("DFB", -1), clientShop.value("DFB", -2)) << served.dump();
  EXPECT_EQ(served.value("RTNum", -1), 1);
  // Must hold before the loop below indexes the list by the client's slot keys.
  ASSERT_TRUE(served["List"].is_object()) << served.dump();
  for (const auto& [k, g] : clientShop["List"].items())
    for (const char* field : {"Id", "a", "b", "d", "e"}) EXPECT_EQ(served["List"][k][field], g[field]) << k << field;
  // Fifteen screenshots are requested above, and at least fourteen must be listed.
  EXPECT_GE(bot.screens().size(), 14u);
}

}  // namespace
