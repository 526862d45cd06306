// A progress bar: its picture shown over the given percent (0 to 100) of its width, filling from
// the left or from the right.
#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class LoadingBar : public Widget {
 public:
  enum class Direction { Left, Right };

  static Ptr<LoadingBar> create() { return make<LoadingBar>(); }
  static Ptr<LoadingBar> create(const std::string& name, double percent = 0);
  LoadingBar();

  void loadTexture(const std::string& name, TextureResType type = TextureResType::Auto);
  const std::string& getTextureName() const { return picture_.name(); }
  // Clamped to 0..100.
  void setPercent(double percent);
  double getPercent() const { return percent_; }
  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }
  void setScale9Enabled(bool on) { picture_.setScale9Enabled(on); }
  bool isScale9Enabled() const { return picture_.isScale9Enabled(); }
  void setCapInsets(const Rect& insets) { picture_.setCapInsets(insets); }

  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 protected:
  Size contentAdaptSize() const override { return picture_.size(); }
  Ptr<Widget> createCloneInstance() const override { return make<LoadingBar>(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  Picture picture_;
  double percent_ = 0;
  Direction direction_ = Direction::Left;
};

}  // namespace eng::ui
