// Colour settings of the manifest: "#rrggbb", "#rrggbbaa", or q1 to q5 for the quality
// colours (white, green, blue, purple, orange; other numbers grey) that icons and frames share.
#pragma once

#include <optional>
#include <string>

#include "tools/resgen/Image.h"

namespace resgen {

std::optional<Rgba> parseColor(const std::string& text);
Rgba qualityColor(int quality);

}  // namespace resgen
