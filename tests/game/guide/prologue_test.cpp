// The scripted first battle: the fixed teams in battle order, the start it hands to the battle,
// the four phases once and in order with their steps, the end that leads to the hub with step 10
// (also when the battle is decided early), and the two segments ordinary battles may start.
#include <gtest/gtest.h>

#include "Layer/Index/GuideLayer.h"
#include "lib/Data.h"
#include "lib/GuideHelper.h"
#include "scene/BattleFieldScene.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "socket/Command.h"
#include "tests/game/battle/BattleWorld.h"
#include "tests/game/support/Probes.h"
#include "tests/game/support/RecordingTransport.h"

namespace guidetest {
namespace {

using nlohmann::json;
namespace H = BattleFieldAttackHelper;

// Plays the scripted first battle with touches and stepped time, and checks the shared battle
// state, the running scene, the guide record and the sent requests. The Prologue fixture sets the
// network answers and the starting player data before GuideHelper::create() starts the battle; its
// helpers then wait for a step, tap it and move on. GuideStatus, in the state behind s(), goes
// from 0 to 4 as the phases open, and it tells the tests how far the script has come. The last two
// tests call the hooks of ordinary battles directly, with player data set up case by case.
std::vector<int> ids(const std::vector<conf::FightEntry>& team) {
  std::vector<int> out;
  for (const auto& e : team) out.push_back(e.Id);
  return out;
}

TEST(PrologueTeams, AreInBattleOrderWithEmptySlotsDroppedAndUnknownIdsReplaced) {
  battletest::BattleWorld bw;
  EXPECT_EQ(ids(GuideHelper::team(GuideHelper::kOwnTeam)), (std::vector<int>{101020, 103020, 103025, 102025, 102020}));
  EXPECT_EQ(ids(GuideHelper::team(GuideHelper::kEnemyTeam)),
            (std::vector<int>{101050, 150441, 101040, 101090, 104010}));
  // Entries are split at '-' and their fields at '|', with the id first. The entry with id 0 is an
  // empty slot and is dropped, the unknown 987654 becomes 150301, and 102025 stays, so three
  // entries give two ids.
  EXPECT_EQ(ids(GuideHelper::team("0|50|5|9-987654|50|5|9-102025|50|5|9")),
            (std::vector<int>{150301, 102025}));
  HeroPro p = GuideHelper::heroPro({103025, 50, 5, 9});
  EXPECT_EQ(p.SkillLv, (std::array<int, 3>{50, 50, 50}));
  EXPECT_EQ(p.Lv, 50);
}

class Prologue : public ::testing::Test {
 protected:
  // net is a reference into bw's world, so bw has to be declared first. Saves are answered with an
  // empty object, while the hub's state request stays open, so no reply to it changes the player
  // data during a test.
  Prologue() : net(bw.world().record()) {
    net.answerCommand(Command::GuideSave, gametest::Answer::reply(json::object()));
    net.answerCommand(Command::HubState, gametest::Answer::never());
    Data::userList = {{"Name", ""}, {"Level", 1}, {"HeadId", 101020}, {"Power", 60}, {"MaxIns", 1}};
    // Done starts at -1, so the 10 read after the battle must have been written by the end of the
    // prologue.
    Data::GuideList = {{"Guide", {{"Type", 1}, {"Done", -1}, {"data", {{"complete", json::object()},
                                                                       {"detail", json::object()}}}}}};
  }
  H::State& s() { return H::state(); }
  // Gives the current layer just when it is step n, has been built and hangs in the tree. A layer
  // still waiting for its build, or already removed, gives null, so waitStep keeps running the
  // world.
  GuideLayer* stepShown(int n) {
    GuideLayer* g = GuideLayer::current();
    return g && g->step() == n && g->built() && g->getParent() ? g : nullptr;
  }
  bool waitStep(int n, double seconds) {
    return bw.runUntil([&] { return stepShown(n) != nullptr; }, seconds);
  }
  // Touches the middle of the control through the director's dispatch, so the touch has to find
  // its target as a player's would. Began and Ended share one touch id and one point, which makes
  // them a single tap. A failed ASSERT leaves this helper but not the calling test.
  void tap(int n, const char* control) {
    GuideLayer* g = stepShown(n);
    ASSERT_NE(g, nullptr) << "step " << n;
    auto* w = dynamic_cast<eng::ui::Widget*>(g->findDescendant(control));
    ASSERT_NE(w, nullptr) << n << " " << control;
    const eng::Size& sz = w->getContentSize();
    eng::Vec2 at = w->convertToWorldSpace({sz.width / 2, sz.height / 2});
    bw.director().dispatchTouch(eng::TouchPhase::Began, 1, at);
    bw.director().dispatchTouch(eng::TouchPhase::Ended, 1, at);
    bw.step();
  }
  // Waits for a step before tapping it, since the next step is built some time after the previous
  // tap. The steps must be given in the order in which the script opens them.
  void talkThrough(std::initializer_list<int> steps) {
    for (int n : steps) {
      ASSERT_TRUE(waitStep(n, 10)) << "step " << n;
      tap(n, GuideLayer::kArrowBox);
    }
  }
  // Adds up the missing blood of one side: a unit with 100 Lives and 70 blood counts 30. Zero for
  // both sides means that no damage stands.
  int64_t lostLife(int side) {
    int64_t lost = 0;
    for (const auto& u : s().HeroList->side(side)) lost += u->Lives - u->blood;
    return lost;
  }
  std::vector<gametest::Envelope> saves() {
    std::vector<gametest::Envelope> out;
    for (const auto& e : net.sent())
      if (e.c == Command::GuideSave) out.push_back(e);
    return out;
  }
  // From the start to the open step 8.
  void playToTheEnd() {
    GuideHelper::create();
    talkThrough({2, 3, 4});
    // Steps 5 and 8 follow a stretch of fighting, so they get up to 60 seconds where a dialogue
    // step gets 10.
    ASSERT_TRUE(waitStep(5, 60));
    tap(5, GuideLayer::kBigAttackButton);
    talkThrough({6, 7});
    ASSERT_TRUE(waitStep(8, 60));
  }

