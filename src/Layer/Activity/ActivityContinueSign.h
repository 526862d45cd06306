// The continuous-login activity: the cell of the current day of the run and of the next one,
// and the popup listing every day.
#pragma once

#include "Layer/Activity/ActivityLayer.h"

class ActivityContinueSign : public ActivityLayer {
 public:
  static constexpr const char* kLayoutFile = "ContinueSignEvent.json";
  static constexpr const char* kTomorrowImage = "res/resource/images/PicText/text_tomorrow_receivable.png";
  static constexpr int kPopupZ = 100;
  static constexpr double kSecondCellSeconds = 0.001;

  static eng::Ptr<ActivityContinueSign> create(std::vector<DataParser::ActivityStep>* entries);

  ActivityContinueSign();
  void reload() override;
  void reloadSubRewardList();
  void reloadRewardCell(eng::ui::Widget* cell, int entryIndex) override;
  void reloadAfterReceive(const nlohmann::json& reply) override;

  int m_curDay = 1;
};
