// Interval stepping in whole microseconds.
#include "engine/actions/Action.h"

namespace eng {

Micros ActionInterval::step(Micros dt) {
  elapsed_ += dt;
  // This also catches a zero duration, which ends on its first step and so never reaches the
  // division below.
  if (elapsed_ >= duration_) {
    Micros left = elapsed_ - duration_;
    elapsed_ = duration_;
    done_ = true;
    update(1.0);
    return left;
  }
  update(static_cast<double>(elapsed_) / static_cast<double>(duration_));
  return 0;
}

}  // namespace eng
