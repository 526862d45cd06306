// The small process-wide manager: the waiting overlay over every exchange, stamina and player
// record updates with their hub redraw and event, and the hub's drop-menu bar.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/node/Node.h"

class GameMgr {
 public:
  static constexpr int kWaitingZ = 100000;
  static constexpr double kAutoHideSeconds = 5;

  static GameMgr& getInstance();
  static void destroyInstance();

  void showWaitingLayer(bool on);
  void setPower(int value);
  void setPlayerInfo(const nlohmann::json& record);
  void showPlayerInfo(bool visible);
  void dispatchCustomEvent(const std::string& name);
  void dispatchEvent(const eng::CustomEvent& event);

  eng::Ptr<eng::Node> m_waitingLayer;
  // The live hub (an IndexScene), set by the hub when built.
  eng::Ptr<eng::Ref> m_mainScene;
  eng::Ptr<eng::Node> m_dispatcherNode;

  GameMgr();
  ~GameMgr();
  GameMgr(const GameMgr&) = delete;
  GameMgr& operator=(const GameMgr&) = delete;

 private:
  void cancelAutoHide();

  eng::Ptr<eng::Action> m_autoHide;
  eng::Ptr<eng::Node> m_autoHideNode;
};
