// Exp feeding: batches by hero, the units of the item, the level cap's full bar, the hold repeat,
// the requests on a hero switch and on closing, and a refused batch.
#include <gtest/gtest.h>

#include <algorithm>

#include "Layer/PlayerPackage/AddExpLayer.h"
#include "common/PlayerMgr.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "tests/game/equipment/BagWorld.h"
#include "tests/game/support/Probes.h"

using namespace bagtest;
using gametest::Answer;

namespace {

// Player level 20: heroes stop at level 20, whose need is 300. 200012 gives 100 exp, 200010 10,
// 200013 300. 101020 lists before 102020 (same level, star and class; lower id).
constexpr int kBig = 200012, kSmall = 200010, kPeach = 200013;
constexpr int kA = 101020, kB = 102020;

// Taps are only simulated on the popup's hero list; a UseItem request goes out when another hero
// is touched or the popup closes. The tests therefore compare the popup's simulated values, the
// recorded requests and the PlayerMgr model separately.
class Feeding : public ::testing::Test {
 protected:
  // Player level 20 sets the level cap the tests rely on. The listener is added before the popup
  // exists so that no bag refresh is missed, and the popup gets 0.35 s before the first tap. The
  // returned pointer keeps it alive after it has left the scene.
  eng::Ptr<AddExpLayer> open(int item, int count, json heroes) {
    world.login(heroes, json::array({{{"Id", item}, {"c", count}}}), {{"Level", 20}});
    heard = 0;
    eng::Director::getInstance()->eventDispatcher().addCustomListener(
        std::string(Constant::EventName::RefreshPackage), nullptr, [this](const eng::CustomEvent&) { ++heard; });
    auto popup = AddExpLayer::create(item);
    world.scene()->addChild(popup);
    world.runFor(0.35);
    return popup;
  }
  // k counts from 1, while m_heroList counts from 0: hero 1 is m_heroList[0].
  void tapHero(AddExpLayer* popup, int k, int times = 1) {
    for (int i = 0; i < times; ++i) {
      world.tapOn(popup->cellOf(k));
      world.step();
    }
  }
  std::vector<gametest::Envelope> uses() {
    std::vector<gametest::Envelope> out;
    for (const auto& e : world.net.sent())
      if (e.c == Command::UseItem) out.push_back(e);
    return out;
  }
  // This is the level on screen, which can trail the simulated NewLv, so tests let 1.5 s pass
  // after feeding before they read it.
  static std::string lv(AddExpLayer* popup, int k) {
    return dynamic_cast<eng::ui::Text*>(popup->cellOf(k)->findDescendant("Lv_Label"))->getString();
  }
  // The wait matters: the last batch is sent only once the popup has gone, not on the tap.
  void close(AddExpLayer* popup) {
    world.tapOn(popup->m_widget->findDescendant("Close_Btn"));
    world.runFor(0.4);
  }

  BagWorld world;
  int heard = 0;
};

}  // namespace

TEST_F(Feeding, ThreeTapsOnOneHeroThenAnotherSendTheFirstBatchAndTheSecondOnClose) {
  auto popup = open(kBig, 5, json::array({owned(kA, 3, 5, 1), owned(kB, 3, 5, 1)}));
  ASSERT_EQ(popup->m_heroList.size(), 2u);
  EXPECT_EQ(popup->m_heroList[0].hero.Id, kA);
  tapHero(popup.get(), 1, 3);
  EXPECT_TRUE(uses().empty()) << "units are simulated, not sent one by one";
  EXPECT_EQ(popup->m_curNum, 3);
  // 300 exp from level 5: 80 to 6, 100 to 7, 120 left.
  EXPECT_EQ(popup->m_heroList[0].NewLv, 7);
  EXPECT_EQ(popup->m_heroList[0].NewExp, 120);
  world.runFor(1.5);
  EXPECT_EQ(lv(popup.get(), 1), "7");

  // Queued before the tap on the second hero, since that tap is what sends the first hero's batch
  // of 3.
  world.net.answerNext(Answer::reply(owned(kA, 3, 7, 1, {{"c", 120}})));
  tapHero(popup.get(), 2);
  ASSERT_EQ(uses().size(), 1u);
  EXPECT_EQ(uses()[0].p["HId"], kA);
  EXPECT_EQ(uses()[0].p["TId"], kBig);
  EXPECT_EQ(uses()[0].p["Num"], 3);
  world.runFor(0.05);
  EXPECT_EQ(PlayerMgr::getInstance().getHeroData(kA)->Lv, 7);
  // The bag drops only when the server accepts a batch: 5 less 3 leaves 2. The unit now waiting on
  // the second hero is not taken off yet.
  EXPECT_EQ(PlayerMgr::getInstance().getPackageItem(kBig).count(), 2);
  EXPECT_EQ(popup->m_curHeroId, kB) << "the waiting unit went to the touched hero";
  EXPECT_EQ(popup->m_curNum, 1);
  EXPECT_EQ(popup->m_propInfo.count(), 2);
  world.shot("feeding");

  // One unit gives 100 exp at level 5: 80 go to reach level 6 and 20 are left.
  world.net.answerNext(Answer::reply(owned(kB, 3, 6, 1, {{"c", 20}})));
  world.tapOn(popup->m_widget->findDescendant("Close_Btn"));
  world.step();
  EXPECT_EQ(uses().size(), 1u) << "the last batch goes once the popup has gone";
  world.runFor(0.4);
  EXPECT_EQ(popup->getParent(), nullptr);
  ASSERT_EQ(uses().size(), 2u);
  EXPECT_EQ(uses()[1].p["HId"], kB);
  EXPECT_EQ(uses()[1].p["Num"], 1);
  world.runFor(0.05);
  EXPECT_EQ(PlayerMgr::getInstance().getPackageItem(kBig).count(), 1);
  EXPECT_EQ(heard, 1);
}

