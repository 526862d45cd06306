// libFuzzer target: whatever arrives after "/api/" must decode to a well-formed envelope or to a
// fault, never crash, hang or read out of bounds. The first byte picks the input's form: odd, the
// rest is the path text as sent; even, the rest is envelope JSON, base64-encoded first, so the
// fuzzer reaches the JSON and key checks quickly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/codec/Base64.h"
#include "server/commands/Params.h"
#include "server/protocol/Envelope.h"
#include "server/protocol/Signature.h"

namespace {
void require(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string text = (data[0] & 1) ? rest : gs::base64Encode(rest);
  gs::EnvelopeOutcome out = gs::decodeEnvelope(text);
  if (!out.envelope) {
    require(!out.error.empty());
    return 0;
  }
  const gs::Envelope& e = *out.envelope;
  require(e.params.is_object());
  require(e.signature.size() == 32);
  for (char ch : e.signature) require((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'));
  require(!e.mac || (!e.mac->empty() && e.mac->size() <= gs::kMaxMacBytes));
  require(!e.seq || *e.seq >= 0);
  require(e.time >= 0 && e.command >= 0);
  gs::signatureMatches(e, "Qx7mK2vR");
  static const gs::ParamSpec declared = gs::ParamSpec()
                                        .integer("num", 1, 1000000000)
                                        .integer("ty", 1, 2, gs::ParamSpec::Need::Optional)
                                        .text("Name", 48, gs::ParamSpec::Need::Optional)
                                        .textOrNumber("ptid", 128);
  gs::ParamsOutcome params = declared.check(e.params);
  require(params.params.has_value() != !params.error.empty());
  return 0;
}
