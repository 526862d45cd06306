// The ranking view: rows built one by one, podium badges and digits, the detail of an entrant
// with its heroes side by side, and a detail answered after the view has gone.
#include <gtest/gtest.h>

#include <string>

#include "Layer/Index/pvp/PvpRank.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/arena_lists/ArenaListsWorld.h"

namespace {

using arenatest::ArenaListsWorld;
using gametest::Answer;
using nlohmann::json;

// Drives the ranking view with generated lists, reading its rows and detail panel after the clock
// has run. Rows are added over time, so a test calls runFor before it uses row(), and it queues
// the detail's answer before tapping the look button. Entrant k gets id 1000 + k, level 60 - k / 2
// in whole numbers and combat power 90000 - k, so the fifth has level 58 and power 89995.
json ranking(int n) {
  json list = json::array();
  for (int k = 1; k <= n; ++k)
    list.push_back({{"a", 1000 + k}, {"i", 101020}, {"n", "斗士" + std::to_string(k)}, {"l", 60 - k / 2}, {"capa", 90000 - k}});
  return list;
}

class ArenaRanking : public ::testing::Test {
 protected:
  ArenaListsWorld world;
  // A plain pointer that does not keep the view alive. The helpers below read through it, so it
  // must be set first, and a test that detaches the view and goes on reading it holds an eng::Ptr
  // as well.
  PvpRank* view = nullptr;
  eng::ui::ListView* list() { return view->m_widget->findOptional<eng::ui::ListView>("ListView_rank"); }
  eng::ui::Widget* row(size_t k) { return list()->getItem(k); }
  // Null when no detail is open, which the tests use to check that it has closed or was not drawn.
  eng::ui::Widget* detail() { return dynamic_cast<eng::ui::Widget*>(view->m_widget->getChildByName(PvpRank::kDetailName)); }
};

TEST_F(ArenaRanking, FiftyRowsTheLastHalfASecondAfterOpening) {
  view = PvpRank::updateData(world.arena.get(), ranking(50));
  EXPECT_EQ(view->getLocalZOrder(), 2);
  // Rows arrive at about one per hundredth of a second: 47 to 49 by 0.48 seconds and the full 50
  // by 0.52. The range leaves room for how the frames fall.
  world.runFor(0.48);
  EXPECT_GE(list()->getItemCount(), 47u);
  EXPECT_LT(list()->getItemCount(), 50u);
  world.runFor(0.04);
  ASSERT_EQ(list()->getItemCount(), 50u);
  // Rows count from 0 and ranks from 1, so row 0 wears rank_num1.png. The badge replaces the
  // digits, so just one of the two may be visible.
  for (size_t k = 0; k < 3; ++k) {
    auto* badge = row(k)->findOptional<eng::ui::ImageView>("Image_rank_icon_result");
    EXPECT_TRUE(badge->isVisible()) << k;
    EXPECT_EQ(badge->getTextureName(), "res/resource/images/ui/pvp/rank/rank_num" + std::to_string(k + 1) + ".png");
    EXPECT_FALSE(row(k)->findOptional("AtlasLabel_rank_icon_result")->isVisible()) << k;
  }
  // The first and the last row past the podium, which must read 4 and 50 in digits.
  for (size_t k : {3u, 49u}) {
    EXPECT_FALSE(row(k)->findOptional("Image_rank_icon_result")->isVisible()) << k;
    EXPECT_TRUE(row(k)->findOptional("AtlasLabel_rank_icon_result")->isVisible()) << k;
    EXPECT_EQ(ArenaListsWorld::textOf(row(k), "AtlasLabel_rank_icon_result"), std::to_string(k + 1));
  }
  EXPECT_EQ(ArenaListsWorld::textOf(row(4), "Label_rank_name"), "斗士5");
  EXPECT_EQ(ArenaListsWorld::textOf(row(4), "Label_rank_level"), "58");
  EXPECT_EQ(ArenaListsWorld::textOf(row(4), "AtlasLabel_rank_rank"), "89995");
  EXPECT_FALSE(world.screenshot("arena_ranking").empty());
}

TEST_F(ArenaRanking, TheDetailShowsTheEntrantsRecordAndHeroesFivePixelsApart) {
  view = PvpRank::updateData(world.arena.get(), ranking(5));
  world.runFor(0.1);
  // The i values come as 3, 1, 5, and the images checked below follow the reply's order without
  // sorting: the first has frame 3 and the second the layout's picture.
  world.net.answerNext(Answer::reply(
      {{"c", 12}, {"b", 20}, {"d", json::array({{{"i", 3}, {"c", 101020}, {"d", 2}}, {{"i", 1}, {"c", 102020}, {"d", 1}},
                                               {{"i", 5}, {"c", 101030}, {"d", 3}}})}}));
  world.tapOn(row(0)->findOptional("Button_rank_look"));
  world.step(3);
  auto asks = world.sent(Command::ArenaPlayerDetail);
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].p.value("UId", 0), 1001);
  ASSERT_NE(detail(), nullptr);
  EXPECT_EQ(detail()->getLocalZOrder(), PvpRank::kDetailZ);
  EXPECT_TRUE(detail()->findOptional("Image_rank_detail_num")->isVisible());
  EXPECT_EQ(ArenaListsWorld::textOf(detail(), "Label_rank_detail_name"), "斗士1");
  EXPECT_EQ(ArenaListsWorld::textOf(detail(), "Label_rank_detail_level"), "60");
  EXPECT_EQ(ArenaListsWorld::textOf(detail(), "Label_rank_detail_win_times"), "12");
  EXPECT_EQ(ArenaListsWorld::textOf(detail(), "Label_rank_detail_all_times"), "20");
  auto* bg = detail()->findOptional("Image_rank_detail_bg");
  std::vector<eng::Node*> heroes;
  // The hero images share one name, so a lookup by name cannot tell them apart. Walking the
  // children collects them in the order they were added.
  for (const auto& c : bg->getChildren())
    if (c->getName() == "Image_rank_detail_hero1") heroes.push_back(c.get());
  ASSERT_EQ(heroes.size(), 3u);
  const double width = heroes[0]->getContentSize().width;
  // Images are spaced by their width plus the gap, so the third stands two such steps from the
  // first.
  EXPECT_DOUBLE_EQ(heroes[1]->getPositionX() - heroes[0]->getPositionX(), width + PvpRank::kHeroGap);
  EXPECT_DOUBLE_EQ(heroes[2]->getPositionX() - heroes[0]->getPositionX(), 2 * (width + PvpRank::kHeroGap));
  EXPECT_DOUBLE_EQ(heroes[1]->getPositionY(), heroes[0]->getPositionY());
  // Class 3 loads its frame into the image itself; class 1 keeps the layout's picture.
  EXPECT_EQ(dynamic_cast<eng::ui::ImageView*>(heroes[0])->getTextureName(),
            "res/resource/images/ui/common/hero_icon_frame_3.png");
  EXPECT_EQ(dynamic_cast<eng::ui::ImageView*>(heroes[1])->getTextureName(),
            "res/resource/images/ui/common/hero_icon_bg.png");
  world.runFor(0.1);
  EXPECT_FALSE(world.screenshot("arena_rank_detail").empty());

  // A tap on the panel itself closes it.
  world.tapOn(detail());
  world.step();
  EXPECT_EQ(detail(), nullptr);
}

