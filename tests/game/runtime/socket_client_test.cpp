// The request client against a scripted transport: envelope, queue, errors, renewals, forced
// login, overlays and watchdog at fixed 60 Hz steps.
#include <gtest/gtest.h>

#include <fstream>

#include "Layer/WaitingLayer.h"
#include "common/GameMgr.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Json.h"
#include "engine/codec/Md5.h"
#include "lib/Data.h"
#include "lib/config.h"
#include "socket/Command.h"
#include "socket/RetryLayer.h"
#include "socket/socketInit.h"
#include "tests/game/support/Probes.h"
#include "tests/game/support/RuntimeWorld.h"

using gametest::Answer;
using nlohmann::json;

namespace {

// 5 s and 3 s in whole 1/60-s steps of 16667 us, rounded up.
constexpr int kWatchdogFrames = 300;
// 180 * 16667 us = 3.00006 s, while 179 steps reach only 2.98 s. Likewise 300 steps make 5.0001 s
// and 299 make 4.98 s, so the limits trip on exactly these frames.
constexpr int kTimeoutFrames = 180;

// The order of the members matters: net is initialised from world, so world must be declared
// first. Each test scripts its answers on net before it sends, and the answers are used up in the
// order they were queued.
class SocketClient : public ::testing::Test {
 protected:
  gametest::RuntimeWorld world;
  gametest::RecordingTransport& net = world.record();

  socketInit& client() { return socketInit::getInstance(); }
  size_t waitingLayers() { return gametest::childrenOf<WaitingLayer>(world.scene()).size(); }
  size_t retryLayers() { return gametest::childrenOf<RetryLayer>(world.scene()).size(); }
  std::vector<std::string> toasts() { return gametest::toastTexts(world.scene()); }

