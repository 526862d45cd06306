// The tasks against a real server: the growth chain's next task and its stage, the daily tasks of
// the player's level and VIP level with today's counts from the commands that do them, claims
// once with their table rewards, the stamina feast's hour windows, the midnight reset and the
// hub flags.
#include <gtest/gtest.h>

#include <map>

#include "conf/TableFiles.h"
#include "tests/server/commands/Fixture.h"
#include "tests/server/rewards/Devices.h"
#include "tests/server/shops/ShopWorld.h"

using namespace gstest;
using namespace shoptest;
using nlohmann::json;

namespace {

// These are command numbers, passed to send as its second argument. kGrowth and kDaily below go
// into the request as Type and pick which task list is meant.
constexpr int kList = 28, kClaim = 29, kBuySilver = 42, kDraw = 27, kHubState = 71;
constexpr int kGrowth = 1, kDaily = 2;
constexpr std::int64_t kHour = 3600, kDaySeconds = 86400;
constexpr int kFeast = 605000, kSilverTask = 605001, kDrawTask = 605002, kMonthCard = 605009;

// gtest builds a new fixture object for each test, so every test has its own ShopWorld and sees no
// claims or clock shifts from another. The tests act through ordinary commands and read the
// outcome back through the task list.
class Tasks : public ::testing::Test {
 protected:
  // Runs once before the first fixture object exists, so the table reader is in place by the time
  // w is constructed.
  static void SetUpTestSuite() { conf::setFileReader(conf::folderReader(runtimeRoot())); }
  // The world's clock stands at noon: inside the feast's first window.
  ShopWorld w{{fixtureAccount("vip3", {{"Level", 20}, {"Vip", 3}, {"Gold", 100000}, {"YB", 5000}}),
               fixtureAccount("fresh", {{"Level", 5}}),
               fixtureAccount("cleared", {{"Level", 10}, {"MaxIns", 1}, {"MaxClass", 4}, {"YB", 0}})}};
  // Takes w, so it must stay declared after it: members are initialised in declaration order.
  rewardtest::Devices devices{w};

  // Task id to [done, progress text].
  static std::map<int, std::pair<bool, std::string>> byId(const json& reply) {
    // Both arrays must be present in the reply, because operator[] on a const json cannot add a
    // missing key. An id listed in both would keep its Doing entry, which is read second.
    std::map<int, std::pair<bool, std::string>> out;
    for (const char* key : {"Complete", "Doing"})
      for (const auto& e : reply[key]) out[e["a"].get<int>()] = {std::string(key) == "Complete", e["d"]};
    return out;
  }
  // Sends a new request on each call and returns the map by value. Indexing it with an absent id
  // therefore yields {false, ""}, which matches none of the expected pairs; absence itself is
  // tested with count.
  std::map<int, std::pair<bool, std::string>> daily(Device& d) { return byId(w.client.send(d, kList, {{"Type", kDaily}})); }
};

TEST_F(Tasks, TheDailyListFollowsLevelAndVipWithTheFeastAndTheVipRewardDone) {
  Device& d = devices.login("vip3");
  json reply = w.client.send(d, kList, {{"Type", kDaily}});
  EXPECT_EQ(reply["Type"], kDaily);
  auto tasks = daily(d);
  using P = std::pair<bool, std::string>;
  EXPECT_EQ(tasks[kFeast], (P{true, "1/1"}));
  EXPECT_EQ(tasks[605015], (P{true, "1/1"})) << "the VIP 3 reward";
  EXPECT_EQ(tasks[kSilverTask], (P{false, "0/1"}));
  EXPECT_EQ(tasks[kDrawTask], (P{false, "0/5"}));
  EXPECT_EQ(tasks[605003], (P{false, "0/10"}));
  EXPECT_EQ(tasks[kMonthCard], (P{false, "0/1"}));
  // count is used because operator[] would insert the id being looked for.
  for (int absent : {605011, 605012, 605013, 605014, 605016}) EXPECT_EQ(tasks.count(absent), 0u) << absent;
  // The flag is 1 here while two finished tasks, the feast and the VIP reward, are still
  // unclaimed.
  EXPECT_EQ(w.client.send(d, kHubState)["b"], 1);

  Device& low = devices.login("fresh");
  auto few = daily(low);
  // This account is level 5 and its fixture sets no Vip, so the list is shorter than the one
  // above.
  for (int absent : {605004, 605005, 605008, 605010, 605013}) EXPECT_EQ(few.count(absent), 0u) << absent;
  EXPECT_EQ(few.count(kSilverTask), 1u);
}

TEST_F(Tasks, ASilverPurchaseCompletesItsTaskWhichIsClaimedOnce) {
  Device& d = devices.login("vip3");
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kClaim, {{"Type", kDaily}, {"Id", kSilverTask}}), "任务未完成"));
  ASSERT_FALSE(w.client.send(d, kBuySilver, {{"num", 10}, {"ty", 1}}).contains("c"));
  EXPECT_EQ(daily(d)[kSilverTask], (std::pair<bool, std::string>{true, "1/1"}));
  ASSERT_FALSE(w.client.send(d, kDraw, {{"Id", 1}, {"Type", 1}}).contains("c"));
  // One draw moves the count to 1 of 5, which leaves this task unfinished for the refused claim
  // further down.
  EXPECT_EQ(daily(d)[kDrawTask].second, "1/5");

  // Read after the purchase and the draw, so the difference seen later comes from the claim alone.
  const std::int64_t bars = w.bag(d, 200100);
  json r = w.client.send(d, kClaim, {{"Type", kDaily}, {"Id", kSilverTask}});
  ASSERT_TRUE(r.contains("Gets")) << r.dump();
  // Json arrays compare in order, so the 60 of item 299996 must come before the single 200100.
  EXPECT_EQ(r["Gets"], (json::array({{{"Id", 299996}, {"Num", 60}}, {{"Id", 200100}, {"Num", 1}}})));
  // The record holds the currency rewards already.
  EXPECT_EQ(r["User"], w.user(d));
  EXPECT_EQ(w.bag(d, 200100), bars + 1);
  EXPECT_EQ(daily(d).count(kSilverTask), 0u);
  // Snapshot before two refused claims, one for a task already claimed and one for a task at 1/5.
  // Both get the same text and must leave the record equal to this.
  json after = w.user(d);
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kClaim, {{"Type", kDaily}, {"Id", kSilverTask}}), "任务未完成"));
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kClaim, {{"Type", kDaily}, {"Id", kDrawTask}}), "任务未完成"));
  EXPECT_EQ(w.user(d), after);
}

