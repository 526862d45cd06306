// The pose: blending keyed values, world transforms and bounds.
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace eng {

namespace {
// Translate, then turn counter-clockwise (degrees), then scale.
Affine local(double x, double y, double degrees, double sx, double sy) {
  double cs = 1, sn = 0;  // exact for an unturned bone, without the cost of sincos
  if (degrees != 0) {
    double rad = degrees * std::numbers::pi / 180.0;
    cs = std::cos(rad), sn = std::sin(rad);
  }
  // The first two pairs are where the x and y axes land. Turned by 90 degrees with scale 2 and 1,
  // the point (1, 0) goes to (x, y + 2).
  return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

// From alpha 1 on, the target is returned exactly, without rounding error or overshoot. Mixing 10
// to 20 at 0.25 gives 12.5.
double mix(double from, double to, double alpha) {
  return alpha >= 1 ? to : from + (to - from) * alpha;
}
}  // namespace

// Both vectors run parallel to the data's bones and are not resized later, so a bone index fits
// all three.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  keyed_.resize(data_->bones.size());
  setToSetupPose();
}

void Skeleton::setToSetupPose() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& b = data_->bones[i];
    bones_[i].x = b.x;
    bones_[i].y = b.y;
    bones_[i].rotation = b.rotation;
    bones_[i].scaleX = b.scaleX;
    bones_[i].scaleY = b.scaleY;
    // Drops replacements still waiting, which would otherwise overwrite the setup values at the
    // next read.
    keyed_[i] = {};
  }
  anyKeyed_ = false;
  worldStale_ = true;
  setDrawOrder(nullptr);
}

// At full strength only a pointer to the timeline is noted, so the animation must outlive the next
// read of the pose. The timeline's kind serves as an index and must stay below kKinds.
void Skeleton::apply(const SkeletonAnimation& animation, Micros t, double alpha) {
  for (const BoneTimeline& tl : animation.timelines) {
    Keyed& k = keyed_[static_cast<size_t>(tl.bone)][static_cast<size_t>(tl.kind)];
    if (alpha >= 1) {
      // Replaced whole: what the value was before no longer matters.
      k = {&tl, t};
      anyKeyed_ = true;
    } else {
      // A partial blend starts from the current value, so a waiting replacement is worked out
      // first: replaced by 10, then blended towards 30 at 0.5, gives 20. Clearing it keeps settle
      // from applying it again over the result.
      if (k.timeline) blend(*std::exchange(k.timeline, nullptr), k.t, 1);
      blend(tl, t, alpha);
    }
    worldStale_ = true;
  }
}

// Keys are relative to the setup pose: rotation and translation add to it, scale multiplies it.
// With a setup rotation of 30, a key of 15 and a current value of 30, alpha 0.5 gives 37.5.
void Skeleton::blend(const BoneTimeline& tl, Micros t, double alpha) const {
  const BoneData& setup = data_->bones[static_cast<size_t>(tl.bone)];
  BonePose& p = bones_[static_cast<size_t>(tl.bone)];
  auto [a, b] = tl.valueAt(t);
  switch (tl.kind) {
    case BoneTimeline::Kind::Rotate:
      p.rotation = mix(p.rotation, setup.rotation + a, alpha);
      break;
    case BoneTimeline::Kind::Translate:
      p.x = mix(p.x, setup.x + a, alpha);
      p.y = mix(p.y, setup.y + b, alpha);
      break;
    case BoneTimeline::Kind::Scale:
      p.scaleX = mix(p.scaleX, setup.scaleX * a, alpha);
      p.scaleY = mix(p.scaleY, setup.scaleY * b, alpha);
      break;
  }
}

// Works out the waiting replacements. Their order does not matter, since each writes a different
// value of a bone.
void Skeleton::settle() const {
  anyKeyed_ = false;
  for (auto& kinds : keyed_)
    for (Keyed& k : kinds)
      if (k.timeline) blend(*std::exchange(k.timeline, nullptr), k.t, 1);
}

void Skeleton::setDrawOrder(const std::vector<int>* order) {
  if (order && !order->empty()) {
    drawOrder_ = *order;
    setupOrder_ = false;
    return;
  }
  // Returning to the setup order every frame costs nothing once it is in place. The flag starts
  // false, so the constructor's call fills the list.
  if (setupOrder_) return;
  setupOrder_ = true;
  drawOrder_.resize(data_->slots.size());
  for (size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = static_cast<int>(i);
}

// Waiting values are settled before any matrix is built from them. The single pass relies on
// parents standing before their children in the data.
void Skeleton::updateWorldTransform() const {
  if (anyKeyed_) settle();
  worldStale_ = false;
  for (size_t i = 0; i < bones_.size(); ++i) {
    BonePose& p = bones_[i];
    Affine l = local(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
    int parent = data_->bones[i].parent;
    // An unturned, unscaled parent at (100, 0) with a child at (10, 5) puts the child at (110, 5).
    p.world = parent < 0 ? l : bones_[static_cast<size_t>(parent)].world * l;
  }
}

const std::vector<BonePose>& Skeleton::bones() const {
  if (worldStale_ || anyKeyed_) updateWorldTransform();
  return bones_;
}

const BonePose& Skeleton::posed(size_t bone) const {
  if (worldStale_ || anyKeyed_) updateWorldTransform();
  return bones_[bone];
}

// The pointer stays valid as long as the skeleton, but after a pose change its contents are
// brought up to date only by another read through the skeleton.
const BonePose* Skeleton::findBone(std::string_view name) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (data_->bones[i].name == name) return &posed(i);
  return nullptr;
}

// The slot must have an attachment, because its index is used unchecked; bounds skips slots where
// it is negative.
Affine Skeleton::attachmentTransform(int slot) const {
  const SlotData& s = data_->slots[static_cast<size_t>(slot)];
  const RegionAttachment& r = s.attachments[static_cast<size_t>(s.attachment)];
  return posed(static_cast<size_t>(s.bone)).world *
         local(r.x, r.y, r.rotation, r.scaleX, r.scaleY);
}

Rect Skeleton::bounds() const {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (size_t i = 0; i < data_->slots.size(); ++i) {
    const SlotData& s = data_->slots[i];
    if (s.attachment < 0) continue;
    const RegionAttachment& r = s.attachments[static_cast<size_t>(s.attachment)];
    Rect box = attachmentTransform(static_cast<int>(i))
                   .applyToRect({-r.width / 2, -r.height / 2, r.width, r.height});
    // The first box sets the limits. Starting from the zeros would pull the origin into the bounds
    // of a skeleton that lies away from it.
    if (!any) {
      x0 = box.minX(), y0 = box.minY(), x1 = box.maxX(), y1 = box.maxY();
      any = true;
    } else {
      x0 = std::min(x0, box.minX()), y0 = std::min(y0, box.minY());
      x1 = std::max(x1, box.maxX()), y1 = std::max(y1, box.maxY());
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The constructor already leaves the setup pose, so the bounds can be read at once. The pointer it
// receives owns nothing, so data must stay alive during the call and is not freed by it.
Rect Skeleton::setupBounds(const SkeletonData& data) {
  // Borrows the description for the length of the call.
  Skeleton s(std::shared_ptr<const SkeletonData>(std::shared_ptr<const SkeletonData>(), &data));
  return s.bounds();
}

}  // namespace eng
