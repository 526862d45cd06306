// Advance and star-up from the hero detail: the gates, the result popups by the colours before
// and after, the refund entering the model with the reply, and the souls spent.
#include <gtest/gtest.h>

#include "Layer/Alert/ConfirmAlert.h"
#include "Layer/Alert/RewardAlert.h"
#include "Layer/Hero/HeroInfoLayer.h"
#include "Layer/Hero/SoulAcquireAlert.h"
#include "Layer/Hero/UpGradeRetAlert.h"
#include "Layer/Hero/UpStarRetAlert.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "tests/game/heroes/HeroWorld.h"
#include "tests/game/support/Probes.h"

using namespace herotest;
using gametest::Answer;

namespace {

// Plays advances and star-ups from the hero detail against scripted server answers. Each test logs
// in a hero in a chosen state, opens its detail, queues a reply where one is needed and taps the
// hero image to advance or the soul frame for the star. It then checks the request, the PlayerMgr
// model and the popups. The reply has to be queued before the tap or confirmation that sends the
// request. Popups come soon after the reply while the detail's own refresh comes later, so the
// tests run the clock in two stages.
class Promote : public ::testing::Test {
 protected:
  eng::Ptr<HeroInfoLayer> open(int heroId) {
    auto screen = HeroInfoLayer::create(0, {heroId});
    world.scene()->addChild(screen, 12);
    world.runFor(0.05);
    return screen;
  }
  // An advance of 101020 from one class to the next, answered with the refund given.
  UpGradeRetAlert* advance(int from, int to, json refund = json::array()) {
    // Six worn slots and no refine exp, so the tap sends the request at once without the confirm
    // dialog.
    world.login(json::array({owned(101020, 3, 40, from, {{"f", allWorn()}})}));
    screen = open(101020);
    // In the reply "a" is the hero after the advance and "b" the refunded items.
    world.net.answerNext(Answer::reply({{"a", owned(101020, 3, 40, to)}, {"b", refund}}));
    world.tapOn(HeroWorld::widget(screen.get(), "Hero_Image_Layout"));
    // Long enough for the reply and the popup but short of the detail's refresh at 0.4 s, which
    // callers wait for themselves.
    world.runFor(0.1);
    auto alerts = gametest::childrenOf<UpGradeRetAlert>(screen.get());
    // Null when no result popup opened, so callers assert on it before use. The scene keeps the
    // popup, not this pointer.
    return alerts.empty() ? nullptr : alerts[0];
  }

  // Declared before the screen, so the screen's reference is released first and the world is torn
  // down after it.
  HeroWorld world;
  eng::Ptr<HeroInfoLayer> screen;
};

}  // namespace

TEST_F(Promote, FiveWornSlotsOnlyToast) {
  json five = allWorn();
  // Slot 4 is emptied and the other five stay worn.
  five.erase("4");
  world.login(json::array({owned(101020, 3, 40, 2, {{"f", five}})}));
  screen = open(101020);
  // The gate answers within the tap itself, so no time is run before the checks.
  world.tapOn(HeroWorld::widget(screen.get(), "Hero_Image_Layout"));
  EXPECT_EQ(gametest::toastTexts(world.scene()), std::vector<std::string>{"英雄穿齐了装备才可以进阶"});
  EXPECT_TRUE(gametest::childrenOf<ConfirmAlert>(world.scene()).empty());
  EXPECT_TRUE(world.net.sent().empty());
}

TEST_F(Promote, RefineExpAtLevelZeroAsksFirst) {
  json worn = allWorn();
  // Level 0 with 20 exp: the exp held is enough to ask, even with no refine level reached.
  worn["3"] = {{"L", 0}, {"E", 20}};
  world.login(json::array({owned(101020, 3, 40, 2, {{"f", worn}})}));
  screen = open(101020);
  world.tapOn(HeroWorld::widget(screen.get(), "Hero_Image_Layout"));
  auto dialogs = gametest::childrenOf<ConfirmAlert>(world.scene());
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(world.net.sent().empty()) << "sent only on confirm";
  world.confirm();
  world.runFor(0.05);
  // No answer is queued, as the test ends with the request that the confirmation sent.
  ASSERT_EQ(world.net.sent().size(), 1u);
  EXPECT_EQ(world.net.last().c, Command::HeroGradeUp);
  EXPECT_EQ(world.net.last().p["Id"], 101020);
}

