// The hero detail screen: its refresh, change memory across paging, slot states, the talisman
// gate and wearing, and what a reply does once the screen has closed.
#include <gtest/gtest.h>

#include "Layer/Hero/HeroEquipBriefLayer.h"
#include "Layer/Hero/HeroInfoLayer.h"
#include "Layer/Hero/WearEquipAlert.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/heroes/HeroWorld.h"
#include "tests/game/support/Probes.h"

using namespace herotest;
using gametest::Answer;

namespace {

// Runs the hero detail screen on the scene of a HeroWorld. A test logs a player in first, because
// the screen takes its heroes from PlayerMgr, then opens the screen, taps it or changes the model,
// and reads the named nodes and the screen's fields. The screen holds the model's own hero record,
// and its first refresh comes shortly after it is added, so open() runs the world for a moment
// before it returns. A reply from the server has to be queued on world.net before the action that
// asks for it.
class HeroDetail : public ::testing::Test {
 protected:
  eng::Ptr<HeroInfoLayer> open(std::vector<int> ids, std::size_t index = 0, bool skills = false) {
    auto screen = HeroInfoLayer::create(index, std::move(ids), skills);
    world.scene()->addChild(screen, 12);
    world.runFor(0.05);
    return screen;
  }
  static eng::ui::Text* text(eng::Node* root, const std::string& name) {
    return dynamic_cast<eng::ui::Text*>(HeroWorld::widget(root, name));
  }
  static bool hasDescendant(eng::Node* root, const std::string& name) { return root->findDescendant(name) != nullptr; }

  HeroWorld world;
};

}  // namespace

TEST_F(HeroDetail, TheFirstRefreshShowsTheHero) {
  world.login(json::array({owned(101020, 3, 12, 4, {{"c", 50}, {"f", {{"1", {{"L", 2}, {"E", 10}}}}}})}));
  // Created by hand and not through open(), which would already have run past the first refresh
  // that the next check wants to see pending.
  auto screen = HeroInfoLayer::create(0, {101020});
  world.scene()->addChild(screen, 12);
  EXPECT_EQ(screen->m_heroInfo, nullptr) << "the first refresh waits 0.01 s";
  world.runFor(0.05);
  ASSERT_EQ(screen->m_heroInfo, PlayerMgr::getInstance().getHeroData(101020)) << "the model's own record";
  EXPECT_EQ(text(screen.get(), "Lv_Label")->getString(), "LV:12");
  // Level 12 needs 220.
  EXPECT_EQ(text(screen.get(), "Exp_Progress_Label")->getString(), "50/220");
  EXPECT_EQ(text(screen.get(), "Capacity_Label")->getString(), std::to_string(*screen->m_heroInfo->Capacity));
  EXPECT_EQ(text(screen.get(), "Soul_Progress_Label")->getString(), "0/100") << "3 to 4 stars takes 100";
  for (int i = 1; i <= 5; ++i) {
    auto* star = dynamic_cast<eng::ui::ImageView*>(HeroWorld::widget(screen.get(), "Hero_Star_Img_" + std::to_string(i)));
    // With 3 stars, images 1 to 3 are lit and 4 and 5 are dark.
    EXPECT_EQ(star->getTextureName(), i <= 3 ? "res/resource/images/ui/common/star.png" : "res/resource/images/ui/common/dark_star.png");
  }
  // One worn slot of six is not enough to advance, so the flag is off and the tip is absent.
  EXPECT_FALSE(screen->m_upGradeEnable);
  EXPECT_TRUE(hasDescendant(HeroWorld::widget(screen.get(), "Equip_Btn_1"), "ench_lv_node"));
  EXPECT_FALSE(hasDescendant(screen.get(), "Up_Grade_Tip"));
  world.screenshot("hero_detail");
}

TEST_F(HeroDetail, TheSoulAndTalismanCaptionsLieWholeOnTheScreen) {
  world.login(json::array({owned(101020, 3, 12, 4)}));
  auto screen = open({101020});
  // Inside the screen and clear of the 16-point rim of its background.
  const eng::Rect inside{16, 16, 1136 - 32, 640 - 32};
  for (const char* name : {"Soul_Frame", "Soul_Desc", "Talisman_Frame", "Talisman_Desc"}) {
    const eng::Rect box = HeroWorld::widget(screen.get(), name)->getWorldBoundingBox();
    EXPECT_GE(box.minY(), inside.minY()) << name;
    EXPECT_GE(box.minX(), inside.minX()) << name;
    EXPECT_LE(box.maxX(), inside.maxX()) << name;
  }
}

