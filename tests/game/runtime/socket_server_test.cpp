// The request client against a real gameserver on a loopback port, at fixed 60 Hz steps: the
// login road one reply per frame, the queue, the server's errors and forced login, a resend
// answered once, and a server that accepts connections but never answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "Layer/WaitingLayer.h"
#include "common/PlatformBridge.h"
#include "engine/node/Scene.h"
#include "lib/Data.h"
#include "lib/config.h"
#include "lib/gameMain.h"
#include "socket/Command.h"
#include "socket/HttpTransport.h"
#include "socket/RetryLayer.h"
#include "socket/socketInit.h"
#include "tests/game/support/Probes.h"
#include "tests/game/support/RuntimeWorld.h"
#include "tests/server/support/ServerProcess.h"

using nlohmann::json;

namespace {

// The client's time-out is counted in fixed steps, so the silent-server tests can name the exact
// frame: nothing at 179, the time-out at 180.
constexpr int kTimeoutFrames = 180;  // 3 s in 1/60-s steps

// Passes requests on to the real transport, noting each envelope; can lose the answers to the
// first sends of a command, as a dropped connection would after the server has acted.
class TapTransport : public Transport {
 public:
  explicit TapTransport(std::shared_ptr<Transport> inner) : inner_(std::move(inner)) {}
  // Notes the request before passing it on, so sent keeps the order of sending and also holds
  // requests whose answers are lost.
  void post(const std::string& url, double timeout, Completion done) override {
    auto envelope = gametest::decodeEnvelopeUrl(url).value_or(json());
    sent.push_back({url, envelope});
    int c = envelope.value("c", 0);
    // count() comes first because lose_[c] alone would insert an entry for a command nobody asked
    // to lose.
    if (lose_.count(c) && lose_[c] > 0) {
      --lose_[c];
      // The request still reaches the server, which acts on it; just the answer is swapped for a
      // Response of 0 with an empty body. Dropping the request here instead would leave the resend
      // test nothing to apply twice.
      inner_->post(url, timeout, [done](const Response&) { done(Response{0, ""}); });
      return;
    }
    inner_->post(url, timeout, std::move(done));
  }
  // Calls add up: two calls for the same command lose its next two answers.
  void loseNextAnswerTo(int c) { ++lose_[c]; }
  std::vector<int> commands() const {
    std::vector<int> out;
    for (const auto& s : sent) out.push_back(s.envelope.value("c", 0));
    return out;
  }
  struct Sent {
    std::string url;
    json envelope;
  };
  std::vector<Sent> sent;

 private:
  std::shared_ptr<Transport> inner_;
  std::map<int, int> lose_;
};

class ServerTimeline : public ::testing::Test {
 protected:
  // Declared before the server and the tap, so it is built first and destroyed last; the transport
  // is made with this world's director.
  gametest::RuntimeWorld world;
  gstest::ServerProcess server;
  std::shared_ptr<TapTransport> tap;

  // Runs once the server member is built, since its port is needed for the URL. The tap is shared:
  // the client sends through it while the fixture reads what was sent.
  void SetUp() override {
    config::HTTP_URL = config::serverUrl("127.0.0.1", server.port());
    PlatformBridge::load(world.writable());
    tap = std::make_shared<TapTransport>(std::make_shared<HttpTransport>(world.director()));
    socketInit::getInstance().setTransport(tap);
  }

  socketInit& client() { return socketInit::getInstance(); }
  size_t retryLayers() { return gametest::childrenOf<RetryLayer>(Data::mScene.get()).size(); }

