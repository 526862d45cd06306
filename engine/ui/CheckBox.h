// A check box: a background picture (another when selected), a cross shown when selected, and
// disabled variants. A tap that ends inside toggles it and sends selected or unselected.
#pragma once

#include <functional>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class CheckBox : public Widget {
 public:
  enum class EventType { Selected, Unselected };
  using Handler = std::function<void(CheckBox* sender, EventType type)>;

  static Ptr<CheckBox> create() { return make<CheckBox>(); }
  static Ptr<CheckBox> create(const std::string& background, const std::string& cross,
                              TextureResType type = TextureResType::Auto);
  CheckBox();

  void loadTextures(const std::string& background, const std::string& backgroundSelected,
                    const std::string& cross, const std::string& backgroundDisabled,
                    const std::string& crossDisabled, TextureResType type = TextureResType::Auto);
  const Picture& backgroundPicture() const { return bg_; }
  const Picture& backgroundSelectedPicture() const { return bgSelected_; }
  const Picture& crossPicture() const { return cross_; }
  const Picture& backgroundDisabledPicture() const { return bgDisabled_; }
  const Picture& crossDisabledPicture() const { return crossDisabled_; }

  // No event: events come from the player's taps.
  void setSelected(bool selected) { selected_ = selected; }
  bool isSelected() const { return selected_; }
  void addEventListener(Handler h) { onEvent_ = std::move(h); }

  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 protected:
  void onTouchEnded(const Touch& touch) override;
  Size contentAdaptSize() const override { return bg_.size(); }
  Ptr<Widget> createCloneInstance() const override { return make<CheckBox>(); }
  void copySpecialProperties(const Widget& source) override;

 private:
  Picture bg_, bgSelected_, cross_, bgDisabled_, crossDisabled_;
  bool selected_ = false;
  Handler onEvent_;
};

}  // namespace eng::ui
