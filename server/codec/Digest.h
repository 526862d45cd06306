// Message digests and the constant-time comparison used by the signature and token checks.
// All three go through OpenSSL's libcrypto.
#pragma once

#include <string>
#include <string_view>

namespace gs {

// MD5 of the bytes as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view bytes);
// SHA-256 of the bytes as 32 raw bytes.
std::string sha256(std::string_view bytes);
// True when both texts are equal; the time taken does not depend on where they differ.
bool constantTimeEqual(std::string_view a, std::string_view b);

}  // namespace gs
