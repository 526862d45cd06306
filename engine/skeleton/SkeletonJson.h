// Reads "skeleton.json" (format in docs/skeleton-format.md) into a skeleton description.
// Lengths and offsets are multiplied by the load scale; a malformed file gives an error text.
#pragma once

#include <optional>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace eng {

struct SkeletonJsonResult {
  std::optional<SkeletonData> data;
  std::string error;  // why data is empty
};

SkeletonJsonResult readSkeletonJson(const std::string& text, double scale);

}  // namespace eng
