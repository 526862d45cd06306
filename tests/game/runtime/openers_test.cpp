// Screen openers: the lower layers reach the screens registered at start-up, and a screen that
// is not registered opens nothing and costs nothing but a log line.
#include <gtest/gtest.h>

#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/Openers.h"
#include "common/ToolFuncs/UIHelper.h"
#include "lib/Data.h"
#include "scene/ScreenOpeners.h"
#include "tests/game/support/RuntimeWorld.h"

namespace {

class ScreenOpeners : public ::testing::Test {
 protected:
  ~ScreenOpeners() override { registerScreenOpeners(); }
  gametest::RuntimeWorld world;
};

TEST_F(ScreenOpeners, TheNavigationOpensARegisteredScreen) {
  NavigationMgr::getInstance().jumpToLayer(FuncType::Charge);
  EXPECT_EQ(world.scene()->getChildrenCount(), 1u);
}

TEST_F(ScreenOpeners, AnOpenerGetsTheCallersArguments) {
  std::vector<int> seen;
  Openers::set(Openers::TeamUp, std::function<void(int, int)>([&](int level, int power) {
                 seen = {level, power};
               }));
  Openers::call(Openers::TeamUp, 12, 40);
  EXPECT_EQ(seen, (std::vector<int>{12, 40}));
}

TEST_F(ScreenOpeners, WithoutOpenersNothingOpensAndNothingBreaks) {
  Openers::clear();
  UIHelper::showAlertBar("x");
  UIHelper::showConfirmAlert(std::string("y"));
  EXPECT_EQ(UIHelper::createRewardBrief(200301), nullptr);
  NavigationMgr::getInstance().jumpToLayer(FuncType::Charge);
  EXPECT_EQ(world.scene()->getChildrenCount(), 0u);
  registerScreenOpeners();
  UIHelper::showAlertBar("x");
  EXPECT_EQ(world.scene()->getChildrenCount(), 1u);
}

}  // namespace
