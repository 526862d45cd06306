// Real-time sources behind the engine clock.
#include "engine/base/Clock.h"

#include <chrono>

namespace eng {

Micros Clock::realEpochMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

Micros Clock::realMonotonicMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace eng
