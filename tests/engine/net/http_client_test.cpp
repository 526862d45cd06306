// The HTTP client in stepped runs against a loopback server: replies land in the next frame's
// poll phase, a silent server trips the engine-clock time-out at full speed, cancelled requests
// never call back, and long URLs with raw base64 arrive unchanged.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "LoopbackServer.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/codec/Base64.h"
#include "engine/net/HttpClient.h"

using eng::HttpClient;
using eng::HttpError;
using eng::HttpResponse;

namespace {

// Runs the HTTP client over real sockets while time is counted by the stepped engine clock. post()
// only starts a request; a later step waits a bounded real time for newly sent ones, then polls
// and calls back on the engine thread. A Recorder's callback counts the calls and keeps the last
// response with its engine time, which the tests check after stepping. Tests that need a server
// create it first, so that it outlives the client using it.
struct Recorder {
  int calls = 0;
  HttpResponse last;
  eng::Micros at = -1;  // engine time of the last call
  // The callback keeps a pointer to this recorder and a reference to the director, so both must
  // still exist when it is called.
  HttpClient::Callback callback(eng::Director& d) {
    return [this, &d](const HttpResponse& r) {
      ++calls;
      last = r;
      at = d.clock().elapsed();
    };
  }
};

LoopbackServer::Handler replyWith(int status, std::string body) {
  // Captures status and body by value, since the handler runs later on the server thread, after
  // this function has returned.
  return [=](const LoopbackRequest&) { return LoopbackReply{status, body}; };
}

}  // namespace

TEST(HttpClient, A200ReplyWithItsBodyArrivesInTheNextFrame) {
  // The body mixes padding, a blank and multi-byte characters, so a reply that was cut, trimmed or
  // re-encoded would not compare equal.
  LoopbackServer server(replyWith(200, "eyJjIjogMX0= 世界"));
  eng::HeadlessRunner runner;
  HttpClient http(runner.director());
  Recorder rec;
  http.post(server.url("/api/abc"), HttpClient::kDefaultTimeout, rec.callback(runner.director()));
  EXPECT_EQ(rec.calls, 0);  // never from inside post
  // One step is enough because it waits in real time for the request just sent before it polls.
  runner.step();
  ASSERT_EQ(rec.calls, 1);
  EXPECT_EQ(rec.last.status, 200);
  EXPECT_EQ(rec.last.body, "eyJjIjogMX0= 世界");
  EXPECT_EQ(rec.last.error, HttpError::None);
  EXPECT_EQ(rec.at, runner.stepMicros());  // no simulated time went to the network
  EXPECT_EQ(http.activeCount(), 0u);

  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "POST");
  EXPECT_EQ(reqs[0].target, "/api/abc");
  // post takes no body, yet it announces the empty one with an explicit length of 0.
  EXPECT_EQ(reqs[0].body, "");
  EXPECT_NE(reqs[0].headers.find("Content-Length: 0"), std::string::npos);

  // Further frames must not deliver the same reply again.
  runner.step(5);
  EXPECT_EQ(rec.calls, 1);  // exactly once
}

TEST(HttpClient, NonOkStatusesComeBackWithTheirBodies) {
  struct Case {
    int status;
    const char* body;
  } cases[] = {{404, "missing"}, {500, "boom"}, {302, ""}};
  // Each case gets its own server, so the request count of 1 below belongs to that case alone.
  for (const auto& c : cases) {
    LoopbackServer server(replyWith(c.status, c.body));
    eng::HeadlessRunner runner;
    HttpClient http(runner.director());
    Recorder rec;
    http.post(server.url("/api/x"), HttpClient::kDefaultTimeout, rec.callback(runner.director()));
    runner.step();
    ASSERT_EQ(rec.calls, 1) << c.status;
    EXPECT_EQ(rec.last.status, c.status);
    EXPECT_EQ(rec.last.body, c.body);
    // An HTTP status such as 404 or 500 is a completed exchange; error stays None and the caller
    // has to look at status.
    EXPECT_EQ(rec.last.error, HttpError::None);
    EXPECT_EQ(server.requests().size(), 1u);  // a redirect is not followed
  }
}

