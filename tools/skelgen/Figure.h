// The figure every generated skeleton is made of: a fighter facing right, with bones, slots,
// region attachments and the pictures of its parts, scaled by a size factor.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "Raster.h"

namespace skelgen {

struct FigureLook {
  double size = 1;         // 1: about 90 x 150 pixels
  Rgba body, limbs, legs;  // torso, arms, legs
};

struct SkeletonFiles {
  nlohmann::json skeleton;  // "skeleton.json" without its animations
  std::string atlas;        // "skeleton.atlas"
  Canvas page{1, 1};        // "skeleton.png"
};

// The bones of the figure, parents first; animations key these names.
inline const char* const kBones[] = {"root",      "hip",    "torso",    "head",     "arm_back",
                                     "arm_front", "weapon", "leg_back", "leg_front"};

SkeletonFiles buildFigure(const FigureLook& look);

// Rounded to hundredths so the text of the files stays short and the same on every run.
double tidy(double v);

}  // namespace skelgen
