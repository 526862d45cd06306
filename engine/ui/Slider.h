// A slider: a track picture, a progress picture filled to the percent, and a ball at the
// percent. Pressing or dragging on it sets the percent from the touch and sends percent-changed.
#pragma once

#include <functional>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Slider : public Widget {
 public:
  enum class EventType { PercentChanged };
  using Handler = std::function<void(Slider* sender, EventType type)>;

  static Ptr<Slider> create() { return make<Slider>(); }
  Slider();

  void loadBarTexture(const std::string& name, TextureResType type = TextureResType::Auto);
  void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::Auto);
  void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                            const std::string& disabled = "",
                            TextureResType type = TextureResType::Auto);
  const Picture& barPicture() const { return bar_; }
  const Picture& progressPicture() const { return progress_; }
  const Picture& ballPicture() const { return ballNormal_; }
  const Picture& ballPressedPicture() const { return ballPressed_; }
  const Picture& ballDisabledPicture() const { return ballDisabled_; }

  // Whole percent, clamped to 0..100; no event (events come from the player's touches).
  void setPercent(int percent);
  int getPercent() const { return percent_; }
  void addEventListener(Handler h) { onEvent_ = std::move(h); }

  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 protected:
  bool hitTestBall(const Vec2& world) const;
  bool hitTest(const Vec2& world) const override;
  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  Size contentAdaptSize() const override { return bar_.size(); }
  Ptr<Widget> createCloneInstance() const override { return make<Slider>(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  void setPercentFromTouch(const Vec2& world);

  Picture bar_, progress_, ballNormal_, ballPressed_, ballDisabled_;
  int percent_ = 0;
  Handler onEvent_;
};

}  // namespace eng::ui
