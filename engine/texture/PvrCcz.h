// Our compressed texture container: a 16-byte "CCZ!" header (big-endian: compression 0 = zlib,
// version, reserved, uncompressed length) and a zlib stream of a PVR v3 RGBA8888 picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/texture/ImageDecoder.h"

namespace eng {

bool looksLikePvrCcz(const std::vector<uint8_t>& bytes);
std::optional<DecodedImage> decodePvrCcz(const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace eng
