// Reads our layout JSON (docs/layout-format.md) into widget descriptions. Strict: an unknown
// type or field, a field the type does not take, or a value of the wrong form fails the file with
// the place it was found, so a typo in a hand-edited layout is caught at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/layout/LayoutSpec.h"

namespace eng::layout {

inline constexpr int kLayoutVersion = 1;

// Nothing, with "source: root/children[2](Name): reason" in *error, when the text is not a
// valid layout.
std::optional<LayoutDocument> parseLayout(std::string_view text, const std::string& source,
                                          std::string* error);

// The names of a kind as files spell them ("Panel", "Button", ...).
const char* kindName(WidgetKind kind);

}  // namespace eng::layout
