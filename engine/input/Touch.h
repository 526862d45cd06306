// One finger's touch in design coordinates (y up), with where it began and where it was last.
#pragma once

#include "engine/base/Geometry.h"

namespace eng {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
  int id = 0;
  Vec2 location;
  Vec2 startLocation;
  Vec2 previousLocation;
  Vec2 getLocation() const { return location; }
  Vec2 getStartLocation() const { return startLocation; }
  Vec2 getDelta() const { return location - previousLocation; }
};

}  // namespace eng
