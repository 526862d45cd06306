// The tutorial on the hero screens: the first day's way from the list to the first slot, the
// hero-exp and skill side tutorials with their saves and the steps their screens remove, the
// summon step, and the chapter map hiding a live list until it closes.
#include <gtest/gtest.h>

#include "Layer/AcquireHeroLayer.h"
#include "Layer/Hero/HeroInfoLayer.h"
#include "Layer/Hero/HeroListLayer.h"
#include "Layer/Hero/WearEquipAlert.h"
#include "Layer/Index/BattleLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "common/PlayerMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/heroes/HeroWorld.h"
#include "tests/game/support/Probes.h"

using namespace herotest;
using gametest::Answer;

namespace {

// Each test runs the same loop: login() stores the player and the tutorial record, openList() puts
// the list on stage, and shown() and tapStep() then read and tap one step after another. Progress
// can be checked in two places, the record behind guide() and the requests counted by saves().
class HeroTutorial : public ::testing::Test {
 protected:
  // 101020 (4 stars) is listed before 102020 (3 stars).
  void login(int type, int done, const json& complete = json::object()) {
    world.login(json::array({owned(101020, 4, 20, 4), owned(102020, 3, 20, 4)}),
                json::array({{{"Id", 200010}, {"c", 3}}}), {{"Level", 20}});
    json data = {{"complete", complete}, {"detail", json::object()}};
    // The "data" field goes in as JSON text, not as an object, while the tests later read
    // guide()["data"]["complete"] as an object.
    Data::setGuide({{"ty", type}, {"done", done}, {"data", data.dump()}});
  }
  // The returned pointer shares ownership, so the list outlives removeFromParent() until the test
  // lets go of it. The 0.3 s lets the screen settle before a step is looked for.
  eng::Ptr<HeroListLayer> openList() {
    auto list = HeroListLayer::create();
    world.scene()->addChild(list, 5);
    world.runFor(0.3);
    return list;
  }
  // The step on the screen once built, or null.
  GuideLayer* shown() {
    world.runFor(0.05);
    return gametest::shownGuideStep();
  }
  // 0 stands for no step on screen, which works because the steps expected in these tests all have
  // numbers above 0.
  int shownStep() {
    GuideLayer* g = shown();
    return g ? g->step() : 0;
  }
  // A failed ASSERT here returns from this helper only and the test body goes on, so callers still
  // check what the tap should have opened.
  void tapStep() {
    GuideLayer* g = shown();
    ASSERT_NE(g, nullptr);
    world.tapOn(g->findDescendant(GuideLayer::kTapBox));
    world.runFor(0.1);
  }
  // The detail screen is looked up among the list's own children, so it goes away with the list.
  // Null means no hero has been opened.
  HeroInfoLayer* detailOf(HeroListLayer* list) {
    auto found = gametest::childrenOf<HeroInfoLayer>(list);
    return found.empty() ? nullptr : found.front();
  }
  // Returned by reference, so a test can write to the live record, as the side tutorials do with
  // "Start".
  json& guide() { return Data::GuideList["Guide"]; }
  int saves() {
    int n = 0;
    // The comparison gives a bool that adds 0 or 1, so n ends as the number of save requests since
    // the transport began recording.
    for (const auto& e : world.net.sent()) n += e.c == Command::GuideSave;
    return n;
  }

  HeroWorld world;
};

}  // namespace

// With step 36 done the list offers 37. Tapping it opens the first hero's detail with step 38, and
// tapping that opens the first slot's dialog, which brings step 39.
TEST_F(HeroTutorial, TheFirstDayLeadsFromTheListToTheFirstSlotOfTheFirstHero) {
  login(1, 36);
  auto list = openList();
  ASSERT_EQ(shownStep(), 37);
  EXPECT_EQ(list->GuideSprite.get(), GuideLayer::current());
  tapStep();
  HeroInfoLayer* detail = detailOf(list.get());
  ASSERT_NE(detail, nullptr);
  // The index counts from 1: 1 belongs to 101020, the hero login() says is listed first.
  EXPECT_EQ(detail->m_curIdx, 1);
  EXPECT_FALSE(list->m_listView->isVisible());
  world.runFor(0.1);
  ASSERT_NE(detail->m_heroInfo, nullptr);
  EXPECT_EQ(detail->m_heroInfo->Id, 101020);
  ASSERT_EQ(shownStep(), 38);

  tapStep();
  auto dialogs = gametest::childrenOf<WearEquipAlert>(detail);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->m_equipIdx, 1);
  EXPECT_EQ(shownStep(), 39);  // the slot dialog's own step
  // None of the steps walked so far is a save point, so the server has heard nothing yet.
  EXPECT_EQ(saves(), 0);
  // The dialog leaves while the model it points into is still there.
  list->removeFromParent();
}

