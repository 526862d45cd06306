// A property-list sprite sheet (format 2: frames with their regions, metadata naming the
// texture) and its texture, PNG or .pvr.ccz, packed row by row in the manifest's order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/resgen/Encoders.h"
#include "tools/resgen/Expansion.h"
#include "tools/resgen/TextPainter.h"

namespace resgen {

struct SheetFiles {
  std::string texturePath;  // beside the sheet, same name ending .png or .pvr.ccz
  Bytes texture;
  std::string plist;
};

// Throws BadItem (Painters.h) for a bad frame or setting.
SheetFiles makeSheet(const Sheet& sheet, TextPainter& text);

}  // namespace resgen
