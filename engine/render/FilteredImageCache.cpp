// The filtered-picture cache on pixman.
#include "engine/render/FilteredImageCache.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Placement.h"
#include "engine/texture/Texture2D.h"

namespace eng {

namespace {
using placement::roundi;
constexpr int kBandRows = 4;  // rows per span box: fewer boxes, little extra area

// Where the convex quad crosses each band of rows: the boxes a turned picture can touch.
std::vector<pixman_box32_t> spans(const Vec2 (&quad)[4], int w, int h) {
  std::vector<pixman_box32_t> boxes;
  for (int y0 = 0; y0 < h; y0 += kBandRows) {
    const int y1 = std::min(h, y0 + kBandRows);
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i < 4; ++i) {
      Vec2 p = quad[i], q = quad[(i + 1) % 4];
      if (p.y > q.y) std::swap(p, q);
      if (q.y < y0 || p.y > y1) continue;
      // The edge clipped to the band.
      auto xAt = [&](double y) { return q.y == p.y ? p.x : p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y); };
      const double ya = std::max(p.y, static_cast<double>(y0)), yb = std::min(q.y, static_cast<double>(y1));
      for (double x : {xAt(ya), xAt(yb)}) lo = std::min(lo, x), hi = std::max(hi, x);
    }
    if (hi < lo) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(lo)) - 1);
    const int x1 = std::min(w, static_cast<int>(std::ceil(hi)) + 1);
    if (x1 > x0) boxes.push_back({x0, y0, x1, y1});
  }
  return boxes;
}
}  // namespace

FilteredImageCache::FilteredImageCache() = default;
FilteredImageCache::~FilteredImageCache() = default;

FilteredImageCache::Entry::~Entry() {
  if (image) pixman_image_unref(image);
}

void FilteredImageCache::beginFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second->used + kMaxIdleFrames < frame_) {
      pixels_ -= static_cast<int64_t>(it->second->pixels.size());
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(seen_, [this](const auto& s) { return s.second + kSeenFrames < frame_; });
}

// The least recently used go until area fits.
void FilteredImageCache::evictFor(int64_t area) {
  while (!entries_.empty() && pixels_ + area > kMaxPixels) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second->used < oldest->second->used) oldest = it;
    if (oldest->second->used == frame_) return;  // all in use this frame: do not thrash
    pixels_ -= static_cast<int64_t>(oldest->second->pixels.size());
    entries_.erase(oldest);
  }
}

