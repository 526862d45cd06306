// The manager of the talisman screens: the ways into the robbing screen and the switch between
// it and the synthesis screen (an empty layer of its name for now), holding the front one.
#pragma once

#include <optional>

#include "engine/node/Node.h"
#include "engine/base/Ref.h"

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

  // The robbing screen of a piece, held as the front screen at z 10 in place of the held one.
  void toggleToRob(int pieceId);
  // The held screen removed; a synthesis screen for the piece's talisman held at z 10.
  void toggleToSynth(std::optional<int> pieceId = std::nullopt);

  static constexpr int kFrontZ = 10;
  eng::Ptr<eng::Node> m_synthLayer;  // the held front screen

  TalismanMgr() = default;
  TalismanMgr(const TalismanMgr&) = delete;
  TalismanMgr& operator=(const TalismanMgr&) = delete;
};
