// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks) over OpenSSL.
// Decoding is strict: any character outside the alphabet or misplaced padding is a fault.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gs {

std::string base64Encode(std::string_view bytes);
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace gs
