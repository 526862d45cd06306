// The manager of the talisman screens: holds the talisman screen in front (synthesis or robbing)
// and the open package, and switches between synthesis, package and robbing.
#pragma once

#include <optional>

#include "engine/base/Ref.h"
#include "engine/node/Node.h"

class TalismanMgr {
 public:
  static constexpr int kFrontZ = 10;  // the screen in front
  static constexpr int kBackZ = 0;    // a screen sent back

  static TalismanMgr& getInstance();
  static void destroyInstance();

  // The robbing screen for a talisman piece (the default piece when none is given) on the
  // running scene, not held; the current screen, when given, is closed once it is there.
  static void openRobLayer(eng::Node* currentLayer = nullptr, std::optional<int> pieceId = std::nullopt);

  // The current screen sent back; the held screen (a new synthesis screen for the piece's
  // talisman when none is held) brought to the front.
  void openSynthLayer(eng::Node* currentLayer = nullptr, std::optional<int> pieceId = std::nullopt);
  // The current screen sent back; the held package, or a new one, in front.
  void openPackage(eng::Node* currentLayer);
  // The robbing screen of a piece, held as the front screen in place of the held one.
  void toggleToRob(int pieceId);
  // The held screen and any other open robbing screen removed; a synthesis screen for the
  // piece's talisman held in front.
  void toggleToSynth(std::optional<int> pieceId = std::nullopt);

  // A screen that goes lets the manager forget it (only when it is the held one).
  void forgetSynth(const eng::Node* layer);
  void forgetPackage(const eng::Node* layer);

  eng::Ptr<eng::Node> m_synthLayer;    // the held front screen
  eng::Ptr<eng::Node> m_packageLayer;  // the open package

  TalismanMgr() = default;
  TalismanMgr(const TalismanMgr&) = delete;
  TalismanMgr& operator=(const TalismanMgr&) = delete;
};
