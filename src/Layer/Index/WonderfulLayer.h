// The treasure dungeon: the day's card flop, the silver and exp dungeons (closed ones grey), and
// each dungeon's window of four tiers with their bosses, stamina and drops, which open the
// pre-battle screen; with its tutorial steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"

class WonderfulLayer : public eng::Layer {
 public:
  static constexpr double kFlopDelay = 1.5;
  static constexpr double kCardTurn = 0.5;

  // Dungeon 1 (silver) or 2 (exp) of Data::AllPointsList[2] on the running scene; the treasure
  // screen built before is removed first.
  static void new_(int chapter);
  // The current dungeon's attempts less one (not below 0), redrawn on the screen built last.
  static void updateLastTimes();
  // The treasure screen built last while it is on a scene, or null.
  static WonderfulLayer* current();
  // The dungeon the screen stands on: the one given to new_, then the tier window opened last.
  static int currentChapter();

  // "Label_lastTimes": the current dungeon's attempts left.
  void setLastTimes();
  // The flop panel: three cards, one of which the player turns.
  void createDrawCard();
  // Card i (1-3) turns in t seconds to the face of num attempts.
  void DrawCardAction(double t, int card, int num);
  // The tier window of dungeon d.
  void openWindow(int dungeon);
  // Tutorial steps 59-61, then dungeon of the day's tier window.
  void createGuide();

  eng::Node* uiLayer() const { return m_ui.get(); }
  int m_chapter = 0;
  eng::Ptr<eng::Node> GuideSprite;

  void onExit() override;

 private:
  void createHome();
  void bindDungeonButton(const char* name, int dungeon);
  void openDungeon(int dungeon, bool afterGuide);
  void flop(int card, bool guide);
  void drawTier(int dungeon, int tier);

  eng::Ptr<eng::Node> m_ui;
  bool m_flopSent = false;
  std::optional<int64_t> m_pendingFlop;  // attempts of a flop reply not yet stored
};
