// The treasure dungeon screen with real widgets and a recording transport: dungeons open by the
// day's record, the tiers' attempts and lock toasts, bosses grey below their level and mirrored
// when a hero, the card flop and its timing, the attempts after a won fight, and the tutorial's
// steps on the screen.
#include <gtest/gtest.h>

#include <tuple>

#include "Layer/Index/GuideLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/WonderfulLayer.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "tests/game/campaign/CampaignWorld.h"
#include "tests/game/support/Probes.h"

namespace {

using campaigntest::CampaignWorld;
using gametest::Answer;
using nlohmann::json;

constexpr const char* kNoAttempts = "次数不足，无法进入副本，请明天再来。";

// attempts of -1 means the card has not been turned yet. open is 1 for the silver dungeon, 2 for
// the exp one and 3 for both. A star value of -1 locks that tier.
json dungeonReply(int dungeon, json attempts, int open, json stars = json::object()) {
  json a = json::object();
  // Tiers are keyed by the strings "1" to "4".
  for (int k = 1; k <= 4; ++k) a[std::to_string(k)] = json::object();
  return {{"Type", 2}, {"i", dungeon}, {"a", a}, {"r", std::move(stars)}, {"t", std::move(attempts)}, {"o", open}};
}

class TreasureScreen : public ::testing::Test {
 protected:
  // Level 30 is where the second boss stops being grey; the test for level 29 lowers it by one.
  CampaignWorld w{{{"Level", 30}, {"Power", 50}}};
  // Both are static: a dungeon left in the list would not be fetched by the next test, and a
  // leftover guide would start the tutorial there.
  void TearDown() override {
    Data::pointsOf(2).clear();
    Data::GuideList = nullptr;
  }
  WonderfulLayer* open(int dungeon, json attempts, int open, json stars = json::object()) {
    // The record is stored before the screen is built, because the attempts in it decide whether
    // the card flop or the dungeons show first.
    Data::setPointsList(2, dungeonReply(dungeon, std::move(attempts), open, std::move(stars)));
    WonderfulLayer::new_(dungeon);
    w.world().step(2);
    return WonderfulLayer::current();
  }
  eng::Node* ui() { return WonderfulLayer::current()->uiLayer(); }
  bool shown(const char* name) { return w.find(ui(), name)->isVisible(); }
  std::string text(const char* name) {
    auto* t = dynamic_cast<eng::ui::Text*>(w.find(ui(), name));
    return t ? t->getString() : "";
  }
  bool grey(const char* name) { return w.find(ui(), name)->getProgram().kind == eng::DrawProgram::Kind::Grey; }
  // Null while a tier has no boss node, so tests open the tier window first and check the result.
  eng::SkeletonNode* boss(int tier) {
    return dynamic_cast<eng::SkeletonNode*>(w.find(ui(), "Button_bg" + std::to_string(tier))->getChildByName("boss"));
  }
  // A checkpoint of 55 leads to step 57 when the card is still to be turned, and to 59 when it has
  // been.
  void atCheckpoint(int done) { Data::GuideList = {{"Guide", {{"Type", 1}, {"Done", done}}}}; }
  // Ends the step on the screen as a player does: a tap on its tap box (or on its arrow).
  void finishStep() {
    w.world().runFor(0.05);  // past the overlay's build
    // Steps are read from the scene, and the last one is the newest.
    auto steps = gametest::childrenOf<GuideLayer>(w.scene());
    ASSERT_FALSE(steps.empty());
    eng::Node* box = steps.back()->findDescendant(GuideLayer::kTapBox);
    if (!box) box = steps.back()->findDescendant(GuideLayer::kArrowBox);
    ASSERT_NE(box, nullptr);
    eng::Rect r = box->getWorldBoundingBox();
    // Taps the middle of the box on the screen, so the touch takes the same way as a player's and
    // reaches the button under it.
    w.world().tap({r.midX(), r.midY()});
    w.world().step(2);
  }
};

TEST_F(TreasureScreen, TheDungeonClosedTodayIsGreyAndDoesNothing) {
  struct Case {
    int open;
    bool moneyOpen, expOpen;
  } cases[] = {{1, true, false}, {2, false, true}, {3, true, true}};
  for (const Case& c : cases) {
    open(1, 2, c.open);
    // Adds the second dungeon's record, so neither button has to fetch and the check for no
    // requests holds.
    Data::setPointsList(2, dungeonReply(2, 2, c.open));
    EXPECT_EQ(grey("Image_get_money"), !c.moneyOpen) << c.open;
    EXPECT_EQ(grey("Image_get_exp"), !c.expOpen) << c.open;
    for (auto [button, opens, dungeon] : {std::tuple{"Button_get_money", c.moneyOpen, 1},
                                          std::tuple{"Button_get_exp", c.expOpen, 2}}) {
      // Hidden by hand between the buttons; otherwise a window opened by the first would pass for
      // one opened by the second.
      w.find(ui(), "Panel_screen")->setVisible(false);
      w.tap(ui(), button);
      EXPECT_EQ(shown("Panel_screen"), opens) << c.open << " " << button;
      if (opens) EXPECT_EQ(WonderfulLayer::currentChapter(), dungeon);
    }
    EXPECT_TRUE(w.net().sent().empty());  // both records held
  }
}

TEST_F(TreasureScreen, ADungeonNotHeldIsFetchedBeforeItsWindowOpens) {
  open(1, 2, 3);
  // Queued ahead of the tap, since the missing record makes the tap send command 8 before any
  // window opens.
  w.net().answerNext(Answer::reply(dungeonReply(2, 2, 3)));
  w.tap(ui(), "Button_get_exp");
  ASSERT_EQ(w.commands(), std::vector<int>{8});
  // Type is the kind of stage, 2 for these dungeons, and Instance is the dungeon itself.
  EXPECT_EQ(w.net().last().p["Type"], 2);
  EXPECT_EQ(w.net().last().p["Instance"], 2);
  w.world().step(3);
  EXPECT_TRUE(shown("Panel_screen"));
  EXPECT_EQ(Data::pointsOf(2).count(2), 1u);
}

TEST_F(TreasureScreen, NoAttemptsLeftAnswersEveryTierWithTheToastWhateverItsLock) {
  // Tier 1 is open and the others are locked, yet the attempts are checked first, so all four give
  // the same toast.
  open(1, 0, 3, {{"2", -1}, {"3", -1}, {"4", -1}});
  w.tap(ui(), "Button_get_money");
  for (int tier = 1; tier <= 4; ++tier) w.tap(ui(), "Panel_bg" + std::to_string(tier));
  EXPECT_EQ(w.toasts(), std::vector<std::string>(4, kNoAttempts));
  EXPECT_EQ(PointsLayer::current(), nullptr);
}

TEST_F(TreasureScreen, ALockedTierSaysTheLevelIsTooLowAndAnOpenOneOpensThePreBattleScreen) {
  // Just tier 2 is locked. The lock comes from the server's record, so the toast appears even at
  // level 30.
  open(1, 2, 3, {{"2", -1}});
  w.tap(ui(), "Button_get_money");
  EXPECT_EQ(text("Label_lastTimes"), "2");
  w.tap(ui(), "Panel_bg2");
  EXPECT_EQ(w.toasts(), std::vector<std::string>{"等级不够"});
  w.tap(ui(), "Panel_bg1");
  ASSERT_NE(PointsLayer::current(), nullptr);
  EXPECT_EQ(PointsLayer::current()->kind(), 2);
  EXPECT_EQ(PointsLayer::current()->chapter(), 1);
  EXPECT_EQ(PointsLayer::current()->stage(), 1);
  // The same stage object as in the stored list, not a copy.
  EXPECT_EQ(PointsLayer::current()->points(), Data::stageOf(2, 1, 1));
}

TEST_F(TreasureScreen, APlayerOfLevel29SeesTheSecondBossGreyAndStillYetTheTierOpens) {
  // Set before the screen is built, as the greying depends on the level. It is just a look: what
  // opens a tier is the server's record, which has no lock here.
  Data::setUserList({{"Level", 29}});
  open(1, 2, 3);
  w.tap(ui(), "Button_get_money");
  ASSERT_NE(boss(1), nullptr);
  ASSERT_NE(boss(2), nullptr);
  EXPECT_NE(boss(1)->getProgram().kind, eng::DrawProgram::Kind::Grey);
  EXPECT_EQ(boss(2)->getProgram().kind, eng::DrawProgram::Kind::Grey);
  EXPECT_EQ(boss(2)->getScaleX(), 1);  // a monster faces as drawn
  w.tap(ui(), "Panel_bg2");  // the server has not locked it
  ASSERT_NE(PointsLayer::current(), nullptr);
  EXPECT_EQ(PointsLayer::current()->stage(), 2);
  // Tier 4 lists four drops, tier 3 of the exp dungeon two.
  EXPECT_TRUE(w.find(ui(), "Image_m4")->findDescendant("Button_drop4")->isVisible());
}

TEST_F(TreasureScreen, ABossThatIsAHeroIsMirrored) {
  // Doesn't go through open(), because the row must be changed after the record is stored and
  // before the screen reads it.
  Data::setPointsList(2, dungeonReply(1, 2, 3));
  auto& row = std::get<conf::DongTianStage>(Data::stageOf(2, 1, 1)->row);
  // The boss is the last entry of the third wave. With a hero's id there it is mirrored to face
  // the other way, while tier 2 keeps its monster.
  row.waves[2].back().Id = 101020;
  WonderfulLayer::new_(1);
  w.tap(ui(), "Button_get_money");
  ASSERT_NE(boss(1), nullptr);
  EXPECT_EQ(boss(1)->getScaleX(), -1);
  EXPECT_EQ(boss(2)->getScaleX(), 1);
}

TEST_F(TreasureScreen, TheDropsShowUpToFourToolsAndHideTheRest) {
  open(2, 2, 3);
  w.tap(ui(), "Button_get_exp");
  // The tiers repeat the same widget names, so the search has to start at the tier's own node.
  eng::Node* drops3 = w.find(ui(), "Image_m3")->findDescendant("Label_down");
  EXPECT_TRUE(drops3->findDescendant("Button_drop2")->isVisible());
  EXPECT_FALSE(drops3->findDescendant("Button_drop3")->isVisible());
  EXPECT_EQ(drops3->findDescendant("Button_drop1")->getTag(), 200013);
  eng::Node* label = w.find(ui(), "Image_m1")->findDescendant("Label_power");
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(label)->getString(), "消耗体力6点");
}

