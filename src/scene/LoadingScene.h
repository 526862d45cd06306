// The loading scene: stores the game-login reply in timed steps, then opens the hub.
#pragma once

#include <nlohmann/json.hpp>

class LoadingScene {
 public:
  static void new_(const nlohmann::json& gameLoginReply);
};
