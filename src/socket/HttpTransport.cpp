// Transport over the engine's HTTP client: a failed transfer reaches the client as status 0.
#include "socket/HttpTransport.h"

#include "engine/base/Log.h"

void HttpTransport::post(const std::string& url, double timeoutSeconds, Completion done) {
  client_.post(url, eng::toMicros(timeoutSeconds), [done = std::move(done)](const eng::HttpResponse& r) {
    if (r.error != eng::HttpError::None) eng::log::info("request failed: " + r.message);
    done(Response{r.error == eng::HttpError::None ? r.status : 0, r.body});
  });
}