TEST_F(Tasks, TheFeastOpensOnceInEachWindowAndTheCountsStartAgainAtMidnight) {
  Device& d = devices.login("vip3");
  // Claimed at noon, in the first window; the list then drops the feast until that window is over.
  ASSERT_TRUE(w.client.send(d, kClaim, {{"Type", kDaily}, {"Id", kFeast}}).contains("Gets"));
  ASSERT_FALSE(w.client.send(d, kBuySilver, {{"num", 10}, {"ty", 1}}).contains("c"));
  EXPECT_EQ(daily(d).count(kFeast), 0u);
  w.later(3 * kHour);  // 15:00, between the windows
  devices.login("vip3");
  // The claimed feast is listed again between the windows, but as not done, so it cannot be
  // claimed yet.
  EXPECT_EQ(daily(d)[kFeast], (std::pair<bool, std::string>{false, "0/1"}));
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kClaim, {{"Type", kDaily}, {"Id", kFeast}}), "任务未完成"));
  w.later(3 * kHour);  // 18:00, the second window
  devices.login("vip3");
  EXPECT_EQ(daily(d)[kFeast], (std::pair<bool, std::string>{true, "1/1"}));
  // The noon purchase still counts at 18:00: two restarts and a new feast window do not clear the
  // day's counts.
  EXPECT_EQ(daily(d)[kSilverTask].second, "1/1");
  // One day on it is 18:00 again with a midnight in between, so the purchase count is back at 0/1.
  w.later(kDaySeconds);
  devices.login("vip3");
  EXPECT_EQ(daily(d)[kSilverTask], (std::pair<bool, std::string>{false, "0/1"}));
}

TEST_F(Tasks, TheGrowthChainOffersItsNextTaskDoneByItsStage) {
  Device& fresh = devices.login("fresh");
  json r = w.client.send(fresh, kList, {{"Type", kGrowth}});
  EXPECT_EQ(r["Type"], kGrowth);
  // Comparing the whole map also proves that the chain offers a single task at a time.
  EXPECT_EQ(byId(r), (std::map<int, std::pair<bool, std::string>>{{600000, {false, "0/1"}}}));
  EXPECT_EQ(w.client.send(fresh, kHubState)["a"], 0);
  EXPECT_TRUE(ShopWorld::refused(w.client.send(fresh, kClaim, {{"Type", kGrowth}, {"Id", 600000}}), "任务未完成"));

  Device& d = devices.login("cleared");
  // The fixture gives this account MaxIns 1 and MaxClass 4, enough for the first growth task to be
  // done without any play.
  EXPECT_EQ(w.client.send(d, kHubState)["a"], 1);
  EXPECT_EQ(byId(w.client.send(d, kList, {{"Type", kGrowth}})),
            (std::map<int, std::pair<bool, std::string>>{{600000, {true, "1/1"}}}));
  // A later task of the chain is not claimable before its turn.
  EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kClaim, {{"Type", kGrowth}, {"Id", 600001}}), "任务未完成"));
  json got = w.client.send(d, kClaim, {{"Type", kGrowth}, {"Id", 600000}});
  ASSERT_TRUE(got.contains("Gets")) << got.dump();
  // The account starts with 0, so the 10 is entirely the reward.
  EXPECT_EQ(got["User"]["YB"], 10);
  EXPECT_EQ(w.bag(d, 301010), 1);
  // 600001 was refused a moment ago and is now offered as already done: what held it back was its
  // turn in the chain, not its progress.
  EXPECT_EQ(byId(w.client.send(d, kList, {{"Type", kGrowth}})),
            (std::map<int, std::pair<bool, std::string>>{{600001, {true, "1/1"}}}));
  ASSERT_TRUE(w.client.send(d, kClaim, {{"Type", kGrowth}, {"Id", 600001}}).contains("Gets"));
  EXPECT_EQ(byId(w.client.send(d, kList, {{"Type", kGrowth}})),
            (std::map<int, std::pair<bool, std::string>>{{600002, {false, "0/1"}}}));
  // The task now offered is unfinished, so nothing is claimable and the flag falls from 1 to 0.
  EXPECT_EQ(w.client.send(d, kHubState)["a"], 0);
}

}  // namespace
