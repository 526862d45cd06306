// The request client: envelope, signature, queue, watchdog, retry overlay and reply handling.
#include "socket/socketInit.h"

#include "common/DelayCall.h"
#include "common/GameMgr.h"
#include "common/Openers.h"
#include "common/PlatformBridge.h"
#include "common/ToolFuncs/UIHelper.h"
#include "common/common.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "lib/Data.h"
#include "lib/config.h"
#include "socket/ReplyCode.h"
#include "socket/RetryLayer.h"

using nlohmann::json;

namespace {

// Shown when the token keeps expiring after every renewal a run allows.
constexpr const char* kRenewalsExhausted = "登录已过期，请重新登录";
// Three expired replies each start a renewal; the fourth shows the message and leads back to the
// login.
constexpr int kMaxRenewals = 3;

// Seconds for the envelope's "t", from the director's clock when there is one and from the system
// clock otherwise.
int64_t wallSeconds() {
  if (auto* d = eng::Director::getInstance()) return d->clock().wallSeconds();
  return eng::Clock::realEpochMicros() / 1000000;
}

// A number as a whole decimal, a text as itself: the pieces of the signed text.
std::string signPiece(const json& v) {
  // The user id may be stored as a number or as text, and 42 and "42" give the same piece. A float
  // loses its fraction, so 12.9 gives "12".
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  if (v.is_number_float()) return std::to_string(static_cast<int64_t>(v.get<double>()));
  return v.dump();
}

std::string textOf(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Runs game code at the dispatch boundary, so that a script error cannot leave the client busy.
template <class F>
void guarded(const char* where, F&& f) {
  // With a director its error handler runs the code; without one a standard exception is logged
  // and swallowed, so the caller still reaches the steps that free the client.
  if (auto* d = eng::Director::getInstance()) {
    d->errors().run(where, std::forward<F>(f));
  } else {
    try {
      f();
    } catch (const std::exception& e) {
      eng::log::error(std::string("error in ") + where + ": " + e.what());
    }
  }
}

}  // namespace

socketInit::socketInit() {
  // Defaults that start copies for each request and then overwrites. The user id "-1" stays in
  // place while no player record has a UId.
  requestTemplate_ = {{"c", 0},  {"p", json::object()}, {"t", wallSeconds()}, {"u", "-1"},
                      {"m", 1},  {"v", "1.0"},          {"tk", ""}};
}

namespace {
std::unique_ptr<socketInit>& instance() {
  static std::unique_ptr<socketInit> client;
  return client;
}
// Envelope numbers stay unique across clients, so an answer can never reach a later one.
uint64_t nextEnvelopeId() {
  // Starts at 1 and lives outside the client, so destroying and recreating the client does not
  // restart the count.
  static uint64_t last = 0;
  return ++last;
}
}  // namespace

socketInit& socketInit::getInstance() {
  auto& client = instance();
  if (!client) client.reset(new socketInit());
  return *client;
}

void socketInit::destroyInstance() { instance().reset(); }

socketInit::~socketInit() {
  // Both the watchdog and the overlay's button hold a raw pointer to this client, so they must go
  // before it does.
  cancelWatchdog();
  removeRetryOverlay();
}

// Entry point for every request. One exchange runs at a time: an idle client starts at once, a
// busy one puts the request at the end of the queue, and finishRequest or a dropped silent request
// moves on to the next.
socketInit& socketInit::new_(const json& request, Callback callback, int step, Refusal refusal) {
  auto& self = getInstance();
  if (self.sendState_ == Busy) {
    self.pendingRequests_.push_back({request, std::move(callback), step, std::move(refusal)});
    return self;
  }
  self.start(request, std::move(callback), step, std::move(refusal));
  return self;
}

void socketInit::setTransport(std::shared_ptr<Transport> transport) { transport_ = std::move(transport); }

void socketInit::setSeqFile(const std::string& path) { seq_ = std::make_unique<RequestSeq>(path); }

// Forgets only the waiting requests; the one in flight keeps its callback and is still answered.
void socketInit::dropPending() {
  if (!pendingRequests_.empty())
    eng::log::info("dropping " + std::to_string(pendingRequests_.size()) + " queued requests");
  pendingRequests_.clear();
}

// Builds the envelope and sends it. Everything belonging to the previous request is replaced here:
// command, parameters, callbacks, reply state and envelope number. It must therefore run only when
// that request is over.
void socketInit::start(const json& request, Callback callback, int stepArg, Refusal refusal) {
  sendState_ = Busy;
  step = stepArg;
  // A fresh copy of the template, so no parameter of an earlier request stays behind in "p".
  http_arr = requestTemplate_;
  if (request.is_object()) {
    if (auto it = request.find("c"); it != request.end() && it->is_number()) http_arr["c"] = *it;
    if (auto it = request.find("p"); it != request.end() && it->is_object())
      for (auto e = it->begin(); e != it->end(); ++e) http_arr["p"][e.key()] = e.value();
  }
  if (Data::LoadLoginList.is_object() && Data::LoadLoginList.contains("Version") &&
      !Data::LoadLoginList["Version"].is_null())
    http_arr["v"] = Data::Version;
  if (Data::userHas("UId") && !Data::userList["UId"].is_null()) http_arr["u"] = Data::userList["UId"];
  http_arr["t"] = wallSeconds();
  json& p = http_arr["p"];
  // Written after the sender's parameters have been merged, so these values win over entries of
  // the same name in the request.
  p["Server"] = Data::ServerId;
  http_arr["Server"] = Data::ServerId;
  http_arr["m"] = Data::ServerId;
  if (!Data::Mac.empty())
    p["Mac"] = Data::Mac;
  else
    p.erase("Mac");
  http_arr["tk"] = Data::Tocken;
  // The counter is opened on first use in the writable folder, unless setSeqFile has already
  // chosen a file.
  if (!seq_) {
    std::string folder;
    if (auto* d = eng::Director::getInstance()) folder = d->fileUtils().getWritablePath();
    seq_ = std::make_unique<RequestSeq>(folder + RequestSeq::kFileName);
  }
  // Taken once per request and not in sendHttp, so a retry carries the same number and the server
  // can recognise it.
  p["Seq"] = seq_->next();
  Func = std::move(callback);
  Refuse = std::move(refusal);
  replyState_ = Awaiting;
  envelopeId_ = nextEnvelopeId();
  sendHttp();
}

// Signs user id, command and time, joined by bars and followed by the configured key, as in
// "42|5|1000|" plus the key. The result goes into "s" before encoding; a retry computes the same
// value again, since none of its inputs has changed.
std::string socketInit::signedUrl(json& envelope) {
  envelope["s"] = md5_string(signPiece(envelope["u"]) + "|" + signPiece(envelope["c"]) + "|" +
                             signPiece(envelope["t"]) + "|" + config::HTTP_KEY);
  return config::HTTP_URL + base64_encode(json_encode(envelope));
}

void socketInit::sendHttp() {
  // Null marks "nothing received"; the watchdog tests for it, so it must be reset before each
  // send.
  receive = json();
  std::string url = signedUrl(http_arr);
  GameMgr::getInstance().showWaitingLayer(true);
  if (transport_) {
    // The answer carries only the number and looks the client up again, so one that arrives after
    // destroyInstance finds nothing to call.
    uint64_t id = envelopeId_;
    transport_->post(url, kTimeoutSeconds,
                     [id](const Transport::Response& r) {
                       if (auto& client = instance()) client->onResponse(id, r);
                     });
  } else {
    eng::log::error("no transport for game-server requests");
  }
  if (silent()) GameMgr::getInstance().showWaitingLayer(false);
  armWatchdog();
}

void socketInit::onResponse(uint64_t envelopeId, const Transport::Response& response) {
  if (envelopeId != envelopeId_) return;  // an answer to an envelope no longer in flight
  // A good answer is also taken in the Failed state: if it comes late, while the retry overlay is
  // showing, it completes the request and the overlay goes away. Once Handled, a second answer to
  // the same envelope is ignored.
  if (response.status == 200 && replyState_ != Handled) {
    replyState_ = Handled;
    receive = json::object();
    if (takeReply(response.body)) finishRequest();
    return;
  }
  // Counts only while an answer is awaited, so a failure reported after the watchdog has already
  // given up does not add a second overlay.
  if (replyState_ == Awaiting) HttpResultFail();
}

// Decodes the body and decides who gets it. True means the request is over and finishRequest
// should run; false means that this path has already set the state itself.
bool socketInit::takeReply(const std::string& body) {
  removeRetryOverlay();
  int command = http_arr["c"].is_number() ? http_arr["c"].get<int>() : 0;
  std::optional<json> decoded;
  if (!body.empty())
    if (auto bytes = base64_decode(body)) decoded = json_decode(*bytes);

  if (decoded && decoded->is_array()) {
    // List replies (server lists, mail, chat, notices...) go to the sender as they are.
    receive = std::move(*decoded);
    GameMgr::getInstance().showWaitingLayer(false);
    HttpFunc();
    return true;
  }
  if (!decoded || !decoded->is_object()) {
    // A garbled answer is no answer: the player gets the retry overlay, never a silent loss.
    eng::log::error("unreadable reply to command " + std::to_string(command) + " (" +
                    std::to_string(body.size()) + " bytes); handled as a failed request");
    receive = json();
    // onResponse has already marked the request as handled, and HttpResultFail would return at
    // once in that state, so it is set back first.
    replyState_ = Awaiting;
    HttpResultFail();
    return false;
  }

  receive = std::move(*decoded);
  GameMgr::getInstance().showWaitingLayer(false);
  const json& c = receive.contains("c") ? receive["c"] : json();
  if (c.is_number() && c.get<double>() < 0) {
    int code = static_cast<int>(c.get<double>());
    if (code == ReplyCode::TokenExpired) {
      cancelWatchdog();
      // Idle comes before the renewal, so a request made through new_ during it starts at once
      // instead of joining a queue that nothing is moving.
      sendState_ = Idle;
      if (expiredCount_ >= kMaxRenewals) {
        // No renewal left: tell the player and start the login road again.
        expiredCount_ = 0;
        toast(kRenewalsExhausted);
        DelayCall::after(Data::mScene.get(), 1.0, [] { onBridgeChangeLogin(); });
        return false;
      }
      Data::sendGameHttp(2);
      ++expiredCount_;
      return false;
    }
    if (code == ReplyCode::ForcedRelogin) {
      cancelWatchdog();
      sendState_ = Idle;
      toast(receive.contains("error") ? textOf(receive["error"]) : std::string());
      DelayCall::after(Data::mScene.get(), 1.0, [] { onBridgeChangeLogin(); });
      return false;
    }
    // Any other negative code is a refusal: its text is shown, a shortage of silver or stamina
    // opens the matching purchase window, and the refusal handler runs in place of the callback.
    std::string d = receive.contains("d") ? textOf(receive["d"]) : std::string();
    guarded("purchase window", [&] {
      if (d == "银币不足") Openers::call(Openers::ExchangeGold, Data::mScene.get(), nullptr);
      if (d == "体力不足") Openers::call(Openers::ExchangePower, Data::mScene.get());
    });
    toast(d);
    runRefusal(receive);
    return true;
  }
  if (receive.contains("error")) {
    toast(textOf(receive["error"]));
    runRefusal(receive);
    return true;
  }
  // Replies to commands 1 to 3 are not searched for a player record. For the others it is stored
  // before the callback runs, so the callback already sees the new values; "User" wins over
  // "NUser".
  if (command > 3) {
    const char* key = receive.contains("User") ? "User" : receive.contains("NUser") ? "NUser" : nullptr;
    if (key) {
      const json& user = receive[key];
      guarded("player record", [&] {
        Data::setUserList(user);
        GameMgr::getInstance().setPlayerInfo(Data::userList);
      });
    }
  }
  HttpFunc();
  return true;
}

void socketInit::HttpFunc() {
  if (!Func) return;
  // Callback and reply are copied, so nothing the callback does to the client can change them
  // while it runs.
  Callback fn = Func;
  json reply = receive;
  guarded("request callback", [&] { fn(reply); });
}

void socketInit::runRefusal(const json& reply) {
  if (!Refuse) return;
  // Moved out and cleared before the call, so a refusal handler runs at most once per request.
  Refusal fn = std::move(Refuse);
  Refuse = nullptr;
  json copy = reply;
  guarded("refusal handler", [&] { fn(copy); });
}

void socketInit::finishRequest() {
  // Requests made by the callback were queued behind the earlier ones, so the armed watchdog
  // is still this request's own.
  cancelWatchdog();
  GameMgr::getInstance().showWaitingLayer(false);
  sendState_ = Idle;
  sendNextQueued();
}

// Starts one request, oldest first. The entry is taken out of the queue before start, so it cannot
// be sent twice.
void socketInit::sendNextQueued() {
  if (pendingRequests_.empty()) return;
  Pending next = std::move(pendingRequests_.front());
  pendingRequests_.pop_front();
  start(next.request, std::move(next.callback), next.step, std::move(next.refusal));
}

// Handles a failed exchange. A silent request is dropped, with a null reply to its refusal
// handler, and the queue goes on. Any other stays Busy behind the retry overlay, so new requests
// keep queueing until it is answered.
void socketInit::HttpResultFail() {
  if (replyState_ == Handled) return;
  if (silent()) {
    // Nobody waits on a silent request: drop it and go on with the queue.
    eng::log::info("silent request " + signPiece(http_arr["c"]) + " failed; dropped");
    replyState_ = Handled;
    cancelWatchdog();
    // Still busy, so that a request the handler makes queues behind the waiting ones.
    runRefusal(json());
    sendState_ = Idle;
    sendNextQueued();
    return;
  }
  GameMgr::getInstance().showWaitingLayer(false);
  replyState_ = Failed;
  showRetryOverlay();
}

// Replaces any earlier timer and hangs the new one on the current scene, or on the running scene
// when the data store has none. It covers the case where the transport never answers.
void socketInit::armWatchdog() {
  cancelWatchdog();
  eng::Node* node = Data::mScene.get();
  if (!node)
    if (auto* d = eng::Director::getInstance()) node = d->getRunningScene();
  if (!node) return;
  eng::Action* action = DelayCall::after(node, kWatchdogSeconds, [this] {
    // The action is just running out, so the pointers are cleared first and a later cancelWatchdog
    // does not try to stop it.
    watchdogAction_ = nullptr;
    watchdogNode_ = nullptr;
    // Acts only if nothing came and no failure has been handled yet; a timer left over from a
    // failed attempt does nothing.
    if (receive.is_null() && replyState_ == Awaiting) HttpResultFail();
  });
  watchdogAction_ = action;
  watchdogNode_ = action ? node : nullptr;
}

void socketInit::cancelWatchdog() {
  if (watchdogAction_ && watchdogNode_) watchdogNode_->stopAction(watchdogAction_.get());
  watchdogAction_ = nullptr;
  watchdogNode_ = nullptr;
}

void socketInit::showRetryOverlay() {
  eng::Node* parent = Data::mScene.get();
  if (!parent)
    if (auto* d = eng::Director::getInstance()) parent = d->getRunningScene();
  if (!parent) return;
  auto overlay = RetryLayer::create([this] {
    // Holds the overlay until it is off the tree, while the member is already cleared for a
    // failure of the new attempt. The state returns to Awaiting before the send, since a failure
    // in any other state would not be acted on.
    eng::Ptr<eng::Node> keep = retryOverlay_;
    retryOverlay_ = nullptr;
    replyState_ = Awaiting;
    if (keep) keep->removeFromParent();
    GameMgr::getInstance().showWaitingLayer(true);
    sendHttp();
  });
  parent->addChild(overlay, kRetryOverlayZ);
  retryOverlay_ = overlay;
}

// Takes down an overlay that is still showing, for instance when a late answer arrives before the
// player presses the button.
void socketInit::removeRetryOverlay() {
  if (!retryOverlay_) return;
  retryOverlay_->removeFromParent();
  retryOverlay_ = nullptr;
}

void socketInit::toast(const std::string& text) {
  guarded("toast", [&] { UIHelper::showAlertBar(text); });
}
