// Colour parsing and the quality palette.
#include "tools/resgen/Colors.h"

#include <cctype>

namespace resgen {

// Turns a colour setting into an Rgba: a short "q" number goes through the quality palette, "#"
// text is read as hex bytes, and other text gives nullopt instead of a guessed colour.
Rgba qualityColor(int q) {
  switch (q) {
    case 2:
      return {47, 158, 68, 255};
    case 3:
      return {28, 126, 214, 255};
    case 4:
      return {156, 54, 181, 255};
    case 5:
      return {232, 89, 12, 255};
    default:
      return {150, 150, 150, 255};
  }
}

std::optional<Rgba> parseColor(const std::string& t) {
  if (t.size() >= 2 && t.size() <= 4 && t[0] == 'q') {
    for (size_t i = 1; i < t.size(); ++i)
      if (!std::isdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
    // At most three digits reach this point, so stoi cannot overflow.
    return qualityColor(std::stoi(t.substr(1)));
  }
  if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return std::nullopt;
  for (size_t i = 1; i < t.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
  auto byte = [&](size_t i) {
    return static_cast<uint8_t>(std::stoi(t.substr(i, 2), nullptr, 16));
  };
  // "#ff8000" gives 255, 128, 0 and, having no fourth pair, alpha 255.
  return Rgba{byte(1), byte(3), byte(5), t.size() == 9 ? byte(7) : uint8_t{255}};
}

}  // namespace resgen
