// The info bar: pops when a value changes, the stamina tooltip, and the silver and stamina
// purchase windows with their requests, toasts and refusals.
#include <gtest/gtest.h>

#include "common/PlayerMgr.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "lib/Data.h"
#include "scene/index/IndexHelper.h"
#include "socket/Command.h"
#include "tests/game/hub/HubWorld.h"

namespace hubtest {
namespace {

using gametest::Answer;
using nlohmann::json;

// The purchase windows are found by name among the hub's children. Such a node is only a layer,
// and its first child is the widget tree that holds the labels and buttons.
class Header : public HubTest {
 protected:
  std::string text(eng::Node* root, const char* name) {
    auto* t = dynamic_cast<eng::ui::Widget*>(root)->findOptional<eng::ui::Text>(name);
    return t ? t->getString() : "<none>";
  }
  eng::Node* window(const char* name) { return hub->getChildByName(name); }
  // Null covers two cases, a window that is not open and a layer without content, as well as a
  // name the tree does not have.
  eng::ui::Widget* windowWidget(const char* name, const char* widget) {
    eng::Node* layer = window(name);
    if (!layer || layer->getChildren().empty()) return nullptr;
    return dynamic_cast<eng::ui::Widget*>(layer->getChildren().front().get())->findOptional(widget);
  }
  void tapIn(const char* windowName, const char* widget) { world.tapOn(windowWidget(windowName, widget)); }
};

// A pop is a short scaling above 1: seen at 0.1 s and over by 0.5 s. A second update with the same
// silver must leave the scale alone, because the hub remembers the value it last showed.
TEST_F(Header, SilverPopsOnceForOneChange) {
  build();
  auto* label = dynamic_cast<eng::ui::TextAtlas*>(w("AtlasLabel_gold"));
  ASSERT_EQ(label->getString(), "1000");
  Data::setUserList({{"Gold", 5000}});
  IndexScene::updateSilver();
  world.runFor(0.1);
  EXPECT_GT(label->getScale(), 1.0);
  world.runFor(0.4);
  EXPECT_EQ(label->getString(), "5000");
  EXPECT_EQ(label->getScale(), 1.0);
  IndexScene::updateSilver();
  world.runFor(0.1);
  EXPECT_EQ(label->getScale(), 1.0) << "no second pop";
  EXPECT_EQ(hub->m_curSilver, 5000);
}

// The tooltip exists only while the finger is down, so the touch phases are sent one by one here
// instead of through a whole tap.
TEST_F(Header, TheStaminaTooltipCountsToTheNextPointAndTheFullBar) {
  build();
  auto& d = world.director();
  eng::Vec2 at = uikit::UikitWorld::centreOf(w("Button_icon_power"));
  d.dispatchTouch(eng::TouchPhase::Began, 1, at);
  eng::Node* tip = hub->getChildByName("index_power_window");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->getLocalZOrder(), IndexScene::kHubLayerZ);
  EXPECT_EQ(text(tip, "Label_next_time"), "00:01:40");
  // The next point needs the remaining 100 s and the four after it 360 s each: 1540 s, which is 25
  // minutes and 40 seconds.
  EXPECT_EQ(text(tip, "Label_all_time"), "00:25:40");  // 360 x (70 - 65 - 1) + 100
  EXPECT_EQ(text(tip, "Label_buy_times"), "0/3");  // VIP 2: three a day
  d.dispatchTouch(eng::TouchPhase::Ended, 1, at);
  EXPECT_EQ(hub->getChildByName("index_power_window"), nullptr);

