// The slot dialog: slot states, the brief and its button, the side panel over the recipe tree
// with its breadcrumb and count labels, syntheses and their replies, wearing, channel rows and
// what leaving tells the hero detail.
#include <gtest/gtest.h>

#include "Layer/Hero/WearEquipAlert.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "tests/game/equipment/BagWorld.h"
#include "tests/game/support/Probes.h"

using namespace bagtest;
using gametest::Answer;

namespace {

// 102020 at class 4 wears 310056 in slot 4: 302052 (301046, 301044, 302048) + 302058 (301040,
// twice 302048) + 310048. 101020 at class 3 wears 310008 (ten pieces 31000800) in slot 3.
constexpr int kBell = 310056, kFan = 302052, kLamp = 302058, kScroll = 302048, kCharm = 310048;
constexpr int kArmour = 310008, kArmourPiece = 31000800;

// The tests open the dialog for one hero and one slot, walk its recipe path by taps and then read
// both the widgets and the dialog's own members, m_equipQueue for the path and m_curSubLayer for
// the layout on show.
class WearEquip : public ::testing::Test {
 protected:
  // The hero must be among those of the login, since its data is dereferenced here. The dialog is
  // put on the scene before init, and the 0.35 s lets it finish opening.
  eng::Ptr<WearEquipAlert> open(int heroId, int slot) {
    auto dialog = WearEquipAlert::create();
    world.scene()->addChild(dialog);
    dialog->init(*PlayerMgr::getInstance().getHeroData(heroId), slot);
    world.runFor(0.35);
    return dialog;
  }
  eng::ui::Widget* w(WearEquipAlert* d, const std::string& name) { return BagWorld::widget(d, name); }
  std::string text(WearEquipAlert* d, const std::string& name) {
    return dynamic_cast<eng::ui::Text*>(w(d, name))->getString();
  }
  // A text of the side panel's shown layout (every recipe layout has its own).
  std::string shownText(WearEquipAlert* d, const std::string& name) {
    // Searching from the dialog's root could find the same name in another recipe layout. The side
    // panel has to be open, as m_curSubLayer is null otherwise.
    return dynamic_cast<eng::ui::Text*>(d->m_curSubLayer->findDescendant(name))->getString();
  }
  // The buttons carry their caption as a picture, so the texture's path is what tells "wear",
  // "synthesise", "channels" and "return" apart.
  std::string picture(eng::Node* button) {
    return dynamic_cast<eng::ui::ImageView*>(button->findDescendant("Btn_Title"))->getTextureName();
  }
  // Opens the side panel and waits for its slide.
  void openSide(WearEquipAlert* d) {
    world.tapOn(w(d, "Equip_Btn"));
    world.runFor(0.35);
  }
  void tapIn(WearEquipAlert* d, const std::string& name) {
    // The control is looked up in the layout on show at that moment, so two calls with the same
    // name can press two different materials. There is no slide to wait for inside an open panel,
    // hence the short run.
    world.tapOn(d->m_curSubLayer->findDescendant(name));
    world.runFor(0.05);
  }
  // The path from the slot's item down to the one on show: the first id is the slot's, the last is
  // the current one.
  std::vector<int> queueIds(WearEquipAlert* d) {
    std::vector<int> out;
    for (PackageItem* item : d->m_equipQueue) out.push_back(item->Id().value_or(0));
    return out;
  }
  eng::ui::ListView* crumbs(WearEquipAlert* d) { return dynamic_cast<eng::ui::ListView*>(w(d, "Items_Title_LiveView")); }
  std::vector<bool> focus(WearEquipAlert* d) {
    std::vector<bool> out;
    // Arrows sit in the same list as the crumbs but have no Focus_Img, so they are skipped and the
    // result has one entry for each crumb.
    for (const auto& cell : crumbs(d)->getItems())
      if (auto* f = cell->findDescendant("Focus_Img")) out.push_back(f->isVisible());
    return out;
  }
  void adventureRows(int level);
  // Counts the requests of one command over the whole test, so other traffic does not disturb the
  // check.
  int sent(int c) {
    int n = 0;
    for (const auto& e : world.net.sent()) n += e.c == c;
    return n;
  }