// With 80 and 82 marked complete, only the tutorial that starts at 76 is left open. Steps 77 and
// 78 lead to the exp tab; the tap on 78 already marks 76 complete and saves it, and step 79 stays
// only as a hint until an item is used.
TEST_F(HeroTutorial, TheHeroExpSideTutorialEndsOnTheFirstItemUsed) {
  login(6, 75, {{"80", 1}, {"82", 1}});
  // The record passed to login() has no "Start", so it is written here, before the list is created
  // and picks its step.
  guide()["Start"] = 76;
  auto list = openList();
  ASSERT_EQ(shownStep(), 77);
  tapStep();
  HeroInfoLayer* detail = detailOf(list.get());
  ASSERT_NE(detail, nullptr);
  ASSERT_EQ(shownStep(), 78);

  world.net.answerNext(Answer::reply(json::object()));  // the save, so later requests go out
  tapStep();
  EXPECT_EQ(guide()["Start"], 0);
  EXPECT_EQ(guide()["data"]["complete"]["76"], 1);
  ASSERT_EQ(saves(), 1);
  // The request carries "data" as text too, so it has to be parsed before the completion mark can
  // be compared with the local record.
  EXPECT_EQ(json::parse(world.net.last().p["data"].get<std::string>())["complete"]["76"], 1);
  EXPECT_EQ(detail->m_curSelBtn, HeroWorld::widget(detail, "Add_Exp_Btn"));
  ASSERT_EQ(shownStep(), 79);
  // Holding a reference keeps the hint alive after the screen drops it. Without it, the
  // getParent() check at the end could read a destroyed layer.
  eng::Ptr<GuideLayer> hint = detail->GuideSprite;
  ASSERT_EQ(hint.get(), GuideLayer::current());
  EXPECT_FALSE(hint->blocksTouches());

  // The hint lets the tap through to the item's button, and the use removes it.
  world.runFor(0.3);
  auto* items = dynamic_cast<eng::ui::ListView*>(HeroWorld::widget(detail, "Add_Exp_List_View"));
  ASSERT_FALSE(items->getItems().empty());
  // The reply is the hero's whole record with "c" set to 10. It must be queued before the tap that
  // sends the request.
  world.net.answerNext(Answer::reply(owned(101020, 4, 20, 4, {{"c", 10}})));
  world.tapOn(HeroWorld::widget(items->getItem(0), "Use_Btn"));
  world.runFor(0.2);
  EXPECT_EQ(world.net.last().c, Command::UseItem);
  // Both ends are checked: the hint has left the scene tree, and the detail screen no longer holds
  // a pointer to it.
  EXPECT_EQ(hint->getParent(), nullptr);
  EXPECT_FALSE(detail->GuideSprite);
}

// The counterpart of the hero-exp test: 76 and 82 are complete and "Start" is 80. Step 80 opens
// the hero, the tap on 81 opens the skill tab and saves, and the hint that follows is 84, which a
// skill level-up removes.
TEST_F(HeroTutorial, TheSkillSideTutorialOpensTheSkillsAndEndsOnALevelUp) {
  login(6, 75, {{"76", 1}, {"82", 1}});
  guide()["Start"] = 80;
  auto list = openList();
  ASSERT_EQ(shownStep(), 80);
  tapStep();
  HeroInfoLayer* detail = detailOf(list.get());
  ASSERT_NE(detail, nullptr);
  ASSERT_EQ(shownStep(), 81);

  // Queued first because the tap on step 81 sends the save, and the level-up request further down
  // needs that one answered.
  world.net.answerNext(Answer::reply(json::object()));
  tapStep();
  EXPECT_EQ(detail->m_curSelBtn, HeroWorld::widget(detail, "Skill_Btn"));
  EXPECT_EQ(guide()["Start"], 0);
  EXPECT_EQ(guide()["data"]["complete"]["80"], 1);
  EXPECT_EQ(saves(), 1);
  ASSERT_EQ(shownStep(), 84);
  eng::Ptr<GuideLayer> hint = detail->GuideSprite;
  ASSERT_EQ(hint.get(), GuideLayer::current());
  // current() names a single layer, so only a count over the scene's children can show that no
  // earlier step was left behind.
  EXPECT_EQ(gametest::childrenOf<GuideLayer>(world.scene()).size(), 1u) << "step 79 went with the tab change";

  world.runFor(0.3);
  world.net.answerNext(Answer::reply({{"Gold", 99000}}));
  // The button is looked up inside the first skill cell, so the tap lands on that cell's button
  // and not on another skill's.
  world.tapOn(HeroWorld::widget(HeroWorld::widget(detail, "Skill_Cell_1"), "Up_Lv_Btn"));
  world.runFor(0.2);
  EXPECT_EQ(world.net.last().c, Command::SkillLevelUp);
  EXPECT_EQ(hint->getParent(), nullptr);
}

