// The enchant screen: previews worked by hand, the refusals in their order, the hero picker,
// the request and its reply, a slot change, a refusal's waiting overlay, a reply after closing.
#include <gtest/gtest.h>

#include "Layer/Refine/RefineLayer.h"
#include "Layer/Refine/RefineSelHeroLayer.h"
#include "Layer/WaitingLayer.h"
#include "common/PlayerMgr.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/support/Probes.h"
#include "tests/game/workshop/WorkshopWorld.h"

using namespace workshoptest;
using gametest::Answer;

namespace {

// Opens the enchant screen on a stored account, chooses a slot and stones by tapping, and compares
// labels, toasts, the request sent and the model afterwards. The tests go through login, open, a
// tap on an Equip_ widget and then add, because stones count towards the chosen slot. Server
// answers are queued on world.net before the tap that sends the request, and arrive while the
// world runs. The slot json built here is keyed by the slot number as text and goes into a hero
// record under "f".
json slots(int slot, int level, int exp) { return {{std::to_string(slot), {{"L", level}, {"E", exp}}}}; }

// The stones 200200 (10 exp), 200201 (60) and 200202 (200): cells 1, 2 and 3 of the list.
json stones(int green, int blue, int purple) {
  return json::array({{{"Id", 200200}, {"c", green}}, {{"Id", 200201}, {"c", blue}}, {{"Id", 200202}, {"c", purple}}});
}

class Enchant : public ::testing::Test {
 protected:
  // The first run lets the screen build its list before a hero is set, the second lets the hero's
  // data reach the widgets. The returned pointer keeps the screen readable after it has left the
  // scene.
  eng::Ptr<RefineLayer> open(int heroId) {
    auto screen = RefineLayer::create();
    world.scene()->addChild(screen, 5);
    world.runFor(0.2);
    screen->switchHero(heroId);
    world.runFor(0.2);
    return screen;
  }
  eng::ui::Widget* material(RefineLayer* screen, int n) {
    auto* list = dynamic_cast<eng::ui::ListView*>(screen->findDescendant("Item_ListView"));
    // n counts from 1 across the whole list, while Item_Node_ names start again at 1 in each row.
    // So n = 1 is row 0, cell 1, and n = kCellsPerRow + 1 is row 1, cell 1. The name is looked up
    // inside the row for that reason.
    const int row = (n - 1) / RefineLayer::kCellsPerRow, k = (n - 1) % RefineLayer::kCellsPerRow + 1;
    return WorkshopWorld::widget(list->getItem(static_cast<std::size_t>(row)), "Item_Node_" + std::to_string(k));
  }
  void add(RefineLayer* screen, int n, int times = 1) {
    // The cell is looked up again for each tap, so no pointer is kept across a rebuild of the
    // list. With times at 0 nothing is tapped, which the preview cases rely on.
    for (int i = 0; i < times; ++i) world.tapOn(material(screen, n));
  }
  void tapNamed(RefineLayer* screen, const std::string& name) { world.tapOn(WorkshopWorld::widget(screen, name)); }
  static bool shown(eng::Node* root, const std::string& name) {
    auto* w = WorkshopWorld::widget(root, name);
    // A name that is not found counts as not shown. This reads the widget's own flag.
    return w && w->isVisible();
  }

  WorkshopWorld world;
};

// One preview: the slot's level and exp at the start, the stones added, and the three labels
// expected. The price covers the exp that is used, which is less than the exp offered once the
// slot tops out.
struct PreviewCase {
  const char* what;
  int heroClass, slot, level, exp;
  int green, blue, purple;  // units chosen of each stone
  const char* newLevel;
  const char* expLabel;
  int price;
};

}  // namespace

