// One skeleton's current pose: bone values blended from animations, their world transforms in
// skeleton space, the slots' draw order and the bounds of what the attachments cover.
#pragma once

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
  // Bones the animation does not key keep what they have.
  void apply(const SkeletonAnimation& animation, Micros t, double alpha);
  // Slot indexes back to front; null or empty returns to the setup order.
  void setDrawOrder(const std::vector<int>* order);
  void updateWorldTransform();

  const std::vector<BonePose>& bones() const { return bones_; }
  const BonePose* findBone(std::string_view name) const;
  const std::vector<int>& drawOrder() const { return drawOrder_; }

  // Slot's attachment space (centred on the attachment) to skeleton space.
  Affine attachmentTransform(int slot) const;
  // What the visible attachments cover now, in skeleton space; empty at the origin for none.
  Rect bounds() const;

  // The setup pose's bounds, for files that do not give them.
  static Rect setupBounds(const SkeletonData& data);

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<BonePose> bones_;
  std::vector<int> drawOrder_;
};

}  // namespace eng
