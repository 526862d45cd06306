// The talisman manager's paths (hub, synthesis, package, robbing and back), the synthesis screen
// with its particles and reply, the piece brief, and the package's tabs and selection.
#include <gtest/gtest.h>

#include <iterator>

#include "Layer/Refine/RefineTalismanLayer.h"
#include "Layer/Refine/TalismanMergeLayer.h"
#include "Layer/Talisman/TalismanMgr.h"
#include "Layer/Talisman/TalismanPackage.h"
#include "Layer/Talisman/TalismanPieceBrief.h"
#include "Layer/Talisman/TalismanRobLayer.h"
#include "Layer/Talisman/TalismanSynthLayer.h"
#include "common/PlayerMgr.h"
#include "engine/ui/ListView.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/support/Probes.h"
#include "tests/game/workshop/WorkshopWorld.h"

using namespace workshoptest;
using gametest::Answer;

namespace {

// Drives the talisman manager and the screens it opens through taps and direct calls, checking
// which screens are on the scene, which one is in front and which the manager holds. The manager
// has one slot for the package and one that holds either the synthesis or the rob screen; kFrontZ
// and kBackZ tell which lies on top. Inventory comes from the login and is read back through
// PlayerMgr, while server answers are queued before the tap that needs them and take effect as the
// world runs. Piece ids are the talisman id times ten plus 1 to 4, so 460100 has pieces 4601001 to
// 4601004.
json pieces(int talismanId, int each) {
  json out = json::array();
  for (int i = 1; i <= 4; ++i) out.push_back({{"Id", talismanId * 10 + i}, {"c", each}});
  return out;
}

class TalismanScreens : public ::testing::Test {
 protected:
  TalismanMgr& mgr() { return TalismanMgr::getInstance(); }
  // The pointers returned own nothing. A test that looks at a screen after it has left the scene
  // keeps its own eng::Ptr to it.
  template <class T>
  std::vector<T*> onScene() {
    return gametest::childrenOf<T>(world.scene());
  }
  // Goes through the manager, as the hub does, so the manager's slot is filled as well. Gives
  // nullptr if no synthesis screen turned up.
  TalismanSynthLayer* openSynth() {
    mgr().openSynthLayer();
    world.runFor(0.1);
    auto screens = onScene<TalismanSynthLayer>();
    return screens.empty() ? nullptr : screens[0];
  }
  // position counts from 0 across rows of five: position 3 is row 0, Item_Node_4, and position 7
  // is row 1, Item_Node_3. It is the same index that selectCell takes beside the cell.
  eng::ui::Widget* gridCell(TalismanPackage* package, int position) {
    auto* list = dynamic_cast<eng::ui::ListView*>(package->findDescendant("Item_ListView"));
    return WorkshopWorld::widget(list->getItem(static_cast<std::size_t>(position / 5)), "Item_Node_" + std::to_string(position % 5 + 1));
  }
  WorkshopWorld world;
};

}  // namespace