  BagWorld world;
};

struct Label {
  std::string text;
  eng::Color4B first;  // the colour of its first part
};

// Reads the n-th material's count, starting at 1. The label may be a Text itself or a container
// whose first child is the Text for the owned number; the colour comes from that first part, the
// string from all of them. A missing label gives an empty string and a default colour, which fails
// the comparison without a crash.
Label progress(WearEquipAlert* d, int n) {
  eng::Node* node = d->m_curSubLayer->getChildByName("Progress_Label_" + std::to_string(n));
  if (!node) return {};
  eng::ui::Text* first = dynamic_cast<eng::ui::Text*>(node);
  if (!first && !node->getChildren().empty()) first = dynamic_cast<eng::ui::Text*>(node->getChildren().front().get());
  return {gametest::allTextUnder(node), first ? first->getTextColor() : eng::Color4B{}};
}

const eng::Color4B kYellow{255, 245, 97, 255}, kRed{255, 3, 22, 255};

}  // namespace

// The last two cases differ by a single scroll. The fan needs one 302048 and the lamp two, three
// in all. With two in the bag each branch would pass if checked alone (1 of 2, 2 of 2), but once
// the fan has taken one, a single scroll is left for the lamp's two, so the state has to be UnOwn.
TEST_F(WearEquip, SlotStatesFollowOwnershipPiecesRecipesAndOneReservationForTheWholeTree) {
  world.login(json::array());
  // The first two cases fix the level limit of 310008: a hero at level 19 gets UnEquip, at 20
  // CanEquip, although the ten pieces would also allow a synthesis in both.
  struct Case {
    const char* what;
    json bag;
    int item, heroLv, state;
  } cases[] = {
      {"owned, level short", {{{"Id", kArmour}, {"c", 1}}, {{"Id", kArmourPiece}, {"c", 10}}}, kArmour, 19,
       Constant::EquipState::UnEquip},
      {"owned wins over pieces", {{{"Id", kArmour}, {"c", 1}}, {{"Id", kArmourPiece}, {"c", 10}}}, kArmour, 20,
       Constant::EquipState::CanEquip},
      {"enough pieces", {{{"Id", kArmourPiece}, {"c", 10}}}, kArmour, 30, Constant::EquipState::ToSynthesis},
      {"one piece short", {{{"Id", kArmourPiece}, {"c", 9}}}, kArmour, 30, Constant::EquipState::UnOwn},
      {"no recipe", json::array(), kScroll, 30, Constant::EquipState::UnOwn},
      {"the tree covered: 302048 once for the fan and twice for the lamp",
       {{{"Id", 301046}, {"c", 1}}, {{"Id", 301044}, {"c", 1}}, {{"Id", 301040}, {"c", 1}}, {{"Id", kScroll}, {"c", 3}},
        {{"Id", kCharm}, {"c", 1}}},
       kBell, 30, Constant::EquipState::ToSynthesis},
      {"one reservation: two scrolls cannot serve three needs",
       {{{"Id", 301046}, {"c", 1}}, {{"Id", 301044}, {"c", 1}}, {{"Id", 301040}, {"c", 1}}, {{"Id", kScroll}, {"c", 2}},
        {{"Id", kCharm}, {"c", 1}}},
       kBell, 30, Constant::EquipState::UnOwn},
  };
  for (const Case& c : cases) {
    // The new bag replaces the previous one. The third case relies on it: a 310008 left over from
    // the second would give CanEquip in place of ToSynthesis.
    PlayerMgr::getInstance().setPackage(c.bag);
    EXPECT_EQ(CardInfo::getEquipState(c.item, c.heroLv), c.state) << c.what;
  }
}

TEST_F(WearEquip, AnOwnedItemAboveTheHerosLevelNamesTheLevelAndSendsNothing) {
  // The hero is at level 25 and the bell asks for 30, so owning it is not enough.
  world.login(json::array({owned(102020, 3, 25, 4)}), json::array({{{"Id", kBell}, {"c", 1}}}));
  auto d = open(102020, 4);
  EXPECT_EQ(text(d.get(), "Item_Name_Label"), "紫金铃");
  EXPECT_EQ(text(d.get(), "Own_Num_Label"), "1");
  EXPECT_EQ(picture(w(d.get(), "Equip_Btn")), "res/resource/images/PicText/text_equip_1.png");
  auto* require = dynamic_cast<eng::ui::Text*>(w(d.get(), "Require_Lv_Label"));
  EXPECT_EQ(require->getString(), "需求英雄等级：30");
  EXPECT_EQ(require->getTextColor(), kRed);
  // The button still takes the tap; it answers with the same text as the label, in a toast, and no
  // request goes out.
  world.tapOn(w(d.get(), "Equip_Btn"));
  EXPECT_EQ(gametest::toastTexts(world.scene()), (std::vector<std::string>{"需求英雄等级：30"}));
  EXPECT_TRUE(world.net.sent().empty());
  EXPECT_EQ(d->m_curSubLayer, nullptr) << "an owned item opens no side panel";
  world.shot("wear_equip_brief");
}