  // At 70 of 70 there is nothing to count down to, so the label for a full bar takes the place of
  // the countdown panel.
  Data::setUserList({{"Power", 70}});
  d.dispatchTouch(eng::TouchPhase::Began, 1, at);
  tip = hub->getChildByName("index_power_window");
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(dynamic_cast<eng::ui::Widget*>(tip)->findOptional("Label_man")->isVisible());
  EXPECT_FALSE(dynamic_cast<eng::ui::Widget*>(tip)->findOptional("Panel_start")->isVisible());
  // A cancelled touch must remove the tooltip just as a release does, or it would stay on the hub.
  d.dispatchTouch(eng::TouchPhase::Cancelled, 1, at);
  EXPECT_EQ(hub->getChildByName("index_power_window"), nullptr);
}

// Three of the day's 20 purchases are used, which leaves 17. The price of 20 and the 30000 silver
// belong to the next purchase, so they depend on GoldNum too.
TEST_F(Header, TheSilverWindowShowsTheDaysRowAndLimit) {
  build({{"Vip", 2}, {"GoldNum", 3}});
  world.tapOn(w("Button_gold"));
  ASSERT_NE(window("exchange_gold"), nullptr);
  EXPECT_EQ(window("exchange_gold")->getLocalZOrder(), IndexHelper::kWindowZ);
  EXPECT_EQ(text(window("exchange_gold")->getChildren().front().get(), "Label_last_times"), "17/20");
  EXPECT_EQ(text(window("exchange_gold")->getChildren().front().get(), "Label_exchange_gold"), "20");
  EXPECT_EQ(text(window("exchange_gold")->getChildren().front().get(), "Label_exchange_silver"), "30000");
}

// The reply carries new totals, not gains. The toast therefore shows the difference, 23000 - 1000
// = 22000, and the window reopens with the figures of the second purchase.
TEST_F(Header, ABuyToastsTheGainReopensOnTheNextRowAndRunsTheCompletionOnce) {
  build({{"Gold", 1000}, {"GoldNum", 0}});
  int done = 0;
  IndexHelper::exchange_gold(hub, [&done] { ++done; });
  net.answerNext(Answer::reply({{"Gold", 23000}, {"GoldNum", 1}, {"YB", 490}}));
  tapIn("exchange_gold", "Button_ok");
  world.step(3);
  ASSERT_EQ(sent(Command::BuySilver).size(), 1u);
  // The amount sent matches the ingots spent: the reply takes them from 500 to 490.
  EXPECT_EQ(sent(Command::BuySilver)[0].p["num"], 10);
  EXPECT_EQ(sent(Command::BuySilver)[0].p["ty"], 1);
  EXPECT_EQ(toasts().back(), "获得22000银币");
  EXPECT_EQ(Data::userInt("Gold"), 23000);
  EXPECT_EQ(done, 1);
  // Looked up again because the window was built anew. Its 23000 is what the second purchase
  // gives, not the player's total, which happens to be the same at this point.
  eng::Node* reopened = window("exchange_gold");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(text(reopened->getChildren().front().get(), "Label_exchange_silver"), "23000");
  net.answerNext(Answer::reply({{"Gold", 46000}, {"GoldNum", 2}, {"YB", 480}}));
  // The second button sends the same command with type 2 instead of 1.
  tapIn("exchange_gold", "Button_ok2");
  world.step(3);
  EXPECT_EQ(sent(Command::BuySilver).back().p["ty"], 2);
  EXPECT_EQ(done, 1) << "only after the first purchase";
}

// On an error reply the server's text is toasted, the silver stays as it was and the completion is
// not run.
TEST_F(Header, ARefusedBuyLeavesTheWindowAndRunsNothing) {
  build();
  int done = 0;
  IndexHelper::exchange_gold(hub, [&done] { ++done; });
  eng::Node* first = window("exchange_gold");
  net.answerNext(Answer::error(-5, "元宝不足"));
  tapIn("exchange_gold", "Button_ok");
  world.step(3);
  EXPECT_EQ(toasts().back(), "元宝不足");
  // Comparing the node itself shows that the window stayed open and was not closed and built
  // again.
  EXPECT_EQ(window("exchange_gold"), first);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Data::userInt("Gold"), 1000);
}

// Unlike the silver window, this one does not reopen after a purchase. The request names the
// price, 50, and the stamina becomes the reply's total of 185, well above the maximum of 70.
TEST_F(Header, StaminaIsBoughtForFiftyAndTheWindowCloses) {
  build();
  world.tapOn(w("Button_power"));
  ASSERT_NE(window("exchange_power"), nullptr);
  EXPECT_EQ(text(window("exchange_power")->getChildren().front().get(), "Label_Yb"), "50元宝");
  net.answerNext(Answer::reply({{"Power", 185}, {"PowerNum", 1}, {"YB", 450}, {"PowerCost", 50}}));
  tapIn("exchange_power", "Button_ok");
  world.step(3);
  EXPECT_EQ(sent(Command::BuyStamina)[0].p["num"], 50);
  EXPECT_EQ(window("exchange_power"), nullptr);
  EXPECT_EQ(Data::userInt("Power"), 185);
}

// With Exp at 0 an ordinary level would show an empty bar. Level 50 is the last one and has
// nothing to fill, so its bar is drawn full.
TEST_F(Header, TheTopLevelShowsAFullExpBar) {
  build({{"Level", 50}, {"Exp", 0}});
  EXPECT_EQ(dynamic_cast<eng::ui::LoadingBar*>(w("ProgressBar_exp"))->getPercent(), 100);
}

}  // namespace
}  // namespace hubtest
