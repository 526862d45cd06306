// The recording transport: envelopes decoded as the server would, answers on the engine clock.
#include "tests/game/support/RecordingTransport.h"

#include "engine/codec/Base64.h"
#include "engine/codec/Json.h"

namespace gametest {

// Plays the server for a test: post decodes and records a request, chooses its answer at once and
// parks the completion; poll, run by the director, later calls the completions that are due. Due
// times are on the engine clock, so nothing arrives until the test steps the engine. The director
// must outlive the transport, which unregisters from it when destroyed.
Answer Answer::reply(const nlohmann::json& value) {
  Answer a;
  a.kind = Kind::Body;
  a.body = eng::base64Encode(eng::dumpJson(value));
  return a;
}
Answer Answer::error(int code, const std::string& d) { return reply({{"c", code}, {"d", d}}); }
Answer Answer::errorText(const std::string& error) { return reply({{"error", error}}); }
Answer Answer::raw(const std::string& body) {
  Answer a;
  a.kind = Kind::Body;
  a.body = body;
  return a;
}
Answer Answer::status(int code) {
  Answer a;
  a.kind = Kind::Status;
  a.code = code;
  return a;
}
Answer Answer::silence() { return Answer{}; }
Answer Answer::never() {
  Answer a;
  a.kind = Kind::Never;
  return a;
}
Answer Answer::after(double seconds) const {
  Answer a = *this;
  a.delaySeconds = seconds;
  return a;
}

std::optional<nlohmann::json> decodeEnvelopeUrl(const std::string& url) {
  size_t at = url.find("/api/");
  if (at == std::string::npos) return std::nullopt;
  // The 5 skips the length of "/api/".
  auto bytes = eng::base64Decode(url.substr(at + 5));
  if (!bytes) return std::nullopt;
  return eng::parseJson(*bytes);
}

RecordingTransport::RecordingTransport(eng::Director& director) : director_(director) {
  director_.addFramePoller(this);
}

RecordingTransport::~RecordingTransport() { director_.removeFramePoller(this); }

void RecordingTransport::post(const std::string& url, double timeoutSeconds, Completion done) {
  Envelope e;
  e.url = url;
  e.sentFrame = static_cast<int64_t>(director_.frameCount());
  // A URL that cannot be decoded is still recorded, with the default fields and command 0.
  if (auto v = decodeEnvelopeUrl(url)) {
    e.value = *v;
    e.c = v->value("c", 0);
    e.p = v->value("p", nlohmann::json::object());
    e.t = v->value("t", int64_t{0});
    e.u = v->value("u", nlohmann::json());
    e.tk = v->value("tk", std::string());
    e.s = v->value("s", std::string());
  }
  sent_.push_back(e);

  Answer a = Answer::silence();
  if (!script_.empty()) {
    a = script_.front();
    script_.pop_front();
  } else if (auto it = byCommand_.find(e.c); it != byCommand_.end()) {
    // Copied and not removed, so it answers later requests too. A request with neither kind of
    // answer ends as silence.
    a = it->second;
  }
  eng::Micros now = director_.clock().elapsed();
  Pending p{now + eng::toMicros(a.delaySeconds), {}, std::move(done)};
  switch (a.kind) {
    case Answer::Kind::Body: p.response = {200, a.body}; break;
    case Answer::Kind::Status: p.response = {a.code, ""}; break;
    case Answer::Kind::Silence:
      // Silence ignores the answer's own delay and fails when the caller's time-out is reached.
      p.due = now + eng::toMicros(timeoutSeconds);
      p.response = {0, ""};
      break;
    // Poll skips negative due times, so this request stays counted in inFlight.
    case Answer::Kind::Never: p.due = -1; break;
  }
  pending_.push_back(std::move(p));
}

void RecordingTransport::poll() {
  eng::Micros now = director_.clock().elapsed();
  // Due requests are moved out before any completion runs, because a completion may post again and
  // change pending_ during the loop. Such a new request waits for a later poll, even with no
  // delay.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due >= 0 && it->due <= now) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) director_.errors().run("http completion", [&] { p.done(p.response); });
}

}  // namespace gametest
