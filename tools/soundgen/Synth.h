// Turns a sound's notes into 16-bit mono samples at 44.1 kHz, the same samples on every run,
// one note after another with no gaps.
#pragma once

#include <cstdint>
#include <vector>

#include "Manifest.h"

namespace soundgen {

constexpr int kSampleRate = 44100;

std::vector<int16_t> synthesize(const Sound& sound);

}  // namespace soundgen
