// The arena screen from an arena state: the defence heads and combat power, the opponents'
// panels, the cooldown's mm:ss and its countdown, the attempt purchase with the price of the
// next purchase, the cooldown reset, the record dot and the resume-or-forfeit panel.
#include "tests/game/arena/ArenaFixture.h"

#include "common/ToolFuncs/UIHelper.h"
#include "engine/ui/TextAtlas.h"
#include "socket/Command.h"
#include "tests/game/support/RecordingTransport.h"

using namespace arenatest;

// Checks the arena screen by opening it from a prepared state, letting the world's clock run or
// tapping buttons, and then reading back widgets, toasts, sent requests and Data::PvpList. A test
// passes state() the fields it cares about, such as Time, Times or BNum, and sets a reply with
// answerCommand before the tap that sends the request. The countdown writes its remaining seconds
// into Data::PvpList["Time"], so that shared value and the label are checked together. Reopening
// replaces the screen, so tests look widgets up again through at() or PvpLayer::current().
TEST_F(Arena, ADefenceOfThreeShowsHeadsOneToThree) {
  ASSERT_TRUE(open());
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(shown("Image_self_hero_head" + std::to_string(k)), k <= 3) << k;
  EXPECT_EQ(text(at("Image_self_hero_head1"), "Label_hero_level"), "10");
  auto* capa = dynamic_cast<eng::ui::TextAtlas*>(at("AtlasLabel_attack_value"));
  ASSERT_TRUE(capa);
  EXPECT_EQ(capa->getString(), "4321");
  EXPECT_EQ(text(PvpLayer::current(), "Label_self_rank"), "2001");
}

TEST_F(Arena, AnEmptyOrBrokenTeamHidesEveryHeadButShowsTheCombatPower) {
  // Three unusable teams: an empty array, a string where an array belongs, and null. The combat
  // power has its own field, Capa, so 77 must show whatever the team holds.
  for (const json& team : {json::array(), json("101020"), json(nullptr)}) {
    ASSERT_TRUE(open(state({{"Team", team}, {"Capa", 77}}))) << team;
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(shown("Image_self_hero_head" + std::to_string(k))) << team << k;
    EXPECT_EQ(dynamic_cast<eng::ui::TextAtlas*>(at("AtlasLabel_attack_value"))->getString(), "77");
  }
}

TEST_F(Arena, TwoOpponentsHidePanelsThreeAndFour) {
  ASSERT_TRUE(open(state({{"OUser", json::array({opponent(21, 10), opponent(22, 11)})}})));
  w.world().runFor(0.1);
  EXPECT_TRUE(shown("Panel_middle_gage1"));
  EXPECT_TRUE(shown("Panel_middle_gage2"));
  EXPECT_FALSE(shown("Panel_middle_gage3"));
  EXPECT_FALSE(shown("Panel_middle_gage4"));
  eng::Node* second = at("Panel_middle_gage2");
  EXPECT_EQ(text(second, "Label_you_rank1"), "11");
  EXPECT_EQ(text(second, "Label_you_combat1"), "1022");
  EXPECT_EQ(text(second, "Label_you_level1"), "30");
  EXPECT_EQ(text(second, "Label_you_name1"), "对手22");
  EXPECT_FALSE(w.find(second, "Button_you_head1")->getChildren().empty()) << "the opponent's head";
}

TEST_F(Arena, TheCooldownShowsMinutesAndSecondsAndNoPanelWithoutOne) {
  // Minutes are not carried into hours: 3725 is 62 * 60 + 5 and reads 62:05, and 6000 gives three
  // minute digits. 61 checks that both parts are padded to two digits.
  const std::vector<std::pair<int, std::string>> cases = {{61, "01:01"}, {3725, "62:05"}, {6000, "100:00"}};
  for (const auto& [seconds, shownText] : cases) {
    PvpLayer* arena = open(state({{"Time", seconds}}));
    ASSERT_TRUE(arena);
    EXPECT_TRUE(arena->cdPanel()->isVisible()) << seconds;
    EXPECT_EQ(arena->cdLabel()->getString(), shownText);
    // The attempts sit just left of the cooldown.
    EXPECT_DOUBLE_EQ(at("Panel_last_times_bg")->getPositionX(),
                     arena->cdPanel()->getPositionX() - at("Panel_last_times_bg")->getContentSize().width);
  }
  // Zero and negative times both mean no cooldown. The attempts then move right by the cooldown
  // panel's width and fill the gap it leaves, which is why that width is added to the position
  // expected above.
  for (int none : {0, -1}) {
    PvpLayer* arena = open(state({{"Time", none}}));
    EXPECT_FALSE(arena->cdPanel()->isVisible()) << none;
    EXPECT_DOUBLE_EQ(at("Panel_last_times_bg")->getPositionX(),
                     arena->cdPanel()->getPositionX() - at("Panel_last_times_bg")->getContentSize().width +
                         arena->cdPanel()->getContentSize().width);
  }
}

