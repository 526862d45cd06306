// Bytes as lowercase hexadecimal text, two characters per byte.
#pragma once

#include <string>
#include <string_view>

namespace eng {

inline std::string toHexLower(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 0x0f];
  }
  return out;
}

}  // namespace eng
