// Team fighting power.
#include "server/social/TeamCapacity.h"

namespace gs {

std::int64_t teamCapacity(Database&, std::int64_t) {
  // The arena's per-hero fighting power is not served yet; until it is, a team counts 0.
  return 0;
}

}  // namespace gs
