// Envelope decoding: every fault is reported, nothing throws.
#include "server/protocol/Envelope.h"

#include <cctype>

#include "server/codec/Base64.h"
#include "server/codec/Json.h"

namespace gs {

namespace {

// Decodes a request's base64 text into an Envelope, checking size, base64, JSON and then each
// field in turn. The first fault ends the work, and the outcome carries either the envelope or the
// reason. The signature is checked for its form only. The parameters are moved out of the document
// early, so later checks on them read e.params.
EnvelopeOutcome fault(std::string why) { return EnvelopeOutcome{std::nullopt, std::move(why)}; }

// Null counts as absent. The pointer refers into the object, which must outlive it.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

bool isDecimalId(std::string_view text) {
  // Fifteen digits fit a 64-bit integer, so the std::stoll in decodeEnvelope cannot overflow.
  if (text.empty() || text.size() > 15) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  return true;
}

bool isDeviceText(std::string_view text) {
  // Printable ASCII only; an empty text passes.
  if (text.size() > kMaxMacBytes) return false;
  for (unsigned char ch : text)
    if (ch < 0x20 || ch > 0x7E) return false;
  return true;
}

}  // namespace

EnvelopeOutcome decodeEnvelope(std::string_view base64Text) {
  // Checked before decoding, so an oversized text costs no decoding or parsing.
  if (base64Text.size() > kMaxEnvelopeText) return fault("envelope too long");
  auto bytes = base64Decode(base64Text);
  if (!bytes) return fault("envelope is not base64");
  auto doc = parseJson(*bytes);
  if (!doc) return fault("envelope is not JSON");
  if (!doc->is_object()) return fault("envelope is not an object");

  Envelope e;
  const nlohmann::json* c = member(*doc, "c");
  auto command = c ? wholeNumber(*c) : std::nullopt;
  if (!command || *command < 0 || *command > 1000000) return fault("c is not a command number");
  e.command = *command;

  auto p = doc->find("p");
  if (p == doc->end() || p->is_null()) return fault("p is missing");
  // An empty parameter table may arrive as [] from encoders that cannot tell lists from maps.
  if (p->is_array() && p->empty()) e.params = nlohmann::json::object();
  else if (p->is_object()) e.params = std::move(*p);
  else return fault("p is not an object");

  const nlohmann::json* t = member(*doc, "t");
  auto time = t ? wholeNumber(*t) : std::nullopt;
  if (!time || *time < 0) return fault("t is not a time");
  e.time = *time;

  const nlohmann::json* u = member(*doc, "u");
  if (!u) return fault("u is missing");
  if (u->is_string()) {
    const auto& text = u->get_ref<const std::string&>();
    // The text "-1" is kept but leaves user unset, as the number -1 does below.
    if (text == "-1") {
      e.userText = text;
    } else if (isDecimalId(text)) {
      // The text is kept as sent: "007" gives user 7 but userText "007".
      e.userText = text;
      e.user = std::stoll(text);
    } else {
      return fault("u is not a player id");
    }
  } else if (auto id = wholeNumber(*u); id && *id >= -1) {
    e.userText = std::to_string(*id);
    if (*id != -1) e.user = *id;
  } else {
    return fault("u is not a player id");
  }

  const nlohmann::json* s = member(*doc, "s");
  if (!s || !s->is_string() || s->get_ref<const std::string&>().size() != 32)
    return fault("s is not a signature");
  for (char ch : s->get_ref<const std::string&>()) {
    if (!std::isxdigit(static_cast<unsigned char>(ch))) return fault("s is not a signature");
    // Lowercased, so both spellings of the hex digits give the same stored signature.
    e.signature.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  }

  if (const nlohmann::json* tk = member(*doc, "tk")) {
    if (!tk->is_string() || tk->get_ref<const std::string&>().size() > 256)
      return fault("tk is not a token");
    e.token = tk->get<std::string>();
  }

  // Only the type is checked; the value is not kept.
  if (const nlohmann::json* v = member(*doc, "v"); v && !v->is_string())
    return fault("v is not a version text");

  // The server id may stand in three places, each optional. Where several are given they must
  // agree: 3 and 3 pass, 3 and 4 are a fault.
  for (auto [holder, key] : {std::pair{&*doc, "m"}, {&*doc, "Server"}, {&e.params, "Server"}}) {
    const nlohmann::json* id = member(*holder, key);
    if (!id) continue;
    auto n = wholeNumber(*id);
    if (!n) return fault(std::string(key) + " is not a server id");
    if (e.serverId && *e.serverId != *n) return fault("the server ids disagree");
    e.serverId = *n;
  }

  if (const nlohmann::json* mac = member(e.params, "Mac")) {
    if (!mac->is_string() || !isDeviceText(mac->get_ref<const std::string&>()))
      return fault("p.Mac is not a device identifier");
    // An empty Mac is accepted and leaves e.mac unset, like a missing one.
    if (!mac->get_ref<const std::string&>().empty()) e.mac = mac->get<std::string>();
  }

  if (const nlohmann::json* seq = member(e.params, "Seq")) {
    auto n = wholeNumber(*seq);
    // A missing counter is accepted, but one that is present must be a whole number from 0 up.
    if (!n || *n < 0) return fault("p.Seq is not a counter");
    e.seq = *n;
  }

  return EnvelopeOutcome{std::move(e), {}};
}

}  // namespace gs
