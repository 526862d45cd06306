// What a node draws into during a frame's visit: texture quads, colour fills, text coverage and
// clips. This base draws nothing and only counts nodes; the compositor puts the pixels down.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/DrawProgram.h"

namespace eng {

class Texture2D;
class AlphaBitmap;
class Node;

// A rectangle of a texture laid onto a box of the node's local space (y up).
struct TextureQuad {
  const Texture2D* texture = nullptr;
  // Texture pixels from the picture's top-left; the size is the upright size of the region.
  Rect source;
  // Stored in its sheet turned a quarter clockwise.
  bool rotated = false;
  Rect box;
  bool flipX = false, flipY = false;
};

// How a node colours what it draws: tint, opacity and program (grey ignores the first two).
struct Paint {
  Color3B color;
  uint8_t opacity = 255;
  DrawProgram program;
};

class RenderContext {
 public:
  virtual ~RenderContext() = default;

  virtual void drawQuad(const TextureQuad&, const Affine&, const Paint&) {}
  // A solid box; colour and opacity come from the paint.
  virtual void fillRect(const Rect&, const Affine&, const Paint&) {}
  // Coverage (text) laid onto a box, filled with the paint's colour.
  virtual void drawAlpha(const AlphaBitmap&, const Rect&, const Affine&, const Paint&) {}

  // Axis-aligned clip in world space; nests by intersection.
  virtual void pushClipRect(const Rect& world) { (void)world; }
  virtual void popClipRect() {}

  // Stencil clip: draw the stencil between beginStencil and beginStencilContent, then the
  // content, then endStencil. beginStencil returns false when nothing can show (skip the rest).
  // A threshold of 1 or more counts every drawn box whole; below, alpha above it counts.
  virtual bool beginStencil(const Rect& worldRegion, double alphaThreshold) {
    (void)worldRegion, (void)alphaThreshold;
    return true;
  }
  virtual void beginStencilContent(bool inverted) { (void)inverted; }
  virtual void endStencil() {}

  // Nodes whose draw ran this frame.
  size_t drawnNodes = 0;

  // Tint and opacity handed down the visit, so no node walks its ancestors: `inherited` is what
  // the children of `inherited.from` take, `drawing` what the node whose draw runs shows.
  struct Shown {
    const Node* node = nullptr;
    Color3B color;
    uint8_t opacity = 255;
  };
  Shown inherited, drawing;
};

}  // namespace eng