TEST_F(WearEquip, TheBreadcrumbRecordsThePathCutsBackAndDrillsAgain) {
  // An empty bag: the path can be walked without owning a single material.
  world.login(json::array({owned(102020, 3, 40, 4)}));
  auto d = open(102020, 4);
  EXPECT_EQ(picture(w(d.get(), "Equip_Btn")), "resource/images/PicText/text_synthesis.png");
  openSide(d.get());
  ASSERT_NE(d->m_curSubLayer, nullptr);
  EXPECT_EQ(d->m_curSubLayer->getName(), "Item_Synthesis_Layout_3");
  EXPECT_EQ(focus(d.get()), (std::vector<bool>{true}));
  EXPECT_FALSE(w(d.get(), "Equip_Btn")->isTouchEnabled()) << "nothing to wear while the panel is open";

  // The first tap opens the lamp, the bell's second material; the second opens the scroll, which
  // is the second material of the lamp. The scroll has no recipe, so the panel ends on the channel
  // layout.
  tapIn(d.get(), "Material_Btn_2");
  tapIn(d.get(), "Material_Btn_2");
  EXPECT_EQ(queueIds(d.get()), (std::vector<int>{kBell, kLamp, kScroll}));
  // Crumbs are at the even positions 0, 2 and 4 of the list, arrows at 1 and 3. The taps further
  // down use these positions.
  EXPECT_EQ(crumbs(d.get())->getItemCount(), 5u) << "three crumbs and two arrows";
  EXPECT_EQ(focus(d.get()), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(d->m_curSubLayer->getName(), "Acquire_Channel_Layout");
  EXPECT_EQ(picture(w(d.get(), "Synthesis_Btn")), "res/resource/images/PicText/text_return.png");
  EXPECT_EQ(text(d.get(), "Cur_Item_Name_Label"), "法杖图纸");
  world.shot("wear_equip_path");

  world.tapOn(crumbs(d.get())->getItem(4));
  world.runFor(0.05);
  EXPECT_EQ(queueIds(d.get()).size(), 3u) << "the last crumb does nothing";
  // Going back to the first crumb drops what came after it, so the queue shrinks from three ids to
  // one and the arrows go too.
  world.tapOn(crumbs(d.get())->getItem(0));
  world.runFor(0.05);
  EXPECT_EQ(queueIds(d.get()), (std::vector<int>{kBell}));
  EXPECT_EQ(crumbs(d.get())->getItemCount(), 1u);
  EXPECT_EQ(focus(d.get()), (std::vector<bool>{true}));
  EXPECT_EQ(d->m_curSubLayer->getName(), "Item_Synthesis_Layout_3");

  // Drilling again appends to the cut path. If the lamp and scroll had only been hidden, they
  // would turn up here between the bell and the fan.
  tapIn(d.get(), "Material_Btn_1");
  EXPECT_EQ(queueIds(d.get()), (std::vector<int>{kBell, kFan}));
  EXPECT_EQ(focus(d.get()), (std::vector<bool>{false, true}));
}

TEST_F(WearEquip, AMaterialListedTwiceWithOneOwnedCountsOnceAndCannotBeMade) {
  // The lamp takes 301040 once and 302048 twice, and the bag has one of each, so exactly one
  // scroll is short.
  world.login(json::array({owned(102020, 3, 40, 4)}), json::array({{{"Id", 301040}, {"c", 1}}, {{"Id", kScroll}, {"c", 1}}}));
  auto d = open(102020, 4);
  openSide(d.get());
  tapIn(d.get(), "Material_Btn_2");
  ASSERT_EQ(queueIds(d.get()).back(), kLamp);
  EXPECT_EQ(progress(d.get(), 1).text, "1/1");
  // Both rows are for the same 302048 and share one supply. The second row uses up the single
  // scroll and reads "1/1"; nothing is left for the third. Counting each row by itself would show
  // "1/1" twice and hide the shortage.
  Label second = progress(d.get(), 2), third = progress(d.get(), 3);
  EXPECT_EQ(second.text, "1/1");
  EXPECT_EQ(second.first, kYellow);
  EXPECT_EQ(third.text, "0/1");
  EXPECT_EQ(third.first, kRed);
  // 302058: colour 2, level 18.
  EXPECT_EQ(shownText(d.get(), "Cost_Label"), "5800");
  // The shortage is found before anything is sent: the toast appears and no synthesis request
  // follows.
  world.tapOn(w(d.get(), "Synthesis_Btn"));
  EXPECT_EQ(gametest::toastTexts(world.scene()), (std::vector<std::string>{"材料不足，无法合成"}));
  EXPECT_EQ(sent(Command::EquipSynth), 0);
}

TEST_F(WearEquip, MakingAMaterialReturnsToItsParentWithOneMoreCounted) {
  // Just enough for one lamp: 301040 once and both scrolls.
  world.login(json::array({owned(102020, 3, 40, 4)}), json::array({{{"Id", 301040}, {"c", 1}}, {{"Id", kScroll}, {"c", 2}}}));
  auto d = open(102020, 4);
  openSide(d.get());
  EXPECT_EQ(progress(d.get(), 2).text, "0/1");
  tapIn(d.get(), "Material_Btn_2");
  // The reply's bag has only the finished lamp. The materials are gone because the reply does not
  // list them, which the scroll count below checks.
  world.net.answerNext(Answer::reply({{"Pack", json::array({{{"Id", kLamp}, {"c", 1}}})}, {"User", {{"Gold", 94200}}}}));
  world.tapOn(w(d.get(), "Synthesis_Btn"));
  ASSERT_EQ(sent(Command::EquipSynth), 1);
  EXPECT_EQ(world.net.last().p["Id"], kLamp);
  world.runFor(0.05);
  EXPECT_EQ(gametest::toastTexts(world.scene()), (std::vector<std::string>{"合成宝莲灯成功"}));
  // The lamp has been taken off the path, so the panel is back on the bell, whose second row goes
  // from "0/1" to "1/1".
  EXPECT_EQ(queueIds(d.get()), (std::vector<int>{kBell}));
  EXPECT_EQ(progress(d.get(), 2).text, "1/1");
  EXPECT_EQ(PlayerMgr::getInstance().getPackageItem(kScroll).count(), 0) << "the bag is the reply's";
  // A synthesis only sets this mark while the dialog is open; the hero detail hears of it when the
  // dialog is left.
  EXPECT_TRUE(d->m_refreshHeroInfo);
}

TEST_F(WearEquip, MakingTheSlotsItemEnablesWearAndWearingCloses) {
  world.login(json::array({owned(101020, 3, 25, 3)}), json::array({{{"Id", kArmourPiece}, {"c", 10}}}));
  // Counts the refresh events from before the dialog exists, so an early one would show up too.
  int heard = 0;
  eng::Director::getInstance()->eventDispatcher().addCustomListener(
      std::string(Constant::EventName::RefreshHeroInfo), nullptr, [&](const eng::CustomEvent&) { ++heard; });
  auto d = open(101020, 3);
  openSide(d.get());
  EXPECT_EQ(d->m_curSubLayer->getName(), "Item_Synthesis_Layout_1");
  EXPECT_EQ(progress(d.get(), 1).text, "10/10");
  EXPECT_EQ(shownText(d.get(), "Cost_Label"), "6000");
  // With the panel open and nothing owned there is nothing to wear. The synthesis below makes the
  // same button live although the panel stays open.
  EXPECT_FALSE(w(d.get(), "Equip_Btn")->isTouchEnabled());

  world.net.answerNext(Answer::reply({{"Pack", json::array({{{"Id", kArmour}, {"c", 1}}})}, {"User", {{"Gold", 94000}}}}));
  world.tapOn(w(d.get(), "Synthesis_Btn"));
  world.runFor(0.05);
  EXPECT_EQ(text(d.get(), "Own_Num_Label"), "1");
  EXPECT_TRUE(w(d.get(), "Equip_Btn")->isTouchEnabled());
  EXPECT_EQ(picture(w(d.get(), "Equip_Btn")), "res/resource/images/PicText/text_equip_1.png");
  EXPECT_EQ(d->m_curSubLayer->getName(), "Item_Synthesis_Layout_1") << "the panel stays on the recipe";
  // The reply's bag has no pieces left, so the recipe now reads "0/10" even though the item has
  // just been made.
  EXPECT_EQ(progress(d.get(), 1).text, "0/10");
  world.shot("wear_equip_made");

  // The hero as the server returns it: the worn item is under the key "3", the slot's number
  // counted from 1.
  json worn = owned(101020, 3, 25, 3, {{"f", {{"3", {{"L", 0}, {"E", 0}}}}}});
  world.net.answerNext(Answer::reply(worn));
  world.tapOn(w(d.get(), "Equip_Btn"));
  ASSERT_EQ(sent(Command::EquipWear), 1);
  // The request carries the hero's id and the slot, not the item's id.
  EXPECT_EQ(world.net.last().p["Id"], 101020);
  EXPECT_EQ(world.net.last().p["Position"], 3);
  world.runFor(0.4);
  EXPECT_EQ(d->getParent(), nullptr) << "the dialog has closed";
  EXPECT_EQ(PlayerMgr::getInstance().getPackageItem(kArmour).count(), 0);
  // EquipList counts from 0, so slot 3 is at index 2.
  EXPECT_TRUE((*PlayerMgr::getInstance().getHeroData(101020)->EquipList)[2].isEquip);
  // One event for the whole visit, although both the synthesis and the wearing changed something.
  EXPECT_EQ(heard, 1);
}

TEST_F(WearEquip, AnItemWithoutRecipeOpensItsChannelsAndTheReturnClosesThePanel) {
  world.login(json::array({owned(102020, 3, 40, 1)}), json::array(), {{"Level", 30}});
  // Progress reaches 2-14 on the normal stages and 2-5 on the elite ones. Both chapter 2 rows are
  // therefore open, while 3-18 and 3-6 lie beyond it and are locked.
  PlayerMgr::getInstance().setMaxInstanceInfo(2, 14, false);
  PlayerMgr::getInstance().setMaxInstanceInfo(2, 5, true);
  // Class 1, slot 4 of 102020 is 301044: normal 2-14 and 3-18, elite 2-5 and 3-6.
  ASSERT_EQ((*PlayerMgr::getInstance().getHeroData(102020)->EquipList)[3].Id, 301044);
  auto d = open(102020, 4);
  EXPECT_EQ(picture(w(d.get(), "Equip_Btn")), "res/resource/images/PicText/text_acquire_channel.png");
  openSide(d.get());
  EXPECT_EQ(d->m_curSubLayer->getName(), "Acquire_Channel_Layout");
  auto* list = dynamic_cast<eng::ui::ListView*>(d->m_curSubLayer->findDescendant("Channel_ListView"));
  std::vector<std::string> rows;
  for (const auto& row : list->getItems()) {
    // Each row keeps its stage as a ChannelInfo in the user data. The cast needs exactly that type
    // and throws otherwise.
    auto info = std::any_cast<WearEquipAlert::ChannelInfo>(row->getUserData());
    rows.push_back(std::to_string(info.chapter) + "-" + std::to_string(info.level) + (info.isElite ? "e" : "") +
                   (info.available ? "" : " locked"));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"2-14", "2-5e", "3-18 locked", "3-6e locked"}));
  // The third row lies below the list's visible part: its handler is what a tap runs.
  eng::ui::Widget* locked = list->getItem(2);
  locked->getTouchEventListener()(locked, eng::ui::TouchEventType::Ended);
  EXPECT_EQ(gametest::toastTexts(world.scene()), (std::vector<std::string>{"该关卡还未开启"}));
  world.shot("wear_equip_channels");

  // On the channel layout this button is the return. The path has only the slot's item here, so
  // there is no parent to go back to and the panel closes.
  world.tapOn(w(d.get(), "Synthesis_Btn"));
  world.runFor(0.35);
  // A closed panel leaves no current layout, and the button of the brief becomes usable again.
  EXPECT_EQ(d->m_curSubLayer, nullptr);
  EXPECT_FALSE(w(d.get(), "Item_Synthesis_Bg")->isVisible());
  EXPECT_TRUE(w(d.get(), "Equip_Btn")->isTouchEnabled());

  openSide(d.get());
  EXPECT_EQ(d->m_curSubLayer->getName(), "Acquire_Channel_Layout") << "reopening shows the last item visited";
}