TEST(HttpClient, ASilentServerTripsTheEngineClockTimeOutAtFullSpeed) {
  // Returning nothing makes the server hold the connection open without a reply, so only the
  // client's time-out can end the request.
  LoopbackServer server([](const LoopbackRequest&) { return std::nullopt; });
  eng::HeadlessRunner runner;
  // Limits how long a step may wait in real time for a newly sent request.
  runner.setNetworkWait(std::chrono::milliseconds(300));
  HttpClient http(runner.director());
  Recorder rec;
  auto started = std::chrono::steady_clock::now();
  http.post(server.url("/api/silent"), HttpClient::kDefaultTimeout,
            rec.callback(runner.director()));
  runner.step();
  EXPECT_EQ(http.freshCount(), 0u);  // waited for once, never again
  ASSERT_TRUE(runner.runUntil([&] { return rec.calls > 0; }, 400));
  double realSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  EXPECT_EQ(rec.calls, 1);
  // No answer came, so there is no HTTP status to report; error tells the reason.
  EXPECT_EQ(rec.last.status, 0);
  EXPECT_EQ(rec.last.error, HttpError::TimedOut);
  // Fires in the first frame that reaches 3 s of engine time.
  EXPECT_GE(rec.at, HttpClient::kDefaultTimeout);
  // Together with the lower bound this leaves a window of one step: not a frame early and not a
  // frame late.
  EXPECT_LT(rec.at, HttpClient::kDefaultTimeout + runner.stepMicros());
  // Only the first step waited (0.3 s); the 3 s themselves took no real time.
  EXPECT_LT(realSeconds, 2.5);
  // The server did get the request, so the time-out came from the missing reply and not from a
  // failed connection, and nothing was sent twice.
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(http.activeCount(), 0u);
}

TEST(HttpClient, ACancelledRequestNeverCallsBack) {
  LoopbackServer server(replyWith(200, "late"));
  eng::HeadlessRunner runner;
  HttpClient http(runner.director());
  Recorder rec;

  // Cancelled while in flight.
  auto a =
      http.post(server.url("/api/a"), HttpClient::kDefaultTimeout, rec.callback(runner.director()));
  EXPECT_TRUE(http.cancel(a));
  // The first cancel removed the request, so a second one finds nothing and says so.
  EXPECT_FALSE(http.cancel(a));
  // Cancelled after its reply arrived but before the frame delivered it.
  auto b =
      http.post(server.url("/api/b"), HttpClient::kDefaultTimeout, rec.callback(runner.director()));
  // Lets the reply arrive without delivering it. cancel still returns true afterwards, because the
  // callback has not run yet.
  http.waitForFresh(std::chrono::milliseconds(2000));
  EXPECT_TRUE(http.cancel(b));
  // Timed out requests that were cancelled stay silent too.
  auto c = http.post(server.url("/api/c"), 1, rec.callback(runner.director()));
  http.cancel(c);

  // Ten frames give a late reply or time-out every chance to show up.
  runner.step(10);
  EXPECT_EQ(rec.calls, 0);
  EXPECT_EQ(http.activeCount(), 0u);
}

TEST(HttpClient, ACallbackCancellingAnotherFinishedRequestSilencesIt) {
  LoopbackServer server(replyWith(200, "ok"));
  eng::HeadlessRunner runner;
  HttpClient http(runner.director());
  int calls = 0;
  // Declared before both posts because each callback needs the other's id. They are captured by
  // reference, and no callback runs inside post, so both are set by the time one is read.
  HttpClient::RequestId one = 0, two = 0;
  // Whichever is delivered first cancels the other.
  one = http.post(server.url("/api/1"), HttpClient::kDefaultTimeout, [&](const HttpResponse&) {
    ++calls;
    // True even though the other request has finished too: it counts as cancellable until its own
    // callback runs.
    EXPECT_TRUE(http.cancel(two));
  });
  two = http.post(server.url("/api/2"), HttpClient::kDefaultTimeout, [&](const HttpResponse&) {
    ++calls;
    EXPECT_TRUE(http.cancel(one));
  });
  // Both finish before the frame, so both are due in the same poll phase.
  http.waitForFresh(std::chrono::milliseconds(2000));
  EXPECT_EQ(http.freshCount(), 0u);
  runner.step(3);
  // Exactly one, whichever came first; the order of the two is left open.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(http.activeCount(), 0u);
}

TEST(HttpClient, ALongUrlWithRawBase64ArrivesUnchanged) {
  LoopbackServer server(replyWith(200, "ok"));
  eng::HeadlessRunner runner;
  HttpClient http(runner.director());
  std::string bytes;
  // A fixed pattern, so each run sends the same bytes.
  for (int i = 0; i < 30000; ++i) bytes += static_cast<char>((i * 197 + i / 251) & 0xff);
  // 30000 is divisible by 3, so these six bytes start a new base64 group and encode as "////" and
  // "++++"; the single byte left at the end forces the "==" padding. That makes 30007 bytes, or
  // 40012 characters.
  bytes += std::string("\xff\xff\xff\xfb\xef\xbe", 6) + "x";  // "////", "++++", "=="
  std::string b64 = eng::base64Encode(bytes);
  ASSERT_GT(b64.size(), 40000u);
  // These checks guard the input: without slashes, plus signs and padding the test would prove
  // little about escaping.
  ASSERT_NE(b64.find("//"), std::string::npos);
  ASSERT_NE(b64.find('+'), std::string::npos);
  ASSERT_EQ(b64.substr(b64.size() - 2), "==");

  Recorder rec;
  http.post(server.url("/api/" + b64), HttpClient::kDefaultTimeout,
            rec.callback(runner.director()));
  runner.step();
  ASSERT_EQ(rec.calls, 1);
  EXPECT_EQ(rec.last.status, 200);
  auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 1u);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of over 40000
  // characters.
  EXPECT_TRUE(reqs[0].target == "/api/" + b64);
}

