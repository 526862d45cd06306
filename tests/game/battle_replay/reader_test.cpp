// Reading an arena record: damaged fight texts refused with the toast and no battle, a recorded
// hero rebuilt from its entry, battle order, and the replay's start table.
#include <gtest/gtest.h>

#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/PvpRecord.h"
#include "common/ToolFuncs/CardInfo.h"
#include "engine/codec/Base64.h"
#include "engine/director/Director.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "tests/game/battle/BattleWorld.h"
#include "tests/game/battle_replay/ReplayWorld.h"
#include "tests/game/support/Probes.h"

namespace {

using nlohmann::json;

// One hero on each side, with rolls for the own hero only set here. The third roll list is an
// empty object instead of an empty array, and the sound-record test below expects the reader to
// take it as such. The damaged cases start from this fight, so it must stay acceptable, or their
// refusals would prove nothing.
json goodFight() {
  json own = replaytest::record(101020, 10);
  own["randTable"] = json::parse("[[100], [true], [], {}, [], []]");
  return json::array({json::array({own}), json::array({replaytest::record(102020, 10)})});
}

// Damages just the single hero of the second side and leaves the own side sound. goodFight builds
// a new value for each call, so one case's change cannot reach the next.
json withEntry(const std::function<void(json&)>& change) {
  json f = goodFight();
  change(f[1][0]);
  return f;
}

TEST(Reader, DamagedRecordsAreRefusedWithTheToastAndNoBattle) {
  // Proper Base64 around JSON that breaks off, so this case gets past the Base64 step and fails in
  // the parser.
  const std::string notJson = eng::base64Encode("[[{\"c\":");
  struct Case {
    const char* what;
    json record;
  };
  // The cases run from the outside in: the text missing or of the wrong type, text that does not
  // decode, a decoded value that is not two filled sides, and last a single bad field in one
  // hero's entry.
  const std::vector<Case> cases = {
      {"no d", json::object()},
      {"empty", {{"d", ""}}},
      {"ssss", {{"d", "ssss"}}},
      {"not text", {{"d", 12}}},
      {"not base64", {{"d", "@@not base64@@"}}},
      {"not json", {{"d", notJson}}},
      {"not a pair", {{"d", replaytest::encodeJson(json::array({json::array()}))}}},
      {"an object", {{"d", replaytest::encodeJson(json::object())}}},
      {"a side empty", {{"d", replaytest::encodeJson(json::array({goodFight()[0], json::array()}))}}},
      {"entry not an object", {{"d", replaytest::encodeJson(json::array({goodFight()[0], json::array({5})}))}}},
      {"id as text", {{"d", replaytest::encodeJson(withEntry([](json& e) { e["c"] = "102020"; }))}}},
      {"unknown hero", {{"d", replaytest::encodeJson(withEntry([](json& e) { e["c"] = 999999; }))}}},
      {"star out of range", {{"d", replaytest::encodeJson(withEntry([](json& e) { e["d"] = 9; }))}}},
      {"level out of range", {{"d", replaytest::encodeJson(withEntry([](json& e) { e["f"] = 5000000000LL; }))}}},
      {"skills not a list", {{"d", replaytest::encodeJson(withEntry([](json& e) { e["g"] = 3; }))}}},
      {"worn item bad", {{"d", replaytest::encodeJson(withEntry([](json& e) { e["h"] = {{"1", {{"L", "x"}}}}; }))}}},
      {"factor out of range", {{"d", replaytest::encodeJson(withEntry([](json& e) { e["randTable"] = json::parse("[[500]]"); }))}}},
      {"hit not true/false", {{"d", replaytest::encodeJson(withEntry([](json& e) { e["randTable"] = json::parse("[[100], [\"yes\"]]"); }))}}},
      {"seven lists", {{"d", replaytest::encodeJson(withEntry([](json& e) { e["randTable"] = json::parse("[[],[],[],[],[],[],[]]"); }))}}},
  };
  // Each case gets its own world, so a toast left by one case cannot be counted in the next.
  for (const Case& c : cases) {
    battletest::BattleWorld world;
    // A marker value: a refused record must leave the list as it was, which the last check of the
    // loop compares.
    Data::PvpHeroList = json::array({"untouched"});
    const size_t depth = world.director().sceneStackDepth();
    EXPECT_FALSE(PvpRecord::StartPlayBack(json::array({c.record}), 1)) << c.what;
    // The frames run before the checks so that a scene change that only takes effect on a later
    // frame would still be noticed.
    world.step(2);
    EXPECT_EQ(world.director().sceneStackDepth(), depth) << c.what;
    // Comparing the whole list demands exactly one toast, not merely that the message is among
    // them.
    EXPECT_EQ(gametest::toastTexts(world.director().getRunningScene()),
              std::vector<std::string>{PvpRecord::kBadRecord})
        << c.what;
    EXPECT_EQ(Data::PvpHeroList, json::array({"untouched"})) << c.what;
  }
  // A position outside the list is no record either.
  battletest::BattleWorld world;
  // Positions count from one. The fight itself is sound and the list has one record, so the
  // position 2 is the only reason for a refusal.
  EXPECT_FALSE(PvpRecord::StartPlayBack(json::array({{{"d", replaytest::encodeJson(goodFight())}}}), 2));
  EXPECT_EQ(gametest::toastTexts(world.director().getRunningScene()).size(), 1u);
}

TEST(Reader, ASoundRecordStartsTheReplayBattle) {
  battletest::BattleWorld world;
  const size_t depth = world.director().sceneStackDepth();
  // The values under "rd" describe the opponent: "n" and "i" are expected again below as Name and
  // HeadId in PvpOuser.
  const json records = json::array(
      {{{"d", replaytest::encodeJson(goodFight())}, {"rd", {{"n", "对手"}, {"i", 7}, {"a", 500}}}}});
  auto scene = PvpRecord::StartPlayBack(records, 1);
  ASSERT_TRUE(scene);
  world.step(2);
  EXPECT_EQ(world.director().sceneStackDepth(), depth + 1);
  // The decoded fight is stored whole and unchanged, including the empty object among the roll
  // lists.
  EXPECT_EQ(Data::PvpHeroList, goodFight());
  auto* layer = dynamic_cast<BattleFieldScene*>(
      world.director().getRunningScene()->getChildByTag(BattleFieldScene::kLayerTag));
  ASSERT_TRUE(layer);
  const BattleCtorTable& t = *layer->ctorTable;
  EXPECT_EQ(t.Type, BattleType::Arena);
  // A set pvpRecord is what makes the roll sites read recorded rolls instead of drawing new ones.
  EXPECT_EQ(t.pvpRecord, 1);
  EXPECT_EQ(t.PvpStep, 2);
  EXPECT_EQ(t.step, 1);
  EXPECT_EQ(t.all_step, 1);
  EXPECT_EQ(t.PvpOuser["Name"], "对手");
  EXPECT_EQ(t.PvpOuser["HeadId"], 7);
  // The own side is reduced to its hero ids here; the enemy 102020 must not appear.
  EXPECT_EQ(Data::PlayHeroList, json::array({101020}));
  // These stop the test before at(1, 1) below is dereferenced on a side without units.
  ASSERT_EQ(layer->HeroList->count(1), 1);
  ASSERT_EQ(layer->HeroList->count(2), 1);
  // The recorded rolls came with the unit.
  EXPECT_EQ(layer->HeroList->at(1, 1)->randTable[0], std::vector<int>{100});
  // The JSON true has become 1, since the unit keeps its rolls as integers.
  EXPECT_EQ(layer->HeroList->at(1, 1)->randTable[1], std::vector<int>{1});
}

TEST(Reader, AnEntryBecomesAUnitWithItsClassFigureAndWornItems) {
  battletest::BattleWorld world;
  json e = replaytest::record(101020, 12, 2, 1);
  e["b"] = 7;  // read as a class: purple
  e["g"] = {12, 5, 0};
  // Slot "5" holds a plain 0 and is skipped, so three keys give two worn items. Slot "4" has a
  // table with zeros and still counts as worn, with level and experience 0. Both items are
  // expected with the id 301010, which their tables do not carry.
  e["h"] = json::parse(R"({"1": {"L": 2, "E": 30}, "4": {"L": 0, "E": 0}, "5": 0})");
  e["randTable"] = json::parse("[[99]]");
  HeroPro p = PvpRecord::unitOf(e);
  EXPECT_EQ(p.Id, 101020);
  EXPECT_EQ(p.Star, 2);
  EXPECT_EQ(p.Lv, 12);
  EXPECT_EQ(p.TotalClass, 1);
  // The quality is looked up from the class figure 7, not copied from it.
  EXPECT_EQ(p.Quality, CardInfo::getCardQuality(7));
  EXPECT_EQ(p.SkillLv, (std::array<int, 3>{12, 5, 0}));
  ASSERT_TRUE(p.EquipList);
  ASSERT_EQ(p.EquipList->size(), 2u);  // only the table values
  EXPECT_EQ((*p.EquipList)[0], (EquipSlot{301010, true, 2, 30}));
  EXPECT_EQ((*p.EquipList)[1], (EquipSlot{301010, true, 0, 0}));
  // unitOf passes the rolls on as raw JSON in extra; the typed lists are checked on the battle's
  // units in the test above.
  EXPECT_EQ(p.extra["randTable"], json::parse("[[99]]"));
}

TEST(Reader, BattleOrderIsRowThenJobThenId) {
  // Sets only the three sort keys, so nothing else can decide the order.
  auto block = [](int id, int row, int type) {
    HeroPro p;
    p.Id = id;
    p.HPosition = row;
    p.HType = type;
    return p;
  };
  std::vector<HeroPro> side = {block(105, 2, 3), block(101, 3, 1), block(104, 1, 4),
                               block(103, 1, 2), block(102, 1, 4), block(100, 2, 3)};
  std::vector<int> order;
  for (const HeroPro& p : PointsLayer::heroSort(side)) order.push_back(p.Id);
  // Row 1 comes first: 103 with job 2, then 102 and 104, which share job 4 and are split by id.
  // Row 2 has 100 and 105, both job 3, again by id. Hero 101 has the lowest job but stands in row
  // 3, so it comes last.
  EXPECT_EQ(order, (std::vector<int>{103, 102, 104, 100, 105, 101}));
}

}  // namespace