// Both talismans are 460100 in colour 2, so the count under Quality_Name_Label_2 is 2 and the one
// for colour 1 is 0; their differing levels play no part. The piece cells show 2 for 4601001 and 0
// for 4601002, which the account lacks.
TEST_F(TalismanScreens, TheHubOpensSynthesisOnTheLowestTalisman) {
  world.login(json::array(), json::array(), json::array({talisman(7, 460100, 1, 0, 2), talisman(8, 460100, 3, 0, 2)}),
              json::array({{{"Id", 4601001}, {"c", 2}}, {{"Id", 4601003}, {"c", 1}}}));
  TalismanSynthLayer* synth = openSynth();
  ASSERT_NE(synth, nullptr);
  EXPECT_EQ(mgr().m_synthLayer.get(), synth);
  EXPECT_EQ(synth->getLocalZOrder(), TalismanMgr::kFrontZ);
  ASSERT_TRUE(synth->m_curTarget);
  EXPECT_EQ(synth->m_curTarget->Id, 460100);
  EXPECT_EQ(WorkshopWorld::textOf(WorkshopWorld::widget(synth, "Item_Node_1"), "Num_Label"), "2");
  EXPECT_EQ(WorkshopWorld::textOf(WorkshopWorld::widget(synth, "Item_Node_2"), "Num_Label"), "0");
  EXPECT_EQ(WorkshopWorld::textOf(synth, "Price_Label"), "4000");
  EXPECT_EQ(WorkshopWorld::textOf(WorkshopWorld::widget(synth, "Quality_Name_Label_2"), "Num_Label"), "2");
  EXPECT_EQ(WorkshopWorld::textOf(WorkshopWorld::widget(synth, "Quality_Name_Label_1"), "Num_Label"), "0");
  ASSERT_TRUE(synth->m_particleBg && synth->m_floatStar);
  EXPECT_FALSE(synth->m_particleBg->isEmpty()) << "the generated glow file reads";
  EXPECT_FALSE(synth->m_floatStar->isEmpty());
  // Particles are emitted over time, so the counts are read after a second of running and not
  // right after opening.
  world.runFor(1.0);
  EXPECT_GT(synth->m_particleBg->getParticleCount(), 0);
  EXPECT_GT(synth->m_floatStar->getParticleCount(), 0);
  EXPECT_NE(gametest::allTextUnder(synth).find("法宝合成过程中，有几率出现仙品和神品法宝哦~"), std::string::npos);
  world.screenshot("talisman_synthesis");
  // The target's own cell changes nothing; another talisman's cell takes its particles.
  synth->selectTarget(460100);
  EXPECT_EQ(synth->m_curTarget->Id, 460100);
  synth->selectTarget(460200);
  EXPECT_EQ(WorkshopWorld::textOf(synth, "Target_Name_Label"), synth->m_curTarget->Name);
  // The account has no pieces of 460200, so the first cell falls from 2 to 0 with the new target.
  EXPECT_EQ(WorkshopWorld::textOf(WorkshopWorld::widget(synth, "Item_Node_1"), "Num_Label"), "0");
}

// The price, its icon, the synthesis button and the hint above them stand clear of each other.
TEST_F(TalismanScreens, ThePriceStandsClearOfTheSynthesisButtonAndTheHint) {
  // Gives the account one kind of piece and no talisman; the layout is what counts here.
  world.login(json::array(), json::array(), json::array(), json::array({{{"Id", 4601001}, {"c", 2}}}));
  TalismanSynthLayer* synth = openSynth();
  ASSERT_NE(synth, nullptr);
  const char* parts[] = {"Price_Img", "Price_Label", "Merge_Btn", "Desc_Bg"};
  // Starting j after i compares each pair once, six for the four parts. The boxes are taken in
  // world space because the parts need not share a parent.
  for (size_t i = 0; i < std::size(parts); ++i)
    for (size_t j = i + 1; j < std::size(parts); ++j)
      EXPECT_FALSE(gametest::boxesOverlap(WorkshopWorld::widget(synth, parts[i])->getWorldBoundingBox(),
                                          WorkshopWorld::widget(synth, parts[j])->getWorldBoundingBox()))
          << parts[i] << " lies over " << parts[j];
}

