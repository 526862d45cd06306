// The confirm dialog: a message with confirm and cancel, or, without a confirm action, a notice
// that shows its message for a second and fades away.
#pragma once

#include <functional>

#include "common/ToolFuncs/UIHelper.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class ConfirmAlert : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "ConfirmAlert.json";
  // A notice stays this long, then fades for as long again.
  static constexpr double kNoticeHoldSeconds = 1;
  static constexpr double kNoticeFadeSeconds = 1;

  static eng::Ptr<ConfirmAlert> create(UIHelper::Message message, std::function<void()> onConfirm = nullptr);

  ConfirmAlert();
  bool init(UIHelper::Message message, std::function<void()> onConfirm);
  void onEnter() override;

  eng::Ptr<eng::ui::Widget> m_widget;
  eng::Ptr<eng::Node> m_msgNode;
  bool m_exited = false;

 private:
  void setMessage(UIHelper::Message message);
  void becomeNotice();

  eng::ui::Widget* m_bg = nullptr;
  std::function<void()> m_onConfirm;
};
