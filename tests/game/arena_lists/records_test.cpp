// The fight records view: rows in the order received with their flag, opponent, rank change and
// age worked out once, a damaged record's toast, and a sound record's replay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Layer/Index/PvpRecord.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Json.h"
#include "engine/director/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "socket/Command.h"
#include "tests/game/arena_lists/ArenaListsWorld.h"

namespace {

using arenatest::ArenaListsWorld;
using nlohmann::json;

// Checks the fight records view against a clock set to this moment, so that a record made by
// recordAt(n) is n seconds old. open() passes a reply to PvpRecord::updateData and keeps the view,
// which list() and row() then read through. Rows are built as the world runs, so tests let a tenth
// of a second pass before reading them. Replays are judged by the director's scene stack,
// Data::PvpHeroList and the battle layer they open.
constexpr std::int64_t kNow = 1800000000;

// A recorded hero without gear, in the opponents' form.
json hero(int id, int lv) {
  return {{"a", 500}, {"b", 4}, {"c", id}, {"d", 3}, {"e", 0}, {"f", lv}, {"g", {lv, lv, lv}}, {"h", json::object()}, {"i", 4}};
}

// The opponent's name carries the age, so 125 gives 对手125 and a row can be matched to its record.
// A null d leaves the key out, while an empty or damaged string stays in, which gives the toast
// test its three cases.
json recordAt(std::int64_t secondsAgo, int res = 1, int isr = 0, json d = "ssss") {
  json r = {{"res", res},
            {"rd", {{"l", 30}, {"n", "对手" + std::to_string(secondsAgo)}, {"i", 101020}, {"a", 900}}},
            {"isr", isr},
            {"ct", kNow - secondsAgo}};
  if (!d.is_null()) r["d"] = std::move(d);
  return r;
}

class ArenaRecords : public ::testing::Test {
 protected:
  // The clock's wall time is its epoch start plus the time elapsed, in microseconds, so the
  // elapsed part is subtracted to make it read kNow now. The world member already exists here,
  // since members are constructed before the body runs.
  ArenaRecords() {
    // Wall time on a whole second, so the rows built in the next tenth of a second all see kNow.
    world.director().clock().setEpochStart(kNow * 1000000 - world.director().clock().elapsed());
  }
  ArenaListsWorld world;
  PvpRecord* view = nullptr;

