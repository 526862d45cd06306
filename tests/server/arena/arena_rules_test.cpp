// The arena's rules on a migrated database, in process: the opponents' ranks for every place,
// the newest 50 fight records kept, arena coins through the reward grant, the combat power of
// hero records by the shared fighting-power formula, and the computer-held ladder.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "conf/TableFiles.h"
#include "formula/HeroAttributes.h"
#include "server/account/AccountStore.h"
#include "server/arena/ArenaAccount.h"
#include "server/arena/ArenaStore.h"
#include "server/arena/Entrants.h"
#include "server/inventory/HeroStore.h"
#include "server/random/GameRandom.h"
#include "server/rewards/RewardGrant.h"
#include "server/rules/RulesFile.h"
#include "server/store/Database.h"
#include "server/store/Schema.h"
#include "tests/server/support/TempDir.h"

using namespace gs;
using nlohmann::json;

namespace {

// Calls the arena's rule functions and stores directly, without a server or a client. The conf
// reader and the rules file are process-wide and are set once, before the first test; each test
// then gets its own directory and a freshly migrated database. Tests write through one store and
// read back through another, or work out the expected number from the shared formula. The
// generator has a fixed seed, so the drawn opponents repeat from run to run.
class ArenaRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
    rules::loadRulesFile(std::string(GAME_ROOT_DIR) + "/" + std::string(rules::kRulesFile));
  }
  ArenaRules() : db(dir.file("a.db")) { migrate(db); }
  // Members are built in this order, and the constructor opens db on a path inside dir, so dir has
  // to come first. It is also destroyed last, after the database has closed.
  gstest::TempDir dir;
  Database db;
  GameRandom random{5};
};

}  // namespace

// With 3000 places, rank 13 is the last fixed case: 13 * 7 / 10 = 9 leaves just the four places 9
// to 12. Rank 14 has the five places 9 to 13, so four of them are drawn. Rank 10 would have three,
// 7 to 9, and takes the nearest four above it instead, while ranks 1 to 5 share the top five
// places without their own.
TEST_F(ArenaRules, OpponentsComeFromTheSpreadAboveOrTheNearestPlaces) {
  struct Case {
    std::int64_t rank;
    std::vector<std::int64_t> exactly;  // empty: drawn from the spread
  };
  const std::vector<Case> cases = {
      {1, {2, 3, 4, 5}},  {2, {1, 3, 4, 5}}, {4, {1, 2, 3, 5}}, {5, {1, 2, 3, 4}},
      {6, {2, 3, 4, 5}},  {10, {6, 7, 8, 9}}, {13, {9, 10, 11, 12}}, {14, {}}, {2001, {}},
  };
  for (const Case& c : cases) {
    // A single draw could meet the bounds by luck, so each rank is tried fifty times.
    for (int round = 0; round < 50; ++round) {
      std::vector<std::int64_t> ranks = arena::opponentRanks(c.rank, 3000, random);
      ASSERT_EQ(ranks.size(), 4u) << c.rank;
      std::set<std::int64_t> distinct(ranks.begin(), ranks.end());
      EXPECT_EQ(distinct.size(), 4u) << c.rank;
      EXPECT_FALSE(distinct.count(c.rank));
      if (!c.exactly.empty()) {
        // Comparing vectors also fixes the order: the ranks come lowest number first.
        EXPECT_EQ(ranks, c.exactly) << c.rank;
        continue;
      }
      for (std::int64_t r : ranks) {
        // Integer division, as in 2001 * 7 / 10 = 1400.
        EXPECT_GE(r, c.rank * 7 / 10) << c.rank;
        EXPECT_LT(r, c.rank) << c.rank;
      }
    }
  }
}

// The fight's number k is stored as its time, so the records left can be told by ct: after 53 with
// a limit of 50, numbers 4 to 53 remain.
TEST_F(ArenaRules, TheNewestFiftyRecordsAreKeptPerPlayer) {
  Account a = AccountStore(db).create("dev-rec", 1000);
  Account b = AccountStore(db).create("dev-rec-2", 1000);
  arena::ArenaStore store(db);
  for (int k = 1; k <= 53; ++k) store.addRecord({a.uid, 7, "n", 10, 101020, 1, 0, k, ""}, 50);
  // The limit counts per player, so this record must not push out one of a's, nor a's fights
  // affect b's count.
  store.addRecord({b.uid, 7, "n", 10, 101020, 0, 0, 1, ""}, 50);
  EXPECT_EQ(store.recordCount(a.uid), 50);
  EXPECT_EQ(store.recordCount(b.uid), 1);
  std::vector<arena::FightRecord> newest = store.records(a.uid, 10, 0);
  ASSERT_EQ(newest.size(), 10u);
  EXPECT_EQ(newest.front().ct, 53);
  EXPECT_EQ(store.records(a.uid, 100, 0).back().ct, 4) << "the three oldest went";
}

