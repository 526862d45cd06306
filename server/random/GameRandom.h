// The one generator behind every random game result (names now; draws, drops and shop goods
// later). --seed fixes it so tests can reproduce a run; otherwise it is seeded at start.
#pragma once

#include <cstdint>
#include <random>

namespace gs {

class GameRandom {
 public:
  explicit GameRandom(std::uint64_t seed) : engine_(seed) {}

  // A whole number from lo to hi, both included.
  std::int64_t between(std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(engine_);
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace gs
