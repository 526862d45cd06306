// Error objects and the base64 wrapping of replies.
#include "server/protocol/Reply.h"

#include "server/codec/Base64.h"
#include "server/codec/Json.h"

namespace gs {

nlohmann::json errorReply(ReplyCode code, std::string_view message) {
  nlohmann::json reply = {{"c", static_cast<int>(code)}};
  reply[code == ReplyCode::ForcedRelogin ? "error" : "d"] = std::string(message);
  return reply;
}

std::string encodeReply(const nlohmann::json& reply) { return base64Encode(dumpJson(reply)); }

}  // namespace gs
