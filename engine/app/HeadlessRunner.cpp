// The stepped runner.
#include "engine/app/HeadlessRunner.h"

namespace eng {

// A zero or negative step falls back to the default; with a clock that never advanced, runFor
// would not end.
HeadlessRunner::HeadlessRunner(Micros step, std::unique_ptr<Backend> backend, Director::Config config)
    : director_(std::move(backend), config), step_(step > 0 ? step : kDefaultStep) {}

void HeadlessRunner::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    auto pollers = director_.framePollers();
    for (auto* p : pollers) p->waitForFresh(networkWait_);
    director_.frame(step_);
  }
}

// Whole steps only, so the run can overshoot: one second at the default step takes 60 steps,
// 1000020 microseconds.
void HeadlessRunner::runFor(double seconds) {
  Micros until = director_.clock().elapsed() + toMicros(seconds);
  while (director_.clock().elapsed() < until) step();
}

bool HeadlessRunner::runUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    step();
  }
  // Checks once more, so a condition met by the last step still counts.
  return pred();
}

}  // namespace eng