TEST_F(Promote, GreenPlusOneToBlueShowsSkillThree) {
  // Class 3 is the last green one and 4 the first blue, so the colour changes and the popup lists
  // what it unlocked.
  UpGradeRetAlert* alert = advance(3, 4);
  ASSERT_NE(alert, nullptr);
  auto* list = dynamic_cast<eng::ui::ListView*>(HeroWorld::widget(alert, "Active_List_View"));
  ASSERT_EQ(list->getItemCount(), 1u);
  EXPECT_EQ(list->getItem(0)->getName(), "Skill_Unlock_Layout");
  auto* name = dynamic_cast<eng::ui::Text*>(HeroWorld::widget(list->getItem(0), "Skill_Name_Label"));
  EXPECT_EQ(name->getString(), CardInfo::getSkillName(101020, 3));
  // The old hero is kept by value: the reply has already moved the model to class 4, so a pointer
  // to it could no longer show class 3.
  EXPECT_EQ(alert->m_oldHeroInfo.TotalClass, 3);
  EXPECT_EQ(alert->m_newHeroInfo->TotalClass, 4);
  // With the 0.1 s run in advance() this makes 0.6 s, past the refresh at 0.4 s.
  world.runFor(0.5);
  EXPECT_TRUE(screen->m_needReloadList);
  EXPECT_EQ(screen->m_heroInfo->TotalClass, 4) << "refreshed 0.4 s after the reply";
  world.screenshot("advance_result");
}

TEST_F(Promote, BluePlusTwoToPurpleShowsTheBonds) {
  UpGradeRetAlert* alert = advance(6, 7);
  ASSERT_NE(alert, nullptr);
  auto* list = dynamic_cast<eng::ui::ListView*>(HeroWorld::widget(alert, "Active_List_View"));
  ASSERT_EQ(list->getItemCount(), 1u);
  // The bonds entry spans the list's full width, and no skill entry may appear beside it.
  EXPECT_EQ(list->getItem(0)->getContentSize().width, list->getContentSize().width);
  EXPECT_EQ(HeroWorld::widget(alert, "Skill_Unlock_Layout"), nullptr);
}

TEST_F(Promote, WithinAColourThePopupIsCompact) {
  // Classes 4 and 5 are both blue, so nothing is unlocked and the popup leaves out its lower part.
  UpGradeRetAlert* alert = advance(4, 5);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->findDescendant("Light_Split"), nullptr);
  EXPECT_EQ(alert->findDescendant("Bg")->getContentSize().height, UpGradeRetAlert::kCompactHeight);
}

TEST_F(Promote, TheRefundIsInTheModelAtOnceAndItsPopupFollowsTheResult) {
  UpGradeRetAlert* alert = advance(4, 5, json::array({{{"Id", 200202}, {"Num", 2}}, {{"Id", 200200}, {"Num", 1}}}));
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200202), 2) << "in the model with the reply";
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200200), 1);
  // The reward popup waits until the result popup is tapped away, though the items are already
  // counted.
  EXPECT_TRUE(gametest::childrenOf<RewardAlert>(screen.get()).empty());
  world.tapOn(alert->m_widget.get());
  world.runFor(0.5);
  auto rewards = gametest::childrenOf<RewardAlert>(screen.get());
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(HeroWorld::widget(rewards[0], "Title_Label"))->getString(), "材料返回");
  // If the popup added the items again, this would be 4.
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200202), 2) << "counted once";
}