// The account has no silver at all, and the request still goes out: the client leaves that test to
// the server. The reply is the new talisman, 31 in colour 3, and the client works out the rest
// itself: one of each piece is spent, from 1 to 0, and the count for colour 3 rises to 1.
TEST_F(TalismanScreens, ASynthesisAsksWithoutCheckingAndItsReplyCounts) {
  world.login(json::array(), json::array(), json::array(), pieces(460100, 1), {{"Gold", 0}});
  TalismanSynthLayer* synth = openSynth();
  world.net.answerCommand(Command::TalismanSynth, Answer::reply(talisman(31, 460100, 1, 0, 3)));
  world.tapOn(WorkshopWorld::widget(synth, "Merge_Btn"));
  ASSERT_EQ(world.net.sent().size(), 1u) << "no silver test on the client";
  // The request names the talisman kind as a number, unlike the refine request, which names one
  // owned talisman by its string key.
  EXPECT_EQ(world.net.last().p["Id"], 460100);
  world.runFor(0.3);
  EXPECT_EQ(world.toasts().back(), "法宝合成成功，获得仙品法宝诛仙阵");
  EXPECT_EQ(PlayerMgr::getInstance().getTalismanPieceNum(4601004), 0);
  EXPECT_NE(PlayerMgr::getInstance().getTalismanInfo("31"), nullptr);
  EXPECT_EQ(WorkshopWorld::textOf(WorkshopWorld::widget(synth, "Quality_Name_Label_3"), "Num_Label"), "1");
  EXPECT_EQ(WorkshopWorld::textOf(WorkshopWorld::widget(synth, "Item_Node_1"), "Num_Label"), "0");
}

// The account owns neither talisman 460100 nor its pieces, yet synthesis opens on it. The package
// then lists talisman 7 at position 0 and the pieces of 460300 from position 1.
TEST_F(TalismanScreens, SynthesisToPackageAndBack) {
  world.login(json::array(), json::array(), json::array({talisman(7, 460200, 1, 0, 2)}), pieces(460300, 1));
  TalismanSynthLayer* synth = openSynth();
  world.tapOn(WorkshopWorld::widget(synth, "Package_Btn"));
  world.runFor(0.2);
  auto packages = onScene<TalismanPackage>();
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(mgr().m_packageLayer.get(), packages[0]);
  EXPECT_EQ(packages[0]->getLocalZOrder(), TalismanMgr::kFrontZ);
  // Opening the package leaves the synthesis screen on the scene and moves it behind.
  EXPECT_EQ(synth->getLocalZOrder(), TalismanMgr::kBackZ);
  world.screenshot("talisman_package");
  // A piece of another talisman brings the held synthesis screen forward with its old target.
  packages[0]->selectCell(gridCell(packages[0], 1), 1);
  world.tapOn(WorkshopWorld::widget(packages[0], "Synth_Btn"));
  EXPECT_EQ(synth->getLocalZOrder(), TalismanMgr::kFrontZ);
  EXPECT_EQ(packages[0]->getLocalZOrder(), TalismanMgr::kBackZ);
  // The chosen piece belongs to 460300, but the held screen comes forward as it was and is not
  // pointed at that talisman.
  EXPECT_EQ(synth->m_curTarget->Id, 460100);
  EXPECT_EQ(onScene<TalismanSynthLayer>().size(), 1u);
  // The synthesis screen in front closes first, then the package beneath it.
  eng::Ptr<TalismanPackage> package(packages[0]);
  world.tapOn(WorkshopWorld::widget(synth, "Close_Btn"));
  // Closing has to empty the manager's slot as well as take the screen off the scene.
  EXPECT_EQ(mgr().m_synthLayer, nullptr);
  EXPECT_TRUE(onScene<TalismanSynthLayer>().empty());
  world.tapOn(WorkshopWorld::widget(package.get(), "Close_Btn"));
  EXPECT_EQ(mgr().m_packageLayer, nullptr);
  EXPECT_TRUE(onScene<TalismanPackage>().empty());
}

