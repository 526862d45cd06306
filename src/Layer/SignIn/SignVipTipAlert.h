// The popup offered below a day's VIP level: the doubled reward needs that level, with the way
// to the VIP screen.
#pragma once

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class SignVipTipAlert : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "SignVipTipAlert.json";
  static constexpr int kFontSize = 30;
  static constexpr int kVipScreenZ = 5;

  static eng::Ptr<SignVipTipAlert> create(int vipLv);

  SignVipTipAlert();
  bool init(int vipLv);
  void onEnter() override;

  int m_vipLv = 0;
  eng::Ptr<eng::ui::Widget> m_widget;
  // The lines the tip was laid out in, top first (each line's texts left to right).
  std::vector<std::vector<std::string>> m_lines;
  bool m_exited = false;

 private:
  void layoutText();
  eng::ui::Widget* m_bg = nullptr;
};
