// File bytes for a picture: PNG (libpng), JPEG (SDL_image) and our .pvr.ccz texture container
// (a 16-byte "CCZ!" header and a zlib stream of a PVR v3 RGBA8888 picture). Every encoder is
// deterministic: the same picture gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/resgen/Image.h"

namespace resgen {

using Bytes = std::vector<uint8_t>;

Bytes encodePng(const Image& img);
Bytes encodeJpeg(const Image& img, int quality = 90);
Bytes encodePvrCcz(const Image& img);
// By the path's ending: .png, .jpg/.jpeg or .pvr.ccz. Throws std::runtime_error for others.
Bytes encodeFor(const std::string& path, const Image& img);

}  // namespace resgen
