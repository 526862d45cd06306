// The dialog that leaves a friend a message in the friend's mailbox.
#pragma once

#include <cstdint>
#include <string>

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class LeaveMsgLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "LeaveMsg.json";

  static eng::Ptr<LeaveMsgLayer> create(std::int64_t uid, const std::string& name);

  LeaveMsgLayer();
  bool init(std::int64_t uid, const std::string& name);

  eng::Ptr<eng::ui::Widget> m_widget;
  std::int64_t m_tarUId = 0;

 private:
  void send();
  void close();
};
