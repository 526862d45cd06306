// The workshop's pickers and tabs: an empty talisman picker, rows that stop when the picker
// closes, a choice raised once per confirm, a tab that resets its own screen, a cancelled tab.
#include <gtest/gtest.h>

#include "Layer/Refine/RefineLayer.h"
#include "Layer/Refine/RefineMgr.h"
#include "Layer/Refine/RefineSelTalisman.h"
#include "Layer/Refine/RefineTalismanLayer.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "tests/game/support/Probes.h"
#include "tests/game/workshop/WorkshopWorld.h"

using namespace workshoptest;

namespace {

// Opens talisman pickers on chosen key lists, and the talisman screen with its tabs, and watches
// what they raise, show and remove. A picker reports its choice through the "Refresh_Enchant"
// event, so tests that care about it call listen() before opening one. Rows arrive over time, so
// the world runs before a cell is tapped. The returned pointers keep closed pickers and screens
// readable.
class Pickers : public ::testing::Test {
 protected:
  eng::Ptr<RefineSelTalisman> picker(std::vector<std::string> uks) {
    auto p = RefineSelTalisman::create("title", true, std::move(uks));
    world.scene()->addChild(p, 10);
    return p;
  }
  // Counts the "Refresh_Enchant" events and keeps the last payload.
  void listen() {
    // The node is never put in the scene; it serves as the owner under which the listener is
    // registered and later removed.
    eng::Director::getInstance()->eventDispatcher().addCustomListener(
        std::string(Constant::EventName::RefreshEnchant), listener.get(), [this](const eng::CustomEvent& e) {
          ++raised;
          // The pointer form of any_cast gives null for another type. An event with a hero id as
          // an int would be counted but would leave lastUK as it was.
          if (const auto* uk = std::any_cast<std::string>(&e.userData)) lastUK = *uk;
        });
  }
  // The listener captures this fixture, so it is taken off here, before any member goes.
  ~Pickers() override { eng::Director::getInstance()->eventDispatcher().removeCustomListenersFor(listener.get()); }

  WorkshopWorld world;
  eng::Ptr<eng::Node> listener = eng::Node::create();
  int raised = 0;
  std::string lastUK;
};

// Gives "1" to "n", matching talismans numbered from 1, and an empty list for 0.
std::vector<std::string> keys(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i));
  return out;
}

}  // namespace

TEST_F(Pickers, AnEmptyTalismanPickerKeepsItsConfirmDisabled) {
  world.login(json::array());
  listen();
  auto p = picker({});
  world.runFor(0.3);
  EXPECT_EQ(p->rowsShown(), 0);
  auto* confirm = dynamic_cast<eng::ui::Button*>(WorkshopWorld::widget(p.get(), "Confirm_Btn"));
  EXPECT_FALSE(confirm->isTouchEnabled());
  world.tapOn(confirm);
  EXPECT_EQ(raised, 0);
  // The tap on the disabled button neither raises an event nor closes the picker.
  EXPECT_NE(p->getParent(), nullptr);
}

TEST_F(Pickers, RowsComeOnATimerThatStopsWhenThePickerCloses) {
  json talismans = json::array();
  for (int i = 1; i <= 23; ++i) talismans.push_back(talisman(i, 460100, 1, 0, 1));
  world.login(json::array(), json::array(), talismans);
  auto p = picker(keys(23));
  world.step(1);
  // Kept to compare after closing: the count must stay where it was, whatever it had reached.
  const int early = p->rowsShown();
  EXPECT_LT(early, 5) << "one row every 0.03 s, not all at once";
  world.tapOn(WorkshopWorld::widget(p.get(), "Close_Btn"));
  EXPECT_EQ(p->getParent(), nullptr);
  world.runFor(0.5);
  EXPECT_EQ(p->rowsShown(), early) << "no row after closing";

  auto full = picker(keys(23));
  world.runFor(0.5);
  // The 23 keys fill four rows of five and a fifth with three. At 0.03 s a row they are done long
  // before 0.5 s.
  EXPECT_EQ(full->rowsShown(), 5);
  EXPECT_EQ(full->m_entryId.timer(), 0u) << "the timer stops with the last row";
}

TEST_F(Pickers, AConfirmRaisesTheChoiceOnceAndCloses) {
  world.login(json::array(), json::array(), json::array({talisman(1, 460100, 1, 0, 1), talisman(2, 460200, 1, 0, 1)}));
  listen();
  auto p = picker({"1", "2"});
  world.runFor(0.2);
  world.tapOn(WorkshopWorld::widget(p.get(), "Item_Node_2"));
  EXPECT_TRUE(WorkshopWorld::widget(p.get(), "Focus_Img_2")->isVisible());
  world.tapOn(WorkshopWorld::widget(p.get(), "Confirm_Btn"));
  EXPECT_EQ(raised, 1);
  // Cells count from 1 in the order of the keys passed in, so the second cell is "2".
  EXPECT_EQ(lastUK, "2");
  EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(Pickers, ATabResetsItsOwnScreenAndACancelledTabOpensNothing) {
  world.login(json::array(), json::array(), json::array({talisman(1, 460100, 3, 0, 2)}));
  auto screen = RefineTalismanLayer::create("1");
  world.scene()->addChild(screen, 0);
  world.runFor(0.2);
  ASSERT_NE(screen->m_talismanInfo, nullptr);

  auto* equipTab = WorkshopWorld::widget(screen.get(), "Equip_Refine_Btn");
  ASSERT_EQ(equipTab->getTag(), RefineMgr::RefineType::Equip);
  // The handler is called by hand because tapOn makes a complete tap, and a cancelled touch is
  // needed. It is a reference into the tab, so it is not used after the screen has been replaced.
  const auto& handler = equipTab->getTouchEventListener();
  handler(equipTab, eng::ui::TouchEventType::Began);
  // The tab comes to the front at touch down, before it is known whether the touch will count.
  // Cancelling must put it back, or it would stay in front without being the active tab.
  EXPECT_EQ(equipTab->getLocalZOrder(), Constant::ACTIVE_TAG_ZORDER);
  handler(equipTab, eng::ui::TouchEventType::Canceled);
  EXPECT_EQ(equipTab->getLocalZOrder(), Constant::INACTIVE_TAG_ZORDER);
  EXPECT_EQ(screen->getParent(), world.scene()) << "a cancelled touch opens nothing";
  EXPECT_TRUE(gametest::childrenOf<RefineLayer>(world.scene()).empty());

  // A tap on the screen's own tab replaces the screen rather than clearing it: the old one leaves
  // the scene and a new one, opened without a key, takes its place at the same z order.
  world.tapOn(WorkshopWorld::widget(screen.get(), "Refine_Talisman_Btn"));
  EXPECT_EQ(screen->getParent(), nullptr);
  auto fresh = gametest::childrenOf<RefineTalismanLayer>(world.scene());
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh[0]->getLocalZOrder(), 0);
  EXPECT_EQ(fresh[0]->m_talismanInfo, nullptr) << "a fresh screen with nothing chosen";

  world.tapOn(WorkshopWorld::widget(fresh[0], "Equip_Refine_Btn"));
  // Another tab swaps the screen for the equipment one, so the two are never left in the scene
  // together.
  EXPECT_EQ(gametest::childrenOf<RefineLayer>(world.scene()).size(), 1u);
  EXPECT_TRUE(gametest::childrenOf<RefineTalismanLayer>(world.scene()).empty());
}