// The piece of 310008 drops from two beasts and from no stage.
void WearEquip::adventureRows(int level) {
  // The level given is the player's; the hero stays at 25 in both runs, so only the player's level
  // can make the difference.
  world.login(json::array({owned(101020, 3, 25, 3)}), json::array(), {{"Level", level}});
  auto d = open(101020, 3);
  openSide(d.get());
  ASSERT_NE(d->m_curSubLayer, nullptr);
  tapIn(d.get(), "Material_Btn_1");
  ASSERT_EQ(queueIds(d.get()).back(), kArmourPiece);
  auto* list = dynamic_cast<eng::ui::ListView*>(d->m_curSubLayer->findDescendant("Channel_ListView"));
  // One row for each of the two beasts; a stage would add a third.
  ASSERT_EQ(list->getItemCount(), 2u);
  auto* name = dynamic_cast<eng::ui::Text*>(list->getItem(0)->findDescendant("Boss_Name_Label"));
  EXPECT_EQ(name->getString(), CardInfo::getCardName(105130));
  // Checks both directions at once: at 24 the name must be grey, at 25 it must have some other
  // colour.
  EXPECT_EQ(name->getTextColor() == eng::Color4B(222, 222, 222, 255), level < 25) << level;
  EXPECT_NE(list->getItem(0)->findDescendant("Boss_Star_Node"), nullptr);
  if (level < 25) {
    world.tapOn(list->getItem(0));
    // The list must have a toast before back() may be called. Only the locked case is tapped,
    // since a live row would lead elsewhere.
    ASSERT_FALSE(gametest::toastTexts(world.scene()).empty());
    EXPECT_EQ(gametest::toastTexts(world.scene()).back(), "洪荒四兽将在25级开启");
  }
  world.shot("wear_equip_adventures_" + std::to_string(level));
}

