// The battle demo as ./play --demo battle runs it: no server and no login, and its fight ends
// in the stage result window instead of a forced return to the login screen.
#include <gtest/gtest.h>

#include <memory>

#include "lib/Data.h"
#include "lib/LoadAsync.h"
#include "scene/battle/BattleFieldDebug.h"
#include "scene/battle/BattleFieldHttp.h"
#include "scene/battle/DemoTransport.h"
#include "socket/socketInit.h"
#include "tests/game/battle/BattleWorld.h"
#include "tests/game/support/Probes.h"

namespace {

TEST(BattleDemo, EndsInItsResultWindowWithoutAServerOrALogin) {
  battletest::BattleWorld b;
  socketInit::getInstance().setTransport(std::make_shared<DemoTransport>(b.director()));
  LoadAsync::load();
  BattleFieldDebug::startStageBattle();
  ASSERT_TRUE(b.runUntil([] { return BattleFieldHttp::state().resultWindow != nullptr; }, 240));
  EXPECT_EQ(BattleFieldHttp::state().resultWindow->getParent(), BattleFieldHttp::state().mLayer.get());
  b.runFor(2);
  EXPECT_NE(Data::status, Data::kStatusLogin);
  EXPECT_TRUE(gametest::toastTexts(b.director().getRunningScene()).empty());
  EXPECT_EQ(socketInit::getInstance().retryOverlay(), nullptr);
  EXPECT_EQ(b.director().errors().errorCount(), 0);
}

}  // namespace