// The rob screen takes over the slot that held the synthesis screen, and toggleToSynth gives it
// back.
TEST_F(TalismanScreens, SynthesisToRobbingAndBack) {
  world.login(json::array(), json::array(), json::array(), pieces(460100, 1));
  TalismanSynthLayer* synth = openSynth();
  // The switch takes the synthesis screen off the scene, and its parent is read after that, so the
  // test keeps it alive.
  eng::Ptr<TalismanSynthLayer> keep(synth);
  world.net.answerCommand(Command::RobInfo, Answer::reply({{"List", json::array()}}));
  world.tapOn(WorkshopWorld::widget(synth, "Rob_Btn"));
  ASSERT_EQ(world.net.sent().size(), 1u);
  EXPECT_EQ(world.net.last().c, Command::RobInfo);
  EXPECT_EQ(world.net.last().p["Id"], 4601001) << "the target's first piece";
  // The request is out, but the world has not run since the tap, so the reply is still to come and
  // the old screen has to be in place.
  EXPECT_EQ(synth->getParent(), world.scene()) << "the switch waits for the reply";
  world.runFor(0.3);
  auto robs = onScene<TalismanRobLayer>();
  ASSERT_EQ(robs.size(), 1u);
  EXPECT_EQ(mgr().m_synthLayer.get(), robs[0]);
  EXPECT_EQ(robs[0]->getLocalZOrder(), TalismanMgr::kFrontZ);
  // The rob screen is also reachable through this shared pointer, which has to be cleared again
  // once the screen goes.
  EXPECT_EQ(Data::TalismanRobLayer.get(), robs[0]);
  EXPECT_EQ(synth->getParent(), nullptr);
  // The rob screen's talisman button.
  mgr().toggleToSynth();
  world.runFor(0.1);
  EXPECT_TRUE(onScene<TalismanRobLayer>().empty());
  auto synths = onScene<TalismanSynthLayer>();
  ASSERT_EQ(synths.size(), 1u);
  EXPECT_EQ(mgr().m_synthLayer.get(), synths[0]);
  EXPECT_EQ(synths[0]->getLocalZOrder(), TalismanMgr::kFrontZ);
  // The shared pointer must not outlive the rob screen.
  EXPECT_EQ(Data::TalismanRobLayer, nullptr);
}

// Here the synthesis screen lies behind the package when the rob screen opens, so the manager's
// slot is not handed over as it is when robbing starts from synthesis. Going back must still
// remove the rob screen and leave one synthesis screen, not two.
TEST_F(TalismanScreens, ARobScreenFromThePackageDoesNotStayUnderTheNewSynthesis) {
  world.login(json::array(), json::array(), json::array(), pieces(460200, 2));
  TalismanSynthLayer* synth = openSynth();
  world.tapOn(WorkshopWorld::widget(synth, "Package_Btn"));
  world.runFor(0.2);
  TalismanPackage* package = onScene<TalismanPackage>().at(0);
  ASSERT_NE(package->selected(), nullptr);
  EXPECT_EQ(package->selected()->cardId(), 4602001) << "the first piece";
  world.net.answerCommand(Command::RobInfo, Answer::reply({{"List", json::array()}}));
  // With a piece selected, this button asks to rob that piece; with a talisman selected it opens
  // the refine screen.
  world.tapOn(WorkshopWorld::widget(package, "Refine_Btn"));
  world.runFor(0.3);
  EXPECT_EQ(world.net.last().p["Id"], 4602001);
  ASSERT_EQ(onScene<TalismanRobLayer>().size(), 1u);
  EXPECT_EQ(onScene<TalismanRobLayer>()[0]->getLocalZOrder(), TalismanMgr::kBackZ) << "not held";
  EXPECT_TRUE(onScene<TalismanPackage>().empty()) << "the package goes once the rob screen is there";
  mgr().toggleToSynth();
  world.runFor(0.1);
  EXPECT_TRUE(onScene<TalismanRobLayer>().empty());
  EXPECT_EQ(onScene<TalismanSynthLayer>().size(), 1u);
}

