// The detail window of a held icon: souls, equipment and talisman pieces, hero texts cut at the
// reason line, the boss label, ids without a row, and holding a drop of the stage detail.
#include <gtest/gtest.h>

#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/point/PointsHelper.h"
#include "engine/director/Director.h"
#include "engine/layout/LayoutCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "tests/game/campaign/CampaignWorld.h"

namespace {

using campaigntest::CampaignWorld;
using nlohmann::json;

// Both windows come from one loaded layout. Most tests call touchEventDetailWindow on them
// directly and read the labels back; the last one goes the whole way, from a touch on a drop to
// the window the screen adds and removes.
class DetailWindow : public ::testing::Test {
 protected:
  CampaignWorld w;
  // Members are built in order of declaration and destroyed in reverse, so the client is running
  // before the layout is loaded and outlives it. Keep w first.
  eng::Ptr<eng::Node> layout = eng::layout::LayoutCache::getInstance().widgetFromFile(
      "res/resource/battle_show_detail_window.json");
  eng::Node* hero() { return w.find(layout.get(), "Image_detail_window"); }
  eng::Node* equip() { return w.find(layout.get(), "Image_detail_window_equip"); }
  std::string text(eng::Node* window, const char* name) {
    auto* t = dynamic_cast<eng::ui::Text*>(w.find(window, name));
    // A widget that is no Text reads as an empty string, while a missing one throws in find. An
    // expected "" therefore still proves that the widget exists.
    return t ? t->getString() : "";
  }
  eng::Node* head(eng::Node* window) {
    // The icon is found by its tag under the head image. The result is null when no icon was
    // drawn, so it has to be asserted before its scale is read.
    return w.find(window, "Image_detail_window_head3")->getChildByTag(PointsHelper::kIconTag);
  }
};

TEST_F(DetailWindow, AHeroSoulShowsTheHeroWithItsSoulText) {
  json info = {{"Id", 10302000}};
  PointsHelper::touchEventDetailWindow(2, hero(), info);
  // The soul's id is the hero's id with two more digits: 10302000 becomes 103020.
  EXPECT_EQ(info["Id"], 103020);  // changed in place
  EXPECT_EQ(text(hero(), "Label_detail_window_name"), "小龙女（魂魄）");
  EXPECT_EQ(text(hero(), "Label_detail_window_level"), "LV.1");
  EXPECT_EQ(text(hero(), "Label_detail_window_content"), "集齐10个小龙女魂魄可召唤小龙女");
  ASSERT_NE(head(hero()), nullptr);
  // A negative X scale would mean a mirrored head.
  EXPECT_GT(head(hero())->getScaleX(), 0);
  EXPECT_FALSE(w.find(hero(), "Label_detail_window_isboss")->isVisible());
}

TEST_F(DetailWindow, AHerosTextEndsBeforeTheReasonAndTheBossLabelFollowsIsBoss) {
  json info = {{"Id", 103020}, {"Lv", 12}, {"Quality", 3}};
  PointsHelper::touchEventDetailWindow(1, hero(), info);
  EXPECT_EQ(text(hero(), "Label_detail_window_content"), "龙宫小公主，剑法灵动，英气逼人。");
  EXPECT_EQ(text(hero(), "Label_detail_window_level"), "LV.12");
  EXPECT_TRUE(w.find(hero(), "Label_detail_window_isboss")->isVisible());  // a hero, no IsBoss
  EXPECT_GT(head(hero())->getScaleX(), 0);  // its name reads forwards: not mirrored
  // The same window is filled a second time on purpose: the boss label is visible from the first
  // call, so this one has to hide it and not merely leave it alone.
  json preview = {{"Id", 103020}, {"Lv", 1}, {"IsBoss", 0}};
  PointsHelper::touchEventDetailWindow(1, hero(), preview);
  EXPECT_FALSE(w.find(hero(), "Label_detail_window_isboss")->isVisible());
}

TEST_F(DetailWindow, PiecesNameTheirWholeItem) {
  json piece = {{"Id", 30100000}};  // the piece of equipment 301000, 官帽
  PointsHelper::touchEventDetailWindow(2, equip(), piece);
  EXPECT_EQ(text(equip(), "Label_detail_window_name"), "官帽(碎片)");
  EXPECT_EQ(text(equip(), "Label_detail_window_content"), "官帽的碎片，可合成官帽");
  EXPECT_EQ(text(equip(), "Label_detail_window_seller_gold"), "60");
  EXPECT_EQ(text(equip(), "Label_detail_window_level"), "LV.3");
  // The last digit picks the part: 3 is the third of 天, 地, 玄, 黄, hence 玄 in the name.
  json talisman = {{"Id", 4601003}};  // part 3 of talisman 460100
  PointsHelper::touchEventDetailWindow(2, equip(), talisman);
  EXPECT_EQ(text(equip(), "Label_detail_window_name"), "诛仙阵（碎片玄）");
  EXPECT_EQ(text(equip(), "Label_detail_window_content"), "集齐诛仙阵碎片天、地、玄、黄四种，\n可合成诛仙阵");
}

TEST_F(DetailWindow, AnIdWithoutARowGivesAnEmptyWindow) {
  for (int kind : {1, 2}) {
    // Each round gets its own info, because the call may rewrite the id in the object it is given.
    json info = {{"Id", 987654321}};
    PointsHelper::touchEventDetailWindow(kind, kind == 1 ? hero() : equip(), info);
    EXPECT_EQ(text(kind == 1 ? hero() : equip(), "Label_detail_window_name"), "") << kind;
  }
}

TEST_F(DetailWindow, HoldingADropOfTheStageShowsItUntilRelease) {
  // The chapter must be held before the screen is made, as the drops below are read from the
  // record of its stage 1.
  w.holdChapter(3, 1, 5);
  Data::setUserList({{"MaxIns", 2}});
  eng::Ptr<PointsLayer> p = PointsLayer::new_(3, nullptr, 1, 1);
  // Elite stage 1-1 drops its equipment and a soul (Equ and Soul of its row).
  const json drops = p->points()->DropGoods;
  ASSERT_FALSE(drops.empty());
  eng::Node* slot = w.find(p->uiLayer.get(), "Button_get1");
  eng::Rect box = slot->getWorldBoundingBox();
  // Began and Ended are sent apart, each followed by a frame, so the window can be examined while
  // the finger is still down.
  w.world().director().dispatchTouch(eng::TouchPhase::Began, 1, {box.midX(), box.midY()});
  w.world().step(1);
  eng::Node* window = p->getChildByName("Panel_battle_show_detail_window");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->getLocalZOrder(), PointsLayer::kWindowZ);
  w.world().director().dispatchTouch(eng::TouchPhase::Ended, 1, {box.midX(), box.midY()});
  w.world().step(1);
  EXPECT_EQ(p->getChildByName("Panel_battle_show_detail_window"), nullptr);
}

}  // namespace
