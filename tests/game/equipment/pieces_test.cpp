// The piece screen: its tabs by the blueprint rule, the info panel's need and synthesis button,
// the synthesis popup with its stack-limit confirm, its reply and its refusal.
#include <gtest/gtest.h>

#include "Layer/Piece/PieceLayer.h"
#include "Layer/Piece/PieceSynthAlert.h"
#include "Layer/WaitingLayer.h"
#include "common/PlayerMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "tests/game/equipment/BagWorld.h"
#include "tests/game/support/Probes.h"

using namespace bagtest;
using gametest::Answer;

namespace {

// 310008 takes ten of its pieces; 302012 is a blueprint ("锦衣图纸").
constexpr int kArmour = 310008, kArmourPiece = 31000800, kBlueprintPiece = 30201200;

// Each test logs in with its own bag and drives the real screen by taps; nothing but the queued
// answers stands in for the server. The fixture is built anew for each test, so requests and
// toasts are counted from zero.
class Pieces : public ::testing::Test {
 protected:
  // The login comes first, so the bag is already in place when the layer is created. The 0.6 s
  // lets the screen settle before a test reads or taps it. The returned Ptr holds the layer for
  // the test, even once it has been taken off the scene.
  eng::Ptr<PieceLayer> open(json bag) {
    world.login(json::array(), bag);
    auto screen = PieceLayer::create();
    world.scene()->addChild(screen, 5);
    world.runFor(0.6);
    return screen;
  }
  // Gives the ids in the order the screen lists them, so a comparison checks sorting as well as
  // filtering. An item without an id shows up as 0 and fails the comparison.
  std::vector<int> shown(PieceLayer* screen) {
    std::vector<int> out;
    for (PackageItem* item : screen->m_itemsToDisplay) out.push_back(item->Id().value_or(0));
    return out;
  }
  void tab(PieceLayer* screen, const char* name) {
    world.tapOn(BagWorld::widget(screen, name));
    world.runFor(0.6);
  }
  // The name must belong to a Text under the given root, because the cast's result is used
  // directly. The root matters: the screen and its popup both have a Price_Label.
  static std::string text(eng::Node* root, const std::string& name) {
    return dynamic_cast<eng::ui::Text*>(BagWorld::widget(root, name))->getString();
  }

  BagWorld world;
};

}  // namespace

TEST_F(Pieces, TabsSplitBlueprintPiecesByName) {
  // The armour piece is put in before the blueprint piece, yet 30201200 has to be listed ahead of
  // 31000800, so the bag's order cannot pass for the sorted one. 200100 and 10102000 are there to
  // be filtered out.
  auto screen = open(json::array({{{"Id", kArmourPiece}, {"c", 3}},
                                  {{"Id", kBlueprintPiece}, {"c", 2}},
                                  {{"Id", 200100}, {"c", 1}},
                                  {{"Id", 10102000}, {"c", 1}}}));
  EXPECT_EQ(shown(screen.get()), (std::vector<int>{kBlueprintPiece, kArmourPiece})) << "equipment pieces only, by id";
  tab(screen.get(), "Blue_Print_Piece");
  EXPECT_EQ(shown(screen.get()), (std::vector<int>{kBlueprintPiece}));
  tab(screen.get(), "Equip_Piece_Btn");
  EXPECT_EQ(shown(screen.get()), (std::vector<int>{kArmourPiece}));
  // Switching tabs has to move the selection too: the blueprint tab could not have shown this id,
  // and the info labels below are read for it.
  EXPECT_EQ(screen->m_curSelItemId, kArmourPiece);
  EXPECT_EQ(text(screen.get(), "Item_Name_Label"), "龙鳞甲(碎片)");
  EXPECT_EQ(text(screen.get(), "Price_Label"), "200");
  world.shot("pieces");
}

TEST_F(Pieces, TheSynthesisButtonOpensExactlyAtTheNeed) {
  // Both sides of the limit: nine pieces show "9/10" with a dead, dimmed button, ten show "10/10"
  // with a live one.
  for (int count : {9, 10}) {
    auto screen = open(json::array({{{"Id", kArmourPiece}, {"c", count}}}));
    EXPECT_EQ(text(screen.get(), "Synth_Need_Label"), std::to_string(count) + "/10");
    auto* button = dynamic_cast<eng::ui::Button*>(BagWorld::widget(screen.get(), "Synth_Btn"));
    EXPECT_EQ(button->isTouchEnabled(), count == 10) << count;
    EXPECT_EQ(button->isBright(), count == 10) << count;
    // The first round's screen leaves the scene, so that the second round's login and screen start
    // without it.
    screen->removeFromParent();
  }
}

