// The four beasts against a real gameserver: the info (66) of a new account, explorations once
// and with every charge (67) with their gains checked in the database, charge purchases (70),
// regeneration and midnight by moving the clock, found dungeons, their battles (68, 69) under the
// beasts' rules, expiry, the refusals, a resend and the hub flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "conf/QiYu.h"
#include "tests/server/sidedungeons/DungeonServer.h"

using namespace dungeontest;
using nlohmann::json;

namespace {

const std::int64_t kNoon = noonOn(3);
constexpr int kFemale1 = 101040, kFemale2 = 103020, kMale = 101020;
constexpr std::int64_t kBeastTask = 605011;  // the daily task of four-beast fights

json accounts() {
  json heroes = json::array({hero(kFemale1, 1), hero(kFemale2, 2), hero(kMale, 3)});
  json rich = {{"Level", 30}, {"Power", 100}, {"Gold", 1000}, {"YB", 1000}};
  json vip5 = rich;
  vip5["Vip"] = 5;
  return json::array({
      account("beast-low", {{"Level", 24}}, heroes),
      account("beast-new", rich, heroes),
      account("beast-vip5", vip5, heroes),
      account("beast-empty", rich, heroes, {{"FourBeast", {{"n", 0}, {"un", 3}}}}),
      account("beast-done", rich, heroes, {{"FourBeast", {{"n", 2}, {"un", 10}}}}),
      account("beast-poor", {{"Level", 30}, {"YB", 10}}, heroes, {{"FourBeast", {{"n", 1}}}}),
      account("beast-fight", rich, heroes, {{"FourBeast", {{"fb", json::array({{{"Id", 4}}, {{"Id", 1}, {"et", 2}}})}}}}),
      account("beast-tired", {{"Level", 30}, {"Power", 5}}, heroes, {{"FourBeast", {{"fb", json::array({{{"Id", 4}}})}}}}),
  });
}

class FourBeast : public ::testing::Test {
 protected:
  DungeonServer s{accounts(), kNoon};

