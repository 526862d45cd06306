// Signature text and check.
#include "server/protocol/Signature.h"

#include "server/codec/Digest.h"

namespace gs {

// The user part is userText, not the optional user id, so a request without an account still has
// text to sign: u "-1", c 3 and t 1700000000 give "-1|3|1700000000|" followed by the key.
std::string expectedSignature(const Envelope& envelope, std::string_view key) {
  std::string text = envelope.userText;
  text.append("|").append(std::to_string(envelope.command));
  text.append("|").append(std::to_string(envelope.time));
  text.append("|").append(key);
  return md5Hex(text);
}

bool signatureMatches(const Envelope& envelope, std::string_view key) {
  return constantTimeEqual(expectedSignature(envelope, key), envelope.signature);
}

}  // namespace gs
