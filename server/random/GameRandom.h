// The one generator behind every random game result (names now; draws, drops and shop goods
// later). --seed fixes it so tests can reproduce a run; otherwise it is seeded at start.
// Request threads share it, so each draw holds its lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>

namespace gs {

class GameRandom {
 public:
  explicit GameRandom(std::uint64_t seed) : engine_(seed) {}

  // A whole number from lo to hi, both included.
  std::int64_t between(std::int64_t lo, std::int64_t hi) {
    std::lock_guard lock(mutex_);
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(engine_);
  }

 private:
  std::mutex mutex_;
  std::mt19937_64 engine_;
};

}  // namespace gs
