// Requests of the battle demo, answered without a server.
#include "scene/battle/DemoTransport.h"

#include "common/common.h"

DemoTransport::DemoTransport(eng::Director& director) : director_(director) { director_.addFramePoller(this); }

DemoTransport::~DemoTransport() { director_.removeFramePoller(this); }

void DemoTransport::post(const std::string&, double, Completion done) { waiting_.push_back(std::move(done)); }

void DemoTransport::poll() {
  // The list is taken out before any completion runs: a completion may post again, and that
  // request then waits for the next poll instead of growing the vector being looped over.
  auto due = std::move(waiting_);
  waiting_.clear();
  const std::string nothing = base64_encode(json_encode(nlohmann::json{{"Things", nlohmann::json::array()}}));
  for (auto& done : due) done(Response{200, nothing});
}