TEST_F(ArenaRanking, ADetailAnsweredAfterTheViewClosedDrawsNothing) {
  view = PvpRank::updateData(world.arena.get(), ranking(4));
  world.runFor(0.1);
  // The answer is held back for 0.2 seconds, which leaves time to remove the view while the
  // request is still waiting.
  world.net.answerNext(Answer::reply({{"c", 1}, {"b", 2}, {"d", json::array()}}).after(0.2));
  // Keeps the detached view readable: detail() and m_list below go through it after the scene has
  // let it go.
  eng::Ptr<PvpRank> keep(view);
  world.tapOn(row(3)->findOptional("Button_rank_look"));
  world.step();
  view->removeFromParent();  // the arena closed under the waiting overlay
  world.runFor(0.5);
  EXPECT_EQ(world.arena->getChildByName(PvpRank::kName), nullptr);
  EXPECT_EQ(detail(), nullptr);
  // The late answer is still stored with the entrant whose button was tapped, index 3, though no
  // panel is drawn.
  EXPECT_EQ(view->m_list[3]["detail"].value("b", 0), 2);
}

TEST_F(ArenaRanking, WithoutAListTheViewStaysEmptyAndCloses) {
  // A null reply, not an empty array, must also give a view that opens and can be closed.
  view = PvpRank::updateData(world.arena.get(), json());
  world.runFor(0.2);
  EXPECT_EQ(list()->getItemCount(), 0u);
  world.tapOn(view->m_widget->findOptional("Button_rank_close"));
  world.step();
  EXPECT_EQ(world.arena->getChildByName(PvpRank::kName), nullptr);
}

}  // namespace
