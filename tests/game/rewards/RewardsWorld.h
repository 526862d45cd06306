// The reward screens' test world: the toolkit world with the task icons and the VIP level
// frames loaded as the loading screen would, and the small reads the tests share.
#pragma once

#include <string>
#include <vector>

#include "engine/sprite/Sprite.h"
#include "socket/Command.h"
#include "tests/game/support/Probes.h"
#include "tests/game/uikit/UikitWorld.h"

namespace rewardtest {

class RewardsWorld : public uikit::UikitWorld {
 public:
  RewardsWorld();

  std::vector<gametest::Envelope> sent(int c);
  std::vector<std::string> toasts();
  // Whether the sprite shows the picture of that file.
  static bool shows(eng::Node* sprite, const char* file);

  gametest::RecordingTransport& net = record();
};

}  // namespace rewardtest
