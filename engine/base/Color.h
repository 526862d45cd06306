// Colours as the screens give them: 8-bit RGB tints and RGBA fills.
#pragma once

#include <cstdint>

namespace eng {

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  static constexpr Color3B white() { return {255, 255, 255}; }
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

}  // namespace eng
