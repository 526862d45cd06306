// The equipment tests' world.
#include "tests/game/equipment/BagWorld.h"

#include "tests/game/support/Probes.h"

namespace bagtest {

// The folder hangs off the GAME_BINARY_DIR macro, so the build has to define it for this source.
std::string BagWorld::shot(const std::string& name) {
  return gametest::saveScreenshot(scene(), director(), std::string(GAME_BINARY_DIR) + "/tests/game/equipment/screenshots",
                                  name);
}

}  // namespace bagtest
