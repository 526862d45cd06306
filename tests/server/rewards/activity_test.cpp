// The activities against a real server: the continuous-login days of the run of login days and
// the level rewards of every tenth level, each ready entry claimed once with its rules-file
// rewards, the refusals that change nothing, a run that a missed day starts again, and the hub
// flag.
#include <gtest/gtest.h>

#include "conf/TableFiles.h"
#include "tests/server/commands/Fixture.h"
#include "tests/server/rewards/RulesOf.h"
#include "tests/server/rewards/Devices.h"
#include "tests/server/shops/ShopWorld.h"

using namespace gstest;
using namespace shoptest;
using rewardtest::rule;
using nlohmann::json;

namespace {

// Lists and claims activity rewards for one level-20 account and follows the state of each entry:
// 0 not yet open, 1 ready, 2 claimed. Days pass by moving the server's clock with later and then
// logging in through devices; the login is what counts the day, not the clock. Expected ids and
// counts come from the rules file, so the tests follow a change of its numbers, while the claim
// test insists on one item id.
constexpr int kList = 87, kClaim = 88, kHubState = 71;
constexpr int kLogin = 1, kLevel = 2;
constexpr std::int64_t kDaySeconds = 86400;

class Activities : public ::testing::Test {
 protected:
  // Runs once before any fixture object is built, so the table reader is in place when w and its
  // account are made.
  static void SetUpTestSuite() { conf::setFileReader(conf::folderReader(runtimeRoot())); }
  ShopWorld w{{fixtureAccount("twenty", {{"Level", 20}, {"Gold", 1000}, {"YB", 100}})}};
  // Keeps a reference to w, so it must be declared after it.
  rewardtest::Devices devices{w};

