// The two draw shops: the normal one paid in silver, the advanced one in ingots.
#pragma once

namespace DrawKind {
inline constexpr int NORMAL = 1;
inline constexpr int ADVANCED = 2;
}  // namespace DrawKind
