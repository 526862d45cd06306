// Replacing a whole file so that a reader (or a crash) sees the old content or the new, never
// a half-written mix: the data goes to a temporary file beside it that is renamed over it.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// Creates missing parent folders. False (and logged) on any failure; the old file then stays.
bool writeFileAtomically(const std::string& path, std::string_view data);

}  // namespace eng
