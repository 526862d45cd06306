// decodeEnvelope and the signature over it.
#include <gtest/gtest.h>

#include "server/codec/Base64.h"
#include "server/protocol/Envelope.h"
#include "server/protocol/Signature.h"

using namespace gs;
using nlohmann::json;

namespace {
// Checks envelope decoding by starting from one well-formed envelope and altering it. good returns
// a new copy on each call, and decode serialises and base64-encodes it before handing it to
// decodeEnvelope. The tests cover the decoded fields, the accepted forms of the user, faults in
// single keys, keys that may be absent and the length limit.
json good() {
  return {{"c", 42}, {"p", {{"num", 10}, {"Mac", "dev-1"}, {"Seq", 7}, {"Server", 1}}},
          {"t", 1700000123}, {"u", 10001}, {"m", 1}, {"v", "1.0"}, {"tk", "tok"}, {"Server", 1},
          {"s", "E6735C7CB948BE98467B1D50DEC58BD0"}};
}
EnvelopeOutcome decode(const json& e) { return decodeEnvelope(base64Encode(e.dump())); }
}  // namespace

TEST(Envelope, AWellFormedEnvelopeDecodesAndItsSignatureChecks) {
  EnvelopeOutcome out = decode(good());
  ASSERT_TRUE(out.envelope) << out.error;
  const Envelope& e = *out.envelope;
  EXPECT_EQ(e.command, 42);
  EXPECT_EQ(e.time, 1700000123);
  EXPECT_EQ(e.user, 10001);
  EXPECT_EQ(e.userText, "10001");
  EXPECT_EQ(e.mac, "dev-1");
  EXPECT_EQ(e.seq, 7);
  EXPECT_EQ(e.serverId, 1);
  EXPECT_EQ(e.token, "tok");
  EXPECT_EQ(e.signature, "e6735c7cb948be98467b1d50dec58bd0") << "compared lower-cased";
  EXPECT_TRUE(signatureMatches(e, "Qx7mK2vR"));
  // A key that differs in its last character alone must already fail.
  EXPECT_FALSE(signatureMatches(e, "Qx7mK2vS"));
}

TEST(Envelope, UIsAnIdOrMinusOneInEitherForm) {
  struct Case {
    json u;
    std::optional<std::int64_t> user;
    const char* text;
  };
  // userText is the normalised form: 10001.0 becomes "10001", and -1 keeps its text although user
  // is empty.
  for (const Case& c : {Case{"-1", std::nullopt, "-1"}, Case{-1, std::nullopt, "-1"},
                        Case{10001, 10001, "10001"}, Case{"10001", 10001, "10001"},
                        Case{10001.0, 10001, "10001"}}) {
    json e = good();
    // The signature is not recomputed for the new user, yet decoding succeeds: checking it is the
    // separate step signatureMatches.
    e["u"] = c.u;
    EnvelopeOutcome out = decode(e);
    ASSERT_TRUE(out.envelope) << c.u.dump();
    EXPECT_EQ(out.envelope->user, c.user);
    EXPECT_EQ(out.envelope->userText, c.text);
  }
}

TEST(Envelope, MalformedKeysAreFaults) {
  // Each entry spoils a single key, so a refusal can be put down to that key; the index in the
  // failure message tells which entry it was.
  const std::vector<std::function<void(json&)>> breakIt = {
      [](json& e) { e["u"] = "abc"; },
      [](json& e) { e["u"] = -2; },
      [](json& e) { e["u"] = json::array(); },
      [](json& e) { e.erase("u"); },
      [](json& e) { e["c"] = -1; },
      [](json& e) { e["c"] = 4.2; },
      [](json& e) { e.erase("c"); },
      [](json& e) { e["t"] = -5; },
      [](json& e) { e["t"] = "now"; },
      [](json& e) { e["p"] = json::array({1}); },
      [](json& e) { e["p"] = "x"; },
      [](json& e) { e["s"] = "abc"; },
      [](json& e) { e["s"] = 12345; },
      [](json& e) { e["tk"] = 5; },
      [](json& e) { e["v"] = 1.0; },
      [](json& e) { e["m"] = 2; },
      [](json& e) { e["Server"] = "one"; },
      [](json& e) { e["p"]["Mac"] = std::string(129, 'm'); },
      [](json& e) { e["p"]["Mac"] = "tab\there"; },
      [](json& e) { e["p"]["Mac"] = 77; },
      [](json& e) { e["p"]["Seq"] = 1.5; },
      [](json& e) { e["p"]["Seq"] = -1; },
  };
  for (std::size_t i = 0; i < breakIt.size(); ++i) {
    // A new copy each round keeps one case's damage out of the next.
    json e = good();
    breakIt[i](e);
    EnvelopeOutcome out = decode(e);
    EXPECT_FALSE(out.envelope) << "case " << i << ": " << e.dump();
    // A refusal must also come with a reason.
    EXPECT_FALSE(out.error.empty());
  }
}

TEST(Envelope, OptionalKeysMayBeMissingOrNull) {
  json e = good();
  e.erase("tk");
  e.erase("m");
  e.erase("Server");
  e["v"] = nullptr;
  // An empty array passes for p and is decoded as an object, whereas the array holding one element
  // in the malformed cases is refused. With no Mac or Seq inside, both fields come back empty.
  e["p"] = json::array();
  EnvelopeOutcome out = decode(e);
  ASSERT_TRUE(out.envelope) << out.error;
  EXPECT_EQ(out.envelope->token, "");
  EXPECT_EQ(out.envelope->mac, std::nullopt);
  EXPECT_EQ(out.envelope->seq, std::nullopt);
  EXPECT_TRUE(out.envelope->params.is_object());
}

TEST(Envelope, TheTextBoundIsChecked) {
  // Adding four characters leaves the length's remainder modulo 4 the same as that of the bound
  // itself.
  EXPECT_FALSE(decodeEnvelope(std::string(kMaxEnvelopeText + 4, 'A')).envelope);
}
