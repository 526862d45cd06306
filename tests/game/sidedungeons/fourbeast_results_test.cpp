// The four-beasts exploration results with real widgets: the single popup's groups, crit marks
// and item slots and its life of 1.5 s; the list's rows at their planned moments, its heading
// only for several explorations, the silver and exp added once; found dungeons and items applied
// at once; and a reply after the screen has gone.
#include <gtest/gtest.h>

#include "Layer/Index/FourBeastLayer.h"
#include "common/PlayerMgr.h"
#include "engine/layout/LayoutCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "tests/game/campaign/CampaignWorld.h"

namespace {

using campaigntest::CampaignWorld;
using gametest::Answer;
using nlohmann::json;

// Full charges and an empty dungeon list. These are the long keys of the kept record; the replies
// use short ones such as un, an and n.
const json kRecord = {{"find_times", 5}, {"last_time", 0}, {"use_times", 0}, {"all_times", 18},
                      {"buy_times", 0}, {"cost", 20}, {"fb", json::array()}};

class FourBeastResults : public ::testing::Test {
 protected:
  // Vip 5 is the lowest level at which the check box works. The Gold and Exp given here are the
  // base for the sums the tests expect.
  CampaignWorld w{{{"Level", 30}, {"Vip", 5}, {"Gold", 1000}, {"Exp", 0}}};
  void SetUp() override {
    FourBeastLayer::new_(kRecord);
    w.world().step(1);
  }
  // The kept record is static and outlives the screen, so it is cleared to keep one test's charges
  // and dungeons out of the next.
  void TearDown() override { FourBeastLayer::keptRecord() = nullptr; }
  FourBeastLayer* screen() { return FourBeastLayer::current(); }
  eng::Node* ui() { return screen()->uiLayer(); }
  // Explores with the reply's results; ty 2 checks the box first.
  void explore(int ty, const json& res) {
    // The box must be tapped before the start button, as it decides the mode the request is sent
    // with.
    if (ty == 2) w.tap(ui(), "checkBox");
    // The answer is queued before the tap that sends the request. The counts follow from the
    // results: three of them give un 3 and n 2.
    w.net().answerNext(Answer::reply({{"un", static_cast<int>(res.size())}, {"an", 18},
                                      {"n", 5 - static_cast<int>(res.size())}, {"t", 360}, {"res", res}}));
    w.tap(ui(), "Button_start");
    // Two frames bring the reply in and put the popup up, so callers can look at it straight away.
    w.world().step(2);
  }
  // Null once the popup has closed, which the tests use to check its life.
  eng::Node* single() { return ui()->getChildByName("four_beast_find_single"); }
  // Null without a list popup; rowNames() needs one to be open.
  eng::ui::ListView* list() {
    eng::Node* popup = ui()->getChildByName("four_beast_find");
    return popup ? dynamic_cast<eng::ui::ListView*>(popup->findDescendant("ListView")) : nullptr;
  }
  std::vector<std::string> rowNames() {
    std::vector<std::string> out;
    for (const auto& item : list()->getItems()) out.push_back(item->getName());
    return out;
  }
  std::string text(eng::Node* root, const std::string& name) {
    auto* t = dynamic_cast<eng::ui::Text*>(w.find(root, name));
    return t ? t->getString() : "";
  }
  // Reads the group's place from the layout file, so tests check the shift against it and still
  // hold when the layout is moved.
  double layoutX(const char* layout, const char* group) {
    return eng::layout::LayoutCache::getInstance().widgetFromFile(layout)->findDescendant(group)->getPositionX();
  }
};

TEST_F(FourBeastResults, ASingleSilverResultShowsItsGroupAndItsCritMarkOnlyAboveOne) {
  const double x = layoutX("res/resource/four_beast_find_single.json", "Label_gold");
  // rty picks the group: 1 silver, 2 silver with exp, 3 exp, 4 items, 5 a dungeon. ty is the crit
  // multiplier, and 1 shows no mark.
  explore(1, json::array({{{"rty", 1}, {"ty", 1}, {"gold", 800}}}));
  ASSERT_NE(single(), nullptr);
  eng::Node* group = w.find(single(), "Label_gold");
  EXPECT_TRUE(group->isVisible());
  EXPECT_FALSE(w.find(single(), "Label_exp")->isVisible());
  EXPECT_EQ(text(group, "Label_num"), "x800");
  EXPECT_FALSE(w.find(group, "Image_crit")->isVisible());
  EXPECT_EQ(group->getPositionX(), x + 50);
  // The silver is added while the popup is still up: 1000 + 800 = 1800.
  EXPECT_EQ(Data::userInt("Gold"), 1800);

  w.world().runFor(1.6);
  EXPECT_EQ(single(), nullptr);  // gone after 1.5 s
  // The amounts in the reply already include the crit. With ty 2 the silver rises by 200, not 400,
  // to 2000.
  explore(1, json::array({{{"rty", 2}, {"ty", 2}, {"gold", 200}, {"exp", 10}}}));
  group = w.find(single(), "Label_expAndgold");
  auto* crit = dynamic_cast<eng::ui::ImageView*>(w.find(group, "Image_crit"));
  EXPECT_TRUE(crit->isVisible());
  EXPECT_EQ(crit->getTextureName(), "res/resource/images/ui/fourBeast/font_crit2.png");
  EXPECT_EQ(text(group, "Label_num2"), "x10");
  EXPECT_EQ(Data::userInt("Gold"), 2000);
  EXPECT_EQ(Data::userInt("Exp"), 10);
}

TEST_F(FourBeastResults, EveryCritMultiplierHasItsPicture) {
  // Starts at 2 because a multiplier of 1 shows no mark. The file name is built from the number,
  // so a missing picture would show up just at run time.
  for (int ty = 2; ty <= 3; ++ty)
    EXPECT_NE(eng::Sprite::create("res/resource/images/ui/fourBeast/font_crit" + std::to_string(ty) + ".png"), nullptr);
}

TEST_F(FourBeastResults, ASingleResultOfTwoItemsHidesTwoSlotsAndMovesTheGroup) {
  const double x = layoutX("res/resource/four_beast_find_single.json", "Label_equip");
  // Measured as a difference, since the player may hold some of this item already.
  const int before = PlayerMgr::getInstance().getItemNum(31000800);
  // Each pack entry holds an item id in b and its count in c; the first fills Image_icon1 with x2.
  explore(1, json::array({{{"rty", 4}, {"ty", 1}, {"pack", {{{"b", 31000800}, {"c", 2}}, {{"b", 32002400}, {"c", 1}}}}}}));
  eng::Node* group = w.find(single(), "Label_equip");
  EXPECT_TRUE(w.find(group, "Image_icon2")->isVisible());
  EXPECT_FALSE(w.find(group, "Image_icon3")->isVisible());
  EXPECT_FALSE(w.find(group, "Image_icon4")->isVisible());
  EXPECT_EQ(text(w.find(group, "Image_icon1"), "Label_equip_num"), "x2");
  EXPECT_EQ(group->getPositionX(), x + 100);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(31000800), before + 2);
}

