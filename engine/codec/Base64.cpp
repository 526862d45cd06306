// Base64 on OpenSSL's block coder; the strict checks it lacks (whitespace, padding position,
// stray bits) come first.
#include "engine/codec/Base64.h"

#include <openssl/evp.h>

namespace eng {
namespace {

int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The number of padding characters when text is canonical base64, else -1.
int checkCanonical(std::string_view text) {
  if (text.size() % 4 != 0) return -1;
  if (text.empty()) return 0;
  size_t pad = 0;
  if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  for (size_t i = 0; i < text.size() - pad; ++i)
    if (sextet(text[i]) < 0) return -1;
  if (pad > 0) {
    // The bits after the last whole byte must be zero.
    int last = sextet(text[text.size() - pad - 1]);
    int mask = pad == 2 ? 0x0f : 0x03;
    if (last & mask) return -1;
  }
  return static_cast<int>(pad);
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out;
  if (bytes.empty()) return out;
  // EVP_EncodeBlock takes an int length; feed it in chunks of whole 3-byte groups.
  constexpr size_t kChunk = 3 * (1 << 20);
  out.reserve((bytes.size() + 2) / 3 * 4);
  while (!bytes.empty()) {
    size_t n = bytes.size() > kChunk ? kChunk : bytes.size();
    std::string block((n + 2) / 3 * 4 + 1, '\0');
    int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(block.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(n));
    out.append(block.data(), static_cast<size_t>(written));
    bytes.remove_prefix(n);
  }
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  int pad = checkCanonical(text);
  if (pad < 0) return std::nullopt;
  std::string out;
  if (text.empty()) return out;
  constexpr size_t kChunk = 4 * (1 << 20);
  out.reserve(text.size() / 4 * 3);
  while (!text.empty()) {
    size_t n = text.size() > kChunk ? kChunk : text.size();
    std::string block(n / 4 * 3, '\0');
    int written =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(block.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(n));
    if (written < 0) return std::nullopt;
    out.append(block.data(), static_cast<size_t>(written));
    text.remove_prefix(n);
  }
  // The block coder writes the padded group out in full; drop the padding's bytes.
  out.resize(out.size() - static_cast<size_t>(pad));
  return out;
}

}  // namespace eng