  battletest::BattleWorld bw;
  gametest::RecordingTransport& net;
};

TEST_F(Prologue, StartsTheBattleOfTheTutorialKindWithoutARequest) {
  GuideHelper::create();
  bw.step(2);
  ASSERT_TRUE(Data::mScene);
  EXPECT_EQ(bw.director().getRunningScene()->getName(), GuideHelper::kFirstBattleScene);
  const auto& t = s().ctorTable;
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Type, BattleType::Guide);
  EXPECT_EQ(t->step, 1);
  EXPECT_EQ(t->all_step, 1);
  EXPECT_EQ(t->Instance, 1);
  EXPECT_EQ(t->Class, 1);
  // The table's Team stays empty although five heroes of the player fight; they are checked in
  // HeroList instead.
  EXPECT_TRUE(t->Team.empty());
  std::vector<int> own, enemy;
  for (const auto& u : s().HeroList->side(1)) {
    own.push_back(static_cast<int>(u->Id));
    EXPECT_EQ(u->SkillLv, (std::array<int, 3>{50, 50, 50})) << u->Id;
  }
  for (const auto& u : s().HeroList->side(2)) enemy.push_back(static_cast<int>(u->Id));
  EXPECT_EQ(own, (std::vector<int>{101020, 103020, 103025, 102025, 102020}));
  EXPECT_EQ(enemy, (std::vector<int>{101050, 150441, 101040, 101090, 104010}));
  // The five enemies sit inside one outer array, a single wave, which agrees with all_step being
  // 1.
  EXPECT_EQ(Data::EPlayHeroList, (json{{{101050, 50, 5, 9}, {150441, 50, 5, 9}, {101040, 50, 5, 9},
                                        {101090, 50, 5, 9}, {104010, 50, 5, 9}}}));
  EXPECT_TRUE(net.sent().empty());
}

TEST_F(Prologue, TheFirstArrivalOpensTheDialogueOnceAndNobodyAttacksBeforeItEnds) {
  GuideHelper::create();
  ASSERT_TRUE(waitStep(2, 30));
  EXPECT_EQ(s().GuideStatus, 1);
  GuideLayer* first = stepShown(2);
  bw.runFor(8);  // every other unit arrives meanwhile
  // Comparing the layer itself, and not just its step number, notices a step 2 that was closed and
  // opened anew.
  EXPECT_EQ(stepShown(2), first) << "a later arrival does not open step 2 again";
  EXPECT_EQ(lostLife(1) + lostLife(2), 0) << "nobody attacked during the dialogue";
  talkThrough({2, 3, 4});
  EXPECT_TRUE(s().GuideTalkDone);
  ASSERT_TRUE(bw.runUntil([&] { return lostLife(2) > 0; }, 20)) << "the fight starts after the dialogue";
}

TEST_F(Prologue, ThePlayersBigAttackThenTheEnemysAnswerOneAndAHalfSecondsAfterItsAnimation) {
  GuideHelper::create();
  talkThrough({2, 3, 4});
  ASSERT_TRUE(waitStep(5, 60));
  EXPECT_EQ(s().GuideStatus, 2);
  // The pause is read on the battle layer inside the scene, because the guide step must still take
  // taps while the fight stands still.
  eng::Node* layer = Data::mScene->getChildByTag(BattleFieldScene::kLayerTag);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->isPaused()) << "frozen while the hint shows";
  BattleUnit* hero = nullptr;
  for (const auto& u : s().HeroList->side(1))
    if (u->Id == 103025) hero = u.get();
  ASSERT_NE(hero, nullptr);
  tap(5, GuideLayer::kBigAttackButton);
  EXPECT_EQ(hero->movieStatus, "attack1") << "its big attack fires";
  // Holds the time at which the hero was first seen out of attack1, with -1 for not yet. The
  // condition below notes it once while it waits for step 6, so later movie changes do not move
  // it.
  double ended = -1;
  ASSERT_TRUE(bw.runUntil([&] {
    if (ended < 0 && hero->movieStatus != "attack1") ended = bw.now();
    return stepShown(6) != nullptr;
  }, 30));
  ASSERT_GE(ended, 0);
  // Step 6 appears 1.5 seconds after the animation plus the layer's own build delay. The tolerance
  // is three frames at 60 per second, 0.05 seconds, because both times are seen on whole steps.
  EXPECT_NEAR(bw.now() - ended, 1.5 + GuideLayer::kBuildDelay, 3.0 / 60);
  EXPECT_EQ(s().GuideStatus, 3);
  EXPECT_TRUE(layer->isPaused());
  tap(6, GuideLayer::kArrowBox);
  ASSERT_TRUE(waitStep(7, 2));
  // Step 7 is left through its bubble here and through its arrow box in playToTheEnd, so both ways
  // are exercised.
  tap(7, GuideLayer::kBubble);
  int firing = 0;
  for (const auto& u : s().HeroList->side(2)) {
    EXPECT_TRUE(u->skillStatus.empty()) << u->Id;
    // The comparison adds 1 for an enemy in its big attack and 0 otherwise.
    firing += u->movieStatus == "attack1";
  }
  EXPECT_GE(firing, 1) << "the enemies answer with their big attacks";
}

