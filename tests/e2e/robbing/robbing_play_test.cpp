// A level-28 account robs a talisman piece like a player, against a real gameserver whose clock
// stands at noon: the rob screen opened by its function id, the first opponent's team, the
// line-up and its start, the automatic fight, its result window and back to the rob screen with
// one rob fewer and the piece counted once more; then the rob records' two tabs and the rules.
// The server's stored account, read back through the protocol, agrees with the screen. A PNG of
// each screen is saved under the build folder.
#include <gtest/gtest.h>

#include <set>

#include "Layer/Index/PointsLayer.h"
#include "Layer/Talisman/TalismanRobLayer.h"
#include "Layer/Talisman/TalismanRobRecord.h"
#include "Layer/Talisman/TalismanRobRuleLayer.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "engine/director/Director.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/FixedClock.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

const std::string kRobber = "5a6e0000000000000000000000000033";
const std::string kHolder = "5a6e00000000000000000000000033b0";
constexpr int kPiece = 4601001;  // the first piece of the lowest talisman: the screen's default
constexpr int kHolderPieces = 2;

json hero(int id, int site, int star, int level, int heroClass) {
  return {{"Id", id}, {"a", site}, {"b", star}, {"c", 0}, {"d", level},
          {"e", {{"1", level}, {"2", level}, {"3", level}}}, {"g", heroClass}};
}

std::string fixture() {
  // Past the tutorial and its side steps: the loading screen opens the hub, no step covers it.
  json guide = {{"ty", 6},
                {"done", 74},
                {"data", {{"complete", {{"76", 1}, {"80", 1}, {"82", 1}}}, {"detail", json::object()}}}};
  json robber = {{"Mac", kRobber},
                 {"User", {{"Level", 28}, {"Name", "robber"}, {"Vip", 0}, {"YB", 0}, {"Gold", 1000}}},
                 {"Heros", json::array({hero(101020, 1, 5, 28, 8), hero(102020, 2, 5, 28, 8), hero(103020, 3, 5, 28, 8)})},
                 // One of the piece and another of its talisman, as a player gathering it would hold.
                 {"FaBaos", {{"a", json::array()}, {"b", json::array({{{"Id", kPiece}, {"c", 1}}, {{"Id", kPiece + 1}, {"c", 1}}})}}},
                 {"Guide", guide}};
  json holder = {{"Mac", kHolder},
                 {"User", {{"Level", 28}, {"Name", "holder"}}},
                 {"Heros", json::array({hero(101020, 1, 1, 1, 1)})},
                 {"FaBaos", {{"a", json::array()}, {"b", json::array({{{"Id", kPiece}, {"c", kHolderPieces}}})}}},
                 {"Guide", guide}};
  return json{{"accounts", json::array({robber, holder})}}.dump();
}

// The count of the piece in a login's talisman record {a, b}.
int64_t piecesIn(const json& faBaos) {
  if (!faBaos.is_object() || !faBaos.contains("b") || !faBaos["b"].is_array()) return 0;
  for (const json& p : faBaos["b"])
    if (p.is_object() && p.value("Id", 0) == kPiece) return p.value("c", int64_t{0});
  return 0;
}

class RobbingPlay : public ::testing::Test {
 protected:
  // At noon, outside the closed night hours and far from the daily reset.
  gstest::ServerProcess server{gstest::ServerConfig{
      gstest::offsetToTimeOfDay(12), fixture(), {"--skew", "604800", "--seed", "33"}}};
  gstest::GameClient protocol{server.port(), server.clockOffset()};
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};

  std::unique_ptr<e2e::ClientRun> login() {
    BattleFieldScene::resetBattle();
    return e2e::loginAs(inst, server.port(), gstest::kDefaultKey, kRobber);
  }

  // A device of the protocol client, its counter far past the game's own.
  static gstest::Device device(const std::string& mac) {
    gstest::Device d{mac};
    d.seq = 1'000'000;
    return d;
  }

  template <class T>
  static T* onScene() {
    return e2e::firstOfType<T>(eng::Director::getInstance()->getRunningScene());
  }
  static std::string textOf(eng::Node* root, const std::string& name) {
    auto* t = dynamic_cast<eng::ui::Text*>(root->findDescendant(name));
    return t ? t->getString() : "<none>";
  }
  static bool shown(eng::Node* root, const std::string& name) {
    for (eng::Node* n = root->findDescendant(name); n; n = n->getParent())
      if (!n->isVisible()) return false;
    return root->findDescendant(name) != nullptr;
  }
  // The rob screen's opponents: their ids as the screen was last filled.
  static json opponents() { return TalismanRobLayer::robData().value("OUser", json::array()); }
  // Rows of the records screen's list.
  static size_t recordRows(TalismanRobRecord* records) {
    auto* list = dynamic_cast<eng::ui::ListView*>(records->m_widget->findDescendant("Record_List"));
    return list ? list->getItems().size() : 0;
  }
};

