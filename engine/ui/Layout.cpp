// Containers.
#include "engine/ui/Layout.h"

namespace eng::ui {

// Paints a container's background and can hold the drawing of its whole subtree inside its box.
// visit() settles visibility and clipping before handing over to Widget::visit, and draw() lays
// the solid colour first and the picture over it.
Layout::Layout() = default;

void Layout::setBackGroundColor(const Color3B& color) {
  bgColor_ = color;
  colorType_ = BackGroundColorType::Solid;
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
  if (name.empty())
    bgImage_.clear();
  else
    bgImage_.load(name, type);
}

void Layout::visit(RenderContext& ctx, const Affine& parentToWorld) {
  if (!isVisible()) return;
  if (!clipping_) {
    Widget::visit(ctx, parentToWorld);
    return;
  }
  // The node's own transform is needed here for the clip box alone. Widget::visit is still given
  // the parent's transform, the same as without clipping.
  Affine world = parentToWorld * nodeToParentTransform();
  const Size& s = getContentSize();
  ctx.pushClipRect(world.applyToRect({0, 0, s.width, s.height}));
  Widget::visit(ctx, parentToWorld);
  ctx.popClipRect();
}

void Layout::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  const Size& s = getContentSize();
  Rect box{0, 0, s.width, s.height};
  uint8_t opacity = shownOpacity(ctx);
  if (colorType_ == BackGroundColorType::Solid) {
    Color3B tint = shownColor(ctx);
    // Each channel is multiplied by the tint and divided by 255, rounding down: 200 under a tint
    // of 128 gives 25600 / 255 = 100, and a tint of 255 changes nothing.
    Color3B c{static_cast<uint8_t>(bgColor_.r * tint.r / 255),
              static_cast<uint8_t>(bgColor_.g * tint.g / 255),
              static_cast<uint8_t>(bgColor_.b * tint.b / 255)};
    ctx.fillRect(box, nodeToWorld,
                 {c, static_cast<uint8_t>(bgOpacity_ * opacity / 255), getProgram()});
  }
  if (!bgImage_.empty())
    bgImage_.draw(ctx, nodeToWorld, box, {shownColor(ctx), opacity, getProgram()});
}

void Layout::copySpecialProperties(const Widget& source) {
  const auto& s = static_cast<const Layout&>(source);
  colorType_ = s.colorType_;
  bgColor_ = s.bgColor_;
  bgOpacity_ = s.bgOpacity_;
  bgImage_ = s.bgImage_;
  clipping_ = s.clipping_;
}

}  // namespace eng::ui
