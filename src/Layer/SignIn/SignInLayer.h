// The monthly sign-in screen: one reward cell per day of the month, five a row, the today and
// tomorrow marks, the month's total, and the claim of a day (twice on a VIP day for a player of
// its VIP level; below it the VIP tip offers the VIP screen).
#pragma once

#include <vector>

#include "common/DataParser.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class SignInLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "SignIn.json";
  static constexpr int kCellsPerRow = 5;
  static constexpr double kFillSeconds = 0.01;
  static constexpr const char* kBgDouble = "res/resource/images/ui/Sign/sign_reward_bg_double.png";
  static constexpr const char* kBgEnable = "res/resource/images/ui/Sign/sign_reward_bg_enable.png";
  // Found through the "res" search path.
  static constexpr const char* kBgDisable = "resource/images/ui/Sign/sign_reward_bg_disable.png";
  static constexpr const char* kTodayMark = "res/resource/images/ui/Sign/today_recieveable.png";
  static constexpr const char* kTomorrowMark = "res/resource/images/ui/Sign/tomorrow_receiveable.png";
  static constexpr const char* kDayDescName = "Day_Desc_Node";
  static constexpr const char* kTipMarkName = "Tip_Mark";
  static constexpr const char* kTotalDescName = "Total_Desc_Node";
  static constexpr const char* kReceivedMaskName = "Received_Mask";
  static constexpr int kMarkZ = 3;
  static constexpr int kDayFontSize = 18;
  static constexpr double kDayGap = 5, kDayRise = 3;
  static constexpr int kTotalFontSize = 24;
  static constexpr double kTotalGap = 15, kTotalRise = 12;
  static constexpr double kRewardTipGap = 8;

  // The caller adds it to the running scene at z 5; it fills itself 0.01 s later.
  static eng::Ptr<SignInLayer> create(DataParser::SignInCalendar calendar);

  SignInLayer();
  void init();
  void onExit() override;

  void initRewardList();
  void reloadRewardNode(eng::ui::Widget* cell, const DataParser::SignDay& day);
  void reloadDayDesc(const DataParser::SignDay& day, eng::ui::Widget* cell);
  void reloadTipMark(const DataParser::SignDay& day, eng::ui::Widget* cell);
  void reloadTotalDesc();
  // The reward popup's VIP line: none without a VIP level or once the player has it.
  eng::Ptr<eng::Node> createRewardTip(const DataParser::SignDay& day);
  eng::Ptr<eng::Node> createReceivedMask();
  // The handler of the cell of a day index (its tag, from 1).
  void cellOnTouched(int dayIndex);
  // The cell of a day index in the list, or null.
  eng::ui::Widget* cellOf(int dayIndex);

  DataParser::SignInCalendar m_calendar;
  std::vector<DataParser::SignDay> m_rewards;
  int m_totalDay = 0;
  int m_signState = 0;
  int m_today = 1;
  eng::Ptr<eng::ui::Widget> m_widget;

 private:
  void claim(int dayIndex);
  void onClaimed(int dayIndex, nlohmann::json reply);

  eng::Ptr<eng::ui::Widget> m_modelCell;
  eng::Ptr<eng::ui::Widget> m_receivedMask;
};
