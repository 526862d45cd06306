// The hero tests' world for the equipment and bag screens, with screenshots of their own.
#pragma once

#include <string>

#include "tests/game/heroes/HeroWorld.h"

namespace bagtest {

using herotest::owned;
using nlohmann::json;

class BagWorld : public herotest::HeroWorld {
 public:
  // A PNG of the running scene under the build folder's tests/game/equipment/screenshots.
  std::string shot(const std::string& name);
};

}  // namespace bagtest
