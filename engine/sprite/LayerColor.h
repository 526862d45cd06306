// A layer filled with one colour: the whole window unless given a size.
#pragma once

#include "engine/base/Color.h"
#include "engine/node/Scene.h"

namespace eng {

class LayerColor : public Layer {
 public:
  static Ptr<LayerColor> create() { return create({0, 0, 0, 0}); }
  static Ptr<LayerColor> create(const Color4B& color);
  static Ptr<LayerColor> create(const Color4B& color, double width, double height);

  // The colour is the node's colour and opacity, so tints, fades and cascades act on it.
  void setFillColor(const Color4B& c) {
    setColor({c.r, c.g, c.b});
    setOpacity(c.a);
  }

  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;
};

}  // namespace eng