TEST_F(Feeding, AFourthUnitOfThreeIsUsedUp) {
  auto popup = open(kSmall, 3, json::array({owned(kA, 3, 5, 1)}));
  tapHero(popup.get(), 1, 4);
  EXPECT_EQ(popup->m_curNum, 3);
  EXPECT_EQ(gametest::toastTexts(world.scene()), (std::vector<std::string>{"已经用完"}));
}

TEST_F(Feeding, TheCapFillsTheBarRefusesFurtherUnitsAndCloseSendsOnlyWhatWasFed) {
  auto popup = open(kPeach, 5, json::array({owned(kA, 3, 19, 1, {{"c", 280}}), owned(kB, 3, 5, 1)}));
  tapHero(popup.get(), 1);
  EXPECT_EQ(popup->m_heroList[0].NewLv, 20);
  // 280 held plus 300 fed is 580; the step from 19 to 20 takes 290 and leaves 290.
  EXPECT_EQ(popup->m_heroList[0].NewExp, 290);
  tapHero(popup.get(), 1);
  // 290 plus 300 would be 590, so the bar is cut at 300. The unit still counts as used, although
  // only 10 of its exp fitted.
  EXPECT_EQ(popup->m_heroList[0].NewExp, 300) << "held at the cap level's need";
  tapHero(popup.get(), 1, 2);
  EXPECT_EQ(popup->m_curNum, 2);
  auto toasts = gametest::toastTexts(world.scene());
  // Four taps give three toasts: the first unit levels up silently, the second hits the cap, and
  // the third and fourth are refused.
  EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "达到等级上限"), 3) << "the capping unit and each refused one";
  world.runFor(1.5);
  EXPECT_EQ(lv(popup.get(), 1), "20");
  EXPECT_DOUBLE_EQ(popup->barOf(1)->getPercentage(), 100);
  world.net.answerNext(Answer::reply(owned(kA, 3, 20, 1, {{"c", 300}})));
  close(popup.get());
  ASSERT_EQ(uses().size(), 1u);
  EXPECT_EQ(uses()[0].p["Num"], 2);
}

// With no unit taken by the first hero there is no batch to send, so the second hero is fed at
// once instead of waiting for a reply.
TEST_F(Feeding, AHeroAtTheCapSendsNothingWhenTheNextHeroIsFed) {
  auto popup = open(kBig, 5, json::array({owned(kA, 3, 20, 1, {{"c", 300}}), owned(kB, 3, 5, 1)}));
  tapHero(popup.get(), 1);
  EXPECT_EQ(popup->m_curNum, 0);
  tapHero(popup.get(), 2);
  EXPECT_TRUE(uses().empty());
  EXPECT_EQ(popup->m_curHeroId, kB);
  EXPECT_EQ(popup->m_curNum, 1);
}

TEST_F(Feeding, HoldingFeedsAUnitEveryFifthOfASecondAndOneOnRelease) {
  auto popup = open(kSmall, 20, json::array({owned(kA, 3, 5, 1)}));
  popup->heroNodeOnTouched(1, eng::ui::TouchEventType::Began);
  // Units fall at 0.2, 0.4 and 0.6 s, which makes 3 by 0.65 s. The release then adds the fourth.
  world.runFor(0.65);
  EXPECT_EQ(popup->m_curNum, 3);
  popup->heroNodeOnTouched(1, eng::ui::TouchEventType::Ended);
  EXPECT_EQ(popup->m_curNum, 4);
  world.runFor(0.5);
  EXPECT_EQ(popup->m_curNum, 4) << "the release stopped the repeat";
}

// A refusal throws the simulation away: level 7 on screen goes back to 5 and all 5 units stay in
// the bag. The tap that caused the request is not lost, as its unit still goes to the second hero.
TEST_F(Feeding, ARefusedBatchTakesTheHeroAfreshAndFeedsTheWaitingUnit) {
  auto popup = open(kBig, 5, json::array({owned(kA, 3, 5, 1), owned(kB, 3, 5, 1)}));
  tapHero(popup.get(), 1, 3);
  world.net.answerNext(Answer::error(-5, "达到等级上限"));
  tapHero(popup.get(), 2);
  world.runFor(0.05);
  ASSERT_EQ(uses().size(), 1u);
  EXPECT_FALSE(popup->m_heroList[0].simulating);
  EXPECT_EQ(popup->m_heroList[0].hero.Lv, 5) << "the model's record again";
  EXPECT_EQ(lv(popup.get(), 1), "5");
  EXPECT_EQ(popup->m_curHeroId, kB);
  EXPECT_EQ(popup->m_curNum, 1);
  EXPECT_EQ(PlayerMgr::getInstance().getPackageItem(kBig).count(), 5);

  world.net.answerNext(Answer::reply(owned(kB, 3, 6, 1, {{"c", 20}})));
  close(popup.get());
  ASSERT_EQ(uses().size(), 2u);
  EXPECT_EQ(uses()[1].p["HId"], kB);
}

TEST_F(Feeding, ClosingWithNothingFedSendsNothingAndTheBagReloads) {
  auto popup = open(kBig, 5, json::array({owned(kA, 3, 5, 1)}));
  close(popup.get());
  EXPECT_TRUE(uses().empty());
  // The refresh event comes on closing even though no unit was used.
  EXPECT_EQ(heard, 1);
}
