// Turns file bytes into premultiplied pixels: PNG and JPEG through SDL_image, .pvr.ccz ourselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct DecodedImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // premultiplied 0xAARRGGBB, rows from the top
};

std::optional<DecodedImage> decodeImage(const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace eng