// The brief is a child of the synthesis screen, so it is looked up there, and it leaves the scene
// along with it.
TEST_F(TalismanScreens, ThePieceBriefShowsTheCountAndLeadsToRobbing) {
  world.login(json::array(), json::array(), json::array(), pieces(460100, 3));
  TalismanSynthLayer* synth = openSynth();
  world.tapOn(WorkshopWorld::widget(synth, "Item_Node_2"));
  auto briefs = gametest::childrenOf<TalismanPieceBrief>(synth);
  ASSERT_EQ(briefs.size(), 1u);
  EXPECT_EQ(briefs[0]->m_pieceId, 4601002);
  EXPECT_EQ(WorkshopWorld::textOf(briefs[0], "Own_Num_Label"), "3");
  world.runFor(0.4);
  // The brief drops off its parent during the second close's run, and both the taps and the parent
  // check need it alive.
  eng::Ptr<TalismanPieceBrief> brief(briefs[0]);
  world.tapOn(WorkshopWorld::widget(brief.get(), "Close_Btn"));
  world.tapOn(WorkshopWorld::widget(brief.get(), "Close_Btn"));  // a second close meanwhile does nothing
  world.runFor(0.4);
  EXPECT_EQ(brief->getParent(), nullptr);
  // Opening and closing the brief asks nothing of the server, so the single request counted
  // further down is the robbing.
  EXPECT_TRUE(world.net.sent().empty());

  // Its rob button replaces the synthesis screen, and the brief with it, by robbing that piece.
  eng::Ptr<TalismanSynthLayer> keep(synth);
  world.tapOn(WorkshopWorld::widget(synth, "Item_Node_3"));
  auto again = gametest::childrenOf<TalismanPieceBrief>(synth);
  ASSERT_EQ(again.size(), 1u);
  world.runFor(0.4);
  world.net.answerCommand(Command::RobInfo, Answer::reply({{"List", json::array()}}));
  world.tapOn(WorkshopWorld::widget(again[0], "Rob_Btn"));
  ASSERT_EQ(world.net.sent().size(), 1u);
  // The piece robbed is the one whose brief is open, 4601003, and not the target's first piece as
  // with the synthesis screen's own button.
  EXPECT_EQ(world.net.last().p["Id"], 4601003);
  world.runFor(0.3);
  EXPECT_EQ(synth->getParent(), nullptr);
  ASSERT_EQ(onScene<TalismanRobLayer>().size(), 1u);
  EXPECT_EQ(mgr().m_synthLayer.get(), onScene<TalismanRobLayer>()[0]);
}

// The All tab lists the talismans by level, then the pieces: 2 (level 9), 1 (level 5, worn), then
// 4603001 to 4603004. Unlike in the refine picker, being worn does not bring a talisman forward.
TEST_F(TalismanScreens, ThePackagesTabsAndSelection) {
  world.login(json::array({owned(101020, 3, 40, 6)}), json::array(),
              json::array({talisman(1, 460100, 5, 0, 2, 101020), talisman(2, 460200, 9, 0, 1)}), pieces(460300, 1));
  mgr().openPackage(nullptr);
  world.runFor(0.2);
  TalismanPackage* package = onScene<TalismanPackage>().at(0);
  EXPECT_EQ(package->m_itemsToDisplay.size(), 6u);
  // Six entries at five to a row need two rows; the grid is padded to four.
  EXPECT_EQ(package->rowsShown(), 4) << "six entries still fill four rows";
  ASSERT_NE(package->selected(), nullptr);
  EXPECT_EQ(package->selected()->key(), "2") << "the highest level first";
  EXPECT_TRUE(WorkshopWorld::widget(package, "Talisman_Info_Layout")->isVisible());
  EXPECT_TRUE(WorkshopWorld::widget(gridCell(package, 1), "Equiped_Tip")->isVisible());
  package->selectCell(gridCell(package, 1), 1);
  EXPECT_EQ(WorkshopWorld::textOf(package, "State_Label"), "已被孙悟空装备");
  EXPECT_NE(gametest::allTextUnder(package->findDescendant("Attr_Bg")).find("附加属性"), std::string::npos);
  // A piece selected in All, then the talisman tab: the first talisman is selected instead.
  package->selectCell(gridCell(package, 3), 3);
  EXPECT_TRUE(WorkshopWorld::widget(package, "Piece_Info_Layout")->isVisible());
  // Position 3 is a piece, so the piece layout shows with its own count.
  EXPECT_EQ(WorkshopWorld::textOf(WorkshopWorld::widget(package, "Piece_Info_Layout"), "Own_Num_Label"), "1");
  package->switchTab(WorkshopWorld::widget(package, "Talisman_Btn"), 6);
  world.runFor(0.2);
  EXPECT_EQ(package->selected()->key(), "2");
  // The piece tab: a piece whose count fell to 0 is dropped on the next reload.
  package->switchTab(WorkshopWorld::widget(package, "Piece_Btn"), 16);
  world.runFor(0.2);
  // The tab starts on its first piece.
  EXPECT_EQ(package->selected()->cardId(), 4603001);
  // This changes PlayerMgr behind the package's back, so the entry stays listed until the reload.
  // The selected piece is then gone, and the selection moves to the first one left.
  PlayerMgr::getInstance().subTalismanPieceNum(4603001, 1);
  package->reload();
  world.runFor(0.2);
  EXPECT_EQ(package->selected()->cardId(), 4603002);
  // The tab in front changes nothing but its z order.
  auto* pieceTab = WorkshopWorld::widget(package, "Piece_Btn");
  package->switchTab(pieceTab, 16);
  EXPECT_EQ(pieceTab->getLocalZOrder(), 3);
  EXPECT_EQ(package->selected()->cardId(), 4603002);
}

