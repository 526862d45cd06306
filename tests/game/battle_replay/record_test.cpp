// Writing the fight record: the roll lists' form, an own unit in the opponents' form, the
// opponent's records matched to their units by hero id, and the text the end request carries.
#include <gtest/gtest.h>

#include "Layer/Index/PvpRecord.h"
#include "lib/Data.h"
#include "scene/battle/BattleRecord.h"
#include "tests/game/battle/BattleWorld.h"
#include "tests/game/battle_replay/ReplayWorld.h"

namespace {

using nlohmann::json;

BattleUnitPtr unit(int id, std::array<std::vector<int>, 6> rolls = {}) {
  auto u = std::make_shared<BattleUnit>();
  u->Id = id;
  u->randTable = std::move(rolls);
  return u;
}

TEST(Record, RollListsAreFactorsThenTrueOrFalse) {
  auto u = unit(101020, {{{100, 95}, {1, 0}, {1}, {}, {0}, {}}});
  EXPECT_EQ(BattleRecord::rolls(*u),
            json::parse(R"([[100, 95], [true, false], [true], [], [false], []])"));
  EXPECT_EQ(BattleRecord::rolls(BattleUnit{}), json::parse("[[], [], [], [], [], []]"));
}

TEST(Record, AnOwnUnitIsWrittenInTheOpponentsForm) {
  auto u = unit(101020);
  u->HStar = 3;
  u->Star = 3;
  u->Lv = 25;
  u->TotalClass = 5;
  u->Quality = 3;
  u->SkillLv = std::array<int, 3>{25, 20, 0};
  u->EquipList = std::vector<EquipSlot>{{201010, true, 3, 40}, {0, false, {}, {}}, {203010, true, 0, 0}};
  json e = BattleRecord::ownEntry(*u);
  EXPECT_EQ(e["c"], 101020);
  EXPECT_EQ(e["d"], 3);
  EXPECT_EQ(e["f"], 25);
  EXPECT_EQ(e["g"], json({25, 20, 0}));
  EXPECT_EQ(e["i"], 5);
  EXPECT_EQ(e["b"], 5);  // the class figure, not the quality 3
  EXPECT_EQ(e["h"], json::parse(R"({"1": {"L": 3, "E": 40}, "3": {"L": 0, "E": 0}})"));
  EXPECT_EQ(e["randTable"].size(), 6u);
  // Without skill levels the battle uses the unit's level for each.
  u->SkillLv.reset();
  EXPECT_EQ(BattleRecord::ownEntry(*u)["g"], json({25, 25, 25}));
}

TEST(Record, TheOpponentsRecordsKeepTheirOrderAndGetTheirOwnUnitsRolls) {
  BattleHeroList list;
  list.side(1).push_back(unit(101020, {{{100}, {1}, {}, {}, {}, {}}}));
  // Battle order differs from the received order; one hero appears twice.
  list.side(2).push_back(unit(102020, {{{91}, {1}, {}, {}, {}, {}}}));
  list.side(2).push_back(unit(103030, {{{92}, {0}, {}, {}, {}, {}}}));
  list.side(2).push_back(unit(101010, {{{93}, {1}, {}, {}, {}, {}}}));
  list.side(2).push_back(unit(102020, {{{94}, {0}, {}, {}, {}, {}}}));
  const json received = json::array({{{"c", 101010}, {"a", 7}}, {{"c", 102020}}, {{"c", 103030}},
                                      {{"c", 102020}}, {{"c", 109999}}});
  json record = BattleRecord::build(list, received);
  ASSERT_EQ(record.size(), 2u);
  ASSERT_EQ(record[0].size(), 1u);
  EXPECT_EQ(record[0][0]["randTable"][0], json({100}));
  const json& enemies = record[1];
  ASSERT_EQ(enemies.size(), 5u);
  const int factors[] = {93, 91, 92, 94};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(enemies[k]["c"], received[k]["c"]);
    EXPECT_EQ(enemies[k]["randTable"][0], json({factors[k]})) << k;
  }
  EXPECT_EQ(enemies[0]["a"], 7);  // the rest of the record as received
  EXPECT_EQ(enemies[4]["randTable"], BattleRecord::rolls(BattleUnit{}));  // no unit: no rolls
}

TEST(Record, OnlyArenaAndRobbingFightsCarryTheText) {
  battletest::BattleWorld world;  // the reader checks heroes against the tables
  BattleHeroList list;
  list.side(1).push_back(unit(101020, {{{100}, {1}, {}, {}, {}, {}}}));
  list.side(2).push_back(unit(102020));
  Data::EPlayHeroList = json::array({{{"c", 102020}, {"d", 1}, {"f", 10}, {"i", 1}, {"b", 1}}});
  BattleCtorTable t;
  for (int type : {BattleType::Raid, BattleType::Treasure, BattleType::HeroicRaid, BattleType::FourBeast}) {
    t.Type = type;
    EXPECT_EQ(BattleRecord::textFor(t, list), "") << type;
  }
  for (int type : {BattleType::Arena, BattleType::TalismanRob}) {
    t.Type = type;
    const std::string d = BattleRecord::textFor(t, list);
    EXPECT_EQ(replaytest::decodeText(d), BattleRecord::build(list, Data::EPlayHeroList)) << type;
    // The reader takes back what the writer wrote.
    auto back = PvpRecord::decode(d);
    ASSERT_TRUE(back) << type;
    EXPECT_EQ(*back, replaytest::decodeText(d));
  }
  Data::EPlayHeroList = json::array();
}

}  // namespace