TEST_F(TreasureScreen, TheFlopTurnsTheCardAndShowsTheDungeonsOneAndAHalfSecondsAfterTheReply) {
  // With -1 attempts the flop covers the start: the dungeons stay hidden until a card has been
  // turned.
  open(1, -1, 3);
  EXPECT_TRUE(shown("Panel_flop"));
  EXPECT_FALSE(shown("Panel_start"));
  // Num is the number of attempts won. It picks the face, while the tapped button gives its place.
  w.net().answerNext(Answer::reply({{"Num", 3}}));
  w.tap(ui(), "Button_flop3");
  ASSERT_EQ(w.commands(), std::vector<int>{49});
  w.world().step(2);
  eng::Node* face = w.find(ui(), "Image_flop_diff");
  ASSERT_NE(face->getChildByName("fanpai3"), nullptr);
  EXPECT_EQ(face->getPosition(), w.find(ui(), "Button_flop3")->getPosition());
  // Together with the two frames above this makes about 1.33 s, short of 1.5. The attempts wait
  // with the panel, so LastTimes is still -1; another 0.3 s passes the mark.
  w.world().runFor(1.3);
  EXPECT_TRUE(shown("Panel_flop"));
  EXPECT_EQ(Data::pointsOf(2)[1].LastTimes, -1);
  w.world().runFor(0.3);
  EXPECT_FALSE(shown("Panel_flop"));
  EXPECT_TRUE(shown("Panel_start"));
  EXPECT_EQ(Data::pointsOf(2)[1].LastTimes, 3);
  EXPECT_TRUE(face->isVisible());
}