TEST_F(Enchant, PreviewsWorkedByHand) {
  // 101020's slot 1 is green at class 2 and blue at class 4; slot 4 is purple at class 6.
  const PreviewCase cases[] = {
      {"green 0/0 + 60", 2, 1, 0, 0, 0, 1, 0, "1", "精炼达到上限", 5000},
      {"purple 1/100 + 1200", 6, 4, 1, 100, 0, 0, 6, "2", "200/1200", 96000},
      {"blue 0/0 + 750", 4, 1, 0, 0, 3, 2, 3, "2", "50/500", 75000},
      // 1000 + 600 passes the 1500 the top takes, so the fourth purple stone is refused there;
      // 500 of the exp are used, as with 800.
      {"purple 4/1000 + 800", 6, 4, 4, 1000, 0, 0, 4, "5", "精炼达到上限", 40000},
  };
  for (const PreviewCase& c : cases) {
    SCOPED_TRACE(c.what);
    world.login(json::array({owned(101020, 3, 40, c.heroClass, {{"f", slots(c.slot, c.level, c.exp)}})}), stones(9, 9, 9),
                json::array(), json::array(), {{"Gold", 1000000}});
    auto screen = open(101020);
    tapNamed(screen.get(), "Equip_" + std::to_string(c.slot));
    // Stops here if the slot was not taken, as the stones below would then count for nothing.
    ASSERT_EQ(screen->m_curEquipIdx, c.slot);
    add(screen.get(), 1, c.green);
    add(screen.get(), 2, c.blue);
    add(screen.get(), 3, c.purple);
    EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "New_Lv_Label"), c.newLevel);
    EXPECT_TRUE(shown(screen.get(), "New_Lv_Label"));
    EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "Exp_Pgr_Label"), c.expLabel);
    EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "Price_Label"), std::to_string(c.price));
    EXPECT_TRUE(shown(screen.get(), "Price_Label"));
    EXPECT_FALSE(shown(screen.get(), "Not_Material_Label"));
    // Takes the screen away so that the next case starts with a new one on its own account.
    screen->removeFromParent();
  }
}

TEST_F(Enchant, TheHeroComesFromThePickerAndTheSlotFromItsWornItems) {
  world.login(json::array({owned(101020, 3, 40, 6, {{"f", slots(4, 0, 0)}}), owned(102020, 2, 30, 1)}), stones(1, 0, 0));
  // Built by hand instead of with open(), which would already set a hero.
  auto screen = RefineLayer::create();
  world.scene()->addChild(screen, 5);
  world.runFor(0.2);
  EXPECT_FALSE(shown(screen.get(), "Hero_Icon")) << "no hero on opening";
  EXPECT_FALSE(shown(screen.get(), "Ench_Info_Layout"));
  tapNamed(screen.get(), "Change_Btn");
  auto pickers = gametest::childrenOf<RefineSelHeroLayer>(screen.get());
  ASSERT_EQ(pickers.size(), 1u);
  auto* confirm = dynamic_cast<eng::ui::Button*>(WorkshopWorld::widget(pickers[0], "Confirm_Btn"));
  EXPECT_FALSE(confirm->isTouchEnabled()) << "nothing chosen yet";
  world.tapOn(WorkshopWorld::widget(pickers[0], "Hero_Icon_1"));  // the highest level first: 101020
  EXPECT_TRUE(WorkshopWorld::widget(pickers[0], "Focus_Img_1")->isVisible());
  world.tapOn(confirm);
  // Gives the picker's closing and the screen's refresh time to finish.
  world.step(2);
  EXPECT_TRUE(gametest::childrenOf<RefineSelHeroLayer>(screen.get()).empty()) << "the picker closes";
  ASSERT_NE(screen->m_heroInfo, nullptr);
  // Compares addresses, so a copy with equal contents would fail.
  EXPECT_EQ(screen->m_heroInfo, PlayerMgr::getInstance().getHeroData(101020)) << "the model's own record";
  EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "Tip_Label"), "请选择装备");
  tapNamed(screen.get(), "Equip_1");  // not worn
  // The hero's "f" holds slot 4 alone, so a tap on slot 1 leaves the choice empty.
  EXPECT_FALSE(screen->m_curEquipIdx);
  tapNamed(screen.get(), "Equip_4");
  EXPECT_EQ(screen->m_curEquipIdx, 4);
  EXPECT_FALSE(shown(screen.get(), "Tip_Label"));
  EXPECT_TRUE(shown(screen.get(), "Focus_Img_4"));
  EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "Cur_Lv_Label"), "未精炼");
  world.screenshot("enchant_slot_chosen");
  // The same hero again changes nothing.
  eng::Director::getInstance()->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::RefreshEnchant), 101020);
  EXPECT_EQ(screen->m_curEquipIdx, 4);
  // The event carries the hero id as an int. A different hero drops the slot, since the index
  // belonged to the previous hero's equipment.
  eng::Director::getInstance()->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::RefreshEnchant), 102020);
  EXPECT_FALSE(screen->m_curEquipIdx) << "another hero starts without a slot";
}

