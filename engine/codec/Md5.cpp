// MD5 through OpenSSL's EVP digest interface.
#include "engine/codec/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "engine/codec/Hex.h"

namespace eng {

// Hashes the bytes in one EVP_Digest call and hands the raw digest to toHexLower; a failure in
// OpenSSL throws.
std::string md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr) != 1)
    throw std::runtime_error("MD5 digest failed");
  // EVP_Digest sets len to 16 for MD5, and only that part of the larger buffer is used.
  return toHexLower(std::string_view(reinterpret_cast<const char*>(digest), len));
}

}  // namespace eng
