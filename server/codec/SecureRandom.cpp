// RAND_bytes wrappers; a failing source is a fault of the machine, never papered over.
#include "server/codec/SecureRandom.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace gs {

namespace {
void fill(unsigned char* out, std::size_t n) {
  if (RAND_bytes(out, static_cast<int>(n)) != 1)
    throw std::runtime_error("the cryptographic random source failed");
}
}  // namespace

std::string secureRandomHex(std::size_t bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::vector<unsigned char> raw(bytes);
  fill(raw.data(), raw.size());
  std::string hex;
  hex.reserve(bytes * 2);
  for (unsigned char c : raw) {
    hex.push_back(kHex[c >> 4]);
    hex.push_back(kHex[c & 0xF]);
  }
  return hex;
}

std::uint64_t secureRandomU64() {
  std::uint64_t v = 0;
  fill(reinterpret_cast<unsigned char*>(&v), sizeof v);
  return v;
}

}  // namespace gs