// The two grants add up, 30 + 12 = 42, although the account had no arena record before the first.
// Reading it through recordOf then fills in the day's attempts.
TEST_F(ArenaRules, ArenaCoinsOfARewardGoToTheArenaRecord) {
  Account a = AccountStore(db).create("dev-coins", 1000);
  RewardGrant(db).grant(a, {{kArenaCoinId, 30}});
  RewardGrant(db).grant(a, {{kArenaCoinId, 12}});
  arena::ArenaStore store(db);
  arena::PlayerRecord r = arena::recordOf(store, a.uid, 1000);
  EXPECT_EQ(r.coins, 42);
  EXPECT_EQ(r.times, 5) << "a record made by a reward starts its day when read";
  // The coins must not land in the bag as an ordinary item too.
  EXPECT_EQ(HeroStore(db).bagCount(a.uid, kArenaCoinId), 0);
}

// The expected sum is built by hand from the same formula the client uses, one unit per record:
// "g" becomes SkillLv, and slot "1" with "L" 1 becomes the worn item {1, 1}. A record field that
// capacityOf failed to carry over would shift the sum.
TEST_F(ArenaRules, CombatPowerIsTheSumOfTheHeroesFightingPower) {
  json records = json::array({
      {{"c", 101020}, {"d", 2}, {"f", 20}, {"g", {3, 2, 0}}, {"h", {{"1", {{"L", 1}, {"E", 0}}}}}, {"i", 2}, {"b", 2}},
      {{"c", 102020}, {"d", 1}, {"f", 10}, {"g", {1, 0, 0}}, {"h", json::object()}, {"i", 1}, {"b", 1}},
  });
  formula::AttrUnit first = formula::unitOf(101020, 2, 20, 2);
  first.EquipList = formula::wornItemsOf(101020, 2, {{1, 1}});
  first.SkillLv = std::array<int, 3>{3, 2, 0};
  formula::AttrUnit second = formula::unitOf(102020, 1, 10, 1);
  second.EquipList = formula::wornItemsOf(102020, 1, {});
  second.SkillLv = std::array<int, 3>{1, 0, 0};
  const std::int64_t expected = formula::getHeroCapacity(first) + formula::getHeroCapacity(second);
  // Rules out a formula that gives 0, with which the equality below would prove nothing.
  EXPECT_GT(formula::getHeroCapacity(first), 0);
  EXPECT_EQ(arena::capacityOf(records), expected);
  // The worn item at refine level 1 counts: without it the first hero is weaker.
  formula::AttrUnit bare = first;
  bare.EquipList = formula::wornItemsOf(101020, 2, {});
  EXPECT_LT(formula::getHeroCapacity(bare), formula::getHeroCapacity(first));
  EXPECT_EQ(arena::capacityOf(json::array()), 0);
}

TEST_F(ArenaRules, TheComputerHeldLadderHasThreeToFiveHeroesWhoseLevelAndClassFallWithRank) {
  Transaction tx(db);
  EXPECT_EQ(arena::makeHeldEntrants(db), 2000);
  EXPECT_EQ(arena::makeHeldEntrants(db), 0) << "made once";
  arena::ArenaStore store(db);
  // Starts above the values expected, so the first rank passes. The ranks have to be walked from
  // the top down for the comparisons to mean anything; equal neighbours are allowed.
  std::int64_t lastLevel = 1000, lastClass = 1000;
  for (std::int64_t rank : {1, 2, 500, 1000, 1999, 2000}) {
    std::int64_t uid = *store.entrantAt(rank);
    auto e = store.held(uid);
    ASSERT_TRUE(e);
    ASSERT_GE(e->heroes.size(), 3u);
    ASSERT_LE(e->heroes.size(), 5u);
    EXPECT_FALSE(e->name.empty());
    EXPECT_GT(arena::capaOf(db, uid), 0);
    EXPECT_LE(e->level, lastLevel);
    const std::int64_t heroClass = e->heroes[0]["i"];
    EXPECT_LE(heroClass, lastClass);
    lastLevel = e->level;
    lastClass = heroClass;
    // The heroes share the level of their entrant.
    for (const auto& h : e->heroes) EXPECT_EQ(h["f"], e->level);
  }
  EXPECT_EQ(store.held(*store.entrantAt(1))->level, 60);
  EXPECT_EQ(store.held(*store.entrantAt(2000))->level, 10);
  // No power is kept when they are made: it is worked out from the heroes until one is kept,
  // then the kept one is read.
  const std::int64_t top = *store.entrantAt(1);
  ASSERT_FALSE(store.held(top)->capa);
  const std::int64_t worked = arena::capaOf(db, top);
  EXPECT_EQ(worked, arena::capacityOf(store.held(top)->heroes));
  // worked + 1 is a value the heroes cannot give, so reading it back shows that the kept power is
  // used and not a new calculation.
  store.keepHeldCapa(top, worked + 1);
  EXPECT_EQ(store.held(top)->capa, worked + 1);
  EXPECT_EQ(arena::capaOf(db, top), worked + 1);
}
