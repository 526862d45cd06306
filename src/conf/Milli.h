// Exact decimal values of the tables and constants, held as whole thousandths so that game
// formulas floor the way the numbers read (19 + 45 x 4.6 is 226, not 225).
#pragma once

#include <cstdint>
#include <stdexcept>

namespace conf {

struct Milli {
  std::int64_t thousandths = 0;

  static constexpr std::int64_t kScale = 1000;

  static constexpr Milli whole(std::int64_t n) { return Milli{n * kScale}; }
  // Parses the digits of a decimal such as "4.5" or "0.05" exactly; at most three decimals.
  static constexpr Milli parse(const char* text) {
    std::int64_t whole = 0, frac = 0;
    int decimals = 0;
    bool negative = false, point = false;
    const char* p = text;
    if (*p == '-') {
      negative = true;
      ++p;
    }
    if (*p == '\0') throw std::invalid_argument("Milli: empty number");
    for (; *p != '\0'; ++p) {
      if (*p == '.' && !point) {
        point = true;
        continue;
      }
      if (*p == '\'') continue;
      if (*p < '0' || *p > '9') throw std::invalid_argument("Milli: not a decimal number");
      if (point) {
        if (++decimals > 3) throw std::invalid_argument("Milli: more than three decimals");
        frac = frac * 10 + (*p - '0');
      } else {
        whole = whole * 10 + (*p - '0');
      }
    }
    for (int d = decimals; d < 3; ++d) frac *= 10;
    std::int64_t v = whole * kScale + frac;
    return Milli{negative ? -v : v};
  }

  // Largest whole number not above the value.
  constexpr std::int64_t floor() const {
    std::int64_t q = thousandths / kScale;
    return (thousandths % kScale != 0 && thousandths < 0) ? q - 1 : q;
  }
  constexpr double toDouble() const { return static_cast<double>(thousandths) / kScale; }

  friend constexpr Milli operator+(Milli a, Milli b) {
    return Milli{a.thousandths + b.thousandths};
  }
  friend constexpr Milli operator-(Milli a, Milli b) {
    return Milli{a.thousandths - b.thousandths};
  }
  friend constexpr Milli operator*(Milli a, std::int64_t n) { return Milli{a.thousandths * n}; }
  friend constexpr Milli operator*(std::int64_t n, Milli a) { return Milli{a.thousandths * n}; }
  friend constexpr bool operator==(Milli, Milli) = default;
  friend constexpr auto operator<=>(Milli, Milli) = default;
};

// 0.05_milli is exactly fifty thousandths.
consteval Milli operator""_milli(const char* text) { return Milli::parse(text); }

}  // namespace conf
