// Random text from the operating system's cryptographic source, for login tokens and seeds.
#pragma once

#include <cstdint>
#include <string>

namespace gs {

// `bytes` random bytes written as lower-case hexadecimal (2 × bytes characters).
std::string secureRandomHex(std::size_t bytes);
std::uint64_t secureRandomU64();

}  // namespace gs
