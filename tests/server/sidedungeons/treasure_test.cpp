// The treasure dungeon against a real gameserver: command 8 of kind 2 (tiers, locks, the day's
// attempts, the dungeons open by weekday), the day's flop (49), a tier's battle (9, 10 of kind 2)
// with its gains checked in the database, the refusals in order, a resend, and midnight.
#include <gtest/gtest.h>

#include <algorithm>

#include "conf/DongTian.h"
#include "tests/server/sidedungeons/DungeonServer.h"
#include "tests/server/support/DbPeek.h"

using namespace dungeontest;
using nlohmann::json;

namespace {

const json kTeam = json::array({101020, 102020});
constexpr std::int64_t kTreasureTask = 605010;  // the daily task of treasure wins

json accounts() {
  json heroes = json::array({hero(101020, 1), hero(102020, 2)});
  return json::array({
      account("treasure-low", {{"Level", 12}}, heroes),
      account("treasure-29", {{"Level", 29}, {"Power", 100}, {"Gold", 1000}}, heroes),
      account("treasure-50", {{"Level", 50}, {"Power", 100}, {"Gold", 1000}}, heroes),
      account("treasure-tired", {{"Level", 29}, {"Power", 3}}, heroes),
  });
}

class Treasure : public ::testing::Test {
 protected:
  // A Monday: only the silver dungeon is open.
  DungeonServer s{accounts(), noonOn(1)};

