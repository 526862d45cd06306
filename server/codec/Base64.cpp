// Base64 through OpenSSL's block codec, with the strict checks the block codec leaves out.
#include "server/codec/Base64.h"

#include <openssl/evp.h>

#include <limits>

namespace gs {

namespace {
// Converts whole buffers with one OpenSSL block call each way. Decoding first checks length,
// alphabet and padding, because EVP_DecodeBlock skips surrounding whitespace and counts padding as
// data.
bool inAlphabet(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
         ch == '+' || ch == '/';
}
}  // namespace

std::string base64Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Four characters per started group of three bytes: 4 bytes give 4 * (6 / 3) = 8.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  // EVP_EncodeBlock takes an int length; replies stay far below that.
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  if (text.empty()) return std::string();
  if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return std::nullopt;
  std::size_t padding = 0;
  // The length is at least 4 here, so size() - 2 is in range. A third "=" counts as text and fails
  // the alphabet check.
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < text.size() - padding; ++i)
    if (!inAlphabet(text[i])) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // "QQ==" decodes to 3 bytes; less 2 for padding, 1 remains.
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

}  // namespace gs