TEST_F(HeroDetail, SlotStatesFollowTheBagAndTheHerosLevel) {
  world.login(json::array({owned(101020, 3, 1, 1)}));
  const auto& slots = *PlayerMgr::getInstance().getHeroData(101020)->EquipList;
  // Slot 1 held and wearable; slot 2 held above the level (when its item needs more); others unowned.
  PlayerMgr::getInstance().setPackageItemNum(slots[0].Id, 1);
  PlayerMgr::getInstance().setPackageItemNum(slots[1].Id, 1);
  auto screen = open({101020});
  // Gives the picture of the slot's caption and whether its state image shows. Slots are numbered
  // from 1 in the widget names but from 0 in EquipList.
  auto state = [&](int i) {
    auto* slot = HeroWorld::widget(screen.get(), "Equip_Btn_" + std::to_string(i));
    return std::pair{dynamic_cast<eng::ui::ImageView*>(slot->findDescendant("State_Desc"))->getTextureName(),
                     slot->findDescendant("State_Img")->isVisible()};
  };
  // Whether a level 1 hero can wear the item depends on the item's own data, so the expected
  // caption follows the same rule function that gives slot states.
  const int expected1 = CardInfo::getEquipState(slots[0].Id, 1);
  EXPECT_EQ(state(1).first, expected1 == Constant::EquipState::CanEquip ? "res/resource/images/PicText/text_can_equip.png"
                                                                        : "res/resource/images/PicText/text_unequip.png");
  EXPECT_TRUE(state(1).second);
  for (int i = 3; i <= 6; ++i) {
    // A slot may want the same item as slot 1 or 2, which the bag now holds; such a slot is not
    // unowned and is left out.
    if (CardInfo::getEquipState(slots[static_cast<std::size_t>(i - 1)].Id, 1) != Constant::EquipState::UnOwn) continue;
    EXPECT_EQ(state(i).first, "res/resource/images/PicText/text_no_equip.png") << i;
    EXPECT_FALSE(state(i).second) << i;
  }
}

TEST_F(HeroDetail, PagingWrapsAndPlaysNoChangeAnimation) {
  // The two heroes differ in level, exp and talisman, so paging changes these values without being
  // a gain of either hero.
  world.login(json::array({owned(101020, 3, 20, 4, {{"c", 10}}), owned(102020, 5, 30, 7, {{"c", 90}, {"l", {{"uq", 7}, {"Id", 460100}, {"hid", 102020}, {"l", 1}, {"c", 2}}}})}),
              json::array(), {{"Level", 40}});
  // The talisman stands in the hero's record and in the talisman list; the shared uq 7 and hid
  // 102020 tie the two together.
  PlayerMgr::getInstance().setTalismanList(json::array({{{"uq", 7}, {"Id", 460100}, {"hid", 102020}, {"l", 1}, {"c", 2}}}));
  auto screen = open({102020, 101020});
  EXPECT_TRUE(HeroWorld::widget(screen.get(), "Talisman_Icon")->isVisible());
  world.tapOn(HeroWorld::widget(screen.get(), "Left_Btn"));
  world.runFor(0.05);
  // m_curIdx counts from 1 although create() takes an index from 0. The screen opens at 1, and one
  // page to the left of 1 in a list of two gives 2, which is hero 101020.
  EXPECT_EQ(screen->m_curIdx, 2) << "below the first wraps to the last";
  EXPECT_EQ(screen->m_heroInfo->Id, 101020);
  auto* capacity = text(screen.get(), "Capacity_Label");
  EXPECT_EQ(capacity->getScale(), 1);
  EXPECT_EQ(capacity->getString(), std::to_string(*screen->m_heroInfo->Capacity));
  EXPECT_FALSE(hasDescendant(screen.get(), "Hero_Exp_Anim"));
  EXPECT_FALSE(hasDescendant(screen.get(), "Up_Lv_Light"));
  EXPECT_FALSE(hasDescendant(screen.get(), "Attr_Gain_Label"));
  // This hero has no talisman, so the icon shown for the previous hero has to be hidden again.
  EXPECT_FALSE(HeroWorld::widget(screen.get(), "Talisman_Icon")->isVisible());
  EXPECT_EQ(dynamic_cast<eng::ui::ImageView*>(HeroWorld::widget(screen.get(), "Talisman_Desc"))->getTextureName(),
            std::string(Constant::ResName::TEXT_TALISMAN_DARK));
  world.tapOn(HeroWorld::widget(screen.get(), "Right_Btn"));
  world.runFor(0.05);
  EXPECT_EQ(screen->m_curIdx, 1) << "past the last wraps to the first";
  // This page goes from level 20 to 30 and from exp 10 to 90. If the remembered values were
  // compared across heroes, it would look like a gain and animate.
  EXPECT_FALSE(hasDescendant(screen.get(), "Hero_Exp_Anim"));
}

