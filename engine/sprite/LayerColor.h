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

  // The fill is the layer's own paint, kept apart from the node's colour and opacity: children
  // of a dark veil stay in their own colours. A tint or fade of the layer still reaches both.
  void setFillColor(const Color4B& c) { fill_ = c; }
  const Color4B& getFillColor() const { return fill_; }

  void draw(RenderContext& ctx, const Affine& nodeToWorld) override;

 private:
  Color4B fill_{0, 0, 0, 0};
};

}  // namespace eng
