// MD5, SHA-256 and CRYPTO_memcmp wrappers.
#include "server/codec/Digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace gs {

namespace {
// Hashes through one helper, using algorithm objects fetched on first use and then shared by later
// calls. md5Hex spells the raw bytes out as text, while sha256 returns them as they are.
std::string digest(const EVP_MD* md, std::string_view bytes) {
  // A failed fetch stays null in its static, so later calls throw here too.
  if (!md) throw std::runtime_error("digest algorithm unavailable");
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, md, nullptr) != 1)
    throw std::runtime_error("digest failed");
  // The length is passed because a digest may contain zero bytes.
  return std::string(reinterpret_cast<const char*>(out.data()), size);
}
// OpenSSL 3 looks an algorithm up on every use unless it was fetched once; these stay for the
// process's life.
const EVP_MD* md5() {
  static const EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  return md;
}
const EVP_MD* sha256Md() {
  static const EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return md;
}

}  // namespace

std::string md5Hex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string raw = digest(md5(), bytes);
  std::string hex;
  hex.reserve(raw.size() * 2);
  // Unsigned, so c >> 4 stays within 0 to 15: 0xA7 gives "a", then "7".
  for (unsigned char c : raw) {
    hex.push_back(kHex[c >> 4]);
    hex.push_back(kHex[c & 0xF]);
  }
  return hex;
}

std::string sha256(std::string_view bytes) { return digest(sha256Md(), bytes); }

bool constantTimeEqual(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads a.size() bytes from both, so the lengths must match first.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace gs