TEST_F(Prologue, TheEndSavesCheckpoint10AndOpensTheHubWithStep10) {
  playToTheEnd();
  EXPECT_EQ(s().GuideStatus, 4);
  EXPECT_TRUE(saves().empty());
  tap(8, GuideLayer::kArrowBox);
  // One second after the tap nothing may be saved yet, and by the time step 10 shows there must be
  // exactly one save, which places the save inside the change of scenes.
  bw.runFor(1);
  EXPECT_TRUE(saves().empty()) << "the save comes when the screen is black";
  ASSERT_TRUE(waitStep(10, 3));
  ASSERT_EQ(saves().size(), 1u);
  EXPECT_EQ(saves()[0].p["done"], 10);
  EXPECT_EQ(saves()[0].p["ty"], 1);
  EXPECT_EQ(Data::GuideList["Guide"]["Done"], 10);
  ASSERT_NE(IndexScene::live(), nullptr);
  EXPECT_EQ(IndexScene::getRotationX(), 0);
  // Step 10 must hang in the hub's scene; a step left in the battle scene would go away with it.
  EXPECT_EQ(stepShown(10)->getParent(), IndexScene::getScene());
  for (const auto& e : net.sent()) EXPECT_NE(e.c, Command::StageBattleEnd) << "no end request";
}

TEST_F(Prologue, ABattleDecidedBeforeTheEnemysAnswerStillEndsInTheHub) {
  GuideHelper::create();
  talkThrough({2, 3, 4});
  bw.step();
  // Emptying the blood by hand decides the battle before steps 5 to 7 have been played, and the
  // direct isGameEnd() call judges it. The status must then reach 4 without passing through the
  // hints.
  for (const auto& u : s().HeroList->side(2)) u->blood = 0;
  H::isGameEnd();
  ASSERT_TRUE(waitStep(8, 5));
  EXPECT_EQ(s().GuideStatus, 4);
  tap(8, GuideLayer::kArrowBox);
  ASSERT_TRUE(waitStep(10, 5));
  EXPECT_EQ(Data::GuideList["Guide"]["Done"], 10);
  EXPECT_NE(IndexScene::live(), nullptr);
}

