// Every fault in a request is one error reply (status 200, negative c) and changes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;
using nlohmann::json;

namespace {

// Builds requests with one fault each from a table, posts them to a live server and checks the
// error code that comes back. SetUp logs both devices in first, because some rows borrow the token
// or uid that a login leaves in its Device. The rows hold functions rather than finished texts,
// since tokens, uids and the server's time exist only once the server runs. All rows go to the
// same server, and the User record is compared with the snapshot once after the last row, so a
// change made by an earlier row still shows there.
class EnvelopeFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    client.login(player);
    client.login(other);
    // Taken after both logins, so whatever a login changes in the record is already part of the
    // snapshot.
    before = client.send(player, 5)["User"];
  }
  // The record is unchanged; stamina is full, so nothing in it moves with the clock.
  void expectUnchanged() { EXPECT_EQ(client.send(player, 5)["User"], before); }

  // The server has to be declared before the client, whose initializer asks it for its port.
  ServerProcess server;
  GameClient client{server.port()};
  Device player{freshMac()};
  Device other{freshMac()};
  json before;
};

struct FaultCase {
  const char* name;
  // Expected in the reply's c. The value -8 also makes the test look for the message in error
  // instead of d.
  int code;
  std::function<std::string(GameClient&, Device& player, Device& other)> text;  // after /api/
};

// A silver purchase would change the record if it got through.
const json kBuy = {{"num", 10}, {"ty", 1}};

const FaultCase kCases[] = {
    {"signed with another key", -2,
     [](GameClient& c, Device& p, Device&) { return c.envelopeText(p, 42, kBuy, {.key = "Other123"}); }},
    {"signature of another command", -2,
     [](GameClient& c, Device& p, Device&) {
       // Signed for command 42 with num 10, then turned into command 44 with num 50 while s stays
       // as it was.
       json e = c.envelope(p, 42, kBuy);
       e["c"] = 44;
       e["p"]["num"] = 50;
       return c.envelopeTextOf(e);
     }},
    {"signature not hexadecimal", -1,
     [](GameClient& c, Device& p, Device&) {
       // The letter z is no hexadecimal digit, so the expected code is -1 for a malformed
       // envelope, not -2 for a signature that does not match.
       json e = c.envelope(p, 42, kBuy);
       e["s"] = std::string(32, 'z');
       return c.envelopeTextOf(e);
     }},
    {"no token", -8,
     [](GameClient& c, Device& p, Device&) { return c.envelopeText(p, 42, kBuy, {.token = ""}); }},
    {"unknown token", -8,
     [](GameClient& c, Device& p, Device&) {
       return c.envelopeText(p, 42, kBuy, {.token = std::string(32, 'a')});
     }},
    {"token of another account", -8,
     [](GameClient& c, Device& p, Device& o) { return c.envelopeText(p, 42, kBuy, {.token = o.token}); }},
    {"u of another account", -8,
     [](GameClient& c, Device& p, Device& o) { return c.envelopeText(p, 42, kBuy, {.user = json(*o.uid)}); }},
    {"t too old", -3,
     [](GameClient& c, Device& p, Device&) { return c.envelopeText(p, 42, kBuy, {.t = c.serverNow() - 400}); }},
    {"t too far ahead", -3,
     [](GameClient& c, Device& p, Device&) { return c.envelopeText(p, 42, kBuy, {.t = c.serverNow() + 400}); }},
    {"not base64", -1, [](GameClient&, Device&, Device&) { return std::string("!!not*base64!!"); }},
    {"base64 of no JSON", -1, [](GameClient&, Device&, Device&) { return base64Of("{\"c\": 42,"); }},
    {"base64 of a list", -1, [](GameClient&, Device&, Device&) { return base64Of("[42, {}]"); }},
    {"base64 of a number", -1, [](GameClient&, Device&, Device&) { return base64Of("42"); }},
    {"base64 of deep nesting", -1,
     [](GameClient&, Device&, Device&) { return base64Of(std::string(5000, '[') + std::string(5000, ']')); }},
    {"unknown command", -4, [](GameClient& c, Device& p, Device&) { return c.envelopeText(p, 999, {}); }},
    {"c as a text", -1,
     [](GameClient& c, Device& p, Device&) {
       // The edit comes after signing, yet -1 is expected and not -2: a field of the wrong type is
       // reported as malformed, not as a bad signature.
       json e = c.envelope(p, 42, kBuy);
       e["c"] = "42";
       return c.envelopeTextOf(e);
     }},
    {"p missing", -1,
     [](GameClient& c, Device& p, Device&) {
       json e = c.envelope(p, 42, kBuy);
       e.erase("p");
       return c.envelopeTextOf(e);
     }},
    {"t fractional", -1,
     [](GameClient& c, Device& p, Device&) {
       // As a time, 1.5 would also be far too old, so -1 instead of -3 shows that the type of t is
       // judged before its age.
       json e = c.envelope(p, 42, kBuy);
       e["t"] = 1.5;
       return c.envelopeTextOf(e);
     }},
    {"num as a text", -1,
     [](GameClient& c, Device& p, Device&) { return c.envelopeText(p, 42, {{"num", "10"}, {"ty", 1}}); }},
    {"ty out of range", -1,
     [](GameClient& c, Device& p, Device&) { return c.envelopeText(p, 42, {{"num", 10}, {"ty", 3}}); }},
    {"num missing", -1, [](GameClient& c, Device& p, Device&) { return c.envelopeText(p, 42, {{"ty", 1}}); }},
    {"HeadId as a text", -1,
     [](GameClient& c, Device& p, Device&) {
       return c.envelopeText(p, 4, {{"Name", "改名"}, {"HeadId", "101030"}});
     }},
    {"Seq negative", -1,
     [](GameClient& c, Device& p, Device&) { return c.envelopeText(p, 42, kBuy, {.seq = -3}); }},
    {"another server id", -1,
     [](GameClient& c, Device& p, Device&) {
       // All three places that carry the server id get the same 2, so the fault is the id itself
       // and not a disagreement between them.
       json e = c.envelope(p, 42, kBuy);
       e["m"] = 2;
       e["Server"] = 2;
       e["p"]["Server"] = 2;
       return c.envelopeTextOf(e);
     }},
};

}  // namespace

TEST_F(EnvelopeFaults, EachFaultIsOneErrorReplyAndChangesNothing) {
  for (const FaultCase& fault : kCases) {
    SCOPED_TRACE(fault.name);
    // Built right before it is sent, so the rows that put t 400 seconds off count from the
    // server's current time.
    HttpReply r = client.postEnvelope(fault.text(client, player, other));
    EXPECT_EQ(r.status, 200);
    // Stops the test here, because the lines below dereference the optional and index it as an
    // object.
    ASSERT_TRUE(r.json && r.json->is_object()) << r.body;
    EXPECT_EQ((*r.json)["c"], fault.code) << r.json->dump();
    if (fault.code == -8) {
      EXPECT_EQ((*r.json)["error"], "请重新登录");
    } else {
      EXPECT_TRUE((*r.json)["d"].is_string() && !(*r.json)["d"].get<std::string>().empty());
    }
  }
  expectUnchanged();
}

TEST_F(EnvelopeFaults, AnEmptyParameterListIsAnEmptyObject) {
  json e = client.envelope(player, 5, {});
  // The list replaces p after signing and the request must still be served, so the swap may not
  // count as a signature mismatch.
  e["p"] = json::array();
  HttpReply r = client.postEnvelope(client.envelopeTextOf(e));
  ASSERT_TRUE(r.json);
  EXPECT_TRUE(r.json->contains("User")) << r.json->dump();
}
