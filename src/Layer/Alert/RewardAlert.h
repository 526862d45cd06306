// The reward list: what the player has just received, three to a row, with a title and an
// optional extra line. It only shows; the caller applies the rewards to the player model.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/DataParser.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class RewardAlert : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "RewardAlert.json";
  static constexpr size_t kItemsPerRow = 3;
  // Between the big frame and its count.
  static constexpr double kBigCountGap = 10;

  // rewards: a reply's reward list or entries with Id and Num.
  static eng::Ptr<RewardAlert> create(const nlohmann::json& rewards, std::optional<std::string> title = std::nullopt,
                                      eng::Ptr<eng::Node> extra = nullptr);

  RewardAlert();
  bool init(const nlohmann::json& rewards, std::optional<std::string> title, eng::Ptr<eng::Node> extra);
  void onEnter() override;

  eng::Ptr<eng::ui::Widget> m_widget;
  eng::Ptr<eng::ui::Widget> m_rewardCell;
  // The rewards as shown.
  std::vector<DataParser::RewardItem> m_rewards;
  bool m_exited = false;

 private:
  void showRewards();
  void fillFrame(eng::ui::Widget* frame, const DataParser::RewardItem& reward);
  eng::Ptr<eng::ui::Widget> rowFrom(size_t first);

  eng::Ptr<eng::ui::Widget> m_bigFrame;
  eng::ui::Widget* m_bg = nullptr;
};