TEST_F(Enchant, RefusalsComeInTheirOrder) {
  world.login(json::array({owned(101020, 3, 40, 2, {{"f", slots(1, 0, 0)}})}), stones(2, 1, 0), json::array(),
              json::array(), {{"Gold", 1000}});
  auto screen = open(101020);
  tapNamed(screen.get(), "Refine_Btn");
  EXPECT_TRUE(world.toasts().empty()) << "nothing without a slot";
  tapNamed(screen.get(), "Equip_1");
  tapNamed(screen.get(), "Refine_Btn");
  // The third tap meets an empty stock with 20 exp chosen, which is still below the top of 50.
  add(screen.get(), 1, 3);  // two owned
  add(screen.get(), 2);     // 80 exp: green tops at 50, the price 5000 counts 50
  // Both green stones are already used here too, yet the toast is the one for full exp: that check
  // comes before the stock check.
  add(screen.get(), 1);     // the top is reached
  tapNamed(screen.get(), "Refine_Btn");
  // The tap before a slot was chosen adds no toast. The last refusal compares the price of 5000
  // with the 1000 silver of this account.
  EXPECT_EQ(world.toasts(), (std::vector<std::string>{"请选择材料", "此材料已经用完", "经验已满", "银币不足"}));
  EXPECT_TRUE(world.net.sent().empty());
}

TEST_F(Enchant, AReplyStoresTheHeroAndTakesTheMaterials) {
  world.login(json::array({owned(101020, 3, 40, 4, {{"f", slots(1, 0, 0)}})}), stones(5, 5, 0));
  auto screen = open(101020);
  tapNamed(screen.get(), "Equip_1");
  add(screen.get(), 1, 2);
  add(screen.get(), 2);
  // The reply carries no bag, so the counts checked below come from the client taking off the
  // stones it sent. The silver comes from the reply: 80 exp at 100 each is 8000, and 100000 - 8000
  // = 92000.
  world.net.answerCommand(Command::EquipEnchant,
                          Answer::reply({{"hero", owned(101020, 3, 40, 4, {{"f", slots(1, 0, 80)}})}, {"User", {{"Gold", 92000}}}}));
  tapNamed(screen.get(), "Refine_Btn");
  ASSERT_EQ(world.net.sent().size(), 1u);
  const auto& p = world.net.last().p;
  EXPECT_EQ(p["Id"], 101020);
  EXPECT_EQ(p["Index"], 1);
  EXPECT_EQ(p["Use"], json({{"200200", 2}, {"200201", 1}})) << "item ids as text";
  world.runFor(0.3);
  EXPECT_EQ(world.toasts().back(), "精炼成功");
  EXPECT_EQ(PlayerMgr::getInstance().getPackageItem(200200).count(), 3);
  EXPECT_EQ(PlayerMgr::getInstance().getPackageItem(200201).count(), 4);
  EXPECT_EQ(PlayerMgr::getInstance().m_silver, 92000);
  EXPECT_TRUE(screen->m_curSelMaterial.empty());
  EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "Exp_Pgr_Label"), "80/300") << "the slot from the stored hero";
  EXPECT_FALSE(shown(screen.get(), "Price_Label"));
  EXPECT_TRUE(gametest::childrenOf<WaitingLayer>(world.scene()).empty());
  // The list is refilled over time, so its cells are read after a further run.
  world.runFor(0.3);
  EXPECT_EQ(WorkshopWorld::textOf(material(screen.get(), 1), "Num_Label"), "3") << "the list rebuilt from the bag";
  world.screenshot("enchant_after_refine");
}