TEST_F(HeroDetail, TheSameHerosGainsAnimate) {
  world.login(json::array({owned(101020, 3, 20, 4, {{"c", 10}})}), json::array({{{"Id", 200012}, {"c", 3}}}));
  auto screen = open({101020});
  // The level rises from 20 to 21 while the exp falls from 10 to 0, so the exp animation is
  // expected even though the plain exp number is lower.
  json after = owned(101020, 3, 21, 4, {{"c", 0}});
  PlayerMgr::getInstance().setHeroData(after);
  screen->reload();
  // One step is enough to start the pulse and too short to finish it, so the label is still larger
  // than normal; half a second later it must be back at 1.
  world.step();
  auto* capacity = text(screen.get(), "Capacity_Label");
  EXPECT_GT(capacity->getScale(), 1) << "the power pulse";
  EXPECT_TRUE(hasDescendant(screen.get(), "Hero_Exp_Anim"));
  EXPECT_TRUE(hasDescendant(screen.get(), "Up_Lv_Light"));
  EXPECT_TRUE(hasDescendant(screen.get(), "Attr_Gain_Label"));
  world.runFor(0.5);
  EXPECT_EQ(capacity->getScale(), 1);
  EXPECT_EQ(capacity->getString(), std::to_string(*screen->m_heroInfo->Capacity));
}

TEST_F(HeroDetail, SixWornSlotsCarryTheAdvanceHint) {
  world.login(json::array({owned(101020, 3, 20, 2, {{"f", allWorn()}})}));
  auto screen = open({101020});
  EXPECT_TRUE(screen->m_upGradeEnable);
  EXPECT_TRUE(hasDescendant(screen.get(), "Up_Grade_Tip"));
  json fiveWorn = allWorn();
  // Five worn slots are one short, so the reload has to take away the tip that is already on the
  // screen, not merely skip adding one.
  fiveWorn.erase("6");
  PlayerMgr::getInstance().setHeroData(owned(101020, 3, 20, 2, {{"f", fiveWorn}}));
  screen->reload();
  EXPECT_FALSE(hasDescendant(screen.get(), "Up_Grade_Tip"));
}

