// MPEG-1 Layer III encoding with LAME at fixed settings (mono, constant bit rate, no tags), so
// the same samples always give the same file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Throws std::runtime_error when LAME refuses.
std::vector<unsigned char> encodeMp3(const std::vector<int16_t>& samples, int sampleRate, int kbps);

}  // namespace soundgen