TEST(HttpClient, ARefusedConnectionFailsInAFrameNotInPost) {
  int port;
  {
    LoopbackServer probe(replyWith(200, ""));
    // Borrows a port the system had free; when the probe goes out of scope, connections to it are
    // refused.
    port = probe.port();
  }  // nothing listens there any more
  eng::HeadlessRunner runner;
  HttpClient http(runner.director());
  Recorder rec;
  http.post("http://127.0.0.1:" + std::to_string(port) + "/api/", HttpClient::kDefaultTimeout,
            rec.callback(runner.director()));
  // Even a failure this quick is kept for the frame, so callers of post never have to expect a
  // callback before it returns.
  EXPECT_EQ(rec.calls, 0);
  runner.step();
  ASSERT_EQ(rec.calls, 1);
  EXPECT_EQ(rec.last.status, 0);
  // Distinct from TimedOut, although status is 0 in both cases.
  EXPECT_EQ(rec.last.error, HttpError::Network);
  EXPECT_FALSE(rec.last.message.empty());
}

TEST(HttpClient, OtherSchemesAreRefused) {
  eng::HeadlessRunner runner;
  HttpClient http(runner.director());
  Recorder rec;
  // The refusal is reported through the callback like any other network failure, and the empty
  // body shows that no file content came back.
  http.post("file:///etc/hostname", HttpClient::kDefaultTimeout, rec.callback(runner.director()));
  runner.step();
  ASSERT_EQ(rec.calls, 1);
  EXPECT_EQ(rec.last.error, HttpError::Network);
  EXPECT_EQ(rec.last.body, "");
}

TEST(HttpClient, CompletionRunsOnTheEngineThreadInThePollPhase) {
  LoopbackServer server(replyWith(200, "ok"));
  eng::HeadlessRunner runner;
  HttpClient http(runner.director());
  // A default id matches no running thread, so the comparison below fails unless the callback
  // really stored one.
  std::thread::id caller;
  int calls = 0;
  http.post(server.url("/api/t"), HttpClient::kDefaultTimeout, [&](const HttpResponse&) {
    caller = std::this_thread::get_id();
    ++calls;
  });
  http.waitForFresh(std::chrono::milliseconds(2000));
  EXPECT_EQ(calls, 0);  // waiting never calls back
  // Polling directly, with no frame around it, shows that delivery happens in poll and on the
  // thread that calls it.
  http.poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(caller, std::this_thread::get_id());
}

TEST(HttpClient, AThrowingCallbackIsCaughtAndTheFrameGoesOn) {
  LoopbackServer server(replyWith(200, "ok"));
  eng::HeadlessRunner runner;
  HttpClient http(runner.director());
  int laterCalls = 0;
  std::string reported;
  runner.director().errors().setHandler(
      [&](const std::string& message, const std::string&) { reported = message; });
  http.post(server.url("/api/1"), HttpClient::kDefaultTimeout,
            [](const HttpResponse&) { throw std::runtime_error("handler failed"); });
  http.post(server.url("/api/2"), HttpClient::kDefaultTimeout,
            [&](const HttpResponse&) { ++laterCalls; });
  // Both replies are due in this step, and the second callback must run whether it comes before or
  // after the one that throws.
  runner.step();
  EXPECT_EQ(runner.director().errors().errorCount(), 1);
  // Searches within the report, which may hold more than the exception's own text.
  EXPECT_NE(reported.find("handler failed"), std::string::npos);
  EXPECT_EQ(laterCalls, 1);
}

TEST(HttpClient, ACallbackMayDestroyTheClientAndSendFromIt) {
  LoopbackServer server(replyWith(200, "ok"));
  eng::HeadlessRunner runner;
  // Held by pointer so that a callback can destroy the client; the pointer itself is a local of
  // the test and remains valid.
  auto http = std::make_unique<HttpClient>(runner.director());
  int calls = 0;
  // A request sent from a callback is waited for in the next step.
  http->post(server.url("/api/first"), HttpClient::kDefaultTimeout, [&](const HttpResponse&) {
    ++calls;
    // Sent from within the running poll, so the client has to cope with its set of requests
    // growing while replies are being delivered.
    http->post(server.url("/api/second"), HttpClient::kDefaultTimeout, [&](const HttpResponse&) {
      ++calls;
      // Destroys the client while it is still delivering this very callback; after the return,
      // poll has no object left to work on.
      http.reset();
    });
  });
  http->post(server.url("/api/third"), 0, [&](const HttpResponse&) { ++calls; });
  runner.step();
  // The first and the third. The second was sent during this step and comes due in the next.
  EXPECT_EQ(calls, 2);
  runner.step();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(http, nullptr);
  // The client's entry in the director must be gone as well, or the two steps below would poll a
  // destroyed object.
  EXPECT_TRUE(runner.director().framePollers().empty());
  runner.step(2);
}
