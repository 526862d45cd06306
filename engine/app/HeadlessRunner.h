// A stepped run: a director advanced by a fixed step without sleeping. Before each step it
// gives newly sent network transfers up to 2 s of real time to finish, so a loopback reply lands
// in the next frame and the network takes no simulated time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "engine/director/Director.h"

namespace eng {

class HeadlessRunner {
 public:
  static constexpr Micros kDefaultStep = 16667;  // 1/60 s

  explicit HeadlessRunner(Micros step = kDefaultStep, std::unique_ptr<Backend> backend = nullptr,
                          Director::Config config = {});

  Director& director() { return director_; }
  Micros stepMicros() const { return step_; }
  void setNetworkWait(std::chrono::milliseconds budget) { networkWait_ = budget; }

  void step(int frames = 1);
  // Steps until at least seconds of engine time have passed.
  void runFor(double seconds);
  // Steps until pred holds or maxFrames pass; true when it held.
  bool runUntil(const std::function<bool()>& pred, int maxFrames);

 private:
  Director director_;
  Micros step_;
  std::chrono::milliseconds networkWait_{2000};
};

}  // namespace eng