// The buttons that lead to synthesis and robbing for a piece open the merge and refine screens for
// a talisman. Either way the package closes and the new screen gets the selected talisman.
TEST_F(TalismanScreens, ThePackageOpensMergeAndRefineForATalisman) {
  world.login(json::array(), json::array(), json::array({talisman(2, 460200, 9, 0, 1)}));
  mgr().openPackage(nullptr);
  world.runFor(0.2);
  TalismanPackage* package = onScene<TalismanPackage>().at(0);
  world.tapOn(WorkshopWorld::widget(package, "Synth_Btn"));
  world.step(2);
  auto merges = onScene<TalismanMergeLayer>();
  ASSERT_EQ(merges.size(), 1u);
  EXPECT_EQ(merges[0]->m_targetInfo, PlayerMgr::getInstance().getTalismanInfo("2"));
  EXPECT_TRUE(onScene<TalismanPackage>().empty());
  EXPECT_EQ(mgr().m_packageLayer, nullptr);
  // Takes the merge screen away so that the second half starts from a scene without it.
  merges[0]->removeFromParent();
  mgr().openPackage(nullptr);
  world.runFor(0.2);
  package = onScene<TalismanPackage>().at(0);
  world.tapOn(WorkshopWorld::widget(package, "Refine_Btn"));
  world.step(2);
  auto refines = onScene<RefineTalismanLayer>();
  ASSERT_EQ(refines.size(), 1u);
  EXPECT_EQ(refines[0]->m_curTalismanUK, "2");
  EXPECT_TRUE(onScene<TalismanPackage>().empty());
}

// With nothing to select, the padding rows still appear, the info area is hidden, and both buttons
// leave the package open without sending a request.
TEST_F(TalismanScreens, AnEmptyPackageShowsFourEmptyRows) {
  world.login(json::array(), json::array());
  mgr().openPackage(nullptr);
  world.runFor(0.2);
  TalismanPackage* package = onScene<TalismanPackage>().at(0);
  EXPECT_EQ(package->rowsShown(), 4);
  EXPECT_EQ(package->selected(), nullptr);
  EXPECT_FALSE(WorkshopWorld::widget(package, "Item_Info_Layout")->isVisible());
  world.tapOn(WorkshopWorld::widget(package, "Synth_Btn"));
  world.tapOn(WorkshopWorld::widget(package, "Refine_Btn"));
  EXPECT_TRUE(world.net.sent().empty());
  EXPECT_EQ(onScene<TalismanPackage>().size(), 1u);
}
