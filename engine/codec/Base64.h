// Standard base64 (RFC 4648 section 4): "+" and "/", "=" padding, no line breaks.
// Decoding is strict, so a damaged reply is reported instead of read as something else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

std::string base64Encode(std::string_view bytes);
// Nothing unless text is whole 4-character groups of the alphabet, padded only at the end and
// with zero bits after the last byte.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace eng