TEST_F(TreasureScreen, AFlopReplyAfterTheScreenHasGoneIsStoredAndDrawsNothing) {
  open(1, -1, 3);
  // The answer comes after the screen is removed. Card 1 is tapped and 4 is won, so a face would
  // be called fanpai4.
  w.net().answerNext(Answer::reply({{"Num", 4}}).after(0.5));
  w.tap(ui(), "Button_flop1");
  eng::Ptr<WonderfulLayer> gone = WonderfulLayer::current();
  gone->removeFromParent();
  // Ends about half a second after the reply: without a screen the attempts are stored at once,
  // not after the 1.5 s of the animation.
  w.world().runFor(1);
  EXPECT_EQ(Data::pointsOf(2)[1].LastTimes, 4);
  EXPECT_EQ(gone->uiLayer()->findDescendant("Image_flop_diff")->getChildByName("fanpai4"), nullptr);
}

TEST_F(TreasureScreen, EveryAttemptsNumberHasACardFace) {
  // The face's file name is built from the number, so each of 0 to 4 needs its picture.
  for (int n = 0; n <= 4; ++n)
    EXPECT_NE(eng::Sprite::create("res/resource/images/ui/wonderful/fanpai" + std::to_string(n) + ".png"), nullptr) << n;
}

TEST_F(TreasureScreen, AWonFightLowersTheAttemptsButNeverBelowZero) {
  open(1, 1, 3);
  w.tap(ui(), "Button_get_money");
  WonderfulLayer::updateLastTimes();
  EXPECT_EQ(text("Label_lastTimes"), "0");
  // The second call finds 0 attempts and must leave them there; -1 would bring the card flop back.
  WonderfulLayer::updateLastTimes();
  EXPECT_EQ(Data::pointsOf(2)[1].LastTimes, 0);
  EXPECT_EQ(text("Label_lastTimes"), "0");
}