TEST_F(RobbingPlay, RobsAPieceThroughTheLineUpAndTheFightThenReadsRecordsAndRules) {
  // The holder has saved a rob defence of its one hero, as a player would have.
  gstest::Device holder = device(kHolder);
  protocol.login(holder);
  ASSERT_EQ(protocol.send(holder, 57, {{"Team", {101020}}}).value("Team", json()), json({101020}));

  auto run = login();
  ASSERT_TRUE(run) << server.log();
  ASSERT_EQ(Data::status, Data::kStatusHub);
  e2e::TestBot bot(*run);
  bot.wait(1);
  bot.screenshot("hub");
  ASSERT_EQ(PlayerMgr::getInstance().getTalismanPieceNum(kPiece), 1);

  // The rob screen by its function id, for the default piece.
  NavigationMgr::getInstance().jumpToLayer(FuncType::RobTalismanPiece);
  ASSERT_TRUE(bot.waitUntil([] { return onScene<TalismanRobLayer>() != nullptr; })) << server.log();
  ASSERT_TRUE(bot.waitFor("Rob_Record_Btn"));
  bot.wait(0.5);
  TalismanRobLayer* rob = onScene<TalismanRobLayer>();
  EXPECT_EQ(TalismanRobLayer::robData().value("Piece", 0), kPiece);
  EXPECT_EQ(rob->m_remainTimes, 15);
  EXPECT_EQ(rob->m_cdTime, 0);
  EXPECT_FALSE(shown(rob->m_widget.get(), "CD_Desc"));
  EXPECT_EQ(textOf(rob->m_widget.get(), "Times_Label"), "15");
  ASSERT_EQ(opponents().size(), 4u);
  EXPECT_EQ(textOf(rob->m_widget->findDescendant("Enemy_Node_1"), "Name_Label"), "holder")
      << "the player holding the piece comes first";
  const int64_t holderUid = opponents()[0].value("UId", int64_t{0});
  bot.screenshot("rob_screen");

  // Opponent 1: its team (58), then the line-up.
  eng::ui::Widget* robButton =
      dynamic_cast<eng::ui::Widget*>(rob->m_widget->findDescendant("Enemy_Node_1")->findDescendant("Rob_Btn"));
  ASSERT_NE(robButton, nullptr);
  run->tap(robButton);
  ASSERT_TRUE(bot.waitUntil([] { return PointsLayer::current() != nullptr; })) << server.log();
  ASSERT_TRUE(bot.waitFor("Button_start"));
  bot.wait(0.5);
  ASSERT_EQ(Data::EPlayHeroList.size(), 1u) << Data::EPlayHeroList.dump();
  EXPECT_EQ(TalismanRobLayer::robData().value("pieceId", 0), kPiece);
  // A first rob starts from an empty line-up: the player picks the three heroes.
  std::set<int> picked;
  for (int round = 0; round < 3; ++round)
    for (eng::ui::Widget* head : e2e::visibleWidgets(PointsLayer::current(), "Button_head"))
      if (head->getTag() > 0 && picked.insert(head->getTag()).second) {
        run->tap(head);
        bot.wait(0.2);
        break;
      }
  EXPECT_EQ(PointsLayer::getQueue().size(), 3u);
  bot.screenshot("rob_line_up");

  // The start (59) and the automatic fight, then its end (60) and the result window.
  ASSERT_TRUE(bot.tap("Button_start"));
  ASSERT_TRUE(bot.waitFor("Panel_top_pvp", 20)) << server.log();
  if (bot.find("Button_vol")) bot.tap("Button_vol");
  bot.wait(1);
  bot.screenshot("rob_battle");
  ASSERT_TRUE(bot.waitFor("Image_rotate", 240)) << server.log();
  const bool won = BattleFieldScene::battle().gameEnd == 1;
  EXPECT_TRUE(won) << "three heroes at level 28 against one at level 1";
  bot.wait(1);
  bot.screenshot("rob_result");
  ASSERT_TRUE(bot.tap("Button_back"));

  // Back on the rob screen, which fetches 56 again.
  ASSERT_TRUE(bot.waitUntil([] {
    auto* layer = onScene<TalismanRobLayer>();
    return layer && layer->m_remainTimes == 14;
  })) << server.log();
  ASSERT_TRUE(bot.waitFor("Rob_Record_Btn"));
  bot.wait(0.5);
  rob = onScene<TalismanRobLayer>();
  EXPECT_EQ(textOf(rob->m_widget.get(), "Times_Label"), "14");
  EXPECT_EQ(PlayerMgr::getInstance().getTalismanPieceNum(kPiece), won ? 2 : 1);
  EXPECT_EQ(rob->m_cdTime > 0, !won) << "a lost rob cools down";
  EXPECT_EQ(shown(rob->m_widget.get(), "CD_Desc"), !won);
  bot.screenshot("rob_screen_after_rob");

  // The records: the player's own rob on the first tab, none against the player on the second.
  ASSERT_TRUE(bot.tap("Rob_Record_Btn"));
  ASSERT_TRUE(bot.waitUntil([] { return onScene<TalismanRobRecord>() != nullptr; })) << server.log();
  ASSERT_TRUE(bot.waitFor("Defence_Record_Btn"));
  bot.wait(0.5);
  TalismanRobRecord* records = onScene<TalismanRobRecord>();
  ASSERT_EQ(recordRows(records), 1u);
  auto* row = dynamic_cast<eng::ui::ListView*>(records->m_widget->findDescendant("Record_List"))->getItems()[0].get();
  EXPECT_EQ(textOf(row, "Name_Label"), "holder");
  EXPECT_EQ(textOf(row, "Lv_Label"), "28");
  EXPECT_EQ(textOf(row, "Time_Label").size(), 11u) << "MM-DD HH:MM";
  EXPECT_EQ(textOf(row, "Time_Label").substr(6, 2), "12") << "fought at the server's noon";
  bot.screenshot("rob_records_own");
  ASSERT_TRUE(bot.tap("Defence_Record_Btn"));
  ASSERT_TRUE(bot.waitUntil([&] { return recordRows(records) == 0; })) << server.log();
  bot.wait(0.3);
  bot.screenshot("rob_records_against");
  ASSERT_TRUE(bot.tap("Rob_Record_Btn"));
  ASSERT_TRUE(bot.waitUntil([&] { return recordRows(records) == 1; })) << server.log();
  ASSERT_TRUE(bot.tap("Close_Btn"));
  ASSERT_TRUE(bot.waitUntil([] { return onScene<TalismanRobRecord>() == nullptr; }));
  bot.wait(0.5);

  // The rules.
  ASSERT_TRUE(bot.tap("Rule_Desc_Btn"));
  ASSERT_TRUE(bot.waitUntil([] { return onScene<TalismanRobRuleLayer>() != nullptr; }));
  bot.wait(0.5);
  bot.screenshot("rob_rules");
  ASSERT_TRUE(bot.tap("Close_Btn"));
  ASSERT_TRUE(bot.waitUntil([] { return onScene<TalismanRobRuleLayer>() == nullptr; }));
  bot.wait(0.5);
  rob = onScene<TalismanRobLayer>();
  ASSERT_NE(rob, nullptr);
  const int64_t shownTimes = rob->m_remainTimes;
  const int64_t shownCooldown = rob->m_cdTime;
  const int shownPieces = PlayerMgr::getInstance().getTalismanPieceNum(kPiece);
  const int64_t robberUid = Data::userInt("UId");
  run.reset();

  // The server's stored accounts through the protocol: the robber's login and rob state, the
  // holder's login and the rob against it.
  gstest::Device robber = device(kRobber);
  const json robberLogin = protocol.login(robber);
  EXPECT_EQ(piecesIn(robberLogin.value("FaBaos", json())), shownPieces);
  const json state = protocol.send(robber, 56, {{"Id", kPiece}});
  EXPECT_EQ(state.value("Times", -1), shownTimes);
  EXPECT_NEAR(static_cast<double>(state.value("Time", -1)), static_cast<double>(shownCooldown), 5.0);
  EXPECT_EQ(state.value("Time", -1) > 0, !won);
  const json holderLogin = protocol.login(holder);
  EXPECT_EQ(piecesIn(holderLogin.value("FaBaos", json())), kHolderPieces - (won ? 1 : 0));
  const json against = protocol.send(holder, 61, {{"limit", 20}, {"skip", 1}, {"ty", 2}});
  ASSERT_TRUE(against.is_array()) << against.dump();
  ASSERT_EQ(against.size(), 1u);
  EXPECT_EQ(against[0].value("r", int64_t{0}), robberUid);
  EXPECT_EQ(against[0].value("res", -1), won ? 0 : 1) << "the holder's side of the fight";
  EXPECT_EQ(holderUid, *holder.uid);
  EXPECT_GE(bot.screens().size(), 9u);
}

}  // namespace
