// Offsets computed from the machine's clock at the moment they are asked for.
#include "tests/server/support/FixedClock.h"

#include <chrono>

namespace gstest {

std::int64_t realNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t offsetTo(std::int64_t target) { return target - realNow(); }

std::int64_t midnightAhead() { return (realNow() / 86400 + 2) * 86400; }

std::int64_t offsetToTimeOfDay(int hour, int minute) {
  return offsetTo(midnightAhead() + hour * 3600LL + minute * 60LL);
}

}  // namespace gstest
