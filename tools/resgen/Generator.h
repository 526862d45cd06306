// Makes every file of an expanded manifest under the output root. A file whose bytes would not
// change is left alone, so a rebuild touches only what the manifest or the tables changed.
#pragma once

#include <string>
#include <vector>

#include "tools/resgen/Expansion.h"
#include "tools/resgen/TextPainter.h"

namespace resgen {

struct GenerateReport {
  int written = 0, unchanged = 0;
  std::vector<std::string> errors;  // "line N: path: reason"
};

GenerateReport generate(const Expanded& all, TextPainter& text, const std::string& outRoot);

}  // namespace resgen
