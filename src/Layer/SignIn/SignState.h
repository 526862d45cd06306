// The claim state of one day of the sign-in calendar, as the server sends it.
#pragma once

namespace SignState {
inline constexpr int Enable = 0;    // can be claimed now
inline constexpr int Double = 1;    // claimed once; the second claim opens from the day's VIP level
inline constexpr int Received = 2;  // fully claimed
inline constexpr int Disable = 3;   // cannot be claimed
}  // namespace SignState
