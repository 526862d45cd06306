// One skeleton's current pose: bone values blended from animations, their world transforms in
// skeleton space, the slots' draw order and the bounds of what the attachments cover.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

struct BonePose {
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  Affine world;  // bone space to skeleton space
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

  void setToSetupPose();
  // Blends the animation's bone values at time t into the pose; alpha 1 replaces them.
  // Bones the animation does not key keep what they have. A replaced value is worked out when
  // the pose is first read, so a run that never reads it (nothing drawn) never pays for it.
  void apply(const SkeletonAnimation& animation, Micros t, double alpha);
  // Slot indexes back to front; null or empty returns to the setup order.
  void setDrawOrder(const std::vector<int>* order);
  // World transforms follow a pose change when they are first read (a run that draws nothing
  // never needs them); this works them out now.
  void updateWorldTransform() const;

  const std::vector<BonePose>& bones() const;
  const BonePose* findBone(std::string_view name) const;
  const std::vector<int>& drawOrder() const { return drawOrder_; }

  // Slot's attachment space (centred on the attachment) to skeleton space.
  Affine attachmentTransform(int slot) const;
  // What the visible attachments cover now, in skeleton space; empty at the origin for none.
  Rect bounds() const;

  // The setup pose's bounds, for files that do not give them.
  static Rect setupBounds(const SkeletonData& data);

 private:
  // A value replaced by a timeline at a time, not yet worked out.
  struct Keyed {
    const BoneTimeline* timeline = nullptr;
    Micros t = 0;
  };
  static constexpr size_t kKinds = 3;  // rotate, translate, scale

  void blend(const BoneTimeline& tl, Micros t, double alpha) const;
  void settle() const;
  const BonePose& posed(size_t bone) const;

  std::shared_ptr<const SkeletonData> data_;
  // Keyed values and world transforms are worked out on the first read after a change.
  mutable std::vector<BonePose> bones_;
  mutable std::vector<std::array<Keyed, kKinds>> keyed_;
  mutable bool anyKeyed_ = false;
  mutable bool worldStale_ = true;
  std::vector<int> drawOrder_;
  bool setupOrder_ = false;
};

}  // namespace eng
