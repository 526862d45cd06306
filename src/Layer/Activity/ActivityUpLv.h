// The level-reward activity: one cell per level entry, the list scrolled so that the first
// entry not yet claimed comes to the top.
#pragma once

#include "Layer/Activity/ActivityLayer.h"

class ActivityUpLv : public ActivityLayer {
 public:
  static constexpr const char* kLayoutFile = "LvEvent.json";
  static constexpr const char* kLvUnfitImage = "res/resource/images/PicText/text_lv_unfit.png";
  static constexpr double kScrollDelaySeconds = 0.01;
  static constexpr double kScrollSeconds = 0.01;

  static eng::Ptr<ActivityUpLv> create(std::vector<DataParser::ActivityStep>* entries);

  ActivityUpLv();
  void reload() override;
  void reloadRewardList();
  void reloadRewardCell(eng::ui::Widget* cell, int entryIndex) override;
  // The scroll percentage that brings the first open entry to the top, or none (nothing open, or
  // a list that fits its view).
  std::optional<double> listOffsetPercent() const;
  void adjustListOffset();
  void reloadAfterReceive(const nlohmann::json& reply) override;
};
