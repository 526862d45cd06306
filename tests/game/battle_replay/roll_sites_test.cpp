// The roll sites one hit at a time: which lists a hit writes, what a replay reads back (a false
// hit, a crit list a unit without crits never reads, a sure status), and the older flat form.
#include <gtest/gtest.h>

#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleHitLog.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using battletest::BattleWorld;
using battletest::Block;

// Calls single attacks directly, without starting a battle, by pointing the static state of both
// attack modules at its own list and layer. A test adds units, may switch to replaying, and then
// looks at the roll lists, counters and hit log. The world is declared first so that it is
// destroyed after the other members.
class Rolls : public ::testing::Test {
 protected:
  void SetUp() override {
    list = std::make_shared<BattleHeroList>();
    auto& s = BattleFieldAttackHelper::state();
    // Both state objects must get the same list; they are static and would otherwise keep what an
    // earlier test left there.
    s.HeroList = list;
    BattleFieldAttack::state().HeroList = list;
    table = world.table(BattleType::Arena);
    s.ctorTable = table;
    layer = eng::Node::create();
    world.world().scene()->addChild(layer);
    s.mLayer = layer;
    BattleFieldAttack::state().mLayer = layer;
    // The log is shared by all tests too, and the checks below count its entries from zero.
    BattleHitLog::hits().clear();
  }
  // Fills only the HeroPro part of the unit; the other fields keep their defaults, so the roll
  // lists start empty. The list shares ownership, so the returned reference stays valid when more
  // units are added, but not after the side is cleared.
  BattleUnit& add(int side, const Block& b) {
    auto u = std::make_shared<BattleUnit>();
    static_cast<HeroPro&>(*u) = battletest::pro(b);
    list->side(side).push_back(u);
    return *u;
  }
  // Changes the table that the helper's state already shares, so it can be called in the middle of
  // a test to go from live to replay.
  void replaying() { table->pvpRecord = 1; }
  BattleWorld world;
  BattleCtorTablePtr table;
  BattleHeroListPtr list;
  eng::Ptr<eng::Node> layer;
};

TEST_F(Rolls, ALiveHitWritesFactorCritAndHitOncePerTargetAndCritOnlyWithCrits) {
  struct Case {
    int64_t crits;
    size_t critRolls;
  };
  for (const Case c : {Case{0, 0}, Case{2000, 3}}) {
    // Emptied so that position 1 on either side means the units added for this case.
    list->side(1).clear();
    list->side(2).clear();
    BattleUnit& a = add(1, {.crits = c.crits});
    add(2, {.lives = 100000});
    for (int k = 0; k < 3; ++k) BattleFieldAttackHelper::AttackResult(1, 1, "attack");
    EXPECT_EQ(a.randTable[0].size(), 3u) << c.crits;
    EXPECT_EQ(a.randTable[1].size(), 3u) << c.crits;
    EXPECT_EQ(a.randTable[5].size(), c.critRolls) << c.crits;
    // Factors are percentages, with both ends of 90 to 110 allowed.
    for (int f : a.randTable[0]) EXPECT_TRUE(f >= 90 && f <= 110) << f;
  }
}

TEST_F(Rolls, AUnitWithoutCritsReadsNothingFromItsCritList) {
  replaying();
  BattleUnit& a = add(1, {});
  BattleUnit& t = add(2, {.lives = 10000});
  a.randTable[0] = {100};
  a.randTable[1] = {1};
  a.randTable[5] = {1};  // never read: no crit roll without Crits
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  EXPECT_EQ(10000 - t.blood, 66);  // 100^2 / 150, no crit
  // Counters are keyed by list number from one, so key 6 belongs to randTable[5]. A missing key
  // shows that the list was not touched, not even to find it empty.
  EXPECT_FALSE(a.pvpRandTimes.count(6));
  ASSERT_EQ(BattleHitLog::hits().size(), 1u);
  EXPECT_FALSE(BattleHitLog::hits()[0].crit);
}