TEST_F(FourBeastResults, AFoundDungeonJoinsTheRecordAndItsSlotAtOnce) {
  // The reply carries one dungeon as an object with short keys. The client turns it into an entry
  // of the record's fb array, where s becomes status and r becomes result_star.
  explore(1, json::array({{{"rty", 5}, {"ty", 1}, {"fb", {{"Id", 3}, {"s", 1}, {"r", 0}, {"et", 7200}}}}}));
  EXPECT_EQ(text(w.find(single(), "Label_fb"), "Label_fb_name"), "洪荒四兽之杌");
  const json& fb = FourBeastLayer::keptRecord()["fb"];
  ASSERT_EQ(fb.size(), 1u);
  EXPECT_EQ(fb[0]["status"], 1);
  EXPECT_EQ(fb[0]["result_star"], 0);
  // Not part of the reply: the client derives this name from status 1.
  EXPECT_EQ(fb[0]["status_name"], "正常");
  EXPECT_EQ(fb[0]["Id"], 3);
  // The record began without dungeons, so the find takes the first slot and its cover goes away.
  eng::Node* slot = w.find(ui(), "Button_fb1");
  EXPECT_FALSE(w.find(slot, "Button_close_fb")->isVisible());
  EXPECT_EQ(text(slot, "Label_hero_name"), "杌");
}

