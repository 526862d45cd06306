// A cryptographic random source (OpenSSL's generator) for tokens and identifiers.
// Game rolls use their own seeded generator; this one is never reproducible.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

// n unpredictable bytes; throws std::runtime_error when the generator cannot deliver.
std::string secureRandomBytes(size_t n);
// n random bytes as 2n lowercase hexadecimal characters.
std::string secureRandomHex(size_t n);

}  // namespace eng
