// A client run for the hero screen tests: the icon sheets loaded, a recording transport, an
// account stored the way the game login stores it, taps through the real touch dispatch, and
// screenshots of the running scene.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/node/Node.h"
#include "engine/ui/Widget.h"
#include "tests/game/support/RecordingTransport.h"
#include "tests/game/support/RuntimeWorld.h"

namespace herotest {

using nlohmann::json;

// An owned hero record with optional extra keys.
json owned(int id, int star, int lv, int totalClass, json extra = json::object());
// The six slots of a class worn, at refine level 0 with no refine exp.
json allWorn();

class HeroWorld : public gametest::RuntimeWorld {
 public:
  HeroWorld();
  ~HeroWorld();

  // The player record, the bag and the hero records, in the game login's order.
  void login(const json& heroes, const json& bag = json::array(), const json& user = json::object());
  void tapOn(eng::Node* node);
  // Taps the confirm button of the confirm dialog on the running scene once it has opened, and
  // lets its exit run.
  void confirm();
  // A widget by name under root (a stand-in fails the test's lookups visibly).
  static eng::ui::Widget* widget(eng::Node* root, const std::string& name);
  std::string screenshot(const std::string& name);

  gametest::RecordingTransport& net;
};

}  // namespace herotest
