// The drawing context of a real frame: every quad, fill and text mask is composited with pixman
// into the canvas. Stencil clips draw into an 8-bit mask and an offscreen layer that is laid
// back through it; rectangle clips narrow the area every composite may touch.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/FilteredImageCache.h"
#include "engine/render/RenderContext.h"

namespace eng {

class Compositor : public RenderContext {
 public:
  explicit Compositor(Canvas& canvas);
  ~Compositor() override;
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Starts a frame: drops any clip left over from an unfinished one and clears the canvas,
  // unless the first thing drawn is opaque and covers it all (then the clear would be wasted).
  void beginFrame(Color4B clear);
  // Ends the frame (a frame that drew nothing still gets its clear).
  void endFrame();
  // Whether the last frame's first picture covered the canvas, so it was not cleared.
  bool skippedClear() const { return skippedClear_; }

  void drawQuad(const TextureQuad& quad, const Affine& nodeToWorld, const Paint& paint) override;
  void fillRect(const Rect& box, const Affine& nodeToWorld, const Paint& paint) override;
  void drawAlpha(const AlphaBitmap& bitmap, const Rect& box, const Affine& nodeToWorld,
                 const Paint& paint) override;
  void pushClipRect(const Rect& world) override;
  void popClipRect() override;
  bool beginStencil(const Rect& worldRegion, double alphaThreshold) override;
  void beginStencilContent(bool inverted) override;
  void endStencil() override;

  // Composites issued this frame (a measure of work for tests and benchmarks).
  size_t composites() const { return composites_; }
  // Quads of the missing-picture checker drawn this frame.
  size_t placeholderDraws() const { return placeholders_; }
  const FilteredImageCache& filteredImages() const { return filtered_; }

 private:
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box intersect(const Box& o) const;
  };
  struct Target;

  Target& top() { return *targets_.back(); }
  Affine worldToTarget() const;
  void applyClip(Target& t);
  // Puts src (sw x sh pixels, mapped to the target by an unscaled m) down at whole pixels.
  void compositeUnit(pixman_image* src, int sw, int sh, const Affine& m, pixman_image* mask,
                     pixman_image* tintMask);
  // Lays a filtered picture down at its whole-pixel box.
  void compositeFiltered(const FilteredImageCache::Image& img, pixman_image* mask, pixman_image* tintMask);
  // Lays src, read from (sx, sy), over box of the target through an optional mask or tint.
  void layDown(pixman_image* src, int sx, int sy, const Box& box, pixman_image* mask,
               pixman_image* tintMask);
  void fillShape(const Rect& box, const Affine& toTarget, uint32_t premultiplied);
  // Before the frame's first drawing: the pending clear, unless what comes covers the canvas
  // opaquely (an axis-aligned box m of the unit square, or of the given rectangle).
  void settleClear(bool opaque, const Affine& m, const Rect& box);
  void settleClear() { settleClear(false, {}, {}); }

  Canvas& canvas_;
  FilteredImageCache filtered_;
  std::vector<std::unique_ptr<Target>> targets_;
  size_t composites_ = 0, placeholders_ = 0;
  bool clearPending_ = false, skippedClear_ = false;
  Color4B clear_;
};

}  // namespace eng