TEST_F(Arena, TheCountdownRunsOutAndARedrawWithoutOneLeavesTheAttemptsWhereTheyAre) {
  PvpLayer* arena = open(state({{"Time", 3}}));
  // The extra twentieth of a second carries the clock just past a tick, so one second has been
  // counted and 3 becomes 2. After the next 2.1 seconds the total is 3.15 and the countdown is
  // over.
  w.world().runFor(1.05);
  EXPECT_EQ(arena->cdLabel()->getString(), "00:02");
  EXPECT_EQ(Data::PvpList["Time"], 2);
  w.world().runFor(2.1);
  EXPECT_FALSE(arena->cdPanel()->isVisible());
  const double x = at("Panel_last_times_bg")->getPositionX();
  // Two redraws in a row without a cooldown: a shift applied to the current position, instead of
  // to a fixed one, would push the attempts further right with each call.
  PvpLayer::reloadCd();
  PvpLayer::reloadCd();
  EXPECT_DOUBLE_EQ(at("Panel_last_times_bg")->getPositionX(), x);
}

TEST_F(Arena, WithNoAttemptsAndACooldownTheCooldownToastComesFirst) {
  // Both reasons for refusal hold here. Comparing the whole toast list shows that the cooldown is
  // the one reported and that no second toast follows it.
  open(state({{"Times", 0}, {"Time", 100}}));
  w.world().runFor(0.1);
  w.tap(at("Panel_middle_gage1"), "Button_gage1");
  EXPECT_EQ(w.toasts(), std::vector<std::string>{"您当前不能参加斗法台挑战"});
  // With the cooldown left out, the same tap gets as far as the check on attempts. The empty
  // request list at the end covers both taps.
  open(state({{"Times", 0}}));
  w.tap(at("Panel_middle_gage1"), "Button_gage1");
  EXPECT_EQ(w.toasts().back(), "您当前次数不足");
  EXPECT_TRUE(sent(Command::ArenaOpponentTeam).empty());
}

TEST_F(Arena, ThePurchaseNamesTheRowOfTheNextPurchase) {
  // BNum counts the purchases already made, so the price comes from row BNum + 1: 0 reads row 1
  // and costs 50, 7 reads row 8 and costs 300. From 14 on the price stays at 400, even for 40.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "消耗50元宝，购买5次斗法次数"}, {7, "消耗300元宝，购买5次斗法次数"},
      {14, "消耗400元宝，购买5次斗法次数"}, {15, "消耗400元宝，购买5次斗法次数"}, {40, "消耗400元宝，购买5次斗法次数"}};
  for (const auto& [bought, ask] : cases) {
    open(state({{"BNum", bought}}));
    w.tap(PvpLayer::current(), "Button_add_num");
    EXPECT_EQ(confirmText(), ask) << bought;
    // Takes the dialog away so that the next round's confirmText() reads the new question and not
    // this one.
    confirm()->removeFromParent();
  }
}

TEST_F(Arena, ABoughtAttemptShowsTheNewCountAndTheNextConfirmTheServersNextPrice) {
  open(state({{"BNum", 1}, {"Times", 0}}));
  // The reply's counts replace the local ones. With BNum 1 the first dialog asks for 50; the reply
  // raises BNum to 2, so the second dialog must ask for 100 without the screen being reopened.
  w.net().answerCommand(Command::ArenaBuyTimes, gametest::Answer::reply({{"Times", 5}, {"BNum", 2}}));
  w.tap(PvpLayer::current(), "Button_add_num");
  EXPECT_EQ(confirmText(), "消耗50元宝，购买5次斗法次数");
  accept();
  ASSERT_EQ(sent(Command::ArenaBuyTimes).size(), 1u);
  EXPECT_EQ(text(PvpLayer::current(), "Label_last_times"), "5");
  w.tap(PvpLayer::current(), "Button_add_num");
  EXPECT_EQ(confirmText(), "消耗100元宝，购买5次斗法次数") << "row 3: the price the server charges next";
}