  json endFight(gstest::Device& d, int beast, int cls, int win, json team, int dead = 0) {
    return s.send(d, 69, {{"Instance", beast}, {"Class", cls}, {"IfWin", win}, {"Team", std::move(team)}, {"Dead", dead}});
  }
  // The silver, exp and pieces an explore reply says were gained.
  static void sumGains(const json& reply, std::int64_t& gold, std::int64_t& exp, std::map<int, std::int64_t>& pack) {
    for (const json& r : reply["res"]) {
      gold += r.value("gold", 0);
      exp += r.value("exp", 0);
      for (const json& p : r.value("pack", json::array())) pack[p["b"].get<int>()] += p["c"].get<std::int64_t>();
    }
  }
};

TEST_F(FourBeast, ANewAccountHoldsFiveChargesAndTheVipAllowance) {
  auto low = s.logged("beast-low");
  expectRefused(s.send(low, 66), "洪荒四兽将在25级开启");
  auto d = s.logged("beast-new");
  json r = s.send(d, 66);
  EXPECT_EQ(r, json({{"n", 5}, {"t", 0}, {"an", 10}, {"un", 0}, {"bn", 0}, {"cost", 20}, {"fb", json::array()}}));
  auto v = s.logged("beast-vip5");
  EXPECT_EQ(s.send(v, 66)["an"], 18);  // VIP 5's MaxTanSuo
}

TEST_F(FourBeast, ExploringOnceSpendsACharge) {
  auto d = s.logged("beast-new");
  const std::int64_t gold0 = s.column(d, "gold");
  json r = s.send(d, 67, {{"ty", 1}});
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_FALSE(r.contains("User"));
  EXPECT_EQ(r["n"], 4);
  EXPECT_EQ(r["un"], 1);
  EXPECT_EQ(r["an"], 10);
  EXPECT_EQ(r["t"], 360);
  ASSERT_EQ(r["res"].size(), 1u);
  const json& res = r["res"][0];
  const int kind = res["rty"];
  EXPECT_GE(kind, 1);
  EXPECT_LE(kind, 5);
  std::int64_t gold = 0, exp = 0;
  std::map<int, std::int64_t> pack;
  sumGains(r, gold, exp, pack);
  EXPECT_EQ(s.column(d, "gold"), gold0 + gold);
  for (auto [id, c] : pack) EXPECT_EQ(s.bag(d, id), c);
  if (kind == 5) {
    EXPECT_EQ(s.send(d, 66)["fb"].size(), 1u);
  }
}

TEST_F(FourBeast, ExploringWithEveryChargeAsksVipFiveAndGivesOneResultEach) {
  auto d = s.logged("beast-new");
  expectRefused(s.send(d, 67, {{"ty", 2}}), "Vip5才可以使用");
  auto v = s.logged("beast-vip5");
  const std::int64_t gold0 = s.column(v, "gold");
  json r = s.send(v, 67, {{"ty", 2}});
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_EQ(r["res"].size(), 5u);
  EXPECT_EQ(r["n"], 0);
  EXPECT_EQ(r["un"], 5);
  std::int64_t gold = 0, exp = 0;
  std::map<int, std::int64_t> pack;
  sumGains(r, gold, exp, pack);
  EXPECT_EQ(s.column(v, "gold"), gold0 + gold);
  for (auto [id, c] : pack) EXPECT_EQ(s.bag(v, id), c);
  std::set<int> found;
  for (const json& e : r["res"]) {
    EXPECT_GE(e["ty"].get<int>(), 1);
    EXPECT_LE(e["ty"].get<int>(), 3);
    if (e["rty"] == 5) {
      EXPECT_TRUE(found.insert(e["fb"]["Id"].get<int>()).second) << "a beast found twice";
      EXPECT_EQ(e["fb"]["et"], 7200);
      EXPECT_EQ(e["fb"]["s"], 1);
    }
  }
  EXPECT_EQ(s.send(v, 66)["fb"].size(), found.size());
  expectRefused(s.send(v, 67, {{"ty", 2}}), "探索次数不足");
}

TEST_F(FourBeast, ExploringIsRefusedWithoutAChargeAndWhenTheDayIsUsedUp) {
  auto empty = s.logged("beast-empty");
  expectRefused(s.send(empty, 67, {{"ty", 1}}), "探索次数不足");
  auto done = s.logged("beast-done");
  json info = s.send(done, 66);
  EXPECT_EQ(info["n"], 2);
  EXPECT_EQ(info["t"], 0);  // 2 + 10 used is past the day's 10: no charge comes back
  expectRefused(s.send(done, 67, {{"ty", 1}}), "探索次数达到上限");
}

TEST_F(FourBeast, ChargesComeBackEverySixMinutesUpToFiveAndTheDayStartsAgainAtMidnight) {
  auto empty = s.logged("beast-empty");  // 0 stored, 3 used
  s.moveTo(kNoon + 360 * 2 + 100);
  s.client().login(empty);  // the same device: its counter goes on
  json r = s.send(empty, 66);
  EXPECT_EQ(r["n"], 2);
  EXPECT_NEAR(r["t"].get<double>(), 260, 10);  // less the seconds the restarts took
  s.moveTo(kNoon + 360 * 10);
  s.client().login(empty);  // the same device: its counter goes on
  r = s.send(empty, 66);
  EXPECT_EQ(r["n"], 5);
  EXPECT_EQ(r["t"], 0);
  EXPECT_EQ(r["un"], 3);

  auto done = s.logged("beast-done");  // 2 stored, 10 used: none comes back today
  s.moveTo(kNoon + 12 * 3600 - 60);
  s.client().login(done);  // the same device: its counter goes on
  EXPECT_EQ(s.send(done, 66)["n"], 2);
  // Past midnight the day's explorations are 0 again and charges run from midnight.
  s.moveTo(kNoon + 12 * 3600 + 400);
  s.client().login(done);  // the same device: its counter goes on
  r = s.send(done, 66);
  EXPECT_EQ(r["un"], 0);
  EXPECT_EQ(r["n"], 3);
  EXPECT_NEAR(r["t"].get<double>(), 320, 10);
}

TEST_F(FourBeast, AChargeIsBoughtWithIngotsWithinTheDaysPurchases) {
  auto d = s.logged("beast-new");
  expectRefused(s.send(d, 70), "探索次数已满");
  s.send(d, 67, {{"ty", 1}});
  const std::int64_t yb = s.column(d, "yb");
  json r = s.send(d, 70);
  ASSERT_FALSE(r.contains("c")) << r.dump();
  EXPECT_FALSE(r.contains("User"));
  EXPECT_EQ(r["n"], 5);
  EXPECT_EQ(r["an"], 11);
  EXPECT_EQ(r["bn"], 1);
  EXPECT_EQ(r["t"], 0);
  EXPECT_EQ(r["cost"], 40);
  EXPECT_EQ(s.column(d, "yb"), yb - 20);
  s.send(d, 67, {{"ty", 1}});
  expectRefused(s.send(d, 70), "今日购买次数已用完");  // VIP 0 buys once a day

  auto poor = s.logged("beast-poor");
  expectRefused(s.send(poor, 70), "元宝不足");
  EXPECT_EQ(s.column(poor, "yb"), 10);
}

TEST_F(FourBeast, AFoundDungeonIsFoughtUnderItsBeastsRuleAndClearedOnce) {
  auto d = s.logged("beast-fight");
  json info = s.send(d, 66);
  ASSERT_EQ(info["fb"].size(), 2u) << info.dump();
  EXPECT_EQ(info["fb"][0]["Id"], 4);
  EXPECT_EQ(info["fb"][0]["s"], 1);
  EXPECT_NEAR(info["fb"][0]["et"].get<double>(), 7200, 10);
  EXPECT_EQ(info["fb"][1]["Id"], 1);
  EXPECT_EQ(s.send(d, 71)["j"], 1);
  expectRefused(s.send(d, 68, {{"Instance", 2}, {"Class", 1}}), "副本已过期");

  const conf::QiYuStage* row = conf::QiYu::stage(4, 2);
  json st = s.send(d, 68, {{"Instance", 4}, {"Class", 2}});
  ASSERT_FALSE(st.contains("c")) << st.dump();
  EXPECT_EQ(st["Type"], 5);
  ASSERT_EQ(st["Things"].size(), 1u);
  const json drop = st["Things"][0];
  EXPECT_TRUE(std::any_of(row->gets.begin(), row->gets.end(),
                          [&](const conf::PieceDrop& g) { return g.Id == drop["b"] && g.Count == drop["c"]; }));
  for (const char* k : {"Gold1", "Gold2", "Gold3"}) EXPECT_EQ(st[k], json::object());

  // 饕餮 takes only women.
  expectRefused(endFight(d, 4, 2, 1, {kFemale1, kMale}), "只允许女性上场");
  expectRefused(endFight(d, 4, 1, 1, {kFemale1}), "战斗已结束");  // another difficulty
  EXPECT_EQ(endFight(d, 4, 2, 1, json::array()).value("c", 0), -1);
  EXPECT_EQ(s.taskCount(d, kBeastTask), 0);  // refused ends count nothing
  const std::int64_t exp0 = s.column(d, "exp");
  json won = endFight(d, 4, 2, 1, {kFemale1, kFemale2}, 1);
  ASSERT_FALSE(won.contains("c")) << won.dump();
  EXPECT_FALSE(won.contains("User"));
  EXPECT_EQ(won["get"], st["Things"]);
  EXPECT_EQ(s.column(d, "power"), 100 - row->Power);
  EXPECT_EQ(s.column(d, "exp"), exp0 + row->TeamExp);
  EXPECT_EQ(s.bag(d, drop["b"]), drop["c"].get<std::int64_t>());
  info = s.send(d, 66);
  EXPECT_EQ(info["fb"][0], json({{"Id", 4}, {"s", 2}, {"r", 2}, {"et", 0}}));
  expectRefused(endFight(d, 4, 2, 1, {kFemale1}), "战斗已结束");
  EXPECT_EQ(s.taskCount(d, kBeastTask), 1);
  expectRefused(s.send(d, 68, {{"Instance", 4}, {"Class", 1}}), "副本已过期");

  // 混沌's dungeon had 2 s left: it shows expired today and cannot be fought.
  s.moveTo(kNoon + 5);
  s.client().login(d);  // the same device: its counter goes on
  info = s.send(d, 66);
  EXPECT_EQ(info["fb"][1], json({{"Id", 1}, {"s", 3}, {"r", 0}, {"et", 0}}));
  expectRefused(s.send(d, 68, {{"Instance", 1}, {"Class", 1}}), "副本已过期");
}

TEST_F(FourBeast, ALostFightGivesNothingAndAnEndWithoutStaminaWaits) {
  auto d = s.logged("beast-fight");
  ASSERT_FALSE(s.send(d, 68, {{"Instance", 4}, {"Class", 1}}).contains("c"));
  json lost = endFight(d, 4, 1, 0, {kFemale1}, 1);
  EXPECT_EQ(lost, json({{"get", json::array()}}));
  EXPECT_EQ(s.column(d, "power"), 100);
  EXPECT_EQ(s.taskCount(d, kBeastTask), 1);  // a lost fight is a challenge too
  EXPECT_EQ(s.send(d, 66)["fb"][0]["s"], 1);

  auto tired = s.logged("beast-tired");
  expectRefused(s.send(tired, 68, {{"Instance", 4}, {"Class", 1}}), "体力不足");
}

TEST_F(FourBeast, AResentExplorationIsAnsweredAgainAndSpendsOneCharge) {
  auto d = s.logged("beast-new");
  const std::int64_t t = s.client().serverNow();
  json first = s.client().send(d, 67, {{"ty", 1}}, {.t = t, .seq = 500});
  json again = s.client().send(d, 67, {{"ty", 1}}, {.t = t, .seq = 500});
  EXPECT_EQ(first, again);
  EXPECT_EQ(s.send(d, 66)["n"], 4);
}

TEST_F(FourBeast, TheHubFlagIsUpWhileAChargeCanBeSpent) {
  auto low = s.logged("beast-low");
  EXPECT_EQ(s.send(low, 71)["j"], 0);
  auto d = s.logged("beast-new");
  EXPECT_EQ(s.send(d, 71)["j"], 1);
  auto done = s.logged("beast-done");
  EXPECT_EQ(s.send(done, 71)["j"], 0);
}

}  // namespace
