// The robbing screen of one talisman piece: robs left and the cooldown, the rob defence team and
// four opponents holding the piece; it steps through the pieces, buys robs, clears the cooldown
// and leads to the line-up that robs an opponent.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/PieceCard.h"
#include "engine/events/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class TalismanRobLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "TalismanRob.json";
  static constexpr int kOpponents = 4;
  static constexpr int kDefenceSlots = 5;
  static constexpr double kReenterReloadSeconds = 0.1;
  static constexpr int kRecordsLimit = 20;

  // The screen made from a reply of command 56; the caller adds it to the scene.
  static eng::Ptr<TalismanRobLayer> create(const nlohmann::json& reply);
  // Merges a reply into the rob data: only the fields the data already has, where the reply has them.
  static void setData(const nlohmann::json& reply);
  // The rob data of the module (the last reply of 56 shown, with the shown piece as pieceId).
  static nlohmann::json& robData();

  TalismanRobLayer();
  ~TalismanRobLayer() override;
  // Makes the reply the rob data and fills the screen with it.
  bool init(const nlohmann::json& reply);
  void reloadCDInfo();
  void updateCD();
  void reloadDefenceTeam(const nlohmann::json& team);
  void reloadEnemyList(const nlohmann::json& opponents);

  void onEnter() override;
  void cleanup() override;

  eng::Ptr<eng::ui::Widget> m_widget;
  std::vector<PieceCard> m_pieceList;
  int m_curIdx = 1;  // from 1
  int64_t m_remainTimes = 0;
  int64_t m_totalBuyTimes = 0;
  int64_t m_buyTimesPrice = 0;
  int64_t m_buyCDPrice = 0;
  int64_t m_cdTime = 0;

 private:
  void wireControls();
  // Asks 56 for a piece; the reply becomes the rob data and fills the screen.
  void fetch(int pieceId);
  void reload();
  void step(int by);
  void rob(int opponent);
  void buy(int command, int64_t price);
  void takePurchase(const nlohmann::json& reply);
  void stopListening();

  eng::ListenerId m_refreshListener = 0;
  bool m_countdownRunning = false;
  bool m_enteredBefore = false;
  bool m_cleanedUp = false;
};