  eng::ui::ListView* list() { return view->m_widget->findOptional<eng::ui::ListView>("ListView_record"); }
  eng::ui::Widget* row(size_t k) { return list()->getItem(k); }
  PvpRecord* open(const json& reply) {
    view = PvpRecord::updateData(world.arena.get(), reply);
    return view;
  }
};

TEST_F(ArenaRecords, AgesAreWorkedOutWhenTheRowIsBuilt) {
  // The pairs sit on the edges between units, and parts of a unit are dropped: 59 stays in seconds
  // while 60 is a minute, 3599 is 59 minutes, and 7260, two hours and a minute, reads as two
  // hours. A record dated 100 seconds ahead counts as 0 seconds old.
  const std::vector<std::pair<std::int64_t, std::string>> ages = {
      {59, "59秒前"},   {60, "1分前"},     {125, "2分前"}, {3599, "59分前"}, {3600, "1小时前"},
      {7260, "2小时前"}, {86400, "1天前"}, {172800, "2天前"}, {-100, "0秒前"}};
  json reply = json::array();
  for (const auto& a : ages) reply.push_back(recordAt(a.first));
  open(reply);
  EXPECT_EQ(view->getParent(), world.arena.get());
  EXPECT_EQ(view->getLocalZOrder(), 2);
  // Opening builds no rows yet; they come once the world runs.
  EXPECT_EQ(list()->getItemCount(), 0u);
  world.runFor(0.1);
  ASSERT_EQ(list()->getItemCount(), ages.size());
  for (size_t k = 0; k < ages.size(); ++k) {
    EXPECT_EQ(ArenaListsWorld::textOf(row(k), "Label_record_time"), ages[k].second) << ages[k].first;
    EXPECT_EQ(ArenaListsWorld::textOf(row(k), "Label_record_name"), "对手" + std::to_string(ages[k].first));
  }
  // Built once: an hour later the rows still read as they did.
  world.director().clock().setEpochStart(world.director().clock().wallMicros() + 3600LL * 1000000 -
                                          world.director().clock().elapsed());
  // The first record is now over 3659 seconds old and would read 1小时前 if its age were worked out
  // again.
  world.step();
  EXPECT_EQ(ArenaListsWorld::textOf(row(0), "Label_record_time"), "59秒前");
}

TEST_F(ArenaRecords, FlagsAndRankChanges) {
  // A res of 1 shows the win flag, while 0 and 2 both show the lose flag. The rank change loses
  // its sign: -3 shows 3 with the down arrow, 4 keeps the up arrow, and 0 hides both number and
  // arrow.
  open(json::array({recordAt(10, 1, -3), recordAt(20, 0, 0), recordAt(30, 2, 4)}));
  world.runFor(0.1);
  ASSERT_EQ(list()->getItemCount(), 3u);
  EXPECT_EQ(ArenaListsWorld::pictureOf(row(0), "Image_record_icon_result"), PvpRecord::kWinFlag);
  EXPECT_EQ(ArenaListsWorld::pictureOf(row(1), "Image_record_icon_result"), PvpRecord::kLoseFlag);
  EXPECT_EQ(ArenaListsWorld::pictureOf(row(2), "Image_record_icon_result"), PvpRecord::kLoseFlag);
  EXPECT_EQ(ArenaListsWorld::textOf(row(0), "Label_record_level"), "30");

  auto arrow = [&](size_t k) { return row(k)->findOptional<eng::ui::ImageView>("Image_record_updown"); };
  auto number = [&](size_t k) { return row(k)->findOptional("AtlasLabel_record_rank"); };
  EXPECT_EQ(ArenaListsWorld::textOf(row(0), "AtlasLabel_record_rank"), "3");
  EXPECT_TRUE(number(0)->isVisible());
  EXPECT_TRUE(arrow(0)->isVisible());
  EXPECT_EQ(arrow(0)->getTextureName(), PvpRecord::kDownArrow);
  EXPECT_FALSE(number(1)->isVisible());
  EXPECT_FALSE(arrow(1)->isVisible());
  // A rise keeps the layout's arrow.
  EXPECT_TRUE(number(2)->isVisible());
  EXPECT_EQ(ArenaListsWorld::textOf(row(2), "AtlasLabel_record_rank"), "4");
  EXPECT_EQ(arrow(2)->getTextureName(), "res/resource/images/ui/pvp/record/icon_up.png");
  EXPECT_FALSE(world.screenshot("arena_records").empty());
}

TEST_F(ArenaRecords, RecordsWithoutAFightTextToastAndStartNothing) {
  open(json::array({recordAt(10, 1, 0, "ssss"), recordAt(20, 1, 0, ""), recordAt(30, 1, 0, json())}));
  world.runFor(0.1);
  // A replay would add a scene to the stack, so an unchanged depth at the end shows that no tap
  // started one.
  const size_t depth = world.director().sceneStackDepth();
  for (size_t k = 0; k < 3; ++k) {
    world.tapOn(row(k)->findOptional("Button_playback"));
    world.step(2);
    // One more toast per tap: the earlier ones are still in the list, so the count rises with k.
    EXPECT_EQ(world.toasts().size(), k + 1);
    EXPECT_EQ(world.toasts().back(), PvpRecord::kBadRecord);
  }
  EXPECT_EQ(world.director().sceneStackDepth(), depth);
}

TEST_F(ArenaRecords, ASoundRecordReplaysWithBothSidesFromIt) {
  // Two teams of one hero, the first team being side 1 of the battle. The record carries them as
  // base64 over JSON text, the form that the replay has to undo to arrive at the same value in
  // Data::PvpHeroList.
  const json fight = json::array({json::array({hero(101020, 10)}), json::array({hero(102020, 12)})});
  open(json::array({recordAt(10, 0, 0, "ssss"), recordAt(20, 1, 2, eng::base64Encode(eng::dumpJson(fight)))}));
  world.runFor(0.1);
  const size_t depth = world.director().sceneStackDepth();
  // Row 1 holds the sound record and row 0 a damaged one, so the name 对手20 below also proves that
  // the tapped row's record was used.
  world.tapOn(row(1)->findOptional("Button_playback"));
  world.step(2);
  // The battle is pushed on top of the arena's scene, which stays beneath it.
  EXPECT_EQ(world.director().sceneStackDepth(), depth + 1);
  EXPECT_EQ(Data::PvpHeroList, fight);
  auto* layer = dynamic_cast<BattleFieldScene*>(
      world.director().getRunningScene()->getChildByTag(BattleFieldScene::kLayerTag));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->ctorTable->pvpRecord, 1);
  EXPECT_EQ(layer->ctorTable->PvpOuser["Name"], "对手20");
  EXPECT_EQ(layer->HeroList->at(1, 1)->Id, 101020);
  EXPECT_EQ(layer->HeroList->at(2, 1)->Id, 102020);
}

TEST_F(ArenaRecords, WithoutAListTheViewIsEmptyAndCloses) {
  // An object where an array belongs is treated as having no records.
  open(json::object({{"not", "a list"}}));
  world.runFor(0.1);
  EXPECT_EQ(list()->getItemCount(), 0u);
  world.tapOn(view->m_widget->findOptional("Button_record_close"));
  world.step();
  EXPECT_EQ(world.arena->getChildByName(PvpRecord::kName), nullptr);
  // Neither opening from a reply nor closing sends a request for the records.
  EXPECT_TRUE(world.sent(Command::ArenaRecords).empty());
}

}  // namespace
