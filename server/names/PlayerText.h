// The characters a player's own text may hold (names, and every text a player stores for
// others to see): well-formed UTF-8 without control and format characters (Unicode Cc, Cf),
// line and paragraph separators (Zl, Zp) or any space but the ASCII one. These would let a name
// look like another, read backwards, break a line or look empty.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace gs {

// The number of characters, or nothing when one is refused (or the bytes are not UTF-8).
// A name refuses the ASCII space as well.
std::optional<std::size_t> playerTextLength(std::string_view text, bool asciiSpaceAllowed);

}  // namespace gs