TEST_F(TreasureScreen, BackStepsFromTheTierWindowToTheDungeonsThenCloses) {
  open(1, 2, 3);
  w.tap(ui(), "Button_get_money");
  // The first press closes just the tier window and returns to the dungeons; the second closes the
  // screen.
  w.tap(ui(), "Button_back");
  EXPECT_FALSE(shown("Panel_screen"));
  EXPECT_TRUE(shown("Panel_start"));
  w.tap(ui(), "Button_back");
  EXPECT_EQ(WonderfulLayer::current(), nullptr);
}

TEST_F(TreasureScreen, TheTutorialFlopsCardTwoThenLeadsToTierOneAndItsLineUp) {
  // The last step ends on the line-up, for which the player is given two heroes.
  w.ownHeroes({101020, 102020});
  atCheckpoint(55);
  open(1, -1, 2);
  ASSERT_EQ(gametest::childrenOf<GuideLayer>(w.scene()).size(), 1u);
  EXPECT_EQ(gametest::childrenOf<GuideLayer>(w.scene())[0]->step(), 57);
  // Queued before the step ends, because its tap goes through to card 2 and sends command 49.
  w.net().answerNext(Answer::reply({{"Num", 2}}));
  finishStep();
  ASSERT_EQ(w.commands(), std::vector<int>{49});
  w.world().step(2);
  EXPECT_NE(w.find(ui(), "Image_flop_diff")->getChildByName("fanpai2"), nullptr);
  // Waits out the 1.5 s of the flop; the tutorial goes on to step 59 once the dungeons show.
  w.world().runFor(1.6);
  EXPECT_EQ(gametest::childrenOf<GuideLayer>(w.scene())[0]->step(), 59);
  finishStep();
  EXPECT_EQ(gametest::childrenOf<GuideLayer>(w.scene())[0]->step(), 60);
  finishStep();
  EXPECT_EQ(gametest::childrenOf<GuideLayer>(w.scene())[0]->step(), 61);
  // Finishing step 61 taps the dungeon, so its record must be ready by then. It isn't held yet,
  // hence command 8.
  w.net().answerNext(Answer::reply(dungeonReply(2, 2, 2)));
  finishStep();
  ASSERT_EQ(w.commands(), (std::vector<int>{49, 8}));
  EXPECT_EQ(w.net().last().p["Type"], 2);
  EXPECT_EQ(w.net().last().p["Instance"], 2);  // Open 2: the exp dungeon
  w.world().step(3);
  EXPECT_TRUE(shown("Panel_screen"));
  EXPECT_EQ(gametest::childrenOf<GuideLayer>(w.scene())[0]->step(), 62);
  finishStep();
  ASSERT_NE(PointsLayer::current(), nullptr);
  EXPECT_EQ(PointsLayer::current()->stage(), 1);
  EXPECT_EQ(PointsLayer::current()->chapter(), 2);
  EXPECT_EQ(gametest::childrenOf<GuideLayer>(w.scene())[0]->step(), 63);
  finishStep();
  // Finishing step 63 moves the guide on to Type 4 with 64 done, and the pre-battle screen has its
  // line-up open.
  EXPECT_EQ(Data::GuideList["Guide"]["Type"], 4);
  EXPECT_EQ(Data::GuideList["Guide"]["Done"], 64);
  EXPECT_NE(PointsLayer::current()->uiLayer2, nullptr);  // on its line-up
}

TEST_F(TreasureScreen, WithBothDungeonsOpenTheTutorialPicksTheSilverOne) {
  atCheckpoint(55);
  // The card is already turned, so the tutorial skips the flop and begins at step 59.
  open(1, 2, 3);
  EXPECT_EQ(gametest::childrenOf<GuideLayer>(w.scene())[0]->step(), 59);
  finishStep();
  finishStep();
  // The two steps before this send nothing that needs an answer. The third asks for dungeon 1
  // although its record is held, unlike a plain tap outside the tutorial.
  w.net().answerNext(Answer::reply(dungeonReply(1, 2, 3)));
  finishStep();
  EXPECT_EQ(w.net().last().p["Type"], 2);
  EXPECT_EQ(w.net().last().p["Instance"], 1);
}

}  // namespace