// All three side tutorials are complete, so none of them competes with step 74. The tap summons
// the hero first and then saves kind 6 with step 75 done, and from kind 6 on the step must not
// come back.
TEST_F(HeroTutorial, TheSummonStepSummonsTheFirstSummonableHeroUntilTheKindIsSix) {
  login(5, 74, {{"76", 1}, {"80", 1}, {"82", 1}});
  PlayerMgr::getInstance().addPackageItemNum(10103000, 10);  // 101030's souls
  auto list = openList();
  ASSERT_EQ(shownStep(), 74);
  // One answer is queued and the summon request is sent first, so it is the summon that receives
  // this hero record.
  world.net.answerNext(Answer::reply({{"Id", 101030}, {"a", 0}, {"b", 1}, {"c", 0}, {"d", 1}, {"g", 1}, {"i", 1},
                                      {"e", {{"1", 1}, {"2", 0}, {"3", 0}}}}));
  tapStep();
  // The requests are read from the end because opening the screens may have sent others before.
  // This check also keeps size() - 2 from wrapping around, as the size is unsigned.
  ASSERT_GE(world.net.sent().size(), 2u);
  const auto& sent = world.net.sent();
  EXPECT_EQ(sent[sent.size() - 2].c, Command::HeroStarUp);
  EXPECT_EQ(sent[sent.size() - 2].p["Id"], 101030);
  EXPECT_EQ(sent.back().c, Command::GuideSave);
  EXPECT_EQ(sent.back().p["ty"], 6);
  EXPECT_EQ(sent.back().p["done"], 75);
  EXPECT_EQ(gametest::childrenOf<AcquireHeroLayer>(world.scene()).size(), 1u);
  EXPECT_TRUE(PlayerMgr::getInstance().getHeroData(101030)->IsSummon);

  // At kind 6 a summonable hero opens no step.
  list->removeFromParent();
  PlayerMgr::getInstance().addPackageItemNum(10203000, 10);  // 102030's, one star too
  auto again = openList();
  // Proves that the new list does see a hero to summon, so a missing step 74 comes from the kind
  // and not from an empty choice.
  ASSERT_EQ(again->m_summonAbleNum, 1);
  GuideLayer* g = shown();
  // Another step may be showing, so only number 74 is ruled out. The null test has to come first.
  EXPECT_TRUE(g == nullptr || g->step() != 74);
}

// Opening the chapter map hides the list without removing it, and the map's back button must show
// the same list again. The completed side tutorials leave no step of theirs to get in the way of
// the tap.
TEST_F(HeroTutorial, TheChapterMapHidesAnOpenListUntilItCloses) {
  login(6, 75, {{"76", 1}, {"80", 1}, {"82", 1}});
  json a = json::object();
  // Builds thirteen empty entries under the text keys "1" to "13".
  for (int k = 1; k <= 13; ++k) a[std::to_string(k)] = json::object();
  Data::setPointsList(1, {{"Type", 1}, {"i", 1}, {"a", a}, {"r", json::object()}});
  auto list = openList();
  BattleLayer::new_(1, 1);
  ASSERT_NE(BattleLayer::current(), nullptr);
  EXPECT_FALSE(list->isVisible());
  world.tapOn(BattleLayer::current()->root()->findDescendant("Button_back"));
  world.runFor(0.05);
  EXPECT_EQ(BattleLayer::current(), nullptr);
  EXPECT_TRUE(list->isVisible());
}
