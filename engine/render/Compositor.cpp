// Compositing on pixman. Placement rule: a quad whose transform is an unscaled translation (or
// a mirror or quarter turn of one) snaps to whole pixels and is copied; any other axis-aligned
// quad is filtered bilinearly with padded edges into its rounded box, so nine-slice pieces meet
// without seams; a rotated quad is filtered bilinearly with transparent edges into its bounding
// box. Filtered quads go through the cache of filtered pictures (FilteredImageCache).
#include "engine/render/Compositor.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "engine/render/AlphaBitmap.h"
#include "engine/render/Placement.h"
#include "engine/texture/Texture2D.h"
#include "engine/texture/TextureCache.h"

namespace eng {

namespace {
using placement::near;
using placement::roundi;
using placement::setTransform;

// Draws go to the top of a stack of targets: the canvas at the bottom, stencil layers above it. A
// draw builds a matrix from picture or box space to target pixels, settles a clear that is still
// pending, then copies, filters through the cache or fills a solid shape. A frame runs beginFrame,
// draws, endFrame. A stencil runs beginStencil, shape draws, beginStencilContent, content draws,
// endStencil. Clips belong to the target they were pushed on. Pixman images made for a single call
// sit in an ImageRef, which releases them at scope end.
struct ImageRef {
  pixman_image_t* p = nullptr;
  ImageRef() = default;
  explicit ImageRef(pixman_image_t* img) : p(img) {}
  ImageRef(const ImageRef&) = delete;
  ImageRef& operator=(const ImageRef&) = delete;
  ~ImageRef() {
    if (p) pixman_image_unref(p);
  }
};

// Multiplying by 257 spreads 8 bits over 16 exactly: 0xff becomes 0xffff and 0x80 becomes 0x8080.
pixman_color_t color16(uint32_t premultiplied) {
  auto c = [&](int shift) { return static_cast<uint16_t>(((premultiplied >> shift) & 0xff) * 257); };
  return {c(16), c(8), c(0), c(24)};
}

// Rounds to the nearest step: a channel of 200 at opacity 128 gives 25727 / 255 = 100.
uint32_t premultipliedOf(const Color3B& c, uint8_t opacity) {
  uint32_t a = opacity;
  return (a << 24) | ((c.r * a + 127) / 255 << 16) | ((c.g * a + 127) / 255 << 8) | ((c.b * a + 127) / 255);
}

}  // namespace

// One surface with its own clip, counted in pixels from its own top-left. A stencil layer starts
// as Stencil, drawing into mask; the same object later becomes Content and draws colour into
// pixels, while mask waits for endStencil.
struct Compositor::Target {
  enum class Kind { Canvas, Stencil, Content };
  Kind kind = Kind::Canvas;
  pixman_image_t* image = nullptr;  // owned unless the canvas's
  int ox = 0, oy = 0, w = 0, h = 0;  // placement in canvas pixels
  Box clip;
  std::vector<Box> clipStack;
  double threshold = 1;
  Ptr<AlphaBitmap> mask;
  std::vector<uint32_t> pixels;

