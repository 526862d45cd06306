// A runtime world for the toolkit tests: the small icon sheets loaded as the loading screen
// would, taps on widgets through the real touch dispatch, and screenshots of the running scene.
#pragma once

#include <string>

#include "engine/node/Node.h"
#include "tests/game/support/RuntimeWorld.h"

namespace uikit {

class UikitWorld : public gametest::RuntimeWorld {
 public:
  UikitWorld();
  ~UikitWorld();

  // A tap at the centre of the node's box.
  void tapOn(eng::Node* node);
  // Where on the screen the node's box centre is.
  static eng::Vec2 centreOf(eng::Node* node);
  // Draws the running scene headless and saves it as <name>.png in the test's output folder;
  // the path, or "" when it could not be written.
  std::string screenshot(const std::string& name);
};

}  // namespace uikit
