// The one chance rule of every roll: a draw of 1 to 1000 against a chance num / den. A chance of
// at most one is a share (the draw at most chance x 1000); a larger one is read per mille (the
// draw at most the chance itself), so 2 hits on draws of 1 and 2 only. Exact integers throughout.
#pragma once

#include <cstdint>

#include "conf/Milli.h"

namespace conf {

// den above 0 and below 10^15; no product then leaves 64 bits.
constexpr bool chanceHits(int draw, std::int64_t num, std::int64_t den) {
  const std::int64_t d = draw;
  if (num <= 0) return false;
  if (num <= den) return d * den <= num * 1000;
  return d * den <= num;
}

constexpr bool chanceHits(int draw, Milli chance) {
  return chanceHits(draw, chance.thousandths, Milli::kScale);
}

}  // namespace conf
