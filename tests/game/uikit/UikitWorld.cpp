// The toolkit tests' world.
#include "tests/game/uikit/UikitWorld.h"

#include "Layer/Activity/ActivityMgr.h"
#include "Layer/Talisman/TalismanMgr.h"
#include "common/NavigationMgr.h"
#include "engine/texture/SpriteFrameCache.h"
#include "tests/game/support/Probes.h"

namespace uikit {

// Extends the runtime world with four small icon sheets, taps aimed at a node's box centre, and
// screenshots, and drops three manager singletons at the end.
UikitWorld::UikitWorld() {
  auto& frames = eng::SpriteFrameCache::getInstance();
  for (const char* sheet : {"role", "equip", "prop", "talisman"})
    frames.addSpriteFramesWithFile(std::string("res/resource/images/small/") + sheet + ".plist");
}

// Runs before the base class is torn down, so the managers go while the scene and director still
// exist.
UikitWorld::~UikitWorld() {
  NavigationMgr::destroyInstance();
  ActivityMgr::destroyInstance();
  TalismanMgr::destroyInstance();
}

eng::Vec2 UikitWorld::centreOf(eng::Node* node) {
  // Half the size is the centre, measured from the box's own corner.
  const eng::Size& s = node->getContentSize();
  return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

void UikitWorld::tapOn(eng::Node* node) { tap(centreOf(node)); }

std::string UikitWorld::screenshot(const std::string& name) {
  std::string folder = std::string(GAME_BINARY_DIR) + "/tests/game/uikit/screenshots";
  return gametest::saveScreenshot(scene(), director(), folder, name);
}

}  // namespace uikit
