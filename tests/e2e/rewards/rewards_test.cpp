// The daily rewards against a real gameserver, played by the test bot: a VIP 3 fixture account
// whose month stands before a VIP day signs that day twice, claims its first login day, buys
// silver from the daily task's go button and claims the task, and is refused a recharge. After
// each step the client's currencies and bag are the server's. Every screen reached is saved as a
// PNG.
#include <gtest/gtest.h>

#include "Layer/SignIn/SignInLayer.h"
#include "Layer/task/taskView.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "lib/Data.h"
#include "engine/ui/ListView.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/StoredRecord.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/game/support/Probes.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

const std::string kKey = "e2eKey-34";
const std::string kMac = "5a6e0000000000000000000000000034";
// Four days signed: day 5, a VIP 2 day of the calendar, is today's.
constexpr int kSigned = 4;
constexpr int kSilverTask = 605001;

std::string fixture() {
  json user = {{"Level", 20}, {"Vip", 3}, {"Gold", 50000}, {"YB", 3000}};
  // Past the tutorial and its side lessons, so no overlay waits on the hub.
  json complete = {{"74", 1}, {"76", 1}, {"80", 1}, {"82", 1}};
  json guide = {{"ty", 6}, {"done", 74}, {"data", {{"complete", complete}, {"detail", json::object()}}}};
  return json{{"accounts", json::array({{{"Mac", kMac}, {"User", user}, {"Guide", guide}, {"SignIn", {{"a", kSigned}}}}})}}
      .dump();
}

class RewardsE2E : public ::testing::Test {
 protected:
  gstest::ServerProcess server{gstest::ServerConfig{0, fixture(), {"--skew", "604800", "--key", kKey, "--seed", "34"}}};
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
  std::int64_t signedDays() {
    auto v = gstest::peekColumn(server.dbPath(), "SELECT signed FROM sign_in WHERE uid = ?", {uid()});
    return v.empty() ? 0 : std::stoll(v[0]);
  }

  // The client's currencies and bag against what the server stored.
  void expectInStep(const std::string& after) {
    SCOPED_TRACE(after);
    PlayerMgr& p = PlayerMgr::getInstance();
    EXPECT_EQ(p.m_silver, stored("gold"));
    EXPECT_EQ(p.m_gold, stored("yb"));
    EXPECT_EQ(Data::userInt("Level"), stored("level"));
    EXPECT_EQ(Data::userInt("Exp"), stored("exp"));
    auto ids = gstest::peekColumn(server.dbPath(), "SELECT item_id FROM bag WHERE uid = ? ORDER BY item_id", {uid()});
    auto counts = gstest::peekColumn(server.dbPath(), "SELECT count FROM bag WHERE uid = ? ORDER BY item_id", {uid()});
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(p.getItemNum(std::stoi(ids[i])), std::stoll(counts[i])) << ids[i];
  }
  // Taps the cell of a day of the sign-in calendar (every row has cells of the same names).
  bool tapDay(int day) {
    auto screens = gametest::childrenOf<SignInLayer>(Data::mScene.get());
    if (screens.empty()) return false;
    eng::ui::Widget* cell = screens[0]->cellOf(day);
    if (!cell) return false;
    eng::Rect box = cell->getWorldBoundingBox();
    bot->tapAt({box.midX(), box.midY()});
    return true;
  }
  // Closes the reward popup the last claim opened.
  void closeRewardPopup(const std::string& shot) {
    ASSERT_TRUE(bot->waitFor("Texture_Frame"));
    bot->wait(0.4);
    ASSERT_TRUE(bot->screenshot(shot));
    ASSERT_TRUE(bot->tap("Confirm_Btn"));
    ASSERT_TRUE(bot->waitUntil([&] { return !bot->find("Texture_Frame"); }, 5));
  }
  // Every widget of that name under the node, depth first.
  static void collect(eng::Node* node, const std::string& name, std::vector<eng::ui::Widget*>& out) {
    for (const auto& child : node->getChildren()) {
      if (auto* w = dynamic_cast<eng::ui::Widget*>(child.get()); w && w->getName() == name) out.push_back(w);
      collect(child.get(), name, out);
    }
  }
};