// The last level at which the beasts are closed; the next test takes the first at which they are
// open.
TEST_F(WearEquip, AdventureRowsAreGreyBeforeTheFourBeastsOpen) { adventureRows(24); }

TEST_F(WearEquip, AdventureRowsAreLiveFromLevelTwentyFive) { adventureRows(25); }

// The counterpart of the wearing test: opened and closed with no synthesis and no wearing, the
// dialog must send no refresh.
TEST_F(WearEquip, ClosingWithoutAChangeTellsNobody) {
  world.login(json::array({owned(102020, 3, 40, 4)}));
  int heard = 0;
  eng::Director::getInstance()->eventDispatcher().addCustomListener(
      std::string(Constant::EventName::RefreshHeroInfo), nullptr, [&](const eng::CustomEvent&) { ++heard; });
  auto d = open(102020, 4);
  world.tapOn(w(d.get(), "Close_Btn"));
  world.runFor(0.4);
  EXPECT_EQ(d->getParent(), nullptr);
  EXPECT_EQ(heard, 0);
}

TEST_F(WearEquip, AReplyAfterTheDialogClosedTouchesNoWidgetButTheDetailHears) {
  world.login(json::array({owned(101020, 3, 25, 3)}), json::array({{{"Id", kArmourPiece}, {"c", 10}}}));
  int heard = 0;
  eng::Director::getInstance()->eventDispatcher().addCustomListener(
      std::string(Constant::EventName::RefreshHeroInfo), nullptr, [&](const eng::CustomEvent&) { ++heard; });
  auto d = open(101020, 3);
  openSide(d.get());
  // The reply comes 0.5 s after the request, which leaves time to take the dialog off the scene
  // first. The 0.6 s run below then goes past it.
  world.net.answerNext(Answer::reply({{"Pack", json::array({{{"Id", kArmour}, {"c", 1}}})}}).after(0.5));
  world.tapOn(w(d.get(), "Synthesis_Btn"));
  // Only the parent lets go here. The test's Ptr keeps the dialog alive, so its label can still be
  // read at the end.
  d->removeFromParent();
  world.runFor(0.6);
  // The bag is updated whether or not the dialog is still open, and the refresh goes out once.
  EXPECT_EQ(PlayerMgr::getInstance().getPackageItem(kArmour).count(), 1);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(text(d.get(), "Own_Num_Label"), "0") << "the closed dialog is left as it was";
}
