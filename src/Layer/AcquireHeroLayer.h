// The hero reveal: a burst of light, then the hero in its battle skeleton with its name and
// stars (and a note when it came as souls), closed by its confirm button.
#pragma once

#include <functional>
#include <optional>

#include "engine/node/Scene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Widget.h"

class AcquireHeroLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "AcquireHero.json";
  static constexpr int kBurstFrames = 25;
  static constexpr double kFrameSeconds = 0.07;
  // The hero shows after this many frames (1.05 s); the glow then loops from this frame on.
  static constexpr int kShowAfterFrames = 15;
  static constexpr int kLoopFirstFrame = 19;
  static constexpr double kStarRise = 22;

  static eng::Ptr<AcquireHeroLayer> create(int heroId, std::function<void()> onClose = nullptr,
                                           std::optional<int> star = std::nullopt,
                                           std::optional<int> soulNum = std::nullopt);

  AcquireHeroLayer();
  bool init(int heroId, std::function<void()> onClose, std::optional<int> star, std::optional<int> soulNum);
  void playAcquireAnim(int heroId);

  eng::Ptr<eng::ui::Widget> m_widget;
  eng::Ptr<eng::Sprite> m_burst;
  eng::Ptr<eng::SkeletonNode> m_skeleton;

 private:
  void close();

  std::function<void()> m_onClose;
  eng::ui::Widget* m_info = nullptr;
  eng::Node* m_stars = nullptr;
};
