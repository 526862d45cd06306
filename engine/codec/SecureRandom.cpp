// RAND_bytes, asked for at most INT_MAX bytes at a time.
#include "engine/codec/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "engine/codec/Hex.h"

namespace eng {

// Fills a string piece by piece from OpenSSL's generator and returns it only when complete; the
// hex form builds on it and fails by the same exception.
std::string secureRandomBytes(size_t n) {
  std::string out(n, '\0');
  size_t done = 0;
  while (done < n) {
    // The minimum is taken in size_t, so the cast to int cannot overflow.
    int chunk = static_cast<int>(std::min<size_t>(n - done, INT_MAX));
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data() + done), chunk) != 1)
      throw std::runtime_error("secure random source failed");
    done += static_cast<size_t>(chunk);
  }
  return out;
}

std::string secureRandomHex(size_t n) { return toHexLower(secureRandomBytes(n)); }

}  // namespace eng
