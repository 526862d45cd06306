// Reply codes below zero that the request client handles itself.
#pragma once

namespace ReplyCode {
inline constexpr int TokenExpired = -10;
inline constexpr int ForcedRelogin = -8;
}  // namespace ReplyCode
