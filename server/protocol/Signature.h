// The request signature: MD5 hex of u|c|t|key, with numbers as whole decimals.
#pragma once

#include <string>
#include <string_view>

#include "server/protocol/Envelope.h"

namespace gs {

std::string expectedSignature(const Envelope& envelope, std::string_view key);
// Compares in constant time, so the answer time tells nothing about the right signature.
bool signatureMatches(const Envelope& envelope, std::string_view key);

}  // namespace gs
