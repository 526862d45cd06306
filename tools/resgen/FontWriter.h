// A bitmap font in the .fnt text format with its page picture beside it (same name, .png):
// each character of chars= rendered from the CJK font at fontSize=, coloured and outlined.
#pragma once

#include <string>

#include "tools/resgen/Encoders.h"
#include "tools/resgen/Expansion.h"
#include "tools/resgen/TextPainter.h"

namespace resgen {

struct FontFiles {
  std::string pagePath;
  Bytes page;
  std::string fnt;
};

// Throws BadItem (Painters.h) for a bad setting.
FontFiles makeFont(const Item& item, TextPainter& text);

}  // namespace resgen
