// A node's drawing program as a value: ordinary textured drawing, or grey with luma weights and
// an alpha factor. Numbers are kept in six-decimal fixed point so equal programs compare equal.
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

struct DrawProgram {
  static constexpr int64_t kOne = 1000000;  // 1.0 in six-decimal units

  enum class Kind : uint8_t { Normal, Grey };
  Kind kind = Kind::Normal;
  int64_t wr = 0, wg = 0, wb = 0, fa = kOne;

  static DrawProgram normal() { return {}; }
  // Rec. 709 luma, alpha kept.
  static DrawProgram grey() { return {Kind::Grey, 212600, 715200, 72200, kOne}; }
  // The same grey, alpha divided by five.
  static DrawProgram greyFade() { return {Kind::Grey, 212600, 715200, 72200, 200000}; }
  // Any weights and alpha factor, each rounded to six decimals.
  static DrawProgram parametric(double wr, double wg, double wb, double fa) {
    return {Kind::Grey, units(wr), units(wg), units(wb), units(fa)};
  }

  bool isGrey() const { return kind == Kind::Grey; }
  bool operator==(const DrawProgram&) const = default;

  static int64_t units(double v) { return static_cast<int64_t>(std::llround(v * kOne)); }
};

}  // namespace eng