TEST_F(Prologue, EachPhaseRunsOnceAndOnlyAfterTheOneBefore) {
  GuideHelper::create();
  bw.step();
  // At status 0, phases 3 and 2 come too early and must leave it at 0. Once step 2 has opened, the
  // status is 1, and a second call for phase 1 must not change it.
  H::createGuide(3);
  H::createGuide(2, 1, 1);
  EXPECT_EQ(s().GuideStatus, 0);
  ASSERT_TRUE(waitStep(2, 30));
  H::createGuide(1, 1, 1);
  EXPECT_EQ(s().GuideStatus, 1);
}

struct HookCase {
  const char* what;
  json user;
  int64_t done;
  bool eliteHeld;
  bool opens;
};

TEST_F(Prologue, TheEliteIntroductionFollowsItsConditions) {
  const json base = {{"Level", 11}, {"MaxIns", 2}, {"MaxJIns", 1}, {"MaxJClass", 0}};
  // Copies the base player and replaces one key, so a refused case differs from the accepted one
  // in a single condition and shows that this condition alone is enough to refuse.
  auto with = [&](const char* key, json v) {
    json u = base;
    u[key] = v;
    return u;
  };
  const HookCase cases[] = {
      {"a level-11 player who cleared chapter 1", base, 36, false, true},
      {"below the elite level", with("Level", 10), 36, false, false},
      {"chapter 1 not cleared", with("MaxIns", 1), 36, false, false},
      {"an elite chapter loaded", base, 36, true, false},
      {"elite already entered", with("MaxJClass", 1), 36, false, false},
      {"elite past chapter 1", with("MaxJIns", 2), 36, false, false},
      {"the elite segment saved", base, 55, false, false},
  };
  for (const HookCase& c : cases) {
    // The hub, the player data and the chapter records are shared by the cases, so they are set
    // again before the hook runs; otherwise a hub opened by the first case would still be there in
    // the second.
    IndexScene::reset();
    Data::userList = c.user;
    Data::GuideList["Guide"]["Done"] = c.done;
    Data::pointsOf(3).clear();
    if (c.eliteHeld) Data::pointsOf(3)[1] = Data::ChapterRecord{};
    GuideLayer::new_(9);  // a step without a record stands for "no step"
    // Opening the introduction makes a new hub, so a changed pointer counts as opened and an
    // unchanged one as refused.
    IndexScene* before = IndexScene::live();
    H::IsGuide();
    bw.runFor(0.05);
    EXPECT_EQ(IndexScene::live() != before, c.opens) << c.what;
    EXPECT_EQ(stepShown(50) != nullptr, c.opens) << c.what;
    if (c.opens) EXPECT_EQ(IndexScene::getRotationX(), 0) << c.what;
  }
}

TEST_F(Prologue, TheGrowthTaskIntroductionFollowsItsConditions) {
  struct Case {
    const char* what;
    int64_t maxIns, maxClass;
    int step, allStep;
    bool done82;
    bool opens;
  };
  // The first case meets the conditions: chapter 1, stage 4, wave 3 of 3, and 82 not complete. The
  // others break one of them each.
  const Case cases[] = {
      {"last wave at chapter 1 stage 4", 1, 4, 3, 3, false, true},
      {"a wave before the last", 1, 4, 2, 3, false, false},
      {"another stage", 1, 3, 3, 3, false, false},
      {"another chapter", 2, 4, 3, 3, false, false},
      {"already complete", 1, 4, 3, 3, true, false},
  };
  for (const Case& c : cases) {
    IndexScene::reset();
    // Below level 6 the hub offers no step of its own.
    Data::userList = {{"Level", 5}, {"MaxIns", c.maxIns}, {"MaxClass", c.maxClass}};
    Data::GuideList["Guide"]["data"]["complete"] = c.done82 ? json{{"82", 1}} : json::object();
    // The first case leaves Start at 82. Without this erase the next case, which must not open the
    // step, would read 82 where 0 is expected.
    Data::GuideList["Guide"].erase("Start");
    // The hook reads the wave from the battle's table, so a bare table with the two wave numbers
    // stands in for a played battle.
    auto t = std::make_shared<BattleCtorTable>();
    t->step = c.step;
    t->all_step = c.allStep;
    s().ctorTable = t;
    GuideLayer::new_(9);
    H::GuideTask();
    bw.runFor(0.1);
    EXPECT_EQ(stepShown(82) != nullptr, c.opens) << c.what;
    EXPECT_EQ(Data::GuideList["Guide"].value("Start", 0), c.opens ? 82 : 0) << c.what;
  }
}

}  // namespace
}  // namespace guidetest
