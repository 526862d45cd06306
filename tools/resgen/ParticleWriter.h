// The talisman particle files (docs/particle-format.md): a glow behind the picture and stars
// rising from below it, tinted by the talisman's type.
#pragma once

#include <string>

#include "tools/resgen/Expansion.h"

namespace resgen {

// The property-list text of a `particles` item: style=glow|stars, type=1-4, texture=<file>.
std::string makeParticleFile(const Item& item);

}  // namespace resgen
