// A client for the campaign tests: a running scene as Data.mScene, a recording transport, a
// player record, owned heroes, held chapters, and taps on named widgets.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/node/Node.h"
#include "tests/game/support/RuntimeWorld.h"

namespace campaigntest {

class CampaignWorld {
 public:
  explicit CampaignWorld(const nlohmann::json& user = nlohmann::json::object());

  gametest::RuntimeWorld& world() { return world_; }
  gametest::RecordingTransport& net() { return *net_; }
  eng::Node* scene();

  // Owned heroes at level 10, three stars, class 2.
  void ownHeroes(const std::vector<int64_t>& ids);
  // Holds chapter i of a family as command 8 gives it: n stages, stars by stage.
  void holdChapter(int family, int chapter, int stages, const nlohmann::json& stars = nlohmann::json::object());
  // Taps the widget at the middle of its box and lets two frames pass.
  void tap(eng::Node* root, const std::string& name);
  eng::Node* find(eng::Node* root, const std::string& name);
  std::vector<std::string> toasts();
  // The commands sent so far, in order.
  std::vector<int> commands();

 private:
  gametest::RuntimeWorld world_;
  gametest::RecordingTransport* net_ = nullptr;
};

}  // namespace campaigntest