  static json request(int c, json p = json::object()) { return {{"c", c}, {"p", p}}; }
  std::vector<int> sentCommands() {
    std::vector<int> out;
    for (const auto& e : net.sent()) out.push_back(e.c);
    return out;
  }
};

// With nothing in flight, new_ sends at once, so the envelope can be read without a step. No user
// id is known yet, so u is the string "-1", and the server id appears in three places: m, Server
// and p.Server.
TEST_F(SocketClient, FirstEnvelopeIsSignedAndCarriesTheInstallationFields) {
  Data::Mac = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
  Data::ServerId = 3;
  socketInit::new_(request(Command::AccountLogin, {{"chan", 1}}));
  ASSERT_EQ(net.sent().size(), 1u);
  const auto& e = net.last();
  EXPECT_EQ(e.c, 1);
  EXPECT_EQ(e.u, "-1");
  EXPECT_EQ(e.value["v"], "1.0");
  EXPECT_EQ(e.tk, "");
  EXPECT_EQ(e.value["m"], 3);
  EXPECT_EQ(e.value["Server"], 3);
  EXPECT_EQ(e.p["Server"], 3);
  EXPECT_EQ(e.p["Mac"], Data::Mac);
  EXPECT_EQ(e.p["chan"], 1);
  EXPECT_EQ(e.t, world.director().clock().wallSeconds());
  // The signature covers u, c, t and the key joined by bars, here "-1|1|" and then the time and
  // the key. The parameters in p are not part of it.
  EXPECT_EQ(e.s, eng::md5Hex("-1|1|" + std::to_string(e.t) + "|" + config::HTTP_KEY));
  EXPECT_EQ(e.url.rfind(config::HTTP_URL, 0), 0u);
  // Everything after the base URL is the base64 of the whole envelope as JSON, so the URL alone
  // determines what the server receives.
  EXPECT_EQ(e.url.substr(config::HTTP_URL.size()), eng::base64Encode(eng::dumpJson(e.value)));
  EXPECT_TRUE(e.p["Seq"].is_number_integer());
}

TEST_F(SocketClient, TheSignatureMatchesAVectorWorkedByHand) {
  // MD5 of "20002|9|1767225600|TESTKEY1": u, c, t and the key, in the order they are signed.
  const std::string key = config::HTTP_KEY;
  config::HTTP_KEY = "TESTKEY1";
  // A numeric user id has to be signed as its plain decimal digits, the same text the hand-worked
  // vector uses.
  Data::userList["UId"] = 20002;
  eng::Clock& clock = world.director().clock();
  // The clock has already run for a while, so that time is subtracted to make the wall time read
  // exactly 1767225600 when the request is signed.
  clock.setEpochStart(1767225600LL * 1000000 - clock.elapsed());
  socketInit::new_(request(9));
  // The key is shared state. It is put back right after the send and before the ASSERT, which
  // could leave the test early and hand the changed key to later tests.
  config::HTTP_KEY = key;
  ASSERT_EQ(net.last().t, 1767225600);
  EXPECT_EQ(net.last().s, "8d6bc3bb78be0c567a231bb53c6bba24");
}

// The client adds Mac, Server and Seq to p, so it has to work on a copy; a caller may send the
// same table again.
TEST_F(SocketClient, CallerTableIsNotChangedAndOnlyCAndPAreTaken) {
  json req = {{"c", 5}, {"p", {{"x", 1}}}, {"extra", "ignored"}};
  json before = req;
  socketInit::new_(req);
  EXPECT_EQ(req, before);
  EXPECT_FALSE(net.last().value.contains("extra"));
  EXPECT_EQ(net.last().p["x"], 1);
}

TEST_F(SocketClient, VersionAndUserIdAppearOnceKnown) {
  Data::Version = "1.3";
  net.answerNext(Answer::reply({{"v", "1.3"}, {"s", 0}, {"server", {{"Id", 2}, {"n", "凌霄殿"}}}}));
  Data::sendLoginHttp();
  // The login reply is delivered in this step and sets the server id from server.Id. The next
  // envelope then carries it as m.
  world.step();
  EXPECT_EQ(Data::LoadLoginList["Version"], "1.3");
  EXPECT_EQ(Data::ServerId, 2);
  Data::userList["UId"] = 4711;
  socketInit::new_(request(Command::RefreshPlayer));
  const auto& e = net.last();
  EXPECT_EQ(e.value["v"], "1.3");
  // A known user id goes out as the number it is stored as, unlike the "-1" string sent before
  // login.
  EXPECT_EQ(e.u, 4711);
  EXPECT_EQ(e.value["m"], 2);
  EXPECT_EQ(e.s, eng::md5Hex("4711|5|" + std::to_string(e.t) + "|" + config::HTTP_KEY));
}

TEST_F(SocketClient, QueuedRequestsGoOutOnePerReplyOldestFirstWithTheValuesOfTheirMoment) {
  // Each answer takes two seconds, so the first request is still in flight while the other three
  // are made and they have to queue.
  net.answerCommand(5, Answer::reply(json::object()).after(2.0));
  net.answerCommand(71, Answer::reply(json::object()).after(2.0));
  net.answerCommand(28, Answer::reply(json::object()).after(2.0));
  net.answerCommand(35, Answer::reply(json::array()).after(2.0));
  socketInit::new_(request(5));
  socketInit::new_(request(71));
  socketInit::new_(request(28));
  socketInit::new_(request(35));
  EXPECT_EQ(sentCommands(), (std::vector<int>{5}));
  EXPECT_EQ(client().pendingCount(), 3u);
  int64_t t0 = net.last().t;

  // Token and user id change while three requests wait. The next envelope shows the new values, so
  // an envelope is built when it leaves the queue, not when the request was made.
  Data::Tocken = "tok-after-login";
  Data::userList["UId"] = 88;
  // Slightly more than the two-second delay: the reply arrives and the next request goes out, but
  // that one's own reply is still far off.
  world.runFor(2.05);
  ASSERT_EQ(sentCommands(), (std::vector<int>{5, 71}));
  EXPECT_EQ(net.last().tk, "tok-after-login");
  EXPECT_EQ(net.last().u, 88);
  EXPECT_GE(net.last().t, t0 + 2);
  world.runFor(2.05);
  EXPECT_EQ(sentCommands(), (std::vector<int>{5, 71, 28}));
  world.runFor(2.05);
  EXPECT_EQ(sentCommands(), (std::vector<int>{5, 71, 28, 35}));
  world.runFor(2.05);
  EXPECT_EQ(client().sendState(), socketInit::Idle);
  EXPECT_EQ(client().pendingCount(), 0u);
}

TEST_F(SocketClient, ServerErrorToastsSkipsTheCallbackAndLetsTheQueueGo) {
  net.answerNext(Answer::error(-3, "等级不足"));
  net.answerNext(Answer::reply({{"ok", 1}}));
  int called = 0;
  // A wrong call here would add 10, while the second request adds 1, so the final count of 1 shows
  // which callback ran.
  socketInit::new_(request(15), [&](const json&) { called += 10; });
  socketInit::new_(request(13), [&](const json& r) { called += r["ok"].get<int>(); });
  world.step();
  EXPECT_EQ(toasts(), (std::vector<std::string>{"等级不足"}));
  EXPECT_EQ(called, 0);
  // The refused request frees the line within the same step, so 13 has already been sent; its own
  // reply needs another step.
  EXPECT_EQ(sentCommands(), (std::vector<int>{15, 13}));
  world.step();
  EXPECT_EQ(called, 1);
}

TEST_F(SocketClient, ErrorKeyAloneFailsTheRequest) {
  net.answerNext(Answer::errorText("名字已被使用"));
  bool called = false;
  socketInit::new_(request(4), [&](const json&) { called = true; });
  world.step();
  EXPECT_FALSE(called);
  EXPECT_EQ(toasts(), (std::vector<std::string>{"名字已被使用"}));
  // A refusal by the server ends the request. A transport failure is different: it keeps the
  // client Busy until a retry.
  EXPECT_EQ(client().sendState(), socketInit::Idle);
}

TEST_F(SocketClient, ARefusalHandlerHearsErrorRepliesAndDroppedSilentRequests) {
  net.answerNext(Answer::error(-5, "材料不足，无法合成"));
  net.answerNext(Answer::errorText("名字已被使用"));
  // This answer falls to the silent request. A failed silent request has no reply to pass on, so
  // its handler is called with null.
  net.answerNext(Answer::status(500));
  net.answerNext(Answer::reply({{"ok", 1}}));
  net.answerNext(Answer::reply({{"ok", 2}}));
  std::vector<std::string> heard;
  bool called = false;
  auto refusal = [&](const char* who) {
    // The returned lambda outlives the call to refusal(), so who is captured by value; heard
    // belongs to the test and can be held by reference.
    return [&heard, who](const json& r) { heard.push_back(std::string(who) + ":" + (r.is_null() ? "null" : r.dump())); };
  };
  socketInit::new_(request(20), [&](const json&) { called = true; }, 0, refusal("20"));
  socketInit::new_(request(4), [&](const json&) { called = true; }, 0, refusal("4"));
  // The dropped request's handler asks again; that request waits behind the queued one.
  socketInit::new_(request(Command::HubState), nullptr, socketInit::kSilentStep, [&](const json& r) {
    heard.push_back(std::string("71:") + (r.is_null() ? "null" : r.dump()));
    socketInit::new_(request(5), [&](const json& again) { heard.push_back("5 again:" + again["ok"].dump()); });
  });
  socketInit::new_(request(13), [&](const json& r) { heard.push_back("13:" + r["ok"].dump()); }, 0, refusal("13"));
  // About twelve steps, enough for all five exchanges to finish one after another.
  world.runFor(0.2);
  EXPECT_FALSE(called);
  // A refusal handler does not replace the toast: both error texts are still shown. The dropped
  // silent request adds none.
  EXPECT_EQ(toasts(), (std::vector<std::string>{"材料不足，无法合成", "名字已被使用"}));
  ASSERT_EQ(heard.size(), 5u);
  EXPECT_EQ(heard[0].rfind("20:", 0), 0u);
  EXPECT_NE(heard[0].find("材料不足"), std::string::npos) << "the handler gets the error reply";
  EXPECT_EQ(heard[1].rfind("4:", 0), 0u);
  EXPECT_EQ(heard[2], "71:null");
  EXPECT_EQ(heard[3], "13:1") << "an answered request runs its callback, not its handler";
  EXPECT_EQ(heard[4], "5 again:2");
  EXPECT_EQ(sentCommands(), (std::vector<int>{20, 4, 71, 13, 5}));
  EXPECT_EQ(client().sendState(), socketInit::Idle);
}

TEST_F(SocketClient, ShortageTextsOpenTheirPurchaseWindows) {
  struct Case {
    const char* d;
    const char* window;
  } cases[] = {{"银币不足", "exchange_gold"}, {"体力不足", "exchange_power"}, {"元宝不足", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    // Clears the toast and the window of the case before, which would otherwise be found by the
    // checks below.
    world.scene()->removeAllChildren();
    net.answerNext(Answer::error(-1, c.d));
    socketInit::new_(request(42));
    world.step();
    // Looks for either window, so that the case with no window proves that neither one opened.
    auto* window = world.scene()->getChildByName("exchange_gold");
    if (!window) window = world.scene()->getChildByName("exchange_power");
    if (c.window) {
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->getName(), c.window);
      EXPECT_EQ(window->getLocalZOrder(), 10);
    } else {
      EXPECT_EQ(window, nullptr);
    }
    EXPECT_EQ(toasts(), (std::vector<std::string>{c.d}));
  }
}

TEST_F(SocketClient, PlayerRecordIsAppliedBeforeTheCallbackAboveCommandThreeOnly) {
  Data::userList = {{"Level", 5}, {"Exp", 0}, {"Gold", 10}};
  int events = 0;
  world.director().eventDispatcher().addCustomListener("Refresh_Player_Info", nullptr,
                                                       [&](const eng::CustomEvent&) { ++events; });
  net.answerNext(Answer::reply({{"User", {{"Gold", 999}}}}));
  int64_t goldSeenByCallback = 0;
  // Reading the gold inside the callback proves the order: the record in the reply is already
  // stored when the callback runs.
  socketInit::new_(request(5), [&](const json&) { goldSeenByCallback = Data::userInt("Gold"); });
  world.step();
  EXPECT_EQ(goldSeenByCallback, 999);
  EXPECT_EQ(events, 1);

  // For command 3 the client leaves the User record alone, so gold stays at 999 and no refresh
  // event fires.
  net.answerNext(Answer::reply({{"User", {{"Gold", 1}}}, {"Tk", "t"}}));
  socketInit::new_(request(3));
  world.step();
  EXPECT_EQ(Data::userInt("Gold"), 999);
  EXPECT_EQ(events, 1);

  // A record under NUser is applied in the same way as one under User.
  net.answerNext(Answer::reply({{"NUser", {{"Gold", 7}}}}));
  socketInit::new_(request(45));
  world.step();
  EXPECT_EQ(Data::userInt("Gold"), 7);
}

// The first entry holds a User record on purpose. Only a record at the top of an object reply
// counts, so gold stays at 100 and the list reaches the callback as it came.
TEST_F(SocketClient, ListReplyReachesTheCallbackUnchanged) {
  json list = json::array({{{"n", "一区"}, {"Id", 1}, {"User", {{"Gold", 5}}}}, {{"n", "二区"}, {"Id", 2}}});
  net.answerNext(Answer::reply(list));
  Data::userList = {{"Gold", 100}};
  json got;
  socketInit::new_(request(Command::ServerList), [&](const json& r) { got = r; });
  world.step();
  EXPECT_EQ(got, list);
  EXPECT_EQ(Data::userInt("Gold"), 100);
  EXPECT_EQ(client().sendState(), socketInit::Idle);
}

TEST_F(SocketClient, AnUnreadableBodyIsAFailedRequestAndTheRetryGetsTheReply) {
  // Empty, not base64, base64 of no JSON, JSON that is no object or list, and a reply nested
  // 200,000 deep (refused by the parser before anything copies it).
  std::string deep = eng::base64Encode(std::string(200000, '[') + std::string(200000, ']'));
  for (std::string body : {std::string(), std::string("%%% not base64 %%%"), std::string("bm90IGpzb24="),
                           eng::base64Encode("42"), deep}) {
    SCOPED_TRACE(body.substr(0, 20));
    net.answerNext(Answer::raw(body));
    // Used by the resend after the tap. Each round ends Idle with both answers consumed, so the
    // next body starts from a clean client.
    net.answerNext(Answer::reply({{"ok", 1}}));
    int called = 0;
    json got;
    socketInit::new_(request(7), [&](const json& r) {
      ++called;
      got = r;
    });
    world.step();
    EXPECT_EQ(called, 0);
    ASSERT_EQ(retryLayers(), 1u);
    EXPECT_EQ(client().replyState(), socketInit::Failed);
    // The client stays Busy under the overlay because it still holds the request for the retry;
    // going Idle would let another request overtake it.
    EXPECT_EQ(client().sendState(), socketInit::Busy);
    world.tap({568, 320});
    world.step();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(got, json::object({{"ok", 1}}));
    EXPECT_EQ(retryLayers(), 0u);
    EXPECT_EQ(client().sendState(), socketInit::Idle);
  }
}

TEST_F(SocketClient, AnUnreadableBodyToASilentRequestDropsItAndTheQueueGoesOn) {
  net.answerNext(Answer::raw("%%%"));
  net.answerNext(Answer::reply({{"ok", 1}}));
  bool second = false;
  socketInit::new_(request(82), nullptr, socketInit::kSilentStep);
  socketInit::new_(request(5), [&](const json&) { second = true; });
  // The first step drops the silent request and sends the queued one; the second brings that one's
  // reply.
  world.step(2);
  EXPECT_EQ(retryLayers(), 0u);
  EXPECT_TRUE(second);
}

TEST_F(SocketClient, CallbackRequestsQueueBehindEarlierOnesAndKeepTheirWatchdog) {
  net.answerNext(Answer::reply({{"a", 1}}));  // A
  net.answerNext(Answer::never());            // B
  net.answerNext(Answer::reply({{"c", 3}}));  // C
  socketInit::new_(request(5), [](const json&) { socketInit::new_(request(72)); });
  socketInit::new_(request(71));
  world.step();
  // A answered: B, queued first, goes before the callback's own request.
  EXPECT_EQ(sentCommands(), (std::vector<int>{5, 71}));
  EXPECT_EQ(client().pendingCount(), 1u);
  EXPECT_TRUE(client().watchdogArmed());
  // B is never answered: its own watchdog still trips 5 s after it left.
  world.step(kWatchdogFrames - 2);
  EXPECT_EQ(retryLayers(), 0u);
  world.step();
  EXPECT_EQ(retryLayers(), 1u);
}

TEST_F(SocketClient, WaitingOverlayCoversAnExchangeAndGoesWithTheReply) {
  net.answerNext(Answer::reply(json::object()).after(0.5));
  socketInit::new_(request(5));
  // The overlay is put up inside new_ itself, before any step has run.
  EXPECT_EQ(waitingLayers(), 1u);
  EXPECT_EQ(gametest::childrenOf<WaitingLayer>(world.scene())[0]->getLocalZOrder(), 100000);
  // The reply is due at 0.5 s: at 0.45 s the overlay must still be there, and at 0.55 s it must be
  // gone.
  world.runFor(0.45);
  EXPECT_EQ(waitingLayers(), 1u);
  world.runFor(0.1);
  EXPECT_EQ(waitingLayers(), 0u);
}

TEST_F(SocketClient, NetworkFailureShowsRetryAndRetryResendsTheSameUrl) {
  net.answerNext(Answer::status(502));
  net.answerNext(Answer::reply({{"ok", 1}}));
  int called = 0;
  socketInit::new_(request(Command::TaskList), [&](const json&) { ++called; });
  std::string first = net.last().url;
  world.step();
  ASSERT_EQ(retryLayers(), 1u);
  auto* overlay = gametest::childrenOf<RetryLayer>(world.scene())[0];
  EXPECT_EQ(overlay->getLocalZOrder(), 10000);
  // The waiting overlay has to go on failure: at z-order 100000 it would lie above the retry
  // overlay at 10000.
  EXPECT_EQ(waitingLayers(), 0u);
  EXPECT_EQ(client().replyState(), socketInit::Failed);
  EXPECT_EQ(client().sendState(), socketInit::Busy);

  // A request made meanwhile waits.
  socketInit::new_(request(71));
  EXPECT_EQ(net.sent().size(), 1u);

  world.runFor(1.0);  // the player reads the message; the clock moves on
  world.tap({568, 320});
  ASSERT_EQ(net.sent().size(), 2u);
  // The envelope is not rebuilt for a resend. Although the clock has moved on by a second, time,
  // signature and Seq stay as first sent, so the URLs are identical.
  EXPECT_EQ(net.last().url, first);
  EXPECT_EQ(retryLayers(), 0u);
  EXPECT_EQ(waitingLayers(), 1u);
  world.step();
  EXPECT_EQ(called, 1);
  // The retried request finishes first; only then does the queued 71 leave.
  EXPECT_EQ(sentCommands(), (std::vector<int>{28, 28, 71}));
}

TEST_F(SocketClient, TouchesOutsideTheRetryButtonAreSwallowedAndSendNothing) {
  net.answerNext(Answer::status(404));
  socketInit::new_(request(5));
  world.step();
  ASSERT_EQ(retryLayers(), 1u);
  // A point away from the button. The overlay stays up and the request is still waiting for its
  // retry.
  world.tap({40, 40});
  EXPECT_EQ(net.sent().size(), 1u);
  EXPECT_EQ(retryLayers(), 1u);
}

TEST_F(SocketClient, SilentServerTripsTheTimeOutAtThreeSeconds) {
  // With silence() the failure comes at three seconds, before the watchdog. With never(), used in
  // the next test, nothing comes back and only the watchdog at five seconds ends the wait.
  net.answerNext(Answer::silence());
  socketInit::new_(request(5));
  world.step(kTimeoutFrames - 1);
  EXPECT_EQ(retryLayers(), 0u);
  EXPECT_EQ(client().replyState(), socketInit::Awaiting);
  world.step();
  EXPECT_EQ(retryLayers(), 1u);
  // The watchdog finds the failure already handled: still one overlay at 5 s and after.
  world.runFor(3.0);
  EXPECT_EQ(retryLayers(), 1u);
}

TEST_F(SocketClient, WatchdogTripsAtFiveSecondsWhenTheTransportNeverAnswers) {
  net.answerNext(Answer::never());
  socketInit::new_(request(5));
  world.step(kWatchdogFrames - 1);
  EXPECT_EQ(retryLayers(), 0u);
  world.step();
  EXPECT_EQ(retryLayers(), 1u);
}

// The watchdog puts up the overlay at 5 s, but the envelope is still the current one, so its
// answer at 5.5 s is accepted: the callback runs and no retry is needed.
TEST_F(SocketClient, ReplyArrivingUnderTheRetryOverlayIsTakenAndRemovesIt) {
  net.answerNext(Answer::reply({{"late", true}}).after(5.5));
  bool called = false;
  socketInit::new_(request(5), [&](const json&) { called = true; });
  world.runFor(5.05);
  ASSERT_EQ(retryLayers(), 1u);
  world.runFor(0.5);
  EXPECT_TRUE(called);
  EXPECT_EQ(retryLayers(), 0u);
  EXPECT_EQ(client().sendState(), socketInit::Idle);
}

// The first attempt's answer is due at 7 s, when B is already in flight. An answer has to be
// matched to the envelope it belongs to, or B's callback would receive A's reply.
TEST_F(SocketClient, LateAnswerToAnEarlierEnvelopeIsNotTakenForTheNextOne) {
  net.answerNext(Answer::reply({{"who", "first attempt"}}).after(7.0));  // A, first attempt
  net.answerNext(Answer::reply({{"who", "A"}}));                         // A, retried
  net.answerNext(Answer::never());                                       // B
  json gotB;
  socketInit::new_(request(5));
  socketInit::new_(request(71), [&](const json& r) { gotB = r; });
  world.runFor(5.05);
  ASSERT_EQ(retryLayers(), 1u);
  world.tap({568, 320});
  world.step();  // A answered, B goes out
  ASSERT_EQ(sentCommands(), (std::vector<int>{5, 5, 71}));
  // Takes the time to about 7.6 s, past the late answer but well before B's own watchdog, which
  // would trip near 10 s. B must therefore still be Awaiting.
  world.runFor(2.5);  // A's first attempt answers now
  EXPECT_TRUE(gotB.is_null());
  EXPECT_EQ(client().replyState(), socketInit::Awaiting);
}

TEST_F(SocketClient, SilentRequestNeverShowsAnOverlayAndAFailedOneIsDropped) {
  net.answerNext(Answer::status(500));
  net.answerNext(Answer::reply({{"ok", 1}}));
  bool next = false;
  // kSilentStep as the third argument makes the request silent: no waiting overlay, no retry, and
  // a failure lets the queue go on.
  socketInit::new_(request(Command::HubState), nullptr, socketInit::kSilentStep);
  EXPECT_EQ(waitingLayers(), 0u);
  socketInit::new_(request(5), [&](const json&) { next = true; });
  world.step();
  EXPECT_EQ(retryLayers(), 0u);
  EXPECT_EQ(sentCommands(), (std::vector<int>{71, 5}));
  world.step();
  EXPECT_TRUE(next);

  // And through the watchdog too.
  net.answerNext(Answer::never());
  socketInit::new_(request(Command::GuideSave), nullptr, socketInit::kSilentStep);
  // Just past the five-second limit. The watchdog drops the silent request and leaves the client
  // Idle instead of asking for a retry.
  world.runFor(5.1);
  EXPECT_EQ(retryLayers(), 0u);
  EXPECT_EQ(waitingLayers(), 0u);
  EXPECT_EQ(client().sendState(), socketInit::Idle);
}

TEST_F(SocketClient, TokenExpiryRenewsWithGameLoginAndDropsTheRequest) {
  Data::sdkList = {{"channel", 1}};
  Data::userList = {{"Level", 3}, {"Gold", 1}};
  net.answerNext(Answer::error(-10, ""));
  net.answerNext(Answer::reply({{"Tk", "fresh"}, {"User", {{"Gold", 50}}}}));
  net.answerNext(Answer::reply(json::object()));
  bool called = false;
  socketInit::new_(request(12), [&](const json&) { called = true; });
  socketInit::new_(request(13));
  // The first reply reports the expired token with code -10. Request 12 is dropped and the game
  // login goes out in its place, ahead of 13, which has to wait because it needs the new token.
  world.step();
  ASSERT_EQ(sentCommands(), (std::vector<int>{12, 3}));
  EXPECT_EQ(net.last().p["ty"], 1);
  EXPECT_EQ(client().expiredCount(), 1);
  EXPECT_EQ(client().pendingCount(), 1u);
  // The login reply stores the token and the player record before the queue moves, so 13 is sent
  // with "fresh".
  world.step();
  EXPECT_FALSE(called);
  EXPECT_EQ(Data::Tocken, "fresh");
  EXPECT_EQ(Data::userInt("Gold"), 50);
  EXPECT_EQ(sentCommands(), (std::vector<int>{12, 3, 13}));
  EXPECT_EQ(net.last().tk, "fresh");
}

TEST_F(SocketClient, FourthExpiryTellsThePlayerAndRestartsTheLoginRoad) {
  Data::sdkList = {{"channel", 1}};
  Data::Tocken = "old";
  Data::userList = {{"UId", 9}};
  // Three rounds of an expiry followed by a good login. A successful renewal does not set the
  // expiry count back, so it stands at 3 afterwards.
  for (int i = 0; i < 3; ++i) {
    net.answerNext(Answer::error(-10, ""));
    net.answerNext(Answer::reply({{"Tk", "t" + std::to_string(i)}}));
  }
  net.answerNext(Answer::error(-10, ""));
  socketInit::new_(request(5));
  for (int i = 0; i < 3; ++i) {
    // Two steps per round: one brings the expiry and sends the login, the other brings the login
    // reply. The request after them starts the next round.
    world.step(2);
    socketInit::new_(request(5));
  }
  EXPECT_EQ(client().expiredCount(), 3);
  // The fourth expiry is not renewed: the player gets a toast and the client goes Idle. A second
  // later the session is cleared, the account login goes out and the count is back at 0.
  world.step();
  EXPECT_EQ(toasts().size(), 1u);
  EXPECT_EQ(client().sendState(), socketInit::Idle);
  world.runFor(1.05);
  EXPECT_EQ(Data::status, Data::kStatusStart);
  EXPECT_EQ(Data::Tocken, "");
  EXPECT_EQ(net.last().c, Command::AccountLogin);
  EXPECT_EQ(net.last().u, "-1");
  EXPECT_EQ(client().expiredCount(), 0);
}

// The teardown comes one second after the reply: at about 0.92 s the token is still there, at
// about 1.07 s it is gone. Token and player record are cleared, while Mac and ServerId survive
// because they belong to the installation.
TEST_F(SocketClient, ForcedReloginToastsThenTearsDownAndDropsTheQueue) {
  Data::Tocken = "tk";
  Data::userList = {{"UId", 12}, {"Level", 9}};
  Data::Mac = "feedfacefeedfacefeedfacefeedface";
  Data::ServerId = 4;
  net.answerNext(Answer::reply({{"c", -8}, {"error", "请重新登录"}}));
  socketInit::new_(request(5));
  socketInit::new_(request(28));
  socketInit::new_(request(71));
  world.step();
  EXPECT_EQ(toasts(), (std::vector<std::string>{"请重新登录"}));
  EXPECT_EQ(Data::status, Data::kStatusEntry);  // nothing torn down for a second
  world.runFor(0.9);
  EXPECT_EQ(Data::Tocken, "tk");
  world.runFor(0.15);
  EXPECT_EQ(Data::status, Data::kStatusStart);
  EXPECT_EQ(Data::Tocken, "");
  EXPECT_TRUE(Data::userList.empty());
  // The account login goes out with the installation's identity; the old queue never does.
  EXPECT_EQ(sentCommands(), (std::vector<int>{5, 1}));
  EXPECT_EQ(net.last().p["Mac"], "feedfacefeedfacefeedfacefeedface");
  EXPECT_EQ(net.last().value["m"], 4);
  // One more second shows that the dropped requests 28 and 71 do not leave later, behind the
  // login.
  world.runFor(1.0);
  EXPECT_EQ(sentCommands(), (std::vector<int>{5, 1}));
}

TEST_F(SocketClient, SeqRisesPerEnvelopeSurvivesARestartAndIsKeptByAResend) {
  net.answerNext(Answer::reply(json::object()));
  net.answerNext(Answer::status(500));
  net.answerNext(Answer::reply(json::object()));
  socketInit::new_(request(5));
  world.step();
  socketInit::new_(request(5));
  world.step();
  world.tap({568, 320});
  world.step();
  ASSERT_EQ(net.sent().size(), 3u);
  // The numbers are copied out here, before the client and its transport are replaced below. The
  // three envelopes are the first request, the failed second one and its resend, so the last two
  // share a Seq.
  int64_t a = net.sent()[0].p["Seq"], b = net.sent()[1].p["Seq"], resend = net.sent()[2].p["Seq"];
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(resend, b);

  // A new run of the same installation continues after the last number.
  socketInit::destroyInstance();
  auto& fresh = world.record();
  // The new client has to be pointed at the same file before its first request, since that file is
  // what carries the numbering over to it.
  socketInit::getInstance().setSeqFile(world.writable() + RequestSeq::kFileName);
  socketInit::new_(request(5));
  EXPECT_EQ(fresh.last().p["Seq"], b + 1);
}

TEST_F(SocketClient, ExceptionInACallbackIsAScriptErrorAndTheQueueGoesOn) {
  net.answerNext(Answer::reply(json::object()));
  net.answerNext(Answer::reply(json::object()));
  bool second = false;
  socketInit::new_(request(5), [](const json&) { throw std::runtime_error("boom"); });
  socketInit::new_(request(7), [&](const json&) { second = true; });
  // The count is compared with its value before the steps, so errors already recorded do not
  // matter.
  int before = world.director().errors().errorCount();
  // In the first step the callback throws; the client reports it and still sends the queued
  // request, which is answered in the second.
  world.step(2);
  EXPECT_EQ(world.director().errors().errorCount(), before + 1);
  EXPECT_TRUE(second);
}

}  // namespace