  // The login road as the scenes walk it: 1, then 3 with its reply stored.
  void login() {
    Data::sendLoginHttp();
    // The login reply is delivered inside one step. A failed ASSERT below leaves just login(), so
    // the calling test runs on and its later failures may follow from this one.
    world.step();
    ASSERT_EQ(Data::status, Data::kStatusLogin) << "account login failed";
    Data::sendGameHttp();
    // Two frames for two replies' worth of work: the token is there after the first, and the
    // status turns to Loading on the second.
    world.step(2);
    ASSERT_EQ(Data::status, Data::kStatusLoading) << "game login failed";
    // Stored by hand, as the scenes do it; the requests that follow carry the UId from this list.
    Data::setUserList(Data::startList["User"]);
    ASSERT_TRUE(Data::userHas("UId"));
  }
};

TEST_F(ServerTimeline, LoginRoadTakesOneFramePerReply) {
  Data::sendLoginHttp();
  // The request leaves within the call itself, so the client is Busy before a single frame has
  // run.
  EXPECT_EQ(client().sendState(), socketInit::Busy);
  world.step();
  EXPECT_EQ(client().sendState(), socketInit::Idle);
  EXPECT_EQ(Data::status, Data::kStatusLogin);
  ASSERT_TRUE(Data::LoadLoginList.contains("Server"));
  EXPECT_TRUE(Data::LoadLoginList["Server"].contains("Name"));
  EXPECT_EQ(Data::ServerId, Data::LoadLoginList["Server"]["Id"]);

  json servers;
  socketInit::new_({{"c", Command::ServerList}, {"p", {{"chan", 1}}}}, [&](const json& r) { servers = r; });
  world.step();
  ASSERT_TRUE(servers.is_array());
  ASSERT_FALSE(servers.empty());
  EXPECT_TRUE(servers[0].contains("n"));

  Data::sendGameHttp();
  world.step();
  EXPECT_FALSE(Data::Tocken.empty());
  world.step();
  EXPECT_EQ(Data::status, Data::kStatusLoading);
  EXPECT_TRUE(Data::startList["User"].contains("UId"));
  Data::setGuide(Data::startList["Guide"]);
  EXPECT_EQ(Data::GuideList["Guide"]["Done"], -1);
  EXPECT_TRUE(Data::GuideList["Guide"]["data"]["complete"].is_object());

  // Has to come before the refresh: the envelope check at the end compares its u with the UId
  // stored here.
  Data::setUserList(Data::startList["User"]);
  int events = 0;
  // Counts the event apart from the callback: one refresh reply must both call back and raise
  // Refresh_Player_Info exactly once.
  world.director().eventDispatcher().addCustomListener("Refresh_Player_Info", nullptr,
                                                       [&](const eng::CustomEvent&) { ++events; });
  bool refreshed = false;
  socketInit::new_({{"c", Command::RefreshPlayer}, {"p", json::object()}}, [&](const json& r) {
    refreshed = r.contains("User");
  });
  world.step();
  EXPECT_TRUE(refreshed);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(tap->sent.back().envelope["u"], Data::userList["UId"]);
  EXPECT_EQ(tap->sent.back().envelope["tk"], Data::Tocken);
}

TEST_F(ServerTimeline, QueuedRequestsGoOutOnePerReply) {
  login();
  // login() has already sent 1 and 3, so counts and order below are taken from this offset.
  size_t before = tap->sent.size();
  int answered = 0;
  auto count = [&](const json&) { ++answered; };
  socketInit::new_({{"c", Command::RefreshPlayer}, {"p", json::object()}}, count);
  socketInit::new_({{"c", Command::RandomName}, {"p", json::object()}}, count);
  // A silent request in the middle takes its turn like the others, and the second RefreshPlayer is
  // not merged with the first.
  socketInit::new_({{"c", Command::HubState}, {"p", json::object()}}, count, socketInit::kSilentStep);
  socketInit::new_({{"c", Command::RefreshPlayer}, {"p", json::object()}}, count);
  for (int frame = 1; frame <= 4; ++frame) {
    // The first request goes out at once and each reply releases the next in the same step. At the
    // top of frame 2, for instance, two have been sent and one answered.
    EXPECT_EQ(tap->sent.size() - before, static_cast<size_t>(frame));
    world.step();
    EXPECT_EQ(answered, frame);
  }
  std::vector<int> all = tap->commands();
  std::vector<int> order(all.begin() + static_cast<long>(before), all.end());
  EXPECT_EQ(order, (std::vector<int>{5, 74, 71, 5}));
  EXPECT_EQ(client().sendState(), socketInit::Idle);
}

TEST_F(ServerTimeline, ServerRefusalIsAToastAndTheQueueMovesOn) {
  login();
  bool bought = false, refreshed = false;
  // A num of 1 draws the refusal, while 1000000 in the resend test is accepted. The refused
  // request's callback is not called; the text reaches the player as a toast.
  socketInit::new_({{"c", Command::BuySilver}, {"p", {{"num", 1}, {"ty", 1}}}}, [&](const json&) { bought = true; });
  socketInit::new_({{"c", Command::RefreshPlayer}, {"p", json::object()}}, [&](const json&) { refreshed = true; });
  world.step();
  EXPECT_FALSE(bought);
  EXPECT_EQ(gametest::toastTexts(Data::mScene.get()), (std::vector<std::string>{"价格已更新，请重新购买"}));
  world.step();
  EXPECT_TRUE(refreshed);
}

TEST_F(ServerTimeline, ForcedLoginFromTheServerRestartsTheRoadAfterOneSecond) {
  // No login() here: a made-up token and user id are enough for the server to demand a new login.
  Data::Tocken = "not-a-token";
  Data::userList = {{"UId", 1}};
  bool called = false;
  socketInit::new_({{"c", Command::RefreshPlayer}, {"p", json::object()}}, [&](const json&) { called = true; });
  // Waits in the queue behind the refused request. The forced login discards it, which is why 74
  // is missing from the commands below.
  socketInit::new_({{"c", Command::RandomName}, {"p", json::object()}});
  world.step();
  EXPECT_FALSE(called);
  EXPECT_EQ(gametest::toastTexts(world.scene()), (std::vector<std::string>{"请重新登录"}));
  // The frame that brought the reply counts towards the second: 1 + 58 = 59 frames leave the token
  // in place, and the 60th clears it and sends command 1.
  world.step(58);
  EXPECT_EQ(Data::Tocken, "not-a-token");
  world.step();
  EXPECT_EQ(Data::Tocken, "");
  EXPECT_EQ(Data::status, Data::kStatusStart);
  EXPECT_EQ(tap->commands(), (std::vector<int>{5, 1}));
  world.step();
  EXPECT_EQ(Data::status, Data::kStatusLogin);
}

TEST_F(ServerTimeline, ResendAfterALostAnswerIsAppliedOnce) {
  login();
  int64_t ybBefore = Data::userInt("YB");
  // Must be set before the purchase is sent; the server makes the sale and the client sees a
  // failed request.
  tap->loseNextAnswerTo(Command::BuySilver);
  json reply;
  socketInit::new_({{"c", Command::BuySilver}, {"p", {{"num", 1000000}, {"ty", 1}}}},
                   [&](const json& r) { reply = r; });
  world.step();
  ASSERT_EQ(retryLayers(), 1u);
  // This tap on the retry layer sends the held request again.
  world.tap({568, 320});
  world.step();
  ASSERT_TRUE(reply.contains("YB")) << reply.dump();
  ASSERT_EQ(tap->sent.size(), 4u);  // 1, 3, 42, 42 again
  // The same URL to the letter: the request is repeated, not built anew.
  EXPECT_EQ(tap->sent[3].url, tap->sent[2].url);
  int64_t ybAfter = reply["YB"];
  EXPECT_LT(ybAfter, ybBefore);

  json refreshed;
  socketInit::new_({{"c", Command::RefreshPlayer}, {"p", json::object()}}, [&](const json& r) { refreshed = r; });
  world.step();
  // The refresh reads the server's own state. It agrees with the YB of the repeated answer, and
  // GoldNum stands at 1 after two sends.
  EXPECT_EQ(refreshed["User"]["YB"], ybAfter);
  EXPECT_EQ(refreshed["User"]["GoldNum"], 1);
}

TEST_F(ServerTimeline, GameMainWalksFromTheSettingsFileToTheLoginScene) {
  gametest::ScratchDir config;
  // Points the settings lookup at the scratch directory. It is set before gameMain and unset right
  // after, so later tests don't inherit it.
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  std::filesystem::create_directories(config.path() + "mythcards");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // gameMain looks for it.
  std::ofstream(config.path() + "mythcards/client.json") << json({{"ServerPort", server.port()}}).dump();
  // Drops the client that SetUp gave the tap, so gameMain starts from a new one.
  socketInit::destroyInstance();
  gameMain(world.director());
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(Data::status, Data::kStatusStart);
  EXPECT_EQ(Data::Version, "1.0");
  EXPECT_EQ(Data::Mac.size(), 32u);
  EXPECT_EQ(Data::mScene.get(), world.scene());
  world.step();
  EXPECT_EQ(Data::status, Data::kStatusLogin);
  EXPECT_TRUE(Data::LoadLoginList.contains("Server"));
  gameShutdown();
}

class SilentServerTimeline : public ::testing::Test {
 protected:
  gametest::RuntimeWorld world;
  gametest::SilentServer silent;
  void SetUp() override {
    config::HTTP_URL = config::serverUrl("127.0.0.1", silent.port());
    socketInit::getInstance().setTransport(std::make_shared<HttpTransport>(world.director()));
  }
  size_t retryLayers() { return gametest::childrenOf<RetryLayer>(world.scene()).size(); }
};

TEST_F(SilentServerTimeline, NoAnswerTripsTheThreeSecondTimeOut) {
  socketInit::new_({{"c", Command::RefreshPlayer}, {"p", json::object()}});
  // One frame short of the limit: the waiting layer is up and no retry is offered. The next step
  // swaps one for the other.
  world.step(kTimeoutFrames - 1);
  EXPECT_EQ(retryLayers(), 0u);
  EXPECT_EQ(gametest::childrenOf<WaitingLayer>(world.scene()).size(), 1u);
  world.step();
  EXPECT_EQ(retryLayers(), 1u);
  EXPECT_TRUE(gametest::childrenOf<WaitingLayer>(world.scene()).empty());
  // The request still counts as in flight while the retry layer stands, so the client doesn't fall
  // back to Idle.
  EXPECT_EQ(socketInit::getInstance().sendState(), socketInit::Busy);
}

TEST_F(SilentServerTimeline, SilentRequestIsDroppedAndTheNextOneGoes) {
  socketInit::new_({{"c", Command::HubState}, {"p", json::object()}}, nullptr, socketInit::kSilentStep);
  socketInit::new_({{"c", Command::GuideSave}, {"p", json::object()}}, nullptr, socketInit::kSilentStep);
  // The first request is already on its way, so just the second is pending.
  EXPECT_EQ(socketInit::getInstance().pendingCount(), 1u);
  // The time-out drops the first request and sends the second in the same frame: nothing is
  // pending, yet the client is Busy.
  world.step(kTimeoutFrames);
  EXPECT_EQ(socketInit::getInstance().pendingCount(), 0u);
  EXPECT_EQ(socketInit::getInstance().sendState(), socketInit::Busy);
  // The second request gets a full 180 frames of its own. Silent requests end without a retry
  // layer.
  world.step(kTimeoutFrames);
  EXPECT_EQ(socketInit::getInstance().sendState(), socketInit::Idle);
  EXPECT_EQ(retryLayers(), 0u);
}

}  // namespace
