// Whole arena fights recorded and played back: the same hits and winner under another seed,
// a record cut short, the record's entries against the hits they made, and watching again.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/PvpRecord.h"
#include "engine/director/Director.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "scene/battle/BattleFieldHttp.h"
#include "tests/game/battle/BattleWorld.h"
#include "tests/game/battle_replay/ReplayWorld.h"

namespace {

using replaytest::Fight;
using nlohmann::json;

struct LineUps {
  json own = json::array(), enemies = json::array();
};

// Ten heroes that aim by fixed rules and no gear: five a side, the opponent's records given
// with the hero that stands third in battle first.
const LineUps& lineUps() {
  static const LineUps l = [] {
    LineUps out;
    battletest::BattleWorld tables;  // the game's tables, read at a run's start
    std::vector<int> ids = replaytest::steadyHeroes(10);
    if (ids.size() < 10) return out;
    for (size_t k = 0; k < 5; ++k) out.own.push_back(replaytest::record(ids[k], 20));
    std::vector<HeroPro> battle;
    std::vector<json> records;
    for (size_t k = 5; k < 10; ++k) {
      records.push_back(replaytest::record(ids[k], 19, 2, 3));
      battle.push_back(PvpRecord::unitOf(records.back()));
    }
    battle = PointsLayer::heroSort(battle);
    auto recordOf = [&](int id) {
      return *std::find_if(records.begin(), records.end(), [&](const json& r) { return r["c"] == id; });
    };
    out.enemies.push_back(recordOf(battle[2].Id));
    for (int k : {4, 3, 1, 0}) out.enemies.push_back(recordOf(battle[static_cast<size_t>(k)].Id));
    return out;
  }();
  return l;
}

const Fight& live() {
  static const Fight f = replaytest::liveArena(3, lineUps().own, lineUps().enemies);
  return f;
}

TEST(Playback, TheLiveFightIsAWholeFightWithoutASpeedTie) {
  ASSERT_EQ(lineUps().own.size(), 5u);
  const Fight& f = live();
  EXPECT_TRUE(f.gameEnd == 1 || f.gameEnd == 2);
  ASSERT_EQ(f.speeds.size(), 2u);
  EXPECT_NE(f.speeds[0], f.speeds[1]);
  EXPECT_GT(f.hits.size(), 20u);
  // Skills laid statuses, so the status rolls are part of what a replay must match.
  EXPECT_TRUE(std::any_of(f.hits.begin(), f.hits.end(), [](const auto& h) { return !h.statuses.empty(); }));
  EXPECT_FALSE(f.d.empty());
  // Another seed makes another fight, so reproducing one is the record's doing.
  Fight other = replaytest::liveArena(99, lineUps().own, lineUps().enemies);
  EXPECT_NE(other.hits, f.hits);
}

TEST(Playback, AReplayUnderAnotherSeedHitsAsTheLiveFightDidAndReportsNothing) {
  const Fight& f = live();
  ASSERT_FALSE(f.d.empty());
  Fight r = replaytest::replay(99, f.d);
  EXPECT_EQ(r.gameEnd, f.gameEnd);
  EXPECT_EQ(r.hits.size(), f.hits.size());
  EXPECT_TRUE(r.hits == f.hits);
  EXPECT_EQ(r.sent, 0u);
  EXPECT_TRUE(r.window);
}

// Every entry carries the rolls its own hero made: factor, hit and (with crits) crit once per
// target struck, in the order of the hit log.
TEST(Playback, EachEntryCarriesTheRollsOfItsOwnHero) {
  const Fight& f = live();
  json fight = replaytest::decodeText(f.d);
  ASSERT_TRUE(fight.is_array());
  ASSERT_EQ(fight.size(), 2u);
  ASSERT_EQ(fight[0].size(), 5u);
  ASSERT_EQ(fight[1].size(), 5u);
  for (int side = 1; side <= 2; ++side)
    for (const json& entry : fight[static_cast<size_t>(side) - 1]) {
      std::vector<bool> hits, crits;
      for (const auto& h : f.hits)
        if (h.side == side && h.attackerId == entry["c"].get<int64_t>()) {
          hits.push_back(h.hit);
          crits.push_back(h.crit);
        }
      const json& rolls = entry["randTable"];
      ASSERT_EQ(rolls.size(), 6u);
      EXPECT_EQ(rolls[0].size(), hits.size()) << entry["c"];
      EXPECT_EQ(rolls[1].get<std::vector<bool>>(), hits) << entry["c"];
      if (!rolls[5].empty()) {
        EXPECT_EQ(rolls[5].get<std::vector<bool>>(), crits) << entry["c"];
      }
    }
  // The opponent's entries are its records as received, in that order.
  for (size_t k = 0; k < 5; ++k) {
    json entry = fight[1][k];
    entry.erase("randTable");
    EXPECT_EQ(entry, lineUps().enemies[k]);
  }
}

TEST(Playback, OwnEntriesHaveTheOpponentsForm) {
  json fight = replaytest::decodeText(live().d);
  ASSERT_TRUE(fight.is_array());
  for (const json& e : fight[0]) {
    EXPECT_EQ(e["b"], e["i"]);  // the class figure, read back as a class
    EXPECT_TRUE(e["h"].is_object());
    EXPECT_EQ(e["g"], json({20, 20, 20}));
    EXPECT_EQ(e["f"], 20);
    EXPECT_EQ(e["d"], 3);
  }
}

TEST(Playback, ARecordCutShortDrawsFreshRollsLogsThemAndTheFightStillEnds) {
  json fight = replaytest::decodeText(live().d);
  ASSERT_TRUE(fight.is_array());
  for (json& e : fight[0])
    for (json& list : e["randTable"])
      if (list.size() > 2) list.erase(list.begin() + 2, list.end());
  ::testing::internal::CaptureStderr();
  Fight r = replaytest::replay(5, replaytest::encodeJson(fight));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("回放随机数 1 出错了 3"), std::string::npos);
  EXPECT_TRUE(r.gameEnd == 1 || r.gameEnd == 2);
  EXPECT_TRUE(r.window);
  EXPECT_EQ(r.sent, 0u);
}

TEST(Playback, WatchingAgainReplacesTheSceneAndGivesTheSameRolls) {
  const Fight& f = live();
  ASSERT_FALSE(f.d.empty());
  battletest::BattleWorld world(42);
  const json records = json::array({{{"d", f.d}, {"rd", {{"n", "对手"}, {"i", 3}}}}});
  const size_t depth = world.director().sceneStackDepth();
  ASSERT_TRUE(PvpRecord::StartPlayBack(records, 1));
  auto finish = [&] {
    EXPECT_TRUE(world.runUntil([] { return BattleFieldScene::battle().gameEnd != 0; }, 95));
    world.runFor(0.5);
  };
  finish();
  EXPECT_EQ(world.director().sceneStackDepth(), depth + 1);
  const auto first = BattleHitLog::hits();
  EXPECT_TRUE(first == f.hits);
  for (int round = 0; round < 2; ++round) {
    world.tapWidget(BattleFieldHttp::state().mLayer.get(), "Button_restart");
    world.step(2);
    EXPECT_EQ(world.director().sceneStackDepth(), depth + 1) << round;
    EXPECT_EQ(BattleFieldScene::battle().gameEnd, 0);
    finish();
    EXPECT_TRUE(BattleHitLog::hits() == first) << round;
  }
  world.tapWidget(BattleFieldHttp::state().mLayer.get(), "Button_back");
  world.step(2);
  EXPECT_EQ(world.director().sceneStackDepth(), depth);
}

}  // namespace