FilteredImageCache::Image FilteredImageCache::get(const Texture2D& texture, pixman_image_t* src,
                                                  int rx, int ry, int rw, int rh, const Affine& m,
                                                  const Bounds& clip) {
  // The whole-pixel part of the translation only moves the box; the rest is the phase.
  const int stepsX = roundi(m.tx * kPhaseSteps), stepsY = roundi(m.ty * kPhaseSteps);
  const int px = ((stepsX % kPhaseSteps) + kPhaseSteps) % kPhaseSteps;
  const int py = ((stepsY % kPhaseSteps) + kPhaseSteps) % kPhaseSteps;
  const double ix = (stepsX - px) / kPhaseSteps, iy = (stepsY - py) / kPhaseSteps;
  Affine local = m;
  local.tx = static_cast<double>(px) / kPhaseSteps;
  local.ty = static_cast<double>(py) / kPhaseSteps;
  const bool axis = placement::keepsAxes(m);
  const Rect r = local.applyToRect({0, 0, static_cast<double>(rw), static_cast<double>(rh)});
  int x0, y0, x1, y1;
  if (axis) {
    x0 = roundi(r.minX()), y0 = roundi(r.minY()), x1 = roundi(r.maxX()), y1 = roundi(r.maxY());
  } else {
    x0 = static_cast<int>(std::floor(r.minX())), y0 = static_cast<int>(std::floor(r.minY()));
    x1 = static_cast<int>(std::ceil(r.maxX())), y1 = static_cast<int>(std::ceil(r.maxY()));
  }
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return {};
  const Image box{nullptr, static_cast<int>(ix) + x0, static_cast<int>(iy) + y0, w, h};

  // The part kept, within the box: all of it, or for a large picture what the clip lets through.
  const bool part = static_cast<int64_t>(w) * h > kMaxEntryPixels;
  int cx0 = 0, cy0 = 0, cx1 = w, cy1 = h;
  if (part) {
    cx0 = std::clamp(clip.x0 - box.x, 0, w), cy0 = std::clamp(clip.y0 - box.y, 0, h);
    cx1 = std::clamp(clip.x1 - box.x, 0, w), cy1 = std::clamp(clip.y1 - box.y, 0, h);
    if (cx1 <= cx0 || cy1 <= cy0) return {};
  }
  const Key key = part ? Key{&texture, rx, ry, rw, rh, m.a, m.b, m.c, m.d, px, py, box.x, box.y, cx0, cy0, cx1, cy1}
                       : Key{&texture, rx, ry, rw, rh, m.a, m.b, m.c, m.d, px, py, 0, 0, 0, 0, 0, 0};
  const int pw = cx1 - cx0, ph = cy1 - cy0;
  const Image kept{nullptr, box.x + cx0, box.y + cy0, pw, ph};

  auto found = entries_.find(key);
  if (found != entries_.end()) {
    Entry& e = *found->second;
    e.used = frame_;
    return {e.image, kept.x, kept.y, pw, ph};
  }

  // The picture itself, seen through the same placement, whether it is kept or drawn directly:
  // a kept image and a direct drawing give the same pixels.
  placement::setTransform(src, local.inverse() * Affine::translation(x0, y0));
  pixman_image_set_repeat(src, axis ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  const Image direct{src, box.x, box.y, w, h};

  // The first sight is drawn directly; a picture seen again is likely to stay.
  auto [sighting, first] = seen_.try_emplace(key, frame_);
  if (first) return direct;
  const int64_t area = static_cast<int64_t>(pw) * ph;
  if (area > (part ? kMaxPartPixels : kMaxEntryPixels)) return direct;
  evictFor(area);
  if (pixels_ + area > kMaxPixels) return direct;
  seen_.erase(sighting);

  auto e = std::make_unique<Entry>();
  e->texture = Ptr<Texture2D>(const_cast<Texture2D*>(&texture));
  e->pixels.assign(static_cast<size_t>(area), 0);
  e->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, pw, ph, e->pixels.data(), pw * 4);
  e->ox = x0 + cx0, e->oy = y0 + cy0, e->w = pw, e->h = ph;
  e->used = frame_;
  if (part) placement::setTransform(src, local.inverse() * Affine::translation(x0 + cx0, y0 + cy0));

  if (!axis) {
    // Only the rows' spans the quad (and a texel around it, for the filter) can reach.
    const Rect grown{-1, -1, static_cast<double>(rw) + 2, static_cast<double>(rh) + 2};
    const Affine toPart = Affine::translation(-x0 - cx0, -y0 - cy0) * local;
    const Vec2 quad[4] = {toPart.apply({grown.minX(), grown.minY()}), toPart.apply({grown.maxX(), grown.minY()}),
                          toPart.apply({grown.maxX(), grown.maxY()}), toPart.apply({grown.minX(), grown.maxY()})};
    std::vector<pixman_box32_t> boxes = spans(quad, pw, ph);
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
    pixman_image_set_clip_region32(e->image, &region);
    pixman_region32_fini(&region);
  }
  pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, e->image, 0, 0, 0, 0, 0, 0, pw, ph);
  pixman_image_set_clip_region32(e->image, nullptr);
  ++made_;

  pixels_ += area;
  Image out{e->image, kept.x, kept.y, pw, ph};
  entries_.emplace(key, std::move(e));
  return out;
}

}  // namespace eng
