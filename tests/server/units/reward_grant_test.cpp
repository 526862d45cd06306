// The reward grant on a real, migrated database: currencies on the account, exp over level
// boundaries with the level-up stamina, bag stacks held at the stack limit; and the rules file's
// strict reading.
#include <gtest/gtest.h>

#include "conf/TableFiles.h"
#include "server/account/AccountStore.h"
#include "server/rewards/RewardGrant.h"
#include "server/rules/RulesFile.h"
#include "server/store/Database.h"
#include "server/store/Schema.h"
#include "tests/server/support/TempDir.h"

using namespace gs;

namespace {

class Grant : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
    // A new account comes with its welcome letter, whose attachments the rules file names.
    rules::loadRulesFile(std::string(GAME_ROOT_DIR) + "/" + std::string(rules::kRulesFile));
  }
  Grant() : db(dir.file("g.db")) {
    migrate(db);
    account = AccountStore(db).create("dev-grant", 1000);
    account.level = 1;
    account.exp = 0;
    account.power = 10;
    account.gold = 0;
    account.yb = 0;
  }
  std::int64_t bag(std::int64_t id) {
    auto q = db.query("SELECT count FROM bag WHERE uid = ? AND item_id = ?");
    q.bind(1, account.uid).bind(2, id);
    return q.next() ? q.integer(0) : -1;
  }
  void setBag(std::int64_t id, std::int64_t count) {
    db.query("INSERT INTO bag (uid, item_id, count) VALUES (?, ?, ?)").bind(1, account.uid).bind(2, id).bind(3, count).run();
  }
  gstest::TempDir dir;
  Database db;
  Account account;
};

TEST_F(Grant, CurrenciesGoToTheAccountAndExpClimbsTheCurveWithItsStamina) {
  // Level 1 needs 25, level 2 another 25: 60 exp ends on level 3 with 10; rising from level 1
  // gives round(5 x 1^0.21) = 5 stamina.
  std::int64_t levels = RewardGrant(db).grant(
      account, {{kSilverId, 100}, {kIngotId, 7}, {kStaminaId, 3}, {kPlayerExpId, 60}});
  EXPECT_EQ(levels, 2);
  EXPECT_EQ(account.level, 3);
  EXPECT_EQ(account.exp, 10);
  EXPECT_EQ(account.power, 10 + 3 + 5);
  EXPECT_EQ(account.gold, 100);
  EXPECT_EQ(account.yb, 7);
}

TEST_F(Grant, StacksStopAtTheStackLimitAndNothingOverItIsTakenAway) {
  setBag(200301, 998);
  setBag(200303, 1500);  // written before the limit held
  RewardGrant(db).grant(account, {{200301, 5}, {200302, 1200}, {200303, 1}, {200304, 0}, {200305, -3}, {200306, 4}});
  EXPECT_EQ(bag(200301), 999);
  EXPECT_EQ(bag(200302), 999);
  EXPECT_EQ(bag(200303), 1500);
  EXPECT_EQ(bag(200304), -1) << "a count of 0 gives nothing";
  EXPECT_EQ(bag(200305), -1) << "a negative count takes nothing";
  EXPECT_EQ(bag(200306), 4);
}

TEST_F(Grant, DropRecordsBecomeRewardsAndMalformedOnesAreLeftOut) {
  auto rewards = RewardGrant::fromDrops(nlohmann::json::parse(R"([{"b": 200301, "c": 2}, {"b": "x", "c": 1}, 7, {"b": 200302}])"));
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].id, 200301);
  EXPECT_EQ(rewards[0].count, 2);
}

TEST(RulesFile, TheShippedFileReadsAndEveryFaultStopsTheLoad) {
  rules::loadRulesFile(std::string(GAME_ROOT_DIR) + "/" + std::string(rules::kRulesFile));
  EXPECT_GT(rules::number("chat", "lines"), 0);
  EXPECT_THROW(rules::number("chat", "nothing"), rules::RulesError);
  for (const char* bad : {"[]", "{\"a\": 1}", "{\"a\": {\"b\": 1.5}}", "{\"a\": {\"b\": \"x\"}}",
                          "{\"a\": {\"b\": [1, \"x\"]}}", "not json"})
    EXPECT_THROW(rules::loadRulesText(bad, "test"), rules::RulesError) << bad;
  rules::loadRulesText(R"({"shop": {"prices": [1, 2, 3], "limit": 4}})", "test");
  EXPECT_EQ(rules::numbers("shop", "prices"), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(rules::number("shop", "limit"), 4);
  EXPECT_THROW(rules::number("shop", "prices"), rules::RulesError);
}

}  // namespace
