// The VIP screen: the player's VIP level with the progress of the total recharged toward the
// next level, six recharge buttons (the local server refuses every recharge), placeholder goods,
// and the privilege pages of levels 1 to the top, worded from the privilege texts.
#pragma once

#include <string>
#include <vector>

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class VIPShopLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "VIPShop.json";
  static constexpr int kRechargeButtons = 6;
  static constexpr int kGoodsRows = 4;
  static constexpr double kGoodsGap = 10;
  static constexpr const char* kGoodsPrice = "250金";
  static constexpr const char* kGoodsName = "元宝礼包";
  static constexpr const char* kGoodsDesc = "充值即可获得元宝";
  static constexpr const char* kGoodsTouched = "充值跳转~";
  static constexpr const char* kPrivilegeTitle = "res/resource/images/PicText/text_privilege.png";
  static constexpr const char* kRechargeTitle = "res/resource/images/PicText/text_recharge.png";
  static constexpr int kLineFontSize = 24;
  static constexpr double kLineGap = 15;
  static constexpr double kPageTopSeconds = 0.1;
  static constexpr double kLaterPagesSeconds = 0.05;

  // Built from the player model's VIP level and recharge; the caller adds it.
  static eng::Ptr<VIPShopLayer> create();

  VIPShopLayer();
  bool init();

  void reloadNextLvTip(long long amount, int level);
  void reloadGoodsList();
  eng::Ptr<eng::ui::Widget> createGoodsNode();
  void reloadPrivilegePageView();
  // The privilege lines of a level, each line's segment texts joined.
  static std::vector<std::string> privilegeLines(int level);
  void updateLvInfo();
  void updateNexLvInfo(int level);  // 0: none
  void updateLastLvInfo(int level);  // 0: none

  eng::Ptr<eng::ui::Widget> m_widget;
  eng::Ptr<eng::ui::Widget> m_goodsTemplate;
  eng::Ptr<eng::ui::Widget> m_pageTemplate;
  bool m_privilegeInit = false;

 private:
  void fillHeader();
  void recharge(eng::ui::Widget* button);
  void switchView();
  void addPage(int level);
  void stepPage(int step);
};
