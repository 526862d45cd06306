// The popup listing every day of the continuous-login activity with its rewards.
#pragma once

#include <vector>

#include "common/DataParser.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

// Builds its rows once, from the entries handed to create, and keeps no reference to them. A popup
// already open therefore does not follow later changes to the list; m_modelCell is the template
// its rows are cloned from.
class SignRewardListAlert : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "ContinueSignReward.json";
  static constexpr int kIconSize = 50;
  static constexpr int kCountFontSize = 24;
  static constexpr double kRewardGap = 25, kIconGap = 10, kLabelGap = 10;

  static eng::Ptr<SignRewardListAlert> create(const std::vector<DataParser::ActivityStep>& entries);

  SignRewardListAlert();
  bool init(const std::vector<DataParser::ActivityStep>& entries);

  eng::Ptr<eng::ui::Widget> m_widget;
  eng::Ptr<eng::ui::Widget> m_modelCell;
};
