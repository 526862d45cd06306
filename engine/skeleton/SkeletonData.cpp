// Lookups and timeline sampling of the loaded skeleton description.
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>

namespace eng {

// Answers name lookups by linear search and samples timelines at a time; nothing here changes the
// description. valueAt() relies on keys in ascending time and drawOrderAt() on the same order in
// its list, which lets it stop at the first later key.
std::pair<double, double> BoneTimeline::valueAt(Micros t) const {
  if (keys.empty()) return {0, 0};
  if (t <= keys.front().time) return {keys.front().a, keys.front().b};
  if (t >= keys.back().time) return {keys.back().a, keys.back().b};
  // The last key at or before t.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](Micros v, const Key& k) { return v < k.time; });
  // The two early returns leave t strictly between the first and last key, so next is neither
  // begin nor end and both neighbours exist.
  const Key& k0 = *(next - 1);
  const Key& k1 = *next;
  if (k0.curve == Curve::Stepped) return {k0.a, k0.b};
  // The span is above zero because k0.time <= t < k1.time. With a going from 0 at time 0 to 90 at
  // 1000000, t = 250000 gives f = 0.25 and a = 22.5.
  double f = static_cast<double>(t - k0.time) / static_cast<double>(k1.time - k0.time);
  return {k0.a + (k1.a - k0.a) * f, k0.b + (k1.b - k0.b) * f};
}

const DrawOrderKey* SkeletonAnimation::drawOrderAt(Micros t) const {
  const DrawOrderKey* found = nullptr;
  for (const auto& k : drawOrder) {
    if (k.time > t) break;
    found = &k;
  }
  return found;
}

const SkeletonAnimation* SkeletonData::findAnimation(const std::string& name) const {
  for (const auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

int SkeletonData::findBone(const std::string& name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace eng