  json chapter(gstest::Device& d, int dungeon) { return s.send(d, 8, {{"Type", 2}, {"Instance", dungeon}}); }
  json start(gstest::Device& d, int dungeon, int tier) {
    return s.send(d, 9, {{"Type", 2}, {"Instance", dungeon}, {"Class", tier}, {"Team", kTeam}});
  }
  json end(gstest::Device& d, int win, int dead = 0) {
    return s.send(d, 10, {{"Type", 2}, {"IfWin", win}, {"Dead", dead}});
  }
  std::int64_t stars(const gstest::Device& d, int dungeon, int tier) {
    auto rows = gstest::peekColumn(s.process().dbPath(),
                                   "SELECT stars FROM stage_progress WHERE uid = ? AND kind = 2 AND chapter = ? AND stage = ?",
                                   {std::to_string(*d.uid), std::to_string(dungeon), std::to_string(tier)});
    return rows.empty() ? 0 : std::stoll(rows[0]);
  }
};

TEST_F(Treasure, TheDungeonShowsFourTiersLockedAboveTheLevelAndNoAttemptsBeforeTheFlop) {
  auto d = s.logged("treasure-29");
  json r = chapter(d, 1);
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_EQ(r["Type"], 2);
  EXPECT_EQ(r["i"], 1);
  EXPECT_EQ(r["a"], json({{"1", json::object()}, {"2", json::object()}, {"3", json::object()}, {"4", json::object()}}));
  EXPECT_EQ(r["r"], json({{"2", -1}, {"3", -1}, {"4", -1}}));  // tier levels 10, 30, 50, 70
  EXPECT_EQ(r["t"], -1);
  EXPECT_EQ(r["o"], 1);
  expectRefused(s.send(d, 8, {{"Type", 2}, {"Instance", 3}}), "章节不存在");
}

TEST_F(Treasure, TheOpenDungeonsFollowTheWeekday) {
  const std::pair<int, int> days[] = {{0, 3}, {1, 1}, {2, 2}, {3, 1}, {4, 2}, {5, 1}, {6, 2}};
  for (auto [weekday, open] : days) {
    s.moveTo(noonOn(weekday));
    auto d = s.logged("treasure-29");
    EXPECT_EQ(chapter(d, 2)["o"], open) << "weekday " << weekday;
  }
}

TEST_F(Treasure, TheFirstFlopOfTheDayFixesTheAttemptsAndALaterOneChangesNothing) {
  auto low = s.logged("treasure-low");
  expectRefused(s.send(low, 49), "洞天福地将在13级开启");

  auto d = s.logged("treasure-29");
  json first = s.send(d, 49);
  ASSERT_TRUE(first.contains("Num")) << first.dump();
  const std::int64_t num = first["Num"];
  EXPECT_GE(num, 2);
  EXPECT_LE(num, 4);
  EXPECT_EQ(s.send(d, 49)["Num"], num);
  EXPECT_EQ(chapter(d, 1)["t"], num);
  EXPECT_EQ(chapter(d, 2)["t"], num);  // shared by both dungeons

  // The next day starts unflopped.
  s.moveTo(noonOn(2));
  s.client().login(d);  // the same device: its counter goes on
  EXPECT_EQ(chapter(d, 1)["t"], -1);
}

TEST_F(Treasure, ATierStartIsRefusedInOrderClosedAttemptsLockStamina) {
  auto d = s.logged("treasure-29");
  expectRefused(start(d, 2, 1), "该副本今日未开放");  // Monday: the exp dungeon is closed
  expectRefused(start(d, 1, 1), "次数不足，无法进入副本，请明天再来。");  // not flopped
  s.send(d, 49);
  expectRefused(start(d, 1, 2), "等级不够");  // tier 2 asks level 30
  auto tired = s.logged("treasure-tired");
  s.send(tired, 49);
  expectRefused(start(tired, 1, 1), "体力不足");
  json bad = s.send(d, 9, {{"Type", 2}, {"Instance", 1}, {"Class", 1}, {"Team", json::array({101020, 101020})}});
  EXPECT_EQ(bad.value("c", 0), -1) << bad.dump();
  expectRefused(s.send(d, 9, {{"Type", 2}, {"Instance", 1}, {"Class", 1}, {"Team", json::array({101030})}}),
                "英雄不存在");
}

TEST_F(Treasure, AWinSpendsAnAttemptAndGivesTheTierGainsOnceALossNothing) {
  auto d = s.logged("treasure-50");
  const std::int64_t num = s.send(d, 49)["Num"];
  const conf::DongTianStage* row = conf::DongTian::stage(1, 3);
  ASSERT_NE(row, nullptr);

  // A loss: nothing spent, the attempt kept.
  ASSERT_FALSE(start(d, 1, 3).contains("c"));
  json lost = end(d, 2, 2);
  EXPECT_FALSE(lost.contains("Exp")) << lost.dump();
  EXPECT_EQ(chapter(d, 1)["t"], num);
  EXPECT_EQ(s.column(d, "power"), 100);
  EXPECT_EQ(s.taskCount(d, kTreasureTask), 0);  // only a win counts toward the daily task

  json st = start(d, 1, 3);
  ASSERT_FALSE(st.contains("c")) << st.dump();
  EXPECT_EQ(st["Type"], 2);
  std::int64_t silver = 0, units = 0;
  for (const char* key : {"Gold1", "Gold2", "Gold3"})
    for (auto& [i, v] : st[key].items()) silver += v.get<std::int64_t>();
  for (const json& t : st["Things"]) {
    EXPECT_NE(std::find(row->toolIds.begin(), row->toolIds.end(), t["b"].get<int>()), row->toolIds.end()) << t;
    units += t["c"].get<std::int64_t>();
  }
  EXPECT_GE(units, 6);  // GetNum 6|10
  EXPECT_LE(units, 10);

  const std::int64_t gold = s.column(d, "gold");
  json won = end(d, 1, 1);
  ASSERT_FALSE(won.contains("c")) << won.dump();
  EXPECT_FALSE(won.contains("User"));
  EXPECT_EQ(won["Exp"], row->TeamExp);
  EXPECT_EQ(won["HExp"], row->HeroExp);
  EXPECT_EQ(won["Power"], row->Power);
  EXPECT_EQ(won["Gold"], silver);
  EXPECT_EQ(won["Things"], st["Things"]);
  EXPECT_EQ(s.column(d, "gold"), gold + silver);
  EXPECT_EQ(s.column(d, "power"), 100 - row->Power);
  for (const json& t : st["Things"]) EXPECT_EQ(s.bag(d, t["b"]), t["c"].get<std::int64_t>());
  EXPECT_EQ(chapter(d, 1)["t"], num - 1);
  EXPECT_EQ(chapter(d, 1)["r"]["3"], 2);  // one hero dead
  EXPECT_EQ(stars(d, 1, 3), 2);
  EXPECT_EQ(s.taskCount(d, kTreasureTask), 1);
  expectRefused(end(d, 1), "战斗已结束");
  EXPECT_EQ(s.taskCount(d, kTreasureTask), 1);
}

TEST_F(Treasure, AResentEndIsAnsweredAgainAndAppliedOnce) {
  auto d = s.logged("treasure-29");
  const std::int64_t num = s.send(d, 49)["Num"];
  ASSERT_FALSE(start(d, 1, 1).contains("c"));
  // One t for both, so a second ticking between them cannot make the resend another envelope.
  const std::int64_t t = s.client().serverNow();
  json first = s.client().send(d, 10, {{"Type", 2}, {"IfWin", 1}, {"Dead", 0}}, {.t = t, .seq = 500});
  json again = s.client().send(d, 10, {{"Type", 2}, {"IfWin", 1}, {"Dead", 0}}, {.t = t, .seq = 500});
  EXPECT_EQ(first, again);
  EXPECT_EQ(chapter(d, 1)["t"], num - 1);
  EXPECT_EQ(s.taskCount(d, kTreasureTask), 1);
  EXPECT_EQ(s.column(d, "power"), 100 - conf::DongTian::stage(1, 1)->Power);
}

TEST_F(Treasure, AttemptsUsedUpRefuseTheStart) {
  auto d = s.logged("treasure-29");
  const std::int64_t num = s.send(d, 49)["Num"];
  for (std::int64_t i = 0; i < num; ++i) {
    ASSERT_FALSE(start(d, 1, 1).contains("c"));
    ASSERT_FALSE(end(d, 1).contains("c"));
  }
  EXPECT_EQ(chapter(d, 1)["t"], 0);
  expectRefused(start(d, 1, 1), "次数不足，无法进入副本，请明天再来。");
  EXPECT_EQ(s.send(d, 49)["Num"], 0);
}

TEST_F(Treasure, TheHubFlagIsUpWhileTheFlopIsUndoneOrAttemptsAreLeft) {
  auto low = s.logged("treasure-low");
  EXPECT_EQ(s.send(low, 71)["f"], 0);
  auto d = s.logged("treasure-29");
  EXPECT_EQ(s.send(d, 71)["f"], 1);
  const std::int64_t num = s.send(d, 49)["Num"];
  EXPECT_EQ(s.send(d, 71)["f"], 1);
  for (std::int64_t i = 0; i < num; ++i) {
    start(d, 1, 1);
    end(d, 1);
  }
  EXPECT_EQ(s.send(d, 71)["f"], 0);
}

}  // namespace
