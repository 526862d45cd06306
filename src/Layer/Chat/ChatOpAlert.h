// The popup over another player's chat line: the player's name and a friend request button.
#pragma once

#include <cstdint>
#include <string>

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

struct ChatTarget {
  std::string Name;
  std::int64_t UId = 0;
};

class ChatOpAlert : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "ChatOpAlert.json";

  static eng::Ptr<ChatOpAlert> create(ChatTarget target);

  ChatOpAlert();
  bool init(ChatTarget target);
  void onEnter() override;

  eng::Ptr<eng::ui::Widget> m_widget;
  ChatTarget m_targetInfo;
  bool m_exited = false;

 private:
  void sendRequest();
};
