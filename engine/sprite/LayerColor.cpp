// Colour layers.
#include "engine/sprite/LayerColor.h"

#include "engine/render/RenderContext.h"

namespace eng {

Ptr<LayerColor> LayerColor::create(const Color4B& color) {
  auto l = make<LayerColor>();
  l->setFillColor(color);
  return l;
}

Ptr<LayerColor> LayerColor::create(const Color4B& color, double width, double height) {
  auto l = create(color);
  l->setContentSize({width, height});
  return l;
}

// Each fill channel is scaled by the tint as an integer and rounded down: a fill of 200 under a
// tint of 128 gives 25600 / 255 = 100. A tint of 255 leaves the fill unchanged, and alpha is
// scaled by the shown opacity likewise.
void LayerColor::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  const Size& s = getContentSize();
  const Color3B tint = shownColor(ctx);
  const Color3B fill{static_cast<uint8_t>(fill_.r * tint.r / 255), static_cast<uint8_t>(fill_.g * tint.g / 255),
                     static_cast<uint8_t>(fill_.b * tint.b / 255)};
  const auto alpha = static_cast<uint8_t>(fill_.a * shownOpacity(ctx) / 255);
  ctx.fillRect({0, 0, s.width, s.height}, nodeToWorld, {fill, alpha, getProgram()});
}

}  // namespace eng
