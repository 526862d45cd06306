// Turned and scaled pictures filtered once: each keeps its filtered image while its texture,
// region, matrix and sub-pixel phase stay the same, so a still picture is filtered on its first
// frame only, and a moving one once per phase. The phase is taken in eighths of a pixel (a
// picture may sit up to a sixteenth of a pixel off). A turned picture is filtered only over its
// quad's own rows, not its whole box. A picture is kept from the second time it is seen (within
// a few frames), so one that changes every frame (a skeleton's turning regions) costs nothing
// extra. A picture too large to keep whole (a panorama) keeps only the part inside the clip, and
// only while it stands still. Bounded: entries unused for a second go, and past the size limit the
// least recently used go first.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

union pixman_image;

namespace eng {

class Texture2D;

class FilteredImageCache {
 public:
  // Pictures larger than this keep only their part inside the clip, at one position.
  static constexpr int64_t kMaxEntryPixels = 512 * 512;
  // Parts larger than this (more than a screen) are filtered straight into their target each time.
  static constexpr int64_t kMaxPartPixels = 1024 * 1024;
  static constexpr int64_t kMaxPixels = 4 * 1024 * 1024;  // 16 MB of images
  static constexpr int kPhaseSteps = 8;                     // per pixel
  static constexpr uint64_t kMaxIdleFrames = 60;
  static constexpr uint64_t kSeenFrames = 8;

  // The picture's pixels laid into a box of whole pixels: a kept image, or the source itself set
  // to be sampled from the box's origin (drawn directly, with the same pixels).
  struct Image {
    pixman_image* image = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // the box in target pixels
  };
  // The target pixels a drawing may touch.
  struct Bounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };

  FilteredImageCache();
  ~FilteredImageCache();
  FilteredImageCache(const FilteredImageCache&) = delete;
  FilteredImageCache& operator=(const FilteredImageCache&) = delete;

  // Entries unused for kMaxIdleFrames frames are let go.
  void beginFrame();

  // The region (rx, ry, rw, rh) of texture, seen through src, mapped to target pixels by m,
  // filtered bilinearly (padded edges when the matrix keeps axes, transparent edges when it
  // turns). The source is drawn directly when the picture is seen for the first time or is too
  // large to keep; no image when the box is empty. clip bounds what a large picture keeps.
  Image get(const Texture2D& texture, pixman_image* src, int rx, int ry, int rw, int rh,
            const Affine& m, const Bounds& clip);

  size_t size() const { return entries_.size(); }
  int64_t pixels() const { return pixels_; }
  // Filtered images made since the start (a measure of misses for tests).
  uint64_t made() const { return made_; }

 private:
  // Texture, region, matrix, phase; for a kept part also the picture's box origin in target
  // pixels and the part within it (else zeros).
  using Key = std::tuple<const Texture2D*, int, int, int, int, double, double, double, double,
                         int, int, int, int, int, int, int, int>;
  struct Entry {
    Ptr<Texture2D> texture;  // keeps the address from being reused while the entry lives
    std::vector<uint32_t> pixels;
    pixman_image* image = nullptr;
    int ox = 0, oy = 0, w = 0, h = 0;  // the box, from the whole-pixel part of the translation
    uint64_t used = 0;
    ~Entry();
    Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
  };

  void evictFor(int64_t area);

  std::map<Key, std::unique_ptr<Entry>> entries_;
  std::map<Key, uint64_t> seen_;  // pictures drawn directly, by the frame last seen
  int64_t pixels_ = 0;
  uint64_t frame_ = 0;
  uint64_t made_ = 0;
};

}  // namespace eng
