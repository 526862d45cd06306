// The loaded, shared description of a skeleton: setup pose of bones and slots, region
// attachments and animations with their timelines and events. Times are whole microseconds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"

namespace eng {

struct BoneData {
  std::string name;
  int parent = -1;  // index of an earlier bone; -1 for a root
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct RegionAttachment {
  std::string name;
  std::string region;  // atlas region it shows
  // Centre, turn and size in the bone's space.
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

struct SlotData {
  std::string name;
  int bone = 0;
  int attachment = -1;  // index into attachments, -1 for none
  uint8_t r = 255, g = 255, b = 255, a = 255;
  std::vector<RegionAttachment> attachments;
};

enum class Curve : uint8_t { Linear, Stepped };

// One key of a two-value timeline (rotate uses only a).
struct Key {
  Micros time = 0;
  double a = 0, b = 0;
  Curve curve = Curve::Linear;  // how the way to the next key is taken
};

struct BoneTimeline {
  enum class Kind : uint8_t { Rotate, Translate, Scale };
  int bone = 0;
  Kind kind = Kind::Rotate;
  std::vector<Key> keys;  // ascending time, at least one

  // The keyed values at a time: held before the first key and after the last.
  std::pair<double, double> valueAt(Micros t) const;
};

struct DrawOrderKey {
  Micros time = 0;
  std::vector<int> order;  // slot indexes back to front; empty for the setup order
};

struct EventKey {
  Micros time = 0;
  std::string name;
};

struct SkeletonAnimation {
  std::string name;
  Micros duration = 0;
  std::vector<BoneTimeline> timelines;
  std::vector<DrawOrderKey> drawOrder;  // ascending time
  std::vector<EventKey> events;         // ascending time, in file order among equal times

  // The draw order keyed at a time, or null before the first key (or without keys).
  const DrawOrderKey* drawOrderAt(Micros t) const;
};

struct SkeletonData {
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<std::string> events;
  std::vector<SkeletonAnimation> animations;
  // The setup pose's box in skeleton space: its lower left becomes the node's origin.
  Rect bounds;

  const SkeletonAnimation* findAnimation(const std::string& name) const;
  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;
};

}  // namespace eng
