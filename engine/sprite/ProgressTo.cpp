// The progress-to action; on anything but a progress timer it does nothing.
#include "engine/sprite/ProgressTo.h"

#include "engine/sprite/ProgressTimer.h"

namespace eng {

void ProgressTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (auto* p = dynamic_cast<ProgressTimer*>(target)) from_ = p->getPercentage();
}

void ProgressTo::update(double t) {
  if (auto* p = dynamic_cast<ProgressTimer*>(target_)) p->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

}  // namespace eng
