// Engine time in integer microseconds, and wall-clock "now" derived from it.
// The director advances the clock once per frame: by real time in a window, by a fixed step in a
// stepped run. Wall time is the epoch time at the start of the run plus the elapsed engine time.
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

using Micros = int64_t;

// Rounds a duration in seconds to whole microseconds, once, where an action or timer is made.
inline Micros toMicros(double seconds) { return static_cast<Micros>(std::llround(seconds * 1e6)); }
inline double toSeconds(Micros us) { return static_cast<double>(us) / 1e6; }

class Clock {
 public:
  explicit Clock(Micros epochStart = realEpochMicros()) : epochStart_(epochStart) {}

  Micros elapsed() const { return elapsed_; }
  void advance(Micros dt) { elapsed_ += dt; }

  Micros wallMicros() const { return epochStart_ + elapsed_; }
  int64_t wallSeconds() const { return wallMicros() / 1000000; }
  double wallSecondsPrecise() const { return static_cast<double>(wallMicros()) / 1e6; }
  void setEpochStart(Micros epochStart) { epochStart_ = epochStart; }

  static Micros realEpochMicros();
  static Micros realMonotonicMicros();

 private:
  Micros epochStart_;
  Micros elapsed_ = 0;
};

}  // namespace eng