  // Content alone made its image itself: the canvas keeps its own, and a stencil's belongs to
  // mask. Members die after this body, so the image is released before the pixels it points at.
  ~Target() {
    if (kind == Kind::Content && image) pixman_image_unref(image);
  }
  bool alphaOnly() const { return kind == Kind::Stencil; }
  // Threshold 1 or more: the stencil is the drawn boxes themselves.
  bool coverage() const { return kind == Kind::Stencil && threshold >= 1; }
};

// Boxes that do not meet come out reversed, such as x0 = 8 with x1 = 5, so callers test empty()
// before using the size.
Compositor::Box Compositor::Box::intersect(const Box& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// Running one empty frame puts the canvas target on the stack, so top() has something to return
// before the first real frame.
Compositor::Compositor(Canvas& canvas) : canvas_(canvas) {
  beginFrame({0, 0, 0, 255});
  endFrame();
}

// The canvas image is borrowed and may live on, so it must not keep the last clip.
Compositor::~Compositor() { pixman_image_set_clip_region32(canvas_.image(), nullptr); }

void Compositor::beginFrame(Color4B clear) {
  targets_.clear();
  auto t = std::make_unique<Target>();
  t->image = canvas_.image();
  t->w = canvas_.width();
  t->h = canvas_.height();
  t->clip = {0, 0, t->w, t->h};
  targets_.push_back(std::move(t));
  applyClip(top());
  clear_ = clear;
  // The clear waits for the first draw, which may cover the whole canvas and make it needless.
  clearPending_ = true;
  skippedClear_ = false;
  filtered_.beginFrame();
  composites_ = 0;
  placeholders_ = 0;
  drawnNodes = 0;
}

// A frame in which nothing was drawn still gets its clear colour here.
void Compositor::endFrame() { settleClear(); }

void Compositor::settleClear(bool opaque, const Affine& m, const Rect& box) {
  if (!clearPending_) return;
  clearPending_ = false;
  const Target& t = top();
  // The clear can be skipped when the first draw hides everything: opaque, axis-aligned, straight
  // onto the canvas, unclipped and covering it after rounding. On a canvas 800 wide, a right edge
  // at 799.6 rounds to 800 and counts; 799.4 does not.
  if (opaque && placement::keepsAxes(m) && targets_.size() == 1 && t.clip.x0 <= 0 && t.clip.y0 <= 0 && t.clip.x1 >= t.w &&
      t.clip.y1 >= t.h) {
    Rect r = m.applyToRect(box);
    if (roundi(r.minX()) <= 0 && roundi(r.minY()) <= 0 && roundi(r.maxX()) >= t.w && roundi(r.maxY()) >= t.h) {
      skippedClear_ = true;
      return;
    }
  }
  canvas_.clear(clear_);
}

Affine Compositor::worldToTarget() const {
  const Target& t = *targets_.back();
  // Flips y and moves the origin to the layer's corner. With a canvas 600 high and oy = 100, world
  // y 450 is canvas row 150 and so layer row 50.
  return {1, 0, 0, -1, -static_cast<double>(t.ox), static_cast<double>(canvas_.height() - t.oy)};
}

void Compositor::applyClip(Target& t) {
  // A clip that spans the target is dropped altogether, which spares pixman the region test.
  if (t.clip.x0 <= 0 && t.clip.y0 <= 0 && t.clip.x1 >= t.w && t.clip.y1 >= t.h) {
    pixman_image_set_clip_region32(t.image, nullptr);
    return;
  }
  pixman_region32_t r;
  // An empty clip must still go in as a region of no size; a null region would let everything
  // through.
  Box b = t.clip.empty() ? Box{} : t.clip;
  pixman_region32_init_rect(&r, b.x0, b.y0, static_cast<unsigned>(std::max(0, b.x1 - b.x0)),
                            static_cast<unsigned>(std::max(0, b.y1 - b.y0)));
  pixman_image_set_clip_region32(t.image, &r);
  // Pixman has copied the region, so the local one can be freed.
  pixman_region32_fini(&r);
}

void Compositor::compositeUnit(pixman_image_t* src, int sw, int sh, const Affine& m,
                               pixman_image_t* mask, pixman_image_t* tintMask) {
  // Whole-pixel placement keeps unscaled pictures crisp and takes pixman's copy paths.
  Affine place = m;
  place.tx = roundi(m.tx);
  place.ty = roundi(m.ty);
  Rect r = place.applyToRect({0, 0, static_cast<double>(sw), static_cast<double>(sh)});
  Box box = Box{roundi(r.minX()), roundi(r.minY()), roundi(r.maxX()), roundi(r.maxY())}.intersect(top().clip);
  if (box.empty()) return;
  int sx = box.x0, sy = box.y0;
  if (near(m.b, 0) && near(m.c, 0) && place.a > 0 && place.d > 0) {
    // src may be the texture's own image, which keeps the settings of an earlier draw, so
    // transform, repeat and filter are set anew on both paths.
    pixman_image_set_transform(src, nullptr);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Skips what the clip cut off: a picture placed at 40 with a box starting at 50 is read from
    // column 10.
    sx = box.x0 - static_cast<int>(place.tx);
    sy = box.y0 - static_cast<int>(place.ty);
  } else {
    // Pixman maps target pixels back to source pixels, hence the inverse. sx and sy therefore stay
    // in target coordinates on this path.
    setTransform(src, place.inverse());
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  }
  layDown(src, sx, sy, box, mask, tintMask);
}

void Compositor::layDown(pixman_image_t* src, int sx, int sy, const Box& box, pixman_image_t* mask,
                         pixman_image_t* tintMask) {
  Target& t = top();
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  // Counts one per draw, though a tinted draw takes three pixman calls.
  ++composites_;
  if (tintMask) {
    // Tint and opacity multiply the source in a scratch layer, then it is laid over. The copy
    // comes first and the multiply after it (opaque white through the tint, IN_REVERSE): a
    // filtered source with a tint mask would leave pixman's fast bilinear paths for its slow
    // general one, which was most of a frame full of particles.
    ImageRef tmp(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0));
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, tmp.p, sx, sy, 0, 0, 0, 0, w, h);
    static const pixman_color_t kWhite{0xffff, 0xffff, 0xffff, 0xffff};
    ImageRef white(pixman_image_create_solid_fill(&kWhite));
    // The tint is premultiplied and works per channel, so this one step applies colour and opacity
    // together: red at opacity 128 scales red and alpha by 128/255 and takes green and blue to 0.
    pixman_image_composite32(PIXMAN_OP_IN_REVERSE, white.p, tintMask, tmp.p, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_composite32(PIXMAN_OP_OVER, tmp.p, nullptr, t.image, 0, 0, 0, 0, box.x0, box.y0, w, h);
    return;
  }
  pixman_image_composite32(PIXMAN_OP_OVER, src, mask, t.image, sx, sy, 0, 0, box.x0, box.y0, w, h);
}

void Compositor::drawQuad(const TextureQuad& q, const Affine& nodeToWorld, const Paint& paint) {
  if (!q.texture || q.source.size.width <= 0 || q.source.size.height <= 0) return;
  if (q.box.size.width == 0 || q.box.size.height == 0) return;
  Target& t = top();
  bool grey = paint.program.isGrey();
  // A grey program ignores the paint's opacity, here and where the masks are chosen below, so zero
  // opacity hides ordinary quads alone.
  if (!grey && paint.opacity == 0) return;
  if (q.texture == TextureCache::placeholder().get()) ++placeholders_;

  double w = q.source.size.width, h = q.source.size.height;
  // In this mode the box is the shape, so the texture's pixels are not looked at.
  if (t.coverage()) {
    fillShape(q.box, worldToTarget() * nodeToWorld, 0xffffffffu);
    return;
  }

  const Texture2D& tex = grey ? q.texture->greyed(paint.program) : *q.texture;
  // The region as stored: a turned region is h wide and w tall in its sheet.
  int rx = roundi(q.source.minX()), ry = roundi(q.source.minY());
  int rw = roundi(q.rotated ? h : w), rh = roundi(q.rotated ? w : h);
  // The corner is clamped first because the size limits below depend on it; a region reaching past
  // the sheet is cut at its edge.
  rx = std::clamp(rx, 0, tex.width());
  ry = std::clamp(ry, 0, tex.height());
  rw = std::min(rw, tex.width() - rx);
  rh = std::min(rh, tex.height() - ry);
  if (rw <= 0 || rh <= 0) return;

  ImageRef sub;
  pixman_image_t* src = tex.image();
  if (rx != 0 || ry != 0 || rw != tex.width() || rh != tex.height()) {
    // A view of the region sharing the texture's pixels keeps neighbours in the sheet out.
    auto* bits = const_cast<uint32_t*>(tex.pixels().data()) + static_cast<size_t>(ry) * static_cast<size_t>(tex.width()) + static_cast<size_t>(rx);
    // The stride stays that of the whole sheet, so stepping down a row lands in the same region.
    // The x8 format tells pixman to take alpha as full.
    sub.p = pixman_image_create_bits(tex.isOpaque() ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, rw, rh, bits,
                                     tex.width() * 4);
    src = sub.p;
  }

  // Region pixels (y down) to the upright local box (y up).
  Affine base = q.rotated ? Affine{0, 1, 1, 0, 0, 0} : Affine{1, 0, 0, -1, 0, h};
  // Flips come after base, in the upright box, so flipX mirrors left and right as seen even when
  // the sheet stores the region turned: x becomes w - x.
  if (q.flipX) base = Affine{-1, 0, 0, 1, w, 0} * base;
  if (q.flipY) base = Affine{1, 0, 0, -1, 0, h} * base;
  Affine toBox{q.box.size.width / w, 0, 0, q.box.size.height / h, q.box.minX(), q.box.minY()};
  // Read from the right: region pixels to upright box, to the quad's box, to world, to target
  // pixels.
  Affine m = worldToTarget() * nodeToWorld * toBox * base;

  // Has to come before any pixel is laid down, or the clear would wipe this quad. The rectangle is
  // in region pixels because m starts there.
  if (clearPending_)
    settleClear(!grey && paint.opacity == 255 && tex.isOpaque(), m, {0, 0, static_cast<double>(rw), static_cast<double>(rh)});

  ImageRef mask, tint;
  // A stencil keeps alpha only, so a tint matters nowhere but in a colour target.
  bool tinted = !grey && !t.alphaOnly() && !(paint.color == Color3B::white());
  // At most one of tint and mask gets set: the tint already carries the opacity, and an untinted
  // quad needs a plain alpha mask just below 255.
  if (tinted) {
    pixman_color_t c = color16(premultipliedOf(paint.color, paint.opacity));
    tint.p = pixman_image_create_solid_fill(&c);
    pixman_image_set_component_alpha(tint.p, 1);
  } else if (!grey && paint.opacity != 255) {
    pixman_color_t c{0, 0, 0, static_cast<uint16_t>(paint.opacity * 257)};
    mask.p = pixman_image_create_solid_fill(&c);
  }
  // Anything but a whole-pixel copy goes through the cache; a null image in the answer means
  // nothing is drawn.
  if (!placement::isUnit(m)) {
    const Box& c = t.clip;
    FilteredImageCache::Image img = filtered_.get(tex, src, rx, ry, rw, rh, m, {c.x0, c.y0, c.x1, c.y1});
    if (img.image) compositeFiltered(img, mask.p, tint.p);
    return;
  }
  compositeUnit(src, rw, rh, m, mask.p, tint.p);
}

void Compositor::compositeFiltered(const FilteredImageCache::Image& img, pixman_image_t* mask,
                                   pixman_image_t* tintMask) {
  // The filtered picture already lies on target pixels, so it is just cut to the clip: one at x =
  // 10 under a clip from 25 is read from column 15. It is not released here.
  Box box = Box{img.x, img.y, img.x + img.w, img.y + img.h}.intersect(top().clip);
  if (box.empty()) return;
  layDown(img.image, box.x0 - img.x, box.y0 - img.y, box, mask, tintMask);
}

void Compositor::fillShape(const Rect& box, const Affine& m, uint32_t premultiplied) {
  Target& t = top();
  pixman_color_t c = color16(premultiplied);
  ImageRef solid(pixman_image_create_solid_fill(&c));
  bool opaque = (premultiplied >> 24) == 0xff;
  ++composites_;
  // No rotation or a quarter turn keeps the box upright, so a plain rectangle fill will do.
  if ((near(m.b, 0) && near(m.c, 0)) || (near(m.a, 0) && near(m.d, 0))) {
    Rect r = m.applyToRect(box);
    Box b = Box{roundi(r.minX()), roundi(r.minY()), roundi(r.maxX()), roundi(r.maxY())}.intersect(t.clip);
    if (b.empty()) return;
    // An opaque colour replaces what is below, so SRC gives the same result as OVER without
    // blending.
    pixman_image_composite32(opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, solid.p, nullptr, t.image, 0, 0,
                             0, 0, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    return;
  }
  Vec2 p[4] = {m.apply({box.minX(), box.minY()}), m.apply({box.maxX(), box.minY()}),
               m.apply({box.maxX(), box.maxY()}), m.apply({box.minX(), box.maxY()})};
  auto fx = [](const Vec2& v) { return pixman_point_fixed_t{pixman_double_to_fixed(v.x), pixman_double_to_fixed(v.y)}; };
  // Corners run around the box, so the two triangles share the diagonal from p[0] to p[2] and
  // together fill it. The a8 mask format smooths their edges.
  pixman_triangle_t tris[2] = {{fx(p[0]), fx(p[1]), fx(p[2])}, {fx(p[0]), fx(p[2]), fx(p[3])}};
  pixman_composite_triangles(PIXMAN_OP_OVER, solid.p, t.image, PIXMAN_a8, 0, 0, 0, 0, 2, tris);
}

void Compositor::fillRect(const Rect& box, const Affine& nodeToWorld, const Paint& paint) {
  if (box.size.width <= 0 || box.size.height <= 0) return;
  uint32_t c = premultipliedOf(paint.color, paint.opacity);
  // Grey ignores opacity, so the colour is taken at 255 before greying.
  if (paint.program.isGrey()) c = greyPixel(premultipliedOf(paint.color, 255), paint.program);
  // An invisible colour draws nothing, except in a stencil made of boxes, where the box counts
  // whatever its colour.
  if ((c >> 24) == 0 && !top().coverage()) return;
  if (clearPending_) settleClear((c >> 24) == 0xff, worldToTarget() * nodeToWorld, box);
  fillShape(box, worldToTarget() * nodeToWorld, top().coverage() ? 0xffffffffu : c);
}

void Compositor::drawAlpha(const AlphaBitmap& bitmap, const Rect& box, const Affine& nodeToWorld,
                           const Paint& paint) {
  if (!bitmap.image() || box.size.width <= 0 || box.size.height <= 0) return;
  settleClear();
  Target& t = top();
  if (t.coverage()) {
    fillShape(box, worldToTarget() * nodeToWorld, 0xffffffffu);
    return;
  }
  // Grey ignores the tint: the coverage is white, greyed.
  uint32_t c = paint.program.isGrey() ? greyPixel(0xffffffffu, paint.program)
                                      : premultipliedOf(paint.color, paint.opacity);
  if ((c >> 24) == 0) return;
  double bw = bitmap.width(), bh = bitmap.height();
  // Bitmap rows run down and box y runs up, hence the negative scale: 20 rows in a box from y =
  // 100 to 120 put the top of row 0 at 120 and the bottom of the last row at 100.
  Affine toBox{box.size.width / bw, 0, 0, -box.size.height / bh, box.minX(), box.maxY()};
  Affine m = worldToTarget() * nodeToWorld * toBox;

  bool axis = near(m.b, 0) && near(m.c, 0);
  bool unit = axis && near(m.a, 1) && near(m.d, 1);
  Affine place = m;
  if (unit) place.tx = roundi(m.tx), place.ty = roundi(m.ty);
  Rect r = place.applyToRect({0, 0, bw, bh});
  // An upright box is rounded; a turned one grows outward to whole pixels so that its edges are
  // not cut off.
  Box b = axis ? Box{roundi(r.minX()), roundi(r.minY()), roundi(r.maxX()), roundi(r.maxY())}
               : Box{static_cast<int>(std::floor(r.minX())), static_cast<int>(std::floor(r.minY())),
                     static_cast<int>(std::ceil(r.maxX())), static_cast<int>(std::ceil(r.maxY()))};
  b = b.intersect(t.clip);
  if (b.empty()) return;

  pixman_image_t* maskImg = bitmap.image();
  int mx = b.x0, my = b.y0;
  if (unit) {
    pixman_image_set_transform(maskImg, nullptr);
    pixman_image_set_filter(maskImg, PIXMAN_FILTER_NEAREST, nullptr, 0);
    mx = b.x0 - static_cast<int>(place.tx);
    my = b.y0 - static_cast<int>(place.ty);
  } else {
    // As with turned pictures, the inverse leads from target to bitmap, so mx and my stay in
    // target coordinates.
    setTransform(maskImg, place.inverse());
    pixman_image_set_filter(maskImg, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  // Outside the bitmap coverage is zero, so nothing is smeared past its edges.
  pixman_image_set_repeat(maskImg, PIXMAN_REPEAT_NONE);
  pixman_color_t pc = color16(c);
  ImageRef solid(pixman_image_create_solid_fill(&pc));
  ++composites_;
  pixman_image_composite32(PIXMAN_OP_OVER, solid.p, maskImg, t.image, 0, 0, mx, my, b.x0, b.y0,
                           b.x1 - b.x0, b.y1 - b.y0);
}

void Compositor::pushClipRect(const Rect& world) {
  Target& t = top();
  Rect r = worldToTarget().applyToRect(world);
  Box b{roundi(r.minX()), roundi(r.minY()), roundi(r.maxX()), roundi(r.maxY())};
  t.clipStack.push_back(t.clip);
  // Intersecting means a nested clip can shrink the visible area but not widen it.
  t.clip = t.clip.intersect(b);
  applyClip(t);
}

void Compositor::popClipRect() {
  Target& t = top();
  // A pop without a push is ignored, which also covers clips dropped by beginStencilContent.
  if (t.clipStack.empty()) return;
  t.clip = t.clipStack.back();
  t.clipStack.pop_back();
  applyClip(t);
}

bool Compositor::beginStencil(const Rect& worldRegion, double alphaThreshold) {
  settleClear();
  Target& cur = top();
  Rect r = worldToTarget().applyToRect(worldRegion);
  Box b = Box{static_cast<int>(std::floor(r.minX())), static_cast<int>(std::floor(r.minY())),
              static_cast<int>(std::ceil(r.maxX())), static_cast<int>(std::ceil(r.maxY()))}
              .intersect(cur.clip);
  // No layer was pushed, so the caller must leave out beginStencilContent and endStencil for this
  // region; inside another stencil they would act on the outer layer.
  if (b.empty()) return false;
  auto t = std::make_unique<Target>();
  t->kind = Target::Kind::Stencil;
  // b is relative to the current target, so offsets add up to canvas pixels: a layer at 100 with
  // b.x0 = 20 gives 120, and endStencil subtracts 100 again.
  t->ox = cur.ox + b.x0;
  t->oy = cur.oy + b.y0;
  t->w = b.x1 - b.x0;
  t->h = b.y1 - b.y0;
  t->clip = {0, 0, t->w, t->h};
  t->threshold = alphaThreshold;
  t->mask = AlphaBitmap::create(t->w, t->h);
  t->image = t->mask->image();
  targets_.push_back(std::move(t));
  return true;
}

void Compositor::beginStencilContent(bool inverted) {
  Target& t = top();
  if (t.kind != Target::Kind::Stencil) return;
  // Alpha above the threshold is inside; the box itself when the threshold is 1 or more.
  int limit = t.threshold >= 1 ? 0 : static_cast<int>(std::floor(std::max(t.threshold, 0.0) * 255.0));
  // Makes the mask all or nothing. A threshold of 0.5 gives limit 127, so 128 is inside and 127
  // outside; inverted swaps the two.
  for (int y = 0; y < t.h; ++y) {
    uint8_t* row = t.mask->row(y);
    for (int x = 0; x < t.w; ++x) {
      bool in = row[x] > limit;
      row[x] = (in != inverted) ? 255 : 0;
    }
  }
  // Clips pushed while drawing the shape end here: region, box and stack are all reset, so content
  // starts with the whole layer.
  pixman_image_set_clip_region32(t.image, nullptr);
  t.kind = Target::Kind::Content;
  t.pixels.assign(static_cast<size_t>(t.w) * static_cast<size_t>(t.h), 0);
  // The old pointer is simply replaced, since mask still owns that image. The new one points into
  // pixels, which must keep its size from now on.
  t.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, t.w, t.h, t.pixels.data(), t.w * 4);
  t.clip = {0, 0, t.w, t.h};
  t.clipStack.clear();
}

void Compositor::endStencil() {
  // Ignored when just the canvas is left or the top layer has not reached its content phase.
  if (targets_.size() < 2 || top().kind != Target::Kind::Content) return;
  // Taken off the stack first, so top() is the target below while the layer's images stay alive
  // until the end of this call.
  std::unique_ptr<Target> layer = std::move(targets_.back());
  targets_.pop_back();
  Target& dst = top();
  pixman_image_set_transform(layer->mask->image(), nullptr);
  pixman_image_set_repeat(layer->mask->image(), PIXMAN_REPEAT_NONE);
  ++composites_;
  // Content shows where the mask is 255; the clip still set on the lower target also applies.
  pixman_image_composite32(PIXMAN_OP_OVER, layer->image, layer->mask->image(), dst.image, 0, 0, 0, 0,
                           layer->ox - dst.ox, layer->oy - dst.oy, layer->w, layer->h);
}

}  // namespace eng
