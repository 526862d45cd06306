// The world chat: system lines, the player's own lines and other players' lines as bubbles with
// head, level and VIP level; sending costs ingots; the list is fetched again 10 s after each
// load; another player's line opens the friend request popup.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "common/DataParser.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class ChatLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "Chat.json";
  static constexpr double kRefreshSeconds = 10;
  static constexpr double kScrollSeconds = 0.1;
  static constexpr double kMargin = 12;
  static constexpr int kMsgFontSize = 20;
  static constexpr int kNameFontSize = 24;
  static constexpr double kNameGap = 5;
  static constexpr double kVipWidth = 40, kVipHeight = 20;
  static constexpr const char* kVipImage = "res/resource/images/ui/Recharge/vip_italic.png";
  static constexpr const char* kMsgTextName = "Msg_Text";
  static constexpr const char* kNameLineName = "Name_Line";
  static constexpr int kPopupZ = 10;
  // How often a send in flight is looked at, to restart the refresh when it was refused.
  static constexpr double kSendWatchSeconds = 0.1;

  // The screen filled and scrolled to the bottom; the caller adds it (the hub: z 100).
  static eng::Ptr<ChatLayer> create(const nlohmann::json& messages);

  ChatLayer();
  // Re-arms the 10 s refresh and rebuilds the list; scrolls to the bottom when asked.
  bool init(const nlohmann::json& messages, bool scrollToBottom = true);
  // Puts the message into the row's bubble and fits bubble and row to it.
  void setMsgAndAdjust(eng::ui::Widget* row, const std::string& msg);
  void onExit() override;

  eng::Ptr<eng::ui::Widget> m_widget;
  int m_sendPrice = 0;
  eng::TimerId m_autoRefreshAct = 0;
  eng::Ptr<eng::ui::Widget> m_otherMsgLayout, m_playerMsgLayout, m_sysMsgLayout;
  bool m_sending = false;

 private:
  eng::Ptr<eng::ui::Widget> createRow(const DataParser::ChatMessage& message);
  void fillHead(eng::ui::Widget* row, const DataParser::ChatMessage& message);
  void placeNameLine(eng::ui::Widget* row, const DataParser::ChatMessage& message);
  void armRefresh();
  void stopRefresh();
  void refresh();
  void send();
  void watchSend();

  eng::TimerId m_sendWatch = 0;
};
