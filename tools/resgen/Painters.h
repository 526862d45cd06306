// The placeholder styles, each a function of the item's settings: panels and buttons lettered
// with their role, quality-coloured icons with a name and an id, icon borders, corner marks, stars,
// a round cut mask, bars, slider knobs, ticks, words, animation bursts and char-map strips.
#pragma once

#include <stdexcept>
#include <string>

#include "tools/resgen/Expansion.h"
#include "tools/resgen/Image.h"
#include "tools/resgen/TextPainter.h"

namespace resgen {

struct BadItem : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "WxH" of the key; throws BadItem when it is missing or unreadable.
std::pair<int, int> sizeOf(const Item& item, const std::string& key = "size");
// Throws BadItem for an unknown style or a bad setting.
Image paint(const Item& item, TextPainter& text);

}  // namespace resgen
