// The HTTP side of the protocol: the raw path (a "+" is a plus), long URLs up to the bound and
// past it, other methods and paths, and a log that never holds a secret.
#include <gtest/gtest.h>

#include "tests/server/support/DbPeek.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {
// Posts envelopes as the URL path and checks what the server makes of their raw characters, their
// length and their method, and what reaches its log. Each test has its own server and a player
// already logged in. The length tests send command 82, which leaves a row in error_reports when it
// is carried out, so the row count tells a served request from one that was merely answered.
constexpr std::size_t kBound = 128 * 1024;  // the documented envelope bound

class Transport : public ::testing::Test {
 protected:
  void SetUp() override { client.login(player); }
  std::int64_t reports() { return peekCount(server.dbPath(), "SELECT COUNT(*) FROM error_reports"); }

  ServerProcess server;
  GameClient client{server.port()};
  Device player{freshMac()};
};
}  // namespace

TEST_F(Transport, APlusInThePathIsAPlusAndPercentIsNotDecoded) {
  std::string text;
  // Ends within four rounds: the low six bits of "~" (0x7E) are 62, which base64 writes as "+",
  // and among three in a row one is always the last byte of a three-byte group.
  for (std::string filler;; filler += "~") {
    text = client.envelopeText(player, 5, {{"x", filler}});
    if (text.find('+') != std::string::npos) break;
  }
  HttpReply ok = client.postEnvelope(text);
  ASSERT_TRUE(ok.json);
  EXPECT_TRUE(ok.json->contains("User")) << ok.json->dump();

  std::string escaped;
  // The server leaves %2B as it is, and "%" is no base64 character, so the same envelope becomes
  // malformed.
  for (char ch : text) escaped += ch == '+' ? std::string("%2B") : std::string(1, ch);
  HttpReply bad = client.postEnvelope(escaped);
  ASSERT_TRUE(bad.json);
  EXPECT_EQ((*bad.json)["c"], -1);
}

TEST_F(Transport, ASixtyFourKibUrlIsServed) {
  // Base64 turns 3 bytes into 4 characters, so 48 KiB of trace alone fill 64 KiB. The 5 added
  // below is the length of "/api/".
  std::string trace(48 * 1024, 'x');
  std::string text = client.envelopeText(player, 82, {{"a", 1}, {"b", trace}});
  ASSERT_GE(text.size() + 5, 64u * 1024);
  HttpReply r = client.postEnvelope(text);
  EXPECT_EQ(r.status, 200);
  ASSERT_TRUE(r.json);
  EXPECT_EQ(*r.json, json::object());
  EXPECT_EQ(reports(), 1);
}

TEST_F(Transport, AUrlOverTheBoundGetsAnErrorReplyWithStatus200) {
  // 96 KiB of filler encode to exactly 128 KiB, and the JSON around it carries the text past the
  // bound.
  std::string text = client.envelopeText(player, 82, {{"a", 1}, {"b", std::string(kBound * 3 / 4, 'x')}});
  ASSERT_GT(text.size(), kBound);
  ASSERT_LT(text.size(), kBound + 4096) << "just over the bound";
  HttpReply r = client.postEnvelope(text);
  EXPECT_EQ(r.status, 200);
  ASSERT_TRUE(r.json);
  EXPECT_EQ((*r.json)["c"], -1);
  EXPECT_EQ((*r.json)["d"], "请求过长");
  EXPECT_EQ(reports(), 0);
}

TEST_F(Transport, AHugeUrlDoesNotHurtTheServer) {
  std::string huge(4 * 1024 * 1024, 'A');
  try {
    client.postEnvelope(huge);  // refused by the HTTP stack itself; any answer or none
  } catch (const std::exception&) {
  }
  EXPECT_TRUE(client.send(player, 5).contains("User"));
}

TEST_F(Transport, OtherMethodsAndPathsGetErrorReplies) {
  std::string text = client.envelopeText(player, 5, {});
  // The first two carry a valid envelope with the wrong method or outside /api/; the last two
  // carry none.
  for (auto [path, method] : {std::pair{"/api/" + text, "GET"}, {"/" + text, "POST"}, {std::string("/"), "POST"},
                              {std::string("/api/"), "POST"}}) {
    SCOPED_TRACE(path.substr(0, 12) + " " + method);
    HttpReply r = client.post(path, method);
    EXPECT_EQ(r.status, 200);
    ASSERT_TRUE(r.json);
    EXPECT_LT((*r.json)["c"].get<int>(), 0);
  }
}

TEST_F(Transport, TheLogNamesCommandsButHoldsNoSecret) {
  Device fresh{freshMac()};
  client.login(fresh);
  // Built by hand rather than through send, so that its signature is at hand for the search below.
  json e = client.envelope(fresh, 5, {});
  client.postEnvelope(client.envelopeTextOf(e));
  client.send(fresh, 42, {{"num", 10}, {"ty", 1}});
  std::string log = server.log();
  // Finding the command and the uid first proves that the log was written, without which finding
  // no secret would mean nothing.
  EXPECT_NE(log.find("c=42"), std::string::npos);
  EXPECT_NE(log.find("u=" + std::to_string(*fresh.uid)), std::string::npos);
  for (const std::string& secret : {fresh.token, std::string(kDefaultKey), fresh.mac, e["s"].get<std::string>()})
    EXPECT_EQ(log.find(secret), std::string::npos) << "the log holds a secret";
}
