// Breaking UTF-8 text into lines: at line breaks, and to fit a width (Chinese between any two
// characters, Latin words at spaces unless a word alone is too wide). Measures the result.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class Font;

struct TextLayout {
  std::vector<std::u32string> lines;
  std::vector<int> widths;
  // Widest line by the line height times the lines.
  Size size;
};

// Invalid bytes become U+FFFD; nothing is dropped silently.
std::u32string decodeUtf8(std::string_view text);
// maxWidth 0 or less: no wrapping.
TextLayout layoutText(Font& font, std::string_view text, double maxWidth);

}  // namespace eng