TEST_F(FourBeastResults, TheListPlansItsRowsByTheRevealTimeOfEachTemplate) {
  // Two results give seven rows: heading, silver, exp and separator for the first, then heading,
  // item and separator for the second.
  explore(2, json::array({{{"rty", 2}, {"ty", 1}, {"gold", 100}, {"exp", 20}},
                          {{"rty", 4}, {"ty", 1}, {"pack", {{{"b", 31000800}, {"c", 1}}}}}}));
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(text(ui()->getChildByName("four_beast_find"), "Label_find_find_title"), "一键探索");
  // The rows in time: heading 0, silver 0.2, exp 1.2, separator 2.0, heading 2.0, item 2.2,
  // separator 3.0 (three-piece templates reveal in 0.8 s). The reply came 2 frames ago.
  const std::vector<std::pair<double, size_t>> moments = {{0.1, 1}, {0.3, 2}, {1.15, 2}, {1.3, 3},
                                                          {1.95, 3}, {2.1, 5}, {2.3, 6}, {2.95, 6}, {3.1, 7}};
  // explore() has already run two frames since the reply, so the clock starts there and not at
  // zero.
  double at = 2.0 / 60;
  for (auto [t, rows] : moments) {
    // Runs just the gap to the next moment, so the moments must ascend. The first run is 0.1 -
    // 0.033, about 0.067 s. Between 1.95 and 2.1 the count jumps from 3 to 5, as separator and
    // heading share 2.0.
    w.world().runFor(t - at);
    at = t;
    EXPECT_EQ(list()->getItems().size(), rows) << "at " << t;
  }
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"Panel_find_content_title", "Panel_find_content_silve",
                                                  "Panel_find_content_exp", "Panel_find_content_line",
                                                  "Panel_find_content_title", "Panel_find_content_equip",
                                                  "Panel_find_content_line"}));
  // Index 4 is the second result's heading, after the four rows of the first.
  EXPECT_EQ(text(list()->getItems()[4].get(), "Label_find_title"), "第2次");
  // Pieces show one by one, 0.2 s apart.
  eng::Node* item = list()->getItems()[5].get();
  // The clock stands at 3.1 and this row came at 2.2, so its pieces have had 0.9 s to appear.
  EXPECT_TRUE(w.find(item, "find_content3")->isVisible());
  EXPECT_EQ(text(item, "find_content3"), "x1");
}

TEST_F(FourBeastResults, ThreeSilverResultsRaiseTheSilverBySixHundredOnce) {
  // 100 + 200 + 300 = 600: the crit of 3 on the last result does not multiply its 300 again.
  explore(2, json::array({{{"rty", 1}, {"ty", 1}, {"gold", 100}},
                          {{"rty", 1}, {"ty", 1}, {"gold", 200}},
                          {{"rty", 1}, {"ty", 3}, {"gold", 300}}}));
  // The whole gain is in before the rows appear. The check is repeated after 5 s because showing
  // the rows must not add it a second time.
  EXPECT_EQ(Data::userInt("Gold"), 1600);
  w.world().runFor(5);
  EXPECT_EQ(Data::userInt("Gold"), 1600);
  ASSERT_NE(list(), nullptr);
  // Each result makes three rows here, heading, silver and separator, so the third one's silver
  // row is at 2 * 3 + 1 = 7. At about 1 s per result, 5 s is enough for all nine.
  auto* crit = dynamic_cast<eng::ui::ImageView*>(list()->getItems()[7]->findDescendant("Image_crit"));
  ASSERT_NE(crit, nullptr);
  EXPECT_EQ(crit->getTextureName(), "res/resource/images/ui/fourBeast/font_crit3.png");
}

TEST_F(FourBeastResults, AListOfOneResultHasNoHeadingAndKeepsItsTitle) {
  // Taken from the layout, because a list of one result must leave the title as the layout has it
  // and not switch to the one for several.
  const std::string title =
      dynamic_cast<eng::ui::Text*>(eng::layout::LayoutCache::getInstance()
                                       .widgetFromFile("res/resource/four_beast_find.json")
                                       ->findDescendant("Label_find_find_title"))
          ->getString();
  // The list popup follows from the checked box, not from the number of results, so a single
  // result still opens it.
  explore(2, json::array({{{"rty", 3}, {"ty", 1}, {"exp", 30}}}));
  w.world().runFor(2);
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"Panel_find_content_exp", "Panel_find_content_line"}));
  EXPECT_EQ(text(ui()->getChildByName("four_beast_find"), "Label_find_find_title"), title);
  w.tap(ui()->getChildByName("four_beast_find"), "Button_ok");
  EXPECT_EQ(ui()->getChildByName("four_beast_find"), nullptr);
}

TEST_F(FourBeastResults, AnExploreReplyAfterTheScreenHasGoneStoresItsGainsAndDrawsNothing) {
  // The delay of 0.5 s lets the screen be removed while its request is still on the way.
  w.net().answerNext(Answer::reply({{"un", 1}, {"an", 18}, {"n", 4}, {"t", 360},
                                    {"res", json::array({{{"rty", 5}, {"ty", 1}, {"gold", 0},
                                                          {"fb", {{"Id", 1}, {"s", 1}, {"r", 0}, {"et", 7200}}}}})}})
                         .after(0.5));
  w.tap(ui(), "Button_start");
  // The pointer keeps the removed screen alive, so the test can look at its widgets after the
  // reply has come.
  eng::Ptr<FourBeastLayer> gone = screen();
  gone->removeFromParent();
  w.world().runFor(1);
  // The record is static, so the reply can be stored without a screen: n becomes find_times, and
  // the dungeon joins fb.
  EXPECT_EQ(FourBeastLayer::keptRecord()["find_times"], 4);
  EXPECT_EQ(FourBeastLayer::keptRecord()["fb"].size(), 1u);
  EXPECT_EQ(gone->uiLayer()->getChildByName("four_beast_find_single"), nullptr);
}

}  // namespace
