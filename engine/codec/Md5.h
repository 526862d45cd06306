// MD5 digests as 32 lowercase hexadecimal characters (request signatures, file checks).
#pragma once

#include <string>
#include <string_view>

namespace eng {

std::string md5Hex(std::string_view bytes);

}  // namespace eng