TEST_F(Arena, AResetWhileCountingHidesThePanelWithinASecond) {
  PvpLayer* arena = open(state({{"Time", 500}}));
  w.net().answerCommand(Command::ArenaResetCooldown, gametest::Answer::reply({{"Time", 0}}));
  w.tap(PvpLayer::current(), "Button_add_cd");
  EXPECT_EQ(confirmText(), "是否支付50元宝重置战斗cd，让你的队伍可以立即进入战斗？");
  accept();
  ASSERT_EQ(sent(Command::ArenaResetCooldown).size(), 1u);
  // The reply sets Time to 0, but the panel is hidden by the countdown still running. Its next
  // tick takes 0 to -1, hence the full second of waiting and the -1 below.
  w.world().runFor(1.0);
  EXPECT_FALSE(arena->cdPanel()->isVisible());
  EXPECT_EQ(Data::PvpList["Time"], -1) << "kept as written: the tick leaves -1";
  w.tap(at("Panel_middle_gage1"), "Button_gage1");
  EXPECT_EQ(sent(Command::ArenaOpponentTeam).size(), 1u) << "challenges are allowed again";
}

TEST_F(Arena, ReopeningStopsTheOldCountdown) {
  PvpLayer* first = open(state({{"Time", 100}}));
  // Holds the first layer alive once reopening has detached it. Without this the checks on first
  // could read a destroyed object, and the new layer might even be given the same address.
  eng::Ptr<PvpLayer> keep(first);
  w.world().runFor(2.05);
  EXPECT_EQ(Data::PvpList["Time"], 98);
  // Opens from what Data::PvpList now holds, so the new screen carries on from 98 seconds, which
  // is 01:38.
  PvpLayer::new_();
  PvpLayer* second = PvpLayer::current();
  ASSERT_NE(second, first);
  EXPECT_FALSE(first->getParent());
  EXPECT_EQ(second->cdLabel()->getString(), "01:38");
  // Three ticks of a single countdown take 98 to 95. If the old layer were still counting, both
  // would lower the same Time and it would end near 92.
  w.world().runFor(3.05);
  EXPECT_EQ(Data::PvpList["Time"], 95) << "one countdown only";
  EXPECT_EQ(second->cdLabel()->getString(), "01:35");
}

TEST_F(Arena, AnUnreadRecordPutsARedDotOnTheRecordButton) {
  open(state({{"State", 1}}));
  eng::Node* record = at("Button_record");
  ASSERT_FALSE(record->getChildren().empty());
  open(state());
  // Either form counts as no dot: a button without children, or one whose children do not include
  // "state".
  EXPECT_TRUE(at("Button_record")->getChildren().empty() ||
              at("Button_record")->getChildByName("state") == nullptr);
}

TEST_F(Arena, TheListButtonsSendTheirRequests) {
  struct Case {
    const char* button;
    int command;
    json fields;
  };
  const std::vector<Case> cases = {{"Button_rank", Command::ArenaRanking, {{"limit", 50}, {"skip", 1}}},
                                   {"Button_record", Command::ArenaRecords, {{"limit", 10}, {"skip", 1}}},
                                   {"Button_shop", Command::ShopInfo, {{"Type", 1}}}};
  for (const Case& c : cases) {
    open();
    // An empty list is enough here, since the test looks at the request and not at the view that
    // the reply opens.
    w.net().answerCommand(c.command, gametest::Answer::reply(json::array()));
    w.tap(PvpLayer::current(), c.button);
    w.world().step(3);
    ASSERT_EQ(sent(c.command).size(), 1u) << c.button;
    for (const auto& [k, v] : c.fields.items()) EXPECT_EQ(sent(c.command)[0].p[k], v) << c.button << k;
    // Removes this round's arena so the next button is tapped on a newly opened one.
    PvpLayer::current()->removeFromParent();
  }
  open();
  w.tap(PvpLayer::current(), "Button_rules");
  EXPECT_TRUE(shown("Panel_rules"));
  w.tap(at("Panel_rules"), "Button_rules_close");
  EXPECT_FALSE(shown("Panel_rules"));
}

TEST_F(Arena, AnInterruptedChallengeShowsOnlyTheTwoPanelButtons) {
  json todo = {{"h", json::array()}, {"sd", {{"team", json::array()}}}, {"rh", json::array()},
               {"rd", {{"a", 11}, {"n", "对手"}, {"i", 101020}, {"team", json::array()}}}};
  PvpLayer* arena = open(state({{"todo", todo}}));
  ASSERT_TRUE(arena);
  EXPECT_TRUE(arena->findDescendant("Button_fail_go"));
  EXPECT_TRUE(arena->findDescendant("Button_fail_back"));
  for (const char* home : {"Button_close", "Button_adjustment", "Button_rank", "Panel_middle_gage1", "Button_gage1"})
    EXPECT_EQ(arena->findDescendant(home), nullptr) << home;
}

TEST_F(Arena, TheCloseButtonRemovesTheArena) {
  open();
  w.tap(PvpLayer::current(), "Button_close");
  EXPECT_EQ(PvpLayer::current(), nullptr);
}
