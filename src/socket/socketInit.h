// The one client through which every exchange with the game server passes: signed envelopes,
// one request in flight and a queue behind it, the waiting and retry overlays, server errors
// shown as toasts, the player record applied before the sender's callback, and an optional
// refusal handler for the sender that must know a request came to nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/node/Node.h"
#include "socket/RequestSeq.h"
#include "socket/Transport.h"

class socketInit {
 public:
  using Callback = std::function<void(const nlohmann::json& reply)>;
  // Runs instead of the callback for an error reply (with that reply, after its toast) and for a
  // silent request dropped after a failure (with null).
  using Refusal = std::function<void(const nlohmann::json& reply)>;

  static constexpr int kSilentStep = 2;
  static constexpr double kTimeoutSeconds = 3;
  static constexpr double kWatchdogSeconds = kTimeoutSeconds + 2;
  static constexpr int kRetryOverlayZ = 10000;

  enum SendState { Idle = 1, Busy = 2 };
  enum ReplyState { Failed = 0, Awaiting = 1, Handled = 2 };

  // Sends the request {c, p} or queues it behind the one in flight; returns the client.
  static socketInit& new_(const nlohmann::json& request, Callback callback = nullptr, int step = 0,
                          Refusal refusal = nullptr);
  // The client itself (made on first use); destroyInstance ends the run's client state.
  static socketInit& getInstance();
  static void destroyInstance();

  // Signs, encodes and sends the envelope in flight (also the retry button's action).
  void sendHttp();
  // Signs the envelope (its s) and gives the URL that carries it to the configured server.
  static std::string signedUrl(nlohmann::json& envelope);
  // Runs the callback of the request in flight with its reply.
  void HttpFunc();
  // The failure path: the retry overlay (a silent request is dropped instead).
  void HttpResultFail();

  // Where requests go; the game installs the engine's HTTP client, tests a recording one.
  void setTransport(std::shared_ptr<Transport> transport);
  // Where the request counter is kept (a file of the writable folder).
  void setSeqFile(const std::string& path);
  // The account teardown: requests still queued are dropped.
  void dropPending();

  // The request in flight.
  nlohmann::json http_arr;
  nlohmann::json receive;  // null while a reply is awaited
  Callback Func;
  Refusal Refuse;
  int step = 0;

  int sendState() const { return sendState_; }
  int replyState() const { return replyState_; }
  int expiredCount() const { return expiredCount_; }
  size_t pendingCount() const { return pendingRequests_.size(); }
  eng::Node* retryOverlay() const { return retryOverlay_.get(); }
  bool watchdogArmed() const { return static_cast<bool>(watchdogAction_); }
  const nlohmann::json& requestTemplate() const { return requestTemplate_; }

 private:
  struct Pending {
    nlohmann::json request;
    Callback callback;
    int step;
    Refusal refusal;
  };

  socketInit();

 public:
  ~socketInit();
  socketInit(const socketInit&) = delete;
  socketInit& operator=(const socketInit&) = delete;

 private:
  void start(const nlohmann::json& request, Callback callback, int step, Refusal refusal);
  // Runs the refusal handler of the request in flight, once.
  void runRefusal(const nlohmann::json& reply);
  void onResponse(uint64_t envelopeId, const Transport::Response& response);
  // Handles a 200 reply; true when the queue may move on.
  bool takeReply(const std::string& body);
  void finishRequest();
  void sendNextQueued();
  void armWatchdog();
  void cancelWatchdog();
  void showRetryOverlay();
  void removeRetryOverlay();
  void toast(const std::string& text);
  bool silent() const { return step == kSilentStep; }

  nlohmann::json requestTemplate_;
  std::deque<Pending> pendingRequests_;
  int sendState_ = Idle;
  int replyState_ = Awaiting;
  int expiredCount_ = 0;
  eng::Ptr<eng::Action> watchdogAction_;
  eng::Ptr<eng::Node> watchdogNode_;
  eng::Ptr<eng::Node> retryOverlay_;
  std::shared_ptr<Transport> transport_;
  std::unique_ptr<RequestSeq> seq_;
  uint64_t envelopeId_ = 0;  // the envelope in flight; a late answer to another is ignored
};