TEST_F(HeroDetail, TheTalismanGateAndWearing) {
  world.login(json::array({owned(101020, 3, 20, 4, {{"l", {{"uq", 1}, {"Id", 460100}, {"hid", 101020}, {"l", 1}, {"c", 1}}}}),
                           owned(102020, 3, 20, 4, {{"l", {{"uq", 2}, {"Id", 460200}, {"hid", 102020}, {"l", 2}, {"c", 2}}}}),
                           owned(103020, 3, 20, 3)}));
  PlayerMgr::getInstance().setTalismanList(json::array({{{"uq", 1}, {"Id", 460100}, {"hid", 101020}, {"l", 1}, {"c", 1}},
                                                         {{"uq", 2}, {"Id", 460200}, {"hid", 102020}, {"l", 2}, {"c", 2}}}));
  // This hero has class total 3 and is refused with a toast; the next one has 4 and gets the
  // choice, so the gate lies between the two.
  auto green = open({103020});
  world.tapOn(HeroWorld::widget(green.get(), "Talisman_Frame"));
  EXPECT_EQ(gametest::toastTexts(world.scene()), std::vector<std::string>{"英雄升级到蓝色才可以装备法宝"});
  EXPECT_EQ(green->findDescendant("RefineSelTalisman"), nullptr);
  // Closed before the next screen opens, so that the taps and the event below are meant for one
  // screen.
  green->close();

  auto screen = open({101020});
  world.tapOn(HeroWorld::widget(screen.get(), "Talisman_Frame"));
  ASSERT_NE(screen->getChildByName("RefineSelTalisman"), nullptr);

  // The choice: Tang's talisman 2.
  world.net.answerNext(Answer::reply(owned(101020, 3, 20, 4, {{"l", {{"uq", 2}, {"Id", 460200}, {"hid", 101020}, {"l", 2}, {"c", 2}}}})));
  // The event carries the chosen talisman's unique key as text, and the request is expected to
  // pass it on as the text "2".
  eng::Director::getInstance()->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::RefreshEnchant),
                                                                       std::string("2"));
  world.runFor(0.2);
  ASSERT_EQ(world.net.sent().size(), 1u);
  EXPECT_EQ(world.net.last().c, Command::TalismanWear);
  EXPECT_EQ(world.net.last().p["ty"], 1);
  EXPECT_EQ(world.net.last().p["hid"], 101020);
  EXPECT_EQ(world.net.last().p["id"], "2");
  PlayerMgr& model = PlayerMgr::getInstance();
  // The reply describes hero 101020 alone. The model has to work out the rest: talisman 2 leaves
  // hero 102020, talisman 1 loses its wearer, and talisman 2 now points to 101020.
  EXPECT_FALSE(model.getHeroData(102020)->Talisman.has_value()) << "the old wearer is left without one";
  EXPECT_FALSE(model.getTalismanInfo("1")->HId.has_value()) << "this hero's old talisman is free";
  EXPECT_EQ(model.getTalismanInfo("2")->HId, 101020);
  EXPECT_EQ(model.getHeroData(101020)->Talisman->UK, "2");
}

TEST_F(HeroDetail, SlotTapsOpenTheBriefOrTheSlotDialog) {
  world.login(json::array({owned(101020, 3, 20, 2, {{"f", {{"1", {{"L", 1}, {"E", 5}}}}}})}));
  auto screen = open({101020});
  // Slot 1 is worn and opens the brief; slot 2, tapped later, is empty and opens the dialog for
  // wearing an item.
  world.tapOn(HeroWorld::widget(screen.get(), "Equip_Btn_1"));
  auto briefs = gametest::childrenOf<HeroEquipBriefLayer>(screen.get());
  ASSERT_EQ(briefs.size(), 1u);
  // Lets the brief finish opening before it is pictured and tapped.
  world.runFor(0.4);
  world.screenshot("worn_item");
  world.tapOn(briefs[0]->m_widget.get());
  world.runFor(0.4);
  EXPECT_TRUE(gametest::childrenOf<HeroEquipBriefLayer>(screen.get()).empty()) << "a tap anywhere closes it";
  world.tapOn(HeroWorld::widget(screen.get(), "Equip_Btn_2"));
  auto dialogs = gametest::childrenOf<WearEquipAlert>(screen.get());
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->m_heroInfo->Id, 101020);
  EXPECT_EQ(dialogs[0]->m_equipIdx, 2);
}

TEST_F(HeroDetail, LeavingAfterAChangeAsksTheListToRebuild) {
  world.login(json::array({owned(101020, 3, 20, 4)}));
  // Counting starts before the screen opens, so a final count of 1 also shows that neither opening
  // it nor the RefreshHeroInfo event asked for a rebuild.
  int heard = 0;
  eng::Director::getInstance()->eventDispatcher().addCustomListener(
      std::string(Constant::EventName::RefreshHeroList), nullptr, [&](const eng::CustomEvent&) { ++heard; });
  auto screen = open({101020});
  // The event marks the list as out of date, and the request to rebuild waits until close().
  eng::Director::getInstance()->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::RefreshHeroInfo));
  EXPECT_TRUE(screen->m_needReloadList);
  screen->close();
  EXPECT_EQ(heard, 1);
}
