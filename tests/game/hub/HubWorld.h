// A built hub for the hub tests: a developed player past the hub's side tutorial, the hub
// built and on stage, its widgets by name, drags through the real touch dispatch.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/Widget.h"
#include "scene/IndexScene.h"
#include "tests/game/support/RecordingTransport.h"
#include "tests/game/uikit/UikitWorld.h"

namespace hubtest {

// The player record the tests start from (level 20, VIP 2, 1000 silver, 500 ingots, 65/70
// stamina with 100 s to the next point).
nlohmann::json player();

class HubTest : public ::testing::Test {
 protected:
  HubTest();

  // Applies the record (over player()) and builds the hub.
  IndexScene* build(const nlohmann::json& more = nlohmann::json::object());
  // A widget of the hub's layout or its drop menu.
  eng::ui::Widget* w(const std::string& name);
  // Down at the point, one move event per dx (x only), up where the last move ended.
  void drag(const eng::Vec2& at, const std::vector<double>& dxs);
  // The requests sent with command c.
  std::vector<gametest::Envelope> sent(int c);
  std::vector<std::string> toasts();

  uikit::UikitWorld world;
  gametest::RecordingTransport& net;
  IndexScene* hub = nullptr;
};

}  // namespace hubtest
