// The HTTP client. curl never times a transfer itself: the engine clock decides, so a stepped
// run trips a time-out at full speed exactly as a real-time run would.
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

// Runs HTTP POSTs without blocking the frame: post gives a curl handle to the shared multi handle,
// and poll then moves the bytes, checks deadlines against the engine clock and runs callbacks. A
// request stays in transfers_ until its callback is about to run or it is cancelled. finish takes
// a request from running to done: it frees the curl handle, keeps the response and queues the id
// in finished_. fresh_ lists the started requests that waitForFresh may still wait for.
struct HttpClient::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  Micros deadline = 0;  // engine time; 0 for none
  Callback done;
  std::string body;
  bool tooLarge = false;
  bool finished = false;
  HttpResponse response;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* multiOf(void* p) { return static_cast<CURLM*>(p); }

// Returning fewer bytes than were offered makes curl fail with CURLE_WRITE_ERROR, which pump
// reports as too large. A body of exactly 33554432 bytes still passes; one more byte ends the
// transfer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  size_t n = size * count;
  if (body->size() + n > HttpClient::kMaxBody) return 0;  // curl ends the transfer
  body->append(data, n);
  return n;
}

void globalInit() {
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

}  // namespace

HttpClient::HttpClient(Director& director) : director_(director) {
  globalInit();
  multi_ = curl_multi_init();
  director_.addFramePoller(this);
}

// The easy handles must leave the multi handle before it is cleaned up, so cancelAll comes first.
// Pending callbacks are dropped, not run.
HttpClient::~HttpClient() {
  director_.removeFramePoller(this);
  cancelAll();
  curl_multi_cleanup(multiOf(multi_));
}

HttpClient::RequestId HttpClient::post(const std::string& url, Micros timeout, Callback done) {
  auto t = std::make_unique<Transfer>();
  t->id = nextId_++;
  t->done = std::move(done);
  t->deadline = timeout > 0 ? director_.clock().elapsed() + timeout : 0;
  Transfer& tr = *t;
  RequestId id = tr.id;
  transfers_.emplace(id, std::move(t));

  tr.easy = curl_easy_init();
  CURLcode rc = tr.easy ? CURLE_OK : CURLE_FAILED_INIT;
  // The first failing option sticks in rc and the later ones are skipped, so one check after the
  // list covers them all.
  auto set = [&](CURLoption opt, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(tr.easy, opt, value);
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_PATH_AS_IS, 1L);  // base64 in the path goes out untouched
  set(CURLOPT_POST, 1L);
  set(CURLOPT_POSTFIELDS, "");
  set(CURLOPT_POSTFIELDSIZE, 0L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_WRITEFUNCTION, &onBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&tr.body));
  set(CURLOPT_PRIVATE, static_cast<void*>(&tr));
  set(CURLOPT_ERRORBUFFER, tr.errorBuffer);
  if (rc == CURLE_OK && curl_multi_add_handle(multiOf(multi_), tr.easy) != CURLM_OK)
    rc = CURLE_FAILED_INIT;
  if (rc != CURLE_OK) {
    // Reported through the callback like any failure, never from inside post.
    HttpResponse r;
    r.error = HttpError::Network;
    r.message = std::string("request not started: ") + curl_easy_strerror(rc);
    // This handle is not in the multi handle, so it is freed here and nulled; release, called by
    // finish, then leaves it alone.
    if (tr.easy) curl_easy_cleanup(tr.easy);
    tr.easy = nullptr;
    finish(tr, std::move(r));
    return id;
  }
  fresh_.push_back(id);
  return id;
}

void HttpClient::release(Transfer& t) {
  if (!t.easy) return;
  curl_multi_remove_handle(multiOf(multi_), t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
}

void HttpClient::finish(Transfer& t, HttpResponse response) {
  release(t);
  t.finished = true;
  t.response = std::move(response);
  finished_.push_back(t.id);
  std::erase(fresh_, t.id);
}

// Works from inside a callback too: deliver looks each id up again and skips one that is gone.
bool HttpClient::cancel(RequestId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return false;
  release(*it->second);
  transfers_.erase(it);
  std::erase(fresh_, id);
  std::erase(finished_, id);
  return true;
}

void HttpClient::cancelAll() {
  for (auto& [id, t] : transfers_) release(*t);
  transfers_.clear();
  fresh_.clear();
  finished_.clear();
}

void HttpClient::pump() {
  int running = 0;
  curl_multi_perform(multiOf(multi_), &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multiOf(multi_), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (!t || t->finished) continue;
    // Everything needed from msg is read before finish, because removing the handle from the multi
    // handle invalidates the message.
    HttpResponse r;
    // An HTTP error such as 404 is still a completed transfer: status holds it and error stays
    // None.
    if (msg->data.result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      r.status = static_cast<int>(status);
      r.body = std::move(t->body);
    } else {
      r.error = HttpError::Network;
      r.message = msg->data.result == CURLE_WRITE_ERROR ? std::string("reply too large")
                  : t->errorBuffer[0]                   ? std::string(t->errorBuffer)
                                                        : curl_easy_strerror(msg->data.result);
    }
    finish(*t, std::move(r));
  }
}

// Runs after pump, so a reply that completes in the same frame as its deadline wins. finish does
// not touch the map, which keeps this loop valid.
void HttpClient::expire() {
  Micros now = director_.clock().elapsed();
  for (auto& [id, t] : transfers_) {
    if (t->finished || t->deadline == 0 || now < t->deadline) continue;
    HttpResponse r;
    r.error = HttpError::TimedOut;
    r.message = "timed out";
    finish(*t, std::move(r));
  }
}

void HttpClient::deliver() {
  std::vector<RequestId> ready;
  // Requests that finish while the callbacks run, such as a post that fails at once, go into the
  // emptied list and wait for the next poll.
  ready.swap(finished_);
  std::weak_ptr<int> alive = alive_;
  for (RequestId id : ready) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) continue;  // cancelled by an earlier callback
    // The entry is emptied and erased before the call, so the callback may post, cancel or destroy
    // the client.
    Callback done = std::move(it->second->done);
    HttpResponse response = std::move(it->second->response);
    transfers_.erase(it);
    if (done) director_.errors().run("http completion", [&] { done(response); });
    if (alive.expired()) return;  // a callback destroyed this client
  }
}

void HttpClient::poll() {
  if (transfers_.empty()) return;
  pump();
  expire();
  deliver();
}

void HttpClient::waitForFresh(std::chrono::milliseconds budget) {
  using Steady = std::chrono::steady_clock;
  Steady::time_point until = Steady::now() + budget;
  while (!fresh_.empty()) {
    pump();
    if (fresh_.empty()) break;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now());
    if (left.count() <= 0) break;
    // With 120 ms left the waits last at most 50, 50 and 20 ms, less when a socket becomes ready.
    // Engine deadlines are not checked in this loop.
    int waitMs = static_cast<int>(std::min<int64_t>(left.count(), 50));
    curl_multi_poll(multiOf(multi_), nullptr, 0, waitMs, nullptr);
  }
  fresh_.clear();
}

}  // namespace eng
