// A client run for the workshop and talisman screen tests: the icon sheets loaded, a recording
// transport, an account stored the way the game login stores it, taps through the real touch
// dispatch, and screenshots of the running scene.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/Widget.h"
#include "tests/game/support/RecordingTransport.h"
#include "tests/game/support/RuntimeWorld.h"

namespace workshoptest {

using nlohmann::json;

// An owned hero record with optional extra keys.
json owned(int id, int star, int lv, int totalClass, json extra = json::object());
// A TalismanRecord.
json talisman(int uq, int id, int lv, int exp, int colour, int wearer = 0, const std::string& skill = "");

class WorkshopWorld : public gametest::RuntimeWorld {
 public:
  WorkshopWorld();
  ~WorkshopWorld();

  // The player record, the bag, the heroes, the talismans and pieces, in the game login's order.
  void login(const json& heroes, const json& bag = json::array(), const json& talismans = json::array(),
             const json& pieces = json::array(), const json& user = json::object());
  void tapOn(eng::Node* node);
  // A widget by name under root, or null.
  static eng::ui::Widget* widget(eng::Node* root, const std::string& name);
  static std::string textOf(eng::Node* root, const std::string& name);
  std::string screenshot(const std::string& name);
  // The toasts on the running scene, oldest first.
  std::vector<std::string> toasts();

  gametest::RecordingTransport& net;
};

}  // namespace workshoptest