TEST_F(Rolls, ARecordedFalseHitIsAMissWhereAFreshDrawWouldHit) {
  replaying();
  // A higher level against no dodge: every fresh draw hits.
  BattleUnit& a = add(1, {.lv = 30});
  BattleUnit& t = add(2, {.lv = 10, .lives = 10000});
  // Both factors are 100, so the difference between the two attacks can come only from the
  // recorded hits, 0 and then 1.
  a.randTable[0] = {100, 100};
  a.randTable[1] = {0, 1};
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  EXPECT_EQ(t.blood, 10000);
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  EXPECT_EQ(t.blood, 10000 - 66);
  // A miss is logged as well, so two attacks give two entries.
  ASSERT_EQ(BattleHitLog::hits().size(), 2u);
  EXPECT_FALSE(BattleHitLog::hits()[0].hit);
  EXPECT_TRUE(BattleHitLog::hits()[1].hit);
  EXPECT_EQ(BattleHitLog::hits()[1].damage, 66);
  EXPECT_TRUE(a.randTable[0].size() == 2 && a.randTable[1].size() == 2);  // nothing appended
}

// Hero 101085's attack 3 lays code 9; its skill level 2 against a level-1 target is sure.
TEST_F(Rolls, ASureStatusWritesTrueAndAReplayReadsItsPlace) {
  BattleUnit& a = add(1, {.id = 101085, .lv = 10, .skillLv = std::array<int, 3>{2, 2, 2}});
  BattleUnit& t = add(2, {.lv = 1, .phyDef = 50});
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
  EXPECT_EQ(a.randTable[2], std::vector<int>{1});
  EXPECT_TRUE(t.skillStatus.count(9));

  replaying();
  // The live call above laid code 9; without clearing it, the last check would find that leftover.
  t.skillStatus.clear();
  // Replaces the 1 the live call wrote with the opposite outcome, so a replay that worked the
  // status out again would be caught.
  a.randTable[2] = {0};
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
  EXPECT_EQ(a.pvpRandTimes[3], 2);
  EXPECT_FALSE(t.skillStatus.count(9));  // the recorded outcome stands, sure or not
}

TEST_F(Rolls, AShortListKeepsTheFreshRollAndLogsIt) {
  replaying();
  BattleUnit& a = add(1, {.id = 150301, .lv = 30});
  BattleUnit& t = add(2, {.lv = 10, .lives = 10000});
  // One entry per list for two attacks: the first uses them up, giving 66.67 * 1.10 = 73, and the
  // second finds nothing recorded.
  a.randTable[0] = {110};
  a.randTable[1] = {1};
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  ::testing::internal::CaptureStderr();
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  const std::string log = ::testing::internal::GetCapturedStderr();
  // The message names the hero, the list number from one and the place that was missing, here the
  // second place of lists 1 and 2.
  EXPECT_NE(log.find("150301 回放随机数 1 出错了 2"), std::string::npos) << log;
  EXPECT_NE(log.find("150301 回放随机数 2 出错了 2"), std::string::npos) << log;
  // Takes off the first attack's 73. What remains must lie between 66.67 * 0.90 = 60 and 66.67 *
  // 1.10 = 73.
  const int64_t second = 10000 - 73 - t.blood;  // a fresh factor 90-110 and a sure fresh hit
  EXPECT_GE(second, 60);
  EXPECT_LE(second, 73);
}

TEST_F(Rolls, TheOlderFlatFormGivesFactorsOnlyWithItsOwnCounter) {
  replaying();
  BattleUnit& a = add(1, {.lv = 30});
  BattleUnit& t = add(2, {.lv = 10, .lives = 10000});
  // The flat form stays as JSON in extra while the unit's own roll lists are left empty.
  a.extra["randTable"] = nlohmann::json::array({110, 90});
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  // The factors 110 and 90 turn 66.67 into 73 and 60. The sum also needs both fresh hits to land,
  // which the level 30 against 10 makes sure.
  EXPECT_EQ(10000 - t.blood, 73 + 60);
  EXPECT_FALSE(a.pvpRandTimes.count(1));
  EXPECT_FALSE(a.pvpRandTimes.count(2));  // hits drawn fresh
  ::testing::internal::CaptureStderr();
  BattleFieldAttackHelper::AttackResult(1, 1, "attack");
  const std::string log = ::testing::internal::GetCapturedStderr();
  // The third attack runs past the two factors: it is logged with its place, and still does damage
  // with a fresh one.
  EXPECT_NE(log.find("旧回放随机数出错了 3"), std::string::npos) << log;
  EXPECT_GT(10000 - t.blood, 73 + 60);
}

}  // namespace
