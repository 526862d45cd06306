// The single-draw result: the card drawn in its frame with its name and count, the price paid,
// the item's little burst or the hero reveal, and the buttons to draw again or close.
#pragma once

#include <nlohmann/json.hpp>

#include "Layer/DrawCard/DrawReward.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class OneDrawRetLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "OneDrawRet.json";
  static constexpr const char* kItemAnimSheet = "res/resource/images/ui/DrawCard/Normal_Draw_Animation.plist";
  static constexpr int kItemAnimFrames = 10;
  static constexpr double kItemAnimFrameSeconds = 0.06;
  static constexpr double kStarSize = 18;
  static constexpr double kStarY = 5;

  // kind 1 normal, 2 advanced; price: the list price of one draw of the kind.
  static eng::Ptr<OneDrawRetLayer> create(int kind, int price, const nlohmann::json& reply);

  OneDrawRetLayer();
  bool init(int kind, int price, const nlohmann::json& reply);
  // The item's reveal: its frame hidden while the burst plays once, then the frame and buttons.
  void playItemAnimate();

  eng::Ptr<eng::ui::Widget> m_widget;
  DrawReward::Shown m_shown;
  eng::Ptr<eng::Node> m_itemAnim;

 private:
  void close();
  void fillCard();

  eng::ui::Widget* m_frame = nullptr;
  eng::ui::Widget* m_light = nullptr;  // null once removed
};
