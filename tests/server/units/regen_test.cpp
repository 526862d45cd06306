// Stamina and skill-point regeneration and the daily reset, worked from their rules: stamina +1
// every 360 s below the level's cap (60 at level 1), skill points +1 every 600 s below 10,
// counters cleared on a new local day.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "conf/TableFiles.h"
#include "server/account/Regen.h"

using namespace gs;

namespace {
class Regen : public ::testing::Test {
 protected:
  // The daily reset goes by the local day, so the zone is fixed to UTC to make midnight fall where
  // the cases expect it. tzset makes the C library take up the changed TZ.
  static void SetUpTestSuite() {
    conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // Skill points start at their limit of ten, so a case about stamina sees no other counter move.
  Account at(std::int64_t power, std::int64_t anchor) {
    Account a;
    a.level = 1;
    a.power = power;
    a.powerAnchor = anchor;
    a.skillPoint = 10;
    a.skillAnchor = anchor;
    a.countersDay = 20260101;
    return a;
  }
  static constexpr std::int64_t kJan1Late = 1767311999;  // 2026-01-01 23:59:59 UTC
};
}  // namespace

TEST_F(Regen, StaminaComesOneEvery360SecondsBelowTheCap) {
  Account a = at(55, 1000);
  // 820 seconds hold two whole periods of 360 with 100 left over. The anchor moves on by 720, not
  // to the current time, so those 100 seconds still count and the next point is 260 away.
  settle(a, 1000 + 2 * 360 + 100);
  EXPECT_EQ(a.power, 57);
  EXPECT_EQ(a.powerAnchor, 1000 + 720);
  EXPECT_EQ(staminaSecondsToNext(a, 1000 + 820), 260);
  settle(a, 1000 + 100000);
  EXPECT_EQ(a.power, 60) << "never past the cap";
  EXPECT_EQ(staminaSecondsToNext(a, 1000 + 100000), -1);
}

TEST_F(Regen, AboveTheCapNothingRunsAndSpendingStartsTheCountNow) {
  Account a = at(180, 0);
  // Settling at or above the cap has to bring the anchor up to the present. With the anchor left
  // at 0, the drop to 50 would be credited at once with 13 points for the 5000 seconds already
  // gone.
  settle(a, 5000);
  EXPECT_EQ(a.power, 180);
  a.power = 50;  // spent below the cap at 5000
  EXPECT_EQ(staminaSecondsToNext(a, 5000), 360);
  settle(a, 5000 + 359);
  EXPECT_EQ(a.power, 50);
  settle(a, 5000 + 360);
  EXPECT_EQ(a.power, 51);
}

TEST_F(Regen, SkillPointsComeOneEvery600SecondsUpToTen) {
  Account a = at(60, 0);
  a.skillPoint = 3;
  a.skillAnchor = 0;
  // 1799 seconds are two periods of 600 and 599 more, which gives 3 + 2 = 5 points and one second
  // to wait.
  settle(a, 1799);
  EXPECT_EQ(a.skillPoint, 5);
  EXPECT_EQ(skillSecondsToNext(a, 1799), 1);
  settle(a, 100000);
  EXPECT_EQ(a.skillPoint, 10);
  EXPECT_EQ(skillSecondsToNext(a, 100000), 600) << "at ten the countdown rests at 600";
}

TEST_F(Regen, DailyCountersClearOnTheNextLocalDay) {
  Account a = at(60, 0);
  a.goldNum = 4;
  a.powerNum = 2;
  settle(a, kJan1Late);
  EXPECT_EQ(a.goldNum, 4);
  settle(a, kJan1Late + 1);
  EXPECT_EQ(a.goldNum, 0);
  EXPECT_EQ(a.powerNum, 0);
  EXPECT_EQ(a.countersDay, 20260102);
}
