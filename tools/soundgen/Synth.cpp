// The tone generator: each note shaped by a short attack and release; bells and hits die away.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kLevel = 0.45 * 32767;

double tone(Wave wave, double hertz, double t) {
  double ph = hertz * t;
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * ph);
    case Wave::Triangle: {
      double f = ph - std::floor(ph);
      return 4 * std::abs(f - 0.5) - 1;
    }
    case Wave::Square:  // the first odd harmonics only: a soft square
      return (std::sin(kTwoPi * ph) + std::sin(3 * kTwoPi * ph) / 3 +
              std::sin(5 * kTwoPi * ph) / 5) *
             0.8;
    case Wave::Bell:
      return (std::sin(kTwoPi * ph) + 0.4 * std::sin(2.76 * kTwoPi * ph)) / 1.4 *
             std::exp(-t / 0.25);
    case Wave::Noise:
      return 0;  // made by the caller
  }
  return 0;
}
}  // namespace

std::vector<int16_t> synthesize(const Sound& sound) {
  std::vector<int16_t> out;
  uint32_t seed = 0x2545F491u;  // fixed, so every build writes the same file
  double lowpass = 0;
  for (const Note& n : sound.notes) {
    double seconds = n.beats * 60.0 / sound.bpm;
    auto count = static_cast<size_t>(std::lround(seconds * kSampleRate));
    double attack = std::min(0.005, seconds / 4), release = std::min(0.03, seconds / 4);
    for (size_t i = 0; i < count; ++i) {
      double t = static_cast<double>(i) / kSampleRate;
      double v = 0;
      if (n.hertz > 0) {
        if (sound.wave == Wave::Noise) {
          seed = seed * 1664525u + 1013904223u;
          double white = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2 - 1;
          lowpass = 0.55 * lowpass + 0.45 * white;
          v = lowpass * std::exp(-t / (seconds / 3));
        } else {
          v = tone(sound.wave, n.hertz, t);
        }
        double env = std::min({1.0, t / attack, (seconds - t) / release});
        v *= std::max(env, 0.0);
      }
      out.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * kLevel)));
    }
  }
  return out;
}

}  // namespace soundgen