TEST_F(RewardsE2E, AVipDaySignedTwiceAnActivityADailyTaskAndARefusedRecharge) {
  // Sign-in (39, 40, 40).
  NavigationMgr::getInstance().jumpToLayer(FuncType::SignIn);
  ASSERT_TRUE(bot->waitFor("Reward_Img_5"));
  bot->wait(0.2);
  ASSERT_TRUE(bot->screenshot("sign-in"));
  ASSERT_TRUE(tapDay(kSigned + 1));
  ASSERT_TRUE(bot->waitUntil([&] { return signedDays() == kSigned + 1; }, 10));
  closeRewardPopup("sign-in-first-claim");
  expectInStep("the first claim of the VIP day");
  ASSERT_TRUE(tapDay(kSigned + 1));
  bot->wait(0.5);
  closeRewardPopup("sign-in-doubled");
  EXPECT_EQ(signedDays(), kSigned + 1) << "the doubled claim is the same day";
  expectInStep("the doubled claim");
  ASSERT_TRUE(bot->screenshot("sign-in-after"));
  ASSERT_TRUE(bot->tap("Close_Btn"));
  ASSERT_TRUE(bot->waitUntil([&] { return !bot->find("Reward_Img_5"); }, 5));

  // The first day of the login run (87, 88).
  NavigationMgr::getInstance().jumpToLayer(FuncType::Activity);
  ASSERT_TRUE(bot->waitFor("Receive_Btn"));
  bot->wait(0.2);
  ASSERT_TRUE(bot->screenshot("activity"));
  ASSERT_TRUE(bot->tap("Receive_Btn"));
  closeRewardPopup("activity-claimed");
  expectInStep("the activity claim");
  ASSERT_TRUE(bot->tap("Close_Btn"));
  ASSERT_TRUE(bot->waitUntil([&] { return !bot->find("Event_List"); }, 5));

  // The daily silver task: its go button opens the silver window, a purchase (42) completes it
  // and the list is fetched again (28), then claimed (29).
  NavigationMgr::getInstance().jumpToLayer(FuncType::TaskToday);
  ASSERT_TRUE(bot->waitFor("Go_To_Btn"));
  bot->wait(0.3);
  ASSERT_TRUE(bot->screenshot("daily-tasks"));
  // The silver task's row is the one whose go button leads to the silver exchange (19).
  eng::ui::Widget* go = nullptr;
  std::vector<eng::ui::Widget*> buttons;
  collect(Data::mScene.get(), "Go_To_Btn", buttons);
  for (eng::ui::Widget* w : buttons)
    if (w->isVisibleInTree() && w->getTag() == FuncType::ExchangeGold) go = w;
  ASSERT_NE(go, nullptr);
  eng::Rect box = go->getWorldBoundingBox();
  bot->tapAt({box.midX(), box.midY()});
  ASSERT_TRUE(bot->waitFor("Button_ok"));
  std::int64_t yb = stored("yb");
  ASSERT_TRUE(bot->tap("Button_ok"));
  ASSERT_TRUE(bot->waitUntil([&] { return stored("yb") < yb; }, 10));
  bot->wait(0.5);
  expectInStep("the silver purchase");
  ASSERT_TRUE(bot->tap("Button_close"));
  // The refetched list shows the silver task done.
  eng::ui::Widget* row = nullptr;
  ASSERT_TRUE(bot->waitUntil(
      [&] {
        row = nullptr;
        for (TaskView* view : gametest::childrenOf<TaskView>(Data::mScene.get())) {
          auto* list = view->m_widget->find<eng::ui::ListView>("ListView");
          const auto& tasks = view->m_taskInfo.TaskList;
          for (size_t i = 0; i < tasks.size() && i < list->getItemCount(); ++i)
            if (tasks[i].row && tasks[i].row->Id == kSilverTask && tasks[i].isComplete) row = list->getItem(i);
        }
        return row != nullptr;
      },
      10));
  bot->wait(0.3);
  ASSERT_TRUE(bot->screenshot("daily-task-done"));
  box = row->getWorldBoundingBox();
  bot->tapAt({box.midX(), box.midY()});
  closeRewardPopup("daily-task-claimed");
  expectInStep("the task claim");
  ASSERT_TRUE(bot->tap("Close_Btn"));

  // A refused recharge (45): nothing changes.
  NavigationMgr::getInstance().jumpToLayer(FuncType::Charge);
  ASSERT_TRUE(bot->waitFor("Btn_3"));
  ASSERT_TRUE(bot->screenshot("vip"));
  std::int64_t before = stored("yb");
  ASSERT_TRUE(bot->tap("Btn_3"));
  ASSERT_TRUE(bot->waitUntil(
      [&] {
        auto t = gametest::toastTexts(Data::mScene.get());
        return !t.empty() && t.back() == "本地服务器不支持充值，未扣除任何费用";
      },
      10));
  ASSERT_TRUE(bot->screenshot("vip-refused"));
  EXPECT_EQ(stored("yb"), before);
  EXPECT_EQ(stored("vip"), 3);
  expectInStep("the refused recharge");
}

}  // namespace
