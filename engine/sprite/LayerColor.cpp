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

void LayerColor::draw(RenderContext& ctx, const Affine& nodeToWorld) {
  const Size& s = getContentSize();
  ctx.fillRect({0, 0, s.width, s.height}, nodeToWorld, {getDisplayedColor(), getDisplayedOpacity(), getProgram()});
}

}  // namespace eng
