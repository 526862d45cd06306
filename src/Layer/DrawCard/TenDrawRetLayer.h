// The ten-draw result: ten slots filled from the reply, revealed one by one as they fly in from
// the top, a hero reveal for each hero, then the buttons to draw again or close.
#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Geometry.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class TenDrawRetLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "TenDrawRet.json";
  static constexpr int kSlots = 10;
  static constexpr double kStepSeconds = 0.15;
  static constexpr double kFlightSeconds = 0.15;
  static constexpr double kStarSize = 20;
  static constexpr double kStarY = 3;
  static constexpr int kStarZ = 3;
  // Where a slot starts its flight: the design width's centre, 80 below the top.
  static constexpr double kStartX = 568, kStartY = 560;

  static eng::Ptr<TenDrawRetLayer> create(int kind, int price, const nlohmann::json& reply);

  TenDrawRetLayer();
  bool init(int kind, int price, const nlohmann::json& reply);
  // Fills slot (1 to 10) with the card shown, its count and star.
  void reloadRewardNode(int slot, int shownId, std::optional<int> count, std::optional<int> star);
  // Starts the reveal of the slots, 0.15 s from now.
  void playAnim();

  struct Slot {
    eng::ui::Widget* node = nullptr;
    eng::Node* light = nullptr;
    bool reveal = false;
    int revealId = 0;
    std::optional<int> star;
    std::optional<int> souls;
    eng::Vec2 target;
  };

  eng::Ptr<eng::ui::Widget> m_widget;
  std::vector<Slot> m_slots;

 private:
  void startSlot(size_t index);
  void nextSlotLater(size_t index);
  void close();
};
