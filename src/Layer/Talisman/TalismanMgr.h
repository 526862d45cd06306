// The manager of the talisman screens; for now only the way into the robbing screen, which
// opens an empty layer of its name for the piece to rob.
#pragma once

#include <optional>

#include "engine/node/Node.h"

class TalismanMgr {
 public:
  static constexpr int kSynthZ = 5;
  static TalismanMgr& getInstance();
  static void destroyInstance();

  // The robbing screen for a talisman piece (the default piece when none is given) on the
  // running scene; the current screen, when given, is closed once it is there.
  static void openRobLayer(eng::Node* currentLayer = nullptr, std::optional<int> pieceId = std::nullopt);
  // The talisman synthesis screen on the running scene (an empty layer of its name for now).
  static void openSynthLayer();

  TalismanMgr() = default;
  TalismanMgr(const TalismanMgr&) = delete;
  TalismanMgr& operator=(const TalismanMgr&) = delete;
};