TEST_F(Pieces, ASynthesisReloadsTheScreenAndToastsOnceThePopupHasClosed) {
  auto screen = open(json::array({{{"Id", kArmourPiece}, {"c", 10}}, {{"Id", 200100}, {"c", 1}}}));
  // The popup hangs on the screen and has a Synth_Btn of its own, so the root passed to the lookup
  // decides which of the two is tapped.
  world.tapOn(BagWorld::widget(screen.get(), "Synth_Btn"));
  auto popups = gametest::childrenOf<PieceSynthAlert>(screen.get());
  ASSERT_EQ(popups.size(), 1u);
  world.runFor(0.35);
  EXPECT_EQ(text(popups[0], "Own_Num_Label"), "10/10");
  EXPECT_EQ(text(popups[0], "Equip_Name_Label"), "龙鳞甲");
  EXPECT_EQ(text(popups[0], "Price_Label"), "6000");
  world.shot("piece_synth");

  // The answer has to be queued before the tap that sends the request. Its bag has no entry for
  // 31000800, which is why the list is empty at the end.
  world.net.answerNext(Answer::reply({{"Pack", json::array({{{"Id", kArmour}, {"c", 1}}, {{"Id", 200100}, {"c", 1}}})},
                                      {"User", {{"Gold", 94000}}}}));
  world.tapOn(BagWorld::widget(popups[0], "Synth_Btn"));
  ASSERT_EQ(world.net.last().c, Command::EquipSynth);
  // The request names the item to be made, 310008, and not the piece that is used up.
  EXPECT_EQ(world.net.last().p["Id"], kArmour);
  // Long enough for the reply to arrive but too short for the popup to finish closing; the 0.4 s
  // further on covers the rest.
  world.runFor(0.05);
  EXPECT_TRUE(gametest::toastTexts(world.scene()).empty()) << "not before the popup has closed";
  world.runFor(0.4);
  EXPECT_TRUE(gametest::childrenOf<PieceSynthAlert>(screen.get()).empty());
  EXPECT_EQ(gametest::toastTexts(world.scene()), (std::vector<std::string>{"合成龙鳞甲成功"}));
  world.runFor(0.6);
  EXPECT_TRUE(screen->m_itemsToDisplay.empty());
  EXPECT_FALSE(BagWorld::widget(screen.get(), "Item_Info_Layout")->isVisible());
  EXPECT_TRUE(gametest::childrenOf<WaitingLayer>(world.scene()).empty());
}

TEST_F(Pieces, ARefusedSynthesisTakesTheOverlayAwayAtOnce) {
  auto screen = open(json::array({{{"Id", kArmourPiece}, {"c", 10}}}));
  world.tapOn(BagWorld::widget(screen.get(), "Synth_Btn"));
  auto* popup = gametest::childrenOf<PieceSynthAlert>(screen.get()).at(0);
  world.net.answerNext(Answer::error(-5, "银币不足"));
  world.tapOn(BagWorld::widget(popup, "Synth_Btn"));
  world.runFor(0.1);
  EXPECT_TRUE(gametest::childrenOf<WaitingLayer>(world.scene()).empty()) << "not after 5 s";
  EXPECT_EQ(gametest::childrenOf<PieceSynthAlert>(screen.get()).size(), 1u) << "the popup stays";
  // A refusal must leave the bag alone: all ten pieces are still counted.
  EXPECT_EQ(PlayerMgr::getInstance().getPackageItem(kArmourPiece).count(), 10);
}

TEST_F(Pieces, HoldingTheStackLimitAsksFirst) {
  // The ten pieces are enough for the synthesis, so the 999 already held is the sole reason to
  // ask.
  auto screen = open(json::array({{{"Id", kArmourPiece}, {"c", 10}}, {{"Id", kArmour}, {"c", 999}}}));
  world.tapOn(BagWorld::widget(screen.get(), "Synth_Btn"));
  auto* popup = gametest::childrenOf<PieceSynthAlert>(screen.get()).at(0);
  world.tapOn(BagWorld::widget(popup, "Synth_Btn"));
  EXPECT_TRUE(world.net.sent().empty()) << "a confirm dialog first";
  EXPECT_NE(gametest::allTextUnder(world.scene()).find("您的龙鳞甲数量已快达到上限"), std::string::npos);
  // Queued only after the check that nothing was sent; the confirmation below then triggers the
  // single request.
  world.net.answerNext(Answer::reply({{"Pack", json::array({{{"Id", kArmour}, {"c", 999}}})}}));
  world.confirm();
  ASSERT_EQ(world.net.sent().size(), 1u);
  EXPECT_EQ(world.net.last().c, Command::EquipSynth);
}
