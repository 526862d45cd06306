// Moves a progress timer's percentage from where it stands to a target over a duration.
#pragma once

#include "engine/actions/Action.h"

namespace eng {

class ProgressTo : public ActionInterval {
 public:
  static Ptr<ProgressTo> create(double seconds, double percent) {
    return Ptr<ProgressTo>(new ProgressTo(seconds, percent));
  }
  void startWithTarget(Node* target) override;
  void update(double t) override;

 private:
  ProgressTo(double seconds, double percent) : ActionInterval(seconds), to_(percent) {}
  double from_ = 0, to_;
};

}  // namespace eng
