// The extra attribute lines of a talisman at a level: each a lit or dark mark beside its text,
// stacked from the top left; the refine screen and the talisman package both show them.
#pragma once

#include "common/TalismanData.h"
#include "engine/node/Node.h"

namespace TalismanAttrLines {

struct Style {
  double textWidth = 370;
  double markGap = 3;
  int fontSize = 18;
};

// A node whose top-left corner is its origin; lines go down from it.
eng::Ptr<eng::Node> create(const TalismanData& talisman, int level, const Style& style);
// The height of what create() made.
double heightOf(const eng::Node* lines);

}  // namespace TalismanAttrLines