TEST_F(Promote, AReplyAfterTheScreenClosedStillReachesTheModel) {
  world.login(json::array({owned(101020, 3, 40, 4, {{"f", allWorn()}})}));
  screen = open(101020);
  // The reply is held back 0.5 s so that the screen closes while the request is still on its way.
  world.net.answerNext(Answer::reply({{"a", owned(101020, 3, 40, 5)}, {"b", json::array({{{"Id", 200201}, {"Num", 3}}})}}).after(0.5));
  world.tapOn(HeroWorld::widget(screen.get(), "Hero_Image_Layout"));
  screen->close();
  // Runs past the delay. The fixture's reference keeps the closed screen alive, so it can still be
  // searched for a popup below.
  world.runFor(1);
  EXPECT_EQ(PlayerMgr::getInstance().getHeroData(101020)->TotalClass, 5);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200201), 3);
  EXPECT_TRUE(gametest::childrenOf<UpGradeRetAlert>(screen.get()).empty());
}

TEST_F(Promote, ExactSoulsRaiseTheStar) {
  world.login(json::array({owned(101020, 2, 30, 4)}));
  // Exactly the 50 souls that going from 2 to 3 stars needs, which tests the edge of the gate.
  PlayerMgr::getInstance().addPackageItemNum(10102000, 50);
  screen = open(101020);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(HeroWorld::widget(screen.get(), "Soul_Progress_Label"))->getString(), "50/50");
  EXPECT_TRUE(HeroWorld::widget(screen.get(), "Soul_Full_Light")->isVisible());
  world.net.answerNext(Answer::reply(owned(101020, 3, 30, 4)));
  world.tapOn(HeroWorld::widget(screen.get(), "Soul_Frame"));
  world.runFor(0.1);
  ASSERT_EQ(world.net.sent().size(), 1u);
  EXPECT_EQ(world.net.last().c, Command::HeroStarUp);
  // The reply holds the hero but no soul count, so the client itself takes off the 50.
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(10102000), 0);
  const HeroData* hero = PlayerMgr::getInstance().getHeroData(101020);
  EXPECT_EQ(hero->HStar, 3);
  EXPECT_EQ(hero->CurSoulNum, 0);
  // The need moves on to the next star's at once: 100 for a 3-star hero.
  EXPECT_EQ(hero->NeedSoulNum, 100);
  auto alerts = gametest::childrenOf<UpStarRetAlert>(screen.get());
  ASSERT_EQ(alerts.size(), 1u);
  // Star images up to the hero's star are shown, so 2 visible and 3 hidden means two stars before,
  // and 3 visible means three after.
  EXPECT_TRUE(HeroWorld::widget(HeroWorld::widget(alerts[0], "Old_Star_Layout"), "Star_Img_2")->isVisible());
  EXPECT_FALSE(HeroWorld::widget(HeroWorld::widget(alerts[0], "Old_Star_Layout"), "Star_Img_3")->isVisible());
  EXPECT_TRUE(HeroWorld::widget(HeroWorld::widget(alerts[0], "New_Star_Layout"), "Star_Img_3")->isVisible());
  // The label behind the popup changes with the later refresh, not with the reply.
  world.runFor(0.5);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(HeroWorld::widget(screen.get(), "Soul_Progress_Label"))->getString(), "0/100");
  world.screenshot("star_up_result");
}

TEST_F(Promote, AFiveStarHeroOpensItsSoulSources) {
  world.login(json::array({owned(101020, 5, 30, 4)}));
  screen = open(101020);
  // There is no star above 5, so the need is shown as a dash and the soul frame opens the sources
  // instead of sending a star-up.
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(HeroWorld::widget(screen.get(), "Soul_Progress_Label"))->getString(), "0/-");
  EXPECT_FALSE(HeroWorld::widget(screen.get(), "Soul_Full_Light")->isVisible());
  world.tapOn(HeroWorld::widget(screen.get(), "Soul_Frame"));
  EXPECT_EQ(gametest::childrenOf<SoulAcquireAlert>(screen.get()).size(), 1u);
  EXPECT_TRUE(world.net.sent().empty());
}