  // The pointer leads into list and is valid only as long as list lives; null when no entry has
  // the type.
  static const json* activity(const json& list, int type) {
    for (const auto& a : list)
      if (a["t"] == type) return &a;
    return nullptr;
  }
  // An absent type gives an empty vector, which then fails the caller's comparison. The states are
  // copied out, so a temporary list is fine here.
  static std::vector<int> states(const json& list, int type) {
    std::vector<int> out;
    if (const json* a = activity(list, type))
      for (const auto& e : (*a)["d"]) out.push_back(e["s"]);
    return out;
  }
};

TEST_F(Activities, TheListHoldsSevenLoginDaysAndTheLevelStepsWithTheirStates) {
  Device& d = devices.login("twenty");
  json list = w.client.send(d, kList);
  ASSERT_TRUE(list.is_array()) << list.dump();
  ASSERT_EQ(list.size(), 2u);
  const json* login = activity(list, kLogin);
  const json* level = activity(list, kLevel);
  ASSERT_TRUE(login && level);
  EXPECT_EQ((*login)["n"], "连续登录");
  EXPECT_EQ((*level)["n"], "冲级奖励");
  ASSERT_EQ((*login)["d"].size(), 7u);
  for (size_t k = 0; k < 7; ++k) {
    const json& e = (*login)["d"][k];
    EXPECT_EQ(e["d"], k + 1);
    EXPECT_EQ(e["aid"], k + 1);
    EXPECT_EQ(e["v"], 0);
    EXPECT_EQ(e["t"], 0);
    EXPECT_EQ(e["i"][0]["Id"], rule("activities", "loginItems", k));
    EXPECT_EQ(e["i"][0]["Num"], rule("activities", "loginCounts", k));
  }
  EXPECT_EQ(states(list, kLogin), (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
  std::vector<int> levels;
  for (const auto& e : (*level)["d"]) levels.push_back(e["l"]);
  EXPECT_EQ(levels, (std::vector<int>{10, 20, 30, 40, 50}));
  // Level 20 has reached the steps 10 and 20 but not 30.
  EXPECT_EQ(states(list, kLevel), (std::vector<int>{1, 1, 0, 0, 0}));
  EXPECT_EQ(w.client.send(d, kHubState)["i"], 1);
}

TEST_F(Activities, AReadyEntryIsClaimedOnceAndTheOthersAreRefused) {
  Device& d = devices.login("twenty");
  json before = w.user(d);
  json r = w.client.send(d, kClaim, {{"t", kLevel}, {"a", 10}});
  ASSERT_TRUE(r.contains("Things")) << r.dump();
  EXPECT_EQ(r["Things"][0]["Id"], rule("activities", "levelItems", 0));
  EXPECT_EQ(r["Things"][0]["Num"], rule("activities", "levelCounts", 0));
  EXPECT_EQ(r["Things"][1]["Id"], rule("activities", "levelItems2", 0));
  EXPECT_EQ(r["User"]["YB"], before["YB"]) << "the record stands before the currency rewards";
  // The YB sum below holds only while the first reward of level 10 is this id, which is paid into
  // YB and not into the bag.
  ASSERT_EQ(rule("activities", "levelItems", 0), 299998);
  EXPECT_EQ(w.user(d)["YB"], before["YB"].get<std::int64_t>() + rule("activities", "levelCounts", 0));
  EXPECT_EQ(w.bag(d, rule("activities", "levelItems2", 0)), rule("activities", "levelCounts2", 0));
  EXPECT_EQ(states(w.client.send(d, kList), kLevel), (std::vector<int>{2, 1, 0, 0, 0}));

  json after = w.user(d);
  // In order: a step already claimed, a step above level 20, a login day not yet open, and a day
  // that does not exist.
  for (json p : {json{{"t", kLevel}, {"a", 10}}, json{{"t", kLevel}, {"a", 30}}, json{{"t", kLogin}, {"a", 2}},
                 json{{"t", kLogin}, {"a", 99}}})
    EXPECT_TRUE(ShopWorld::refused(w.client.send(d, kClaim, p), "奖励不可领取")) << p.dump();
  EXPECT_EQ(w.user(d), after);
  // An unknown activity type is a malformed request with -1, not a refusal.
  EXPECT_EQ(w.client.send(d, kClaim, {{"t", 3}, {"a", 1}}).value("c", 0), -1);

  // With step 10 claimed above, these two are the last ready entries, so the hub flag must drop to
  // 0.
  ASSERT_TRUE(w.client.send(d, kClaim, {{"t", kLevel}, {"a", 20}}).contains("Things"));
  ASSERT_TRUE(w.client.send(d, kClaim, {{"t", kLogin}, {"a", 1}}).contains("Things"));
  EXPECT_EQ(w.client.send(d, kHubState)["i"], 0);
}

TEST_F(Activities, EachLoginDayOfARunOpensTheNextDayAndAMissedDayStartsAgain) {
  Device& d = devices.login("twenty");
  ASSERT_TRUE(w.client.send(d, kClaim, {{"t", kLogin}, {"a", 1}}).contains("Things"));
  w.later(kDaySeconds);
  // Returns the same Device as before, so d stays valid and needs no new assignment.
  devices.login("twenty");
  EXPECT_EQ(states(w.client.send(d, kList), kLogin), (std::vector<int>{2, 1, 0, 0, 0, 0, 0}));
  // A second login the same day adds nothing.
  devices.login("twenty");
  EXPECT_EQ(states(w.client.send(d, kList), kLogin), (std::vector<int>{2, 1, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(w.client.send(d, kClaim, {{"t", kLogin}, {"a", 2}}).contains("Things"));

  w.later(2 * kDaySeconds);  // a day without a login
  devices.login("twenty");
  // The new run stands at one day, and day 1 was claimed in the old run, so nothing is ready;
  // claimed days stay at 2 when a run breaks.
  EXPECT_EQ(states(w.client.send(d, kList), kLogin), (std::vector<int>{2, 2, 0, 0, 0, 0, 0}));
  // Two more days with a login bring the new run from 1 to 3, which opens day 3.
  w.later(kDaySeconds);
  devices.login("twenty");
  w.later(kDaySeconds);
  devices.login("twenty");
  EXPECT_EQ(states(w.client.send(d, kList), kLogin), (std::vector<int>{2, 2, 1, 0, 0, 0, 0}));
}

}  // namespace