TEST_F(Enchant, ASlotChangeClearsTheChosenMaterials) {
  // Two worn slots are needed here, and slots() builds one, so the json is written out.
  world.login(json::array({owned(101020, 3, 40, 6, {{"f", json{{"1", {{"L", 0}, {"E", 0}}}, {"4", {{"L", 0}, {"E", 0}}}}}})}),
              stones(5, 0, 0));
  auto screen = open(101020);
  tapNamed(screen.get(), "Equip_1");
  add(screen.get(), 1, 2);
  // Two green stones at 10 exp each. The slot change must bring this sum back to 0 together with
  // the chosen stones, or the new slot would start with exp that nothing pays for.
  EXPECT_EQ(screen->m_curProvideExp, 20);
  tapNamed(screen.get(), "Equip_4");
  EXPECT_TRUE(screen->m_curSelMaterial.empty());
  EXPECT_EQ(screen->m_curProvideExp, 0);
  EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "Exp_Pgr_Label"), "0/1000");
  world.runFor(0.3);
  EXPECT_EQ(WorkshopWorld::textOf(material(screen.get(), 1), "Num_Label"), "5");
}

TEST_F(Enchant, ARefusalTakesTheWaitingOverlayAndKeepsTheChoice) {
  world.login(json::array({owned(101020, 3, 40, 4, {{"f", slots(1, 0, 0)}})}), stones(5, 0, 0));
  auto screen = open(101020);
  tapNamed(screen.get(), "Equip_1");
  add(screen.get(), 1);
  world.net.answerCommand(Command::EquipEnchant, Answer::error(-5, "银币不足"));
  tapNamed(screen.get(), "Refine_Btn");
  // Read before the world runs, while the answer is still pending.
  EXPECT_FALSE(gametest::childrenOf<WaitingLayer>(world.scene()).empty()) << "shown while the request is out";
  world.runFor(0.3);
  EXPECT_TRUE(gametest::childrenOf<WaitingLayer>(world.scene()).empty());
  // The choice and the bag both stay as they were, so the player can try again without choosing
  // anew.
  EXPECT_EQ(screen->m_curSelMaterial.at(200200), 1);
  EXPECT_EQ(PlayerMgr::getInstance().getPackageItem(200200).count(), 5);
}

TEST_F(Enchant, AReplyAfterTheScreenClosedTouchesNoWidget) {
  world.login(json::array({owned(101020, 3, 40, 4, {{"f", slots(1, 0, 0)}})}), stones(5, 0, 0));
  auto screen = open(101020);
  tapNamed(screen.get(), "Equip_1");
  add(screen.get(), 1);
  // The delay of 0.2 s leaves room to close the screen while the request is out.
  world.net.answerCommand(Command::EquipEnchant,
                          Answer::reply({{"hero", owned(101020, 3, 40, 4, {{"f", slots(1, 0, 10)}})}}).after(0.2));
  tapNamed(screen.get(), "Refine_Btn");
  tapNamed(screen.get(), "Close_Btn");
  // Taken after closing and before the reply, so a later difference could only come from the
  // reply.
  const std::string before = WorkshopWorld::textOf(screen.get(), "Exp_Pgr_Label");
  world.runFor(0.5);
  EXPECT_EQ(PlayerMgr::getInstance().getPackageItem(200200).count(), 4) << "the data still follows the server";
  EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "Exp_Pgr_Label"), before);
  EXPECT_EQ(screen->materialRows(), 4) << "no list rebuilt";
}
