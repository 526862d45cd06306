// The data store's rules: exp and level on the player curve, the level-up stamina bonus, the
// hero level cap, the stamina clamp and countdown, chapter caps, and the setters of the
// server's short-keyed records.
#include <gtest/gtest.h>

#include "Layer/Index/TeamUpLayer.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/support/Probes.h"
#include "tests/game/support/RuntimeWorld.h"

using gametest::Answer;
using nlohmann::json;

namespace {

// Fixture for the tests below. Each TEST_F gets a newly built fixture, so a test starts with its
// own world. The pattern is mostly the same: write a record through a Data setter, let the world's
// clock run where the effect is delayed, then read the stored fields back.
class DataStore : public ::testing::Test {
 protected:
  gametest::RuntimeWorld world;

  // The fallback -999 makes a field that was not stored fail its check. Neither 0 nor -1 would do,
  // since both are real values here: PowerTime rests at -1 and Power can be 0.
  int64_t user(const char* key) { return Data::userInt(key, -999); }
  std::vector<TeamUpLayer*> popups() { return gametest::childrenOf<TeamUpLayer>(world.scene()); }
};

// The setter turns level and exp into a running total and looks that up on the curve. Levels 1 to
// 9 take 325, so 325 + 125 = 450. Level 10 ends at 415, which leaves level 11 with 450 - 415 = 35.
TEST_F(DataStore, ExpPastTheLevelEndRaisesTheLevel) {
  Data::setUserList({{"Level", 10}, {"Exp", 0}, {"Power", 20}, {"MaxPower", 60}});
  Data::setUserList({{"Exp", 125}});
  EXPECT_EQ(user("Level"), 11);
  EXPECT_EQ(user("Exp"), 35);
  EXPECT_EQ(user("TotalExp"), 450);
  EXPECT_EQ(user("Power"), 20 + 8);  // 5 x 10^0.21 = 8.109...
  // The hero cap is recomputed by the same call, although the record carried only Exp. At level 11
  // it stands above the player's level, while at level 20 the two are equal.
  EXPECT_EQ(user("HLevel_max"), 15);
}

// The bonus is stored at once but the popup is built by a delayed callback. By then Power is
// already 28, so the old level and stamina have to be captured when the level changes, not read
// when the popup opens.
TEST_F(DataStore, LevelUpPopupOpensAHundredthOfASecondLaterWithTheOldValues) {
  Data::setUserList({{"Level", 10}, {"Exp", 0}, {"Power", 20}});
  Data::setUserList({{"Exp", 125}});
  // Checked before any frame runs: opening the popup directly inside the setter would fail here.
  EXPECT_TRUE(popups().empty());
  world.step();
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(popups()[0]->getLocalZOrder(), 10001);
  EXPECT_EQ(popups()[0]->m_oldLevel, 10);
  EXPECT_EQ(popups()[0]->m_oldPower, 20);
}

// T(n) in the rows is the total exp needed to finish level n. The expected total is T(level - 1)
// plus the gain, and the expected exp is what remains after the last finished level. For level 3
// with 20 exp that is 50 + 20 = 70, short of the next level, so both fields stay as given.
TEST_F(DataStore, ExpGainsLandOnTheRightLevel) {
  struct Case {
    int level;
    int64_t exp;
    int64_t wantLevel, wantExp, wantTotal;
  } cases[] = {
      {1, 500, 11, 85, 500},            // T(10) 415 <= 500 < T(11) 525: ten levels at once
      {45, 10000, 49, 2000, 28985},     // 10000 + T(44) 18985
      {45, 20000, 50, 9800, 38985},     // beyond the last row: the top level
      {49, 2200, 50, 0, 29185},         // exactly T(49)
      {50, 5000, 50, 5000, 34185},      // the top level keeps counting
      {3, 20, 3, 20, 70},               // no level passed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " exp " << c.exp);
    // Emptying the record first keeps the level of the previous case from counting as the earlier
    // level of this one.
    Data::userList = json::object();
    Data::setUserList({{"Level", c.level}, {"Power", 0}});
    Data::setUserList({{"Exp", c.exp}});
    EXPECT_EQ(user("Level"), c.wantLevel);
    EXPECT_EQ(user("Exp"), c.wantExp);
    EXPECT_EQ(user("TotalExp"), c.wantTotal);
  }
}

// A json object iterates its keys in sorted order, so Exp would come before Level. The setter must
// take Level first: the 125 exp then counts from level 10 and gives level 11 with 35. Counted from
// level 3 it would land elsewhere.
TEST_F(DataStore, LevelBeforeExpWhenARecordCarriesBoth) {
  Data::setUserList({{"Level", 3}, {"Power", 10}});
  Data::setUserList({{"Exp", 125}, {"Level", 10}});
  EXPECT_EQ(user("Level"), 11);
  EXPECT_EQ(user("Exp"), 35);
  // The rise from 3 to 10 and on to 11 pays a single bonus. Paying for the step from level 10 as
  // well would add another 8.
  EXPECT_EQ(user("Power"), 10 + 6);  // one bonus, from the old level 3: 5 x 3^0.21 = 6.30
}

// The new level picks the band and the old level sets the amount. Up to level 20 the bonus is 5 x
// old^0.21 rounded to nearest: from 12 it is 8.43, so 8, and from 13 it is 8.57, so 9. In the rows
// reaching 21 to 30 it is old + 20, and in those reaching 41 and 46 it is old + 30. The jump from
// 1 to 30 shows the split: 1 + 20 = 21, not the 5 that level 1 would earn on the curve.
TEST_F(DataStore, LevelUpBonusBands) {
  struct Case {
    int from, to;
    int64_t bonus;
  } cases[] = {{1, 2, 5},   {2, 3, 6},   {3, 4, 6},   {4, 5, 7},   {6, 7, 7},   {7, 8, 8},
               {12, 13, 8}, {13, 14, 9}, {19, 20, 9}, {20, 21, 40}, {25, 26, 45}, {40, 41, 70},
               {45, 46, 75}, {1, 30, 21}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    Data::userList = json::object();
    Data::setUserList({{"Level", c.from}, {"Power", 10}, {"MaxPower", 60}});
    Data::setUserList({{"Level", c.to}});
    // The bonus is not held to MaxPower: from level 45 the result is 10 + 75 = 85 with a maximum
    // of 60.
    EXPECT_EQ(user("Power"), 10 + c.bonus);
  }
}

// The first Level a record receives has nothing to rise from, so a login does not pay a bonus. An
// equal or a lower level pays none either.
TEST_F(DataStore, NoBonusWithoutARiseOrWithoutAnEarlierLevel) {
  Data::setUserList({{"Level", 12}, {"Power", 10}});
  EXPECT_EQ(user("Power"), 10);
  Data::setUserList({{"Level", 12}});
  Data::setUserList({{"Level", 11}});
  EXPECT_EQ(user("Power"), 10);
  // Popups open a frame late, so the check for none means something only after a step.
  world.step();
  EXPECT_TRUE(popups().empty());
}

// The cap follows the level only upwards. A stored 30, higher than the level alone gives, must
// survive the next level change.
TEST_F(DataStore, HeroLevelCapFollowsTheLevelAndIsNeverLowered) {
  Data::setUserList({{"Level", 20}});
  EXPECT_EQ(user("HLevel_max"), 20);
  Data::setUserList({{"HLevel_max", 30}});
  Data::setUserList({{"Level", 21}});
  EXPECT_EQ(user("HLevel_max"), 30);
}

// Negative stamina is stored as 0. The countdown value -1 means at rest, and it stays -1 while
// Power equals MaxPower.
TEST_F(DataStore, StaminaIsClampedAndItsCountdownRestartsBelowTheCap) {
  Data::setUserList({{"Power", -3}});
  EXPECT_EQ(user("Power"), 0);
  Data::setUserList({{"MaxPower", 60}, {"PowerTime", -1}, {"Power", 60}});
  EXPECT_EQ(user("PowerTime"), -1);
  Data::setUserList({{"Power", 59}});
  // Dropping from 60 to 59 finds the countdown at rest and starts it at the full 360.
  EXPECT_EQ(user("PowerTime"), 360);
  Data::setUserList({{"PowerTime", 100}, {"Power", 58}});
  // A countdown already running is left alone. Restarting it on each spend would push the next
  // point further away every time the player uses stamina.
  EXPECT_EQ(user("PowerTime"), 100);
}

// When the chapter number is too high, the stage number sent with it is replaced as well: chapter
// 9 stage 3 becomes chapter 8 stage 20, its last one. A chapter within range keeps its stage, as 8
// and 4 do at the end.
TEST_F(DataStore, ChaptersBeyondTheLastAreCapped) {
  Data::setUserList({{"MaxIns", 9}, {"MaxClass", 3}, {"MaxJIns", 12}, {"MaxJClass", 1}});
  EXPECT_EQ(user("MaxIns"), 8);
  EXPECT_EQ(user("MaxClass"), 20);  // stages of normal chapter 8
  EXPECT_EQ(user("MaxJIns"), 8);
  EXPECT_EQ(user("MaxJClass"), 7);  // stages of elite chapter 8
  Data::setUserList({{"MaxIns", 8}, {"MaxClass", 4}});
  EXPECT_EQ(user("MaxClass"), 4);
}

// Null, a number, a string and an array are each passed in. None may throw or disturb the Gold
// stored before.
TEST_F(DataStore, RecordsThatAreNotObjectsAreIgnored) {
  Data::setUserList({{"Gold", 5}});
  for (const json& bad : {json(), json(3), json("x"), json::array({1, 2})}) Data::setUserList(bad);
  EXPECT_EQ(Data::userList, json({{"Gold", 5}}));
}

// ---- the one-second tick ----

TEST_F(DataStore, TickAddsAStaminaPointEvery361SecondsUpToTheCapThenRests) {
  // load hooks the one-second tick to the director's clock; the time-based tests need it before
  // any time is run.
  Data::load(world.director());
  Data::setUserList({{"MaxPower", 60}, {"PowerTime", 360}, {"Power", 57}});
  // The extra half second keeps the checks between two ticks, so rounding in the summed frame
  // times cannot move a tick across a check. After 360 ticks the countdown is at 0 and the point
  // is still to come; tick 361 adds it and sets 360 again.
  world.runFor(360.5);
  EXPECT_EQ(user("Power"), 57);
  EXPECT_EQ(user("PowerTime"), 0);
  world.runFor(1.0);
  EXPECT_EQ(user("Power"), 58);
  EXPECT_EQ(user("PowerTime"), 360);
  // Two more rounds of 361 ticks bring Power from 58 to 60.
  world.runFor(361.0 * 2);
  EXPECT_EQ(user("Power"), 60);
  EXPECT_EQ(user("PowerTime"), 360);  // the point that reached the cap restarted it
  world.runFor(361.0);
  EXPECT_EQ(user("Power"), 60);
  // The last countdown runs out at the cap, so it adds no point and goes to rest at -1. The next
  // 1000 seconds leave it there.
  EXPECT_EQ(user("PowerTime"), -1);
  world.runFor(1000.0);
  EXPECT_EQ(user("PowerTime"), -1);
  // Spending stamina starts it again.
  Data::setUserList({{"Power", 54}});
  // Writing a Power below the cap restarts the countdown through the setter, without waiting for a
  // tick.
  EXPECT_EQ(user("PowerTime"), 360);
  world.runFor(361.0);
  EXPECT_EQ(user("Power"), 55);
}

// Two ticks fall within 2.5 seconds, so 3 becomes 1. The later five seconds hold more ticks than
// are left, which shows that the count stops at 0 and does not go negative.
TEST_F(DataStore, TickCountsTheVipCardDownToZero) {
  Data::load(world.director());
  Data::setUserList({{"VipT", 3}});
  world.runFor(2.5);
  EXPECT_EQ(user("VipT"), 1);
  world.runFor(5.0);
  EXPECT_EQ(user("VipT"), 0);
}

// With an empty record the tick must not create fields, or a logged-out player would seem to have
// data. The teardown leaves the tick hooked up, so the next login works without a second load.
TEST_F(DataStore, TickDoesNothingWithoutAPlayerRecordAndKeepsRunningAfterATeardown) {
  Data::load(world.director());
  world.runFor(5.0);
  EXPECT_TRUE(Data::userList.empty());
  Data::destroyInstance();
  Data::setUserList({{"MaxPower", 10}, {"PowerTime", 2}, {"Power", 1}});
  // PowerTime 2 needs three ticks for a point: down to 1, down to 0, then the gain.
  world.runFor(3.5);
  EXPECT_EQ(user("Power"), 2);
}

// ---- currencies ----

TEST_F(DataStore, CurrencyGainsByPropId) {
  // Power and MaxPower are present so that the stamina gain has something to add to, and Level and
  // Exp so that the exp gain can be placed on the curve.
  Data::setUserList({{"Level", 10}, {"Exp", 0}, {"Gold", 10}, {"YB", 5}, {"Power", 3}, {"MaxPower", 60}});
  json silver = {{"b", 299997}, {"c", 100}};
  Data::setMoneyDetailById(silver);
  EXPECT_EQ(user("Gold"), 110);
  // The argument is changed in place: the short keys b and c are also written out as Id and Num,
  // so a caller can go on to use the long names. The ingots below show that a record already using
  // them is accepted too.
  EXPECT_EQ(silver["Id"], 299997);
  EXPECT_EQ(silver["Num"], 100);
  json ingots = {{"Id", 299998}, {"Num", 7}};
  Data::setMoneyDetailById(ingots);
  EXPECT_EQ(user("YB"), 12);
  json stamina = {{"b", 299995}, {"c", 4}};
  Data::setMoneyDetailById(stamina);
  EXPECT_EQ(user("Power"), 7);
  json exp = {{"b", 299996}, {"c", 125}};
  Data::setMoneyDetailById(exp);
  // Exp gained as a prop goes through the same curve as Exp in a player record, so it can raise
  // the level.
  EXPECT_EQ(user("Level"), 11);
  EXPECT_EQ(user("Exp"), 35);
  json arena = {{"b", 299994}, {"c", 30}};
  Data::setMoneyDetailById(arena);
  Data::setMoneyDetailById(arena);
  // Arena currency is kept in the shop list, not in the player record. The same reply applied
  // twice adds up, 30 + 30, so a reply must be applied once only.
  EXPECT_EQ(Data::PvpShopList["DFB"], 60);
  json other = {{"b", 200010}, {"c", 30}};
  // A prop id that is not one of the player's currencies must leave the player record exactly as
  // it was.
  json before = Data::userList;
  Data::setMoneyDetailById(other);
  EXPECT_EQ(Data::userList, before);
}

// ---- chapters ----

TEST_F(DataStore, NormalChapterTakesStarsAttemptsAndTheServersDrops) {
  // The key r has two meanings: at the top it maps stage numbers to stars, inside a stage it lists
  // the drops. The maps r, t and bt may skip stages, and the three stages here cover the different
  // gaps.
  json reply = {{"Type", 1}, {"i", 1},
                {"a", {{"1", {{"r", {301010, 200100}}}}, {"2", json::object()}, {"3", json::object()}}},
                {"r", {{"1", 3}, {"2", 1}}}, {"t", {{"1", 5}}}, {"bt", {{"2", 1}}}, {"o", 1}};
  Data::setPointsList(1, reply);
  const auto& chapter = Data::pointsOf(1).at(1);
  ASSERT_EQ(chapter.InstanceLen, 3);
  ASSERT_EQ(chapter.Detail.size(), 3u);
  EXPECT_EQ(chapter.Name, "珞珈山");
  EXPECT_EQ(chapter.Open, 1);
  const auto& s1 = *chapter.Detail[0];
  // The row is a variant whose type depends on the chapter family, so the type is asserted before
  // std::get, which throws on a mismatch.
  ASSERT_TRUE(std::holds_alternative<conf::CampaignStage>(s1.row));
  EXPECT_EQ(std::get<conf::CampaignStage>(s1.row).ClassIndex, 1);
  EXPECT_EQ(s1.ClearanceStar, 3);
  EXPECT_EQ(s1.DropGoods, json({301010, 200100}));
  EXPECT_EQ(s1.LastTimes, 5);
  // The battle reads the row's numbers from the record itself.
  const auto& row1 = std::get<conf::CampaignStage>(s1.row);
  EXPECT_EQ(s1.Power, row1.Power);
  EXPECT_EQ(s1.TeamExp, row1.TeamExp);
  EXPECT_EQ(s1.HeroExp, row1.HeroExp);
  EXPECT_EQ(s1.SBoss, row1.SBoss);
  // For a normal stage, no entry in bt leaves the purchases unset, while no entry in t gives 0
  // attempts. Elite stages differ: there missing purchases count as 0.
  EXPECT_FALSE(s1.BuyTimes.has_value());
  const auto& s2 = *chapter.Detail[1];
  EXPECT_EQ(s2.ClearanceStar, 1);
  EXPECT_EQ(s2.DropGoods, json::array());
  EXPECT_EQ(s2.LastTimes, 0);
  EXPECT_EQ(s2.BuyTimes, 1);
  // A stage without a star entry has no star value at all, which keeps it distinct from a stage
  // holding 0.
  EXPECT_FALSE(chapter.Detail[2]->ClearanceStar.has_value());
  EXPECT_EQ(std::get<conf::CampaignStage>(chapter.Detail[2]->row).ClassIndex, 3);
}

// Here the stages come as an array instead of an object; the first element is stage 1. The reply
// has no drops, so they are put together from the stage's row.
TEST_F(DataStore, EliteChapterDropsComeFromItsRowAndMissingPurchasesCountZero) {
  Data::setPointsList(3, {{"i", 1}, {"a", json::array({json::object(), json::object()})}, {"o", 0}});
  const auto& chapter = Data::pointsOf(3).at(1);
  ASSERT_EQ(chapter.Detail.size(), 2u);
  // Equ "80|301010|301014" and Soul "35|10202500" without their leading numbers.
  EXPECT_EQ(chapter.Detail[0]->DropGoods, json({301010, 301014, 10202500}));
  EXPECT_EQ(chapter.Detail[0]->BuyTimes, 0);
  EXPECT_EQ(chapter.Detail[0]->LastTimes, 0);
  // rfind with position 0 can match only at the very start, so a result of 0 means the name begins
  // with this prefix.
  EXPECT_EQ(chapter.Name.rfind("噩梦", 0), 0u);
}

// In this family t is a single number for the whole chapter and not a map by stage, so the
// attempts go on the chapter and the stage's own field stays unset.
TEST_F(DataStore, TreasureDungeonKeepsItsAttemptsOnTheChapter) {
  Data::setPointsList(2, {{"i", 1}, {"a", {{"1", json::object()}}}, {"t", 2}, {"o", 1}});
  const auto& dungeon = Data::pointsOf(2).at(1);
  ASSERT_EQ(dungeon.Detail.size(), 1u);
  EXPECT_EQ(dungeon.LastTimes, 2);
  EXPECT_FALSE(dungeon.Detail[0]->LastTimes.has_value());
  EXPECT_EQ(dungeon.Detail[0]->DropGoods, json({200100, 200101}));
  ASSERT_TRUE(std::holds_alternative<conf::DongTianStage>(dungeon.Detail[0]->row));
}

// Stages are matched by their key, not by position. Keys 1 and 3 give a list of two, with stage 3
// at index 1, and the key x is dropped because it is not a number. Matching by position would give
// stage 3 the stars and attempts of stage 2.
TEST_F(DataStore, AStageListWithAGapKeepsEveryStage) {
  Data::setPointsList(1, {{"i", 1}, {"a", {{"3", json::object()}, {"1", json::object()}, {"x", json::object()}}},
                          {"r", {{"1", 3}, {"3", 1}}}, {"t", {{"3", 4}}}});
  const auto& chapter = Data::pointsOf(1).at(1);
  ASSERT_EQ(chapter.Detail.size(), 2u);
  EXPECT_EQ(chapter.InstanceLen, 2);
  EXPECT_EQ(std::get<conf::CampaignStage>(chapter.Detail[0]->row).ClassIndex, 1);
  EXPECT_EQ(chapter.Detail[0]->ClearanceStar, 3);
  EXPECT_EQ(std::get<conf::CampaignStage>(chapter.Detail[1]->row).ClassIndex, 3);
  EXPECT_EQ(chapter.Detail[1]->ClearanceStar, 1);
  EXPECT_EQ(chapter.Detail[1]->LastTimes, 4);
  // Stage 3 is found by its number, not by its place in the list.
  EXPECT_EQ(Data::stageOf(1, 1, 3), chapter.Detail[1]);
  // A stage missing from the reply gives a null pointer, so callers of stageOf have to check the
  // result.
  EXPECT_EQ(Data::stageOf(1, 1, 2), nullptr);
}

// The second reply replaces the chapter instead of merging into it: stage 2 disappears, and
// stageOf must no longer find it. A chapter that was not loaded gives null as well.
TEST_F(DataStore, ANewChapterReplyReplacesTheOldRecord) {
  Data::setPointsList(1, {{"i", 2}, {"a", {{"1", json::object()}, {"2", json::object()}}}});
  Data::setPointsList(1, {{"i", 2}, {"a", {{"1", json::object()}}}, {"r", {{"1", 2}}}});
  EXPECT_EQ(Data::pointsOf(1).at(2).InstanceLen, 1);
  EXPECT_EQ(Data::stageOf(1, 2, 1), Data::pointsOf(1).at(2).Detail[0]);
  EXPECT_EQ(Data::stageOf(1, 2, 2), nullptr);
  EXPECT_EQ(Data::stageOf(1, 3, 1), nullptr);
  EXPECT_EQ(Data::pointsOf(1).at(2).Detail[0]->ClearanceStar, 2);
}

// ---- login records ----

TEST_F(DataStore, ServerRecordsAreStoredUnderTheirLongNames) {
  Data::setLoadLogin({{"v", "1.2"}, {"s", 1},
                      {"server", {{"n", "蓬莱"}, {"ip", "10.0.0.1"}, {"p", 8877}, {"r", 0}, {"s", 2},
                                  {"l", 1}, {"Id", 6}, {"x", "kept"}}}});
  EXPECT_EQ(Data::LoadLoginList["Version"], "1.2");
  EXPECT_EQ(Data::LoadLoginList["Stat"], 1);
  EXPECT_EQ(Data::LoadLoginList["Server"],
            json({{"Name", "蓬莱"}, {"Ip", "10.0.0.1"}, {"Port", 8877}, {"IsRole", 0}, {"Stat", 2},
                  {"IsLast", 1}, {"Id", 6}, {"x", "kept"}}));
  // The id of the server in the login reply also becomes the current ServerId.
  EXPECT_EQ(Data::ServerId, 6);
  Data::setServerList(json::array({{{"n", "一"}, {"Id", 1}}, {{"n", "二"}, {"Id", 2}, {"s", "../../x"}}}));
  ASSERT_EQ(Data::ServerList.size(), 2u);
  EXPECT_EQ(Data::ServerList[1]["Name"], "二");
  // A status that would go into a picture path must be a whole number.
  EXPECT_FALSE(Data::ServerList[1].contains("Stat"));
}

// The record is merged: Type stays 2 when the second call does not carry it. The data field
// arrives as JSON text and is parsed into an object with complete and detail.
TEST_F(DataStore, GuideRecordTakesShortOrLongKeysAndParsesItsData) {
  Data::setGuide({{"done", 12}, {"ty", 2}, {"jy", 1}, {"data", ""}, {"other", 5}});
  const json& g = Data::GuideList["Guide"];
  EXPECT_EQ(g["Done"], 12);
  EXPECT_EQ(g["Type"], 2);
  EXPECT_EQ(g["JYIns"], 1);
  EXPECT_EQ(g["data"], json({{"complete", json::object()}, {"detail", json::object()}}));
  EXPECT_FALSE(g.contains("other"));
  Data::setGuide({{"Done", 14}, {"data", R"({"complete":{"12":1},"detail":[1]})"}});
  EXPECT_EQ(Data::GuideList["Guide"]["Done"], 14);
  EXPECT_EQ(Data::GuideList["Guide"]["Type"], 2);
  EXPECT_EQ(Data::GuideList["Guide"]["data"]["complete"], json({{"12", 1}}));
  // The text held an array for detail. It is replaced by an empty object, so readers can look up
  // keys without checking the type first.
  EXPECT_EQ(Data::GuideList["Guide"]["data"]["detail"], json::object());
  Data::setGuide({{"data", "not json"}});
  // Text that does not parse gives the empty structure and no exception. The earlier complete
  // entry is gone too, because data is replaced as a whole.
  EXPECT_EQ(Data::GuideList["Guide"]["data"]["complete"], json::object());
}

// The second record sets a back to 0 and leaves out e and j, whose flags must stay at 1. A long
// name such as EquipState is accepted next to the wire keys, and the unknown z is ignored.
TEST_F(DataStore, StateFlagsByWireKeyAbsentOnesKept) {
  Data::setState({{"a", 1}, {"e", 1}, {"j", 1}, {"EquipState", 1}, {"z", 1}});
  Data::setState({{"a", 0}, {"d", 1}});
  EXPECT_EQ(Data::State.GTaskState, 0);
  EXPECT_EQ(Data::State.ZMState, 1);
  EXPECT_EQ(Data::State.MailState, 1);
  EXPECT_EQ(Data::State.FourBeastState, 1);
  EXPECT_EQ(Data::State.EquipState, 1);
  EXPECT_EQ(Data::State.DTaskState, 0);
}

// The value of c chooses the side list, and units keep their order within it. Short keys are
// decoded by depth: a is the Id of a unit but the Time of a report entry. Keys without a long
// name, such as zz and q, are dropped.
TEST_F(DataStore, ArenaStartGroupsDecodedUnitsBySide) {
  Data::setPvpStartList({{"a", 1},
                         {"b", json::array({{{"a", 101020}, {"c", 1}, {"g", 3}, {"h", 30}, {"zz", 1},
                                              {"u", json::array({{{"a", 1.5}, {"f", 120}, {"q", 9}}})}},
                                             {{"a", 150301}, {"c", 2}, {"t", 900}},
                                             {{"a", 101030}, {"c", 1}}})}});
  // The units are moved out to PvpHeroList, which leaves Detail as an empty object.
  EXPECT_EQ(Data::PvpStartList, json({{"Result", 1}, {"Detail", json::object()}}));
  ASSERT_EQ(Data::PvpHeroList["1"].size(), 2u);
  ASSERT_EQ(Data::PvpHeroList["2"].size(), 1u);
  EXPECT_EQ(Data::PvpHeroList["1"][0],
            json({{"Id", 101020}, {"step", 1}, {"Level", 30},
                  {"Report", json::array({{{"Time", 1.5}, {"Hurt", 120}}})}}));
  EXPECT_EQ(Data::PvpHeroList["2"][0], json({{"Id", 150301}, {"step", 2}, {"Capa", 900}}));
  EXPECT_EQ(Data::PvpHeroList["1"][1]["Id"], 101030);
  Data::setPvpStartList(json("nope"));
  // A message that is not an object leaves the previous start record in place.
  EXPECT_EQ(Data::PvpStartList["Result"], 1);
}

// Stars, level and quality sort downwards, and so does Id: 103 comes before 101, which is
// otherwise equal. 102 leads on stars despite level 1, and 105 beats the other four-star heroes by
// one level despite its lowest quality.
TEST_F(DataStore, HeroSortStarsThenLevelQualityAndId) {
  json heroes = json::array({{{"Id", 101}, {"HStar", 4}, {"Lv", 50}, {"Quality", 4}},
                             {{"Id", 102}, {"HStar", 5}, {"Lv", 1}, {"Quality", 1}},
                             {{"Id", 103}, {"HStar", 4}, {"Lv", 50}, {"Quality", 4}},
                             {{"Id", 104}, {"HStar", 4}, {"Lv", 50}, {"Quality", 2}},
                             {{"Id", 105}, {"HStar", 4}, {"Lv", 51}, {"Quality", 1}}});
  Data::DataHelper::sortHero(heroes);
  std::vector<int> ids;
  for (const auto& h : heroes) ids.push_back(h["Id"]);
  EXPECT_EQ(ids, (std::vector<int>{102, 105, 103, 101, 104}));

  // The same helper sorts plain structs with these member names. It also returns the sorted list,
  // so the call can be used inside an expression.
  struct Hero {
    int Id, HStar, Lv, Quality;
  };
  std::vector<Hero> typed = {{1, 4, 50, 3}, {2, 5, 1, 1}};
  EXPECT_EQ(Data::DataHelper::sortHero(typed)[0].Id, 2);
}

// ---- teardown and the login commands ----

TEST_F(DataStore, TeardownReturnsToTheLoggedOutStateKeepingTheInstallation) {
  Data::ServerId = 5;
  Data::Version = "1.4";
  Data::Device = "PC";
  Data::Mac = "0123456789abcdef0123456789abcdef";
  Data::status = Data::kStatusHub;
  Data::Tocken = "tok";
  Data::userList = {{"UId", 1}};
  Data::sdkList = {{"puid", "p"}};
  Data::setState({{"a", 1}});
  Data::setPointsList(1, {{"i", 1}, {"a", {{"1", json::object()}}}});
  Data::mLayer = eng::Node::create();
  Data::destroyInstance();
  EXPECT_EQ(Data::ServerId, 5);
  EXPECT_EQ(Data::Version, "1.4");
  EXPECT_EQ(Data::Mac, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(Data::status, Data::kStatusHub);
  EXPECT_EQ(Data::MaxAllIns, 8);
  EXPECT_EQ(Data::Tocken, "");
  EXPECT_TRUE(Data::userList.empty());
  EXPECT_TRUE(Data::sdkList.empty());
  EXPECT_EQ(Data::State.GTaskState, 0);
  // Families are numbered from 1, so the loop runs up to and including kFamilies.
  for (int f = 1; f <= Data::kFamilies; ++f) EXPECT_TRUE(Data::pointsOf(f).empty());
  EXPECT_FALSE(Data::mLayer);
  // The scene reference is not simply cleared; after the teardown it points to the scene that is
  // running.
  EXPECT_EQ(Data::mScene.get(), world.director().getRunningScene());
}

// The phone record has no channel here. Sending fills in 1 and also writes it back to sdkList, so
// later requests find the same channel.
TEST_F(DataStore, AccountLoginSendsThePhoneRecordWithChannelOne) {
  auto& net = world.record();
  Data::sdkList = {{"puid", "u-7"}, {"token", "pt"}};
  Data::sendLoginHttp();
  EXPECT_EQ(net.last().c, Command::AccountLogin);
  EXPECT_EQ(net.last().p["ptid"], "u-7");
  EXPECT_EQ(net.last().p["chan"], 1);
  EXPECT_EQ(net.last().p["toc"], "pt");
  EXPECT_EQ(Data::sdkList["channel"], 1);
}

TEST_F(DataStore, GameLoginStoresTheTokenAndOpensLoadingAHundredthLater) {
  auto& net = world.record();
  Data::sdkList = {{"channel", 1}, {"isLogin", 1}};
  Data::Device = "PC";
  // The answer must be queued before the request goes out, because it is used for the next request
  // sent.
  net.answerNext(Answer::reply({{"Tk", "abc"}, {"User", {{"Level", 1}}}, {"Name", "x"}}));
  Data::sendGameHttp();
  EXPECT_EQ(net.last().p["ty"], 2);
  EXPECT_EQ(net.last().p["dev"], "PC");
  // The reply is handled first and the change to loading follows by a short delay, so the test
  // runs two frames.
  world.step(2);
  EXPECT_EQ(Data::Tocken, "abc");
  EXPECT_EQ(Data::status, Data::kStatusLoading);
  EXPECT_EQ(Data::startList["Name"], "x");
  EXPECT_TRUE(Data::userList.empty());  // the loading scene applies it, not the login
}

}  // namespace
