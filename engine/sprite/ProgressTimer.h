// A bar progress timer: shows the left part of its sprite, the percentage (0 to 100) of its width.
#pragma once

#include "engine/sprite/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
 public:
  static Ptr<ProgressTimer> create(const Ptr<Sprite>& sprite);

  ProgressTimer();

  void setSprite(const Ptr<Sprite>& sprite);
  const Ptr<Sprite>& getSprite() const { return sprite_; }
  // Clamped to 0..100.
  void setPercentage(double percent);
  double getPercentage() const { return percent_; }

  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 private:
  Ptr<Sprite> sprite_;
  double percent_ = 0;
};

}  // namespace eng
