// Script-error reporting at the dispatch boundary.
#include "engine/base/ErrorBoundary.h"

#include "engine/base/Log.h"

namespace eng {

void ErrorBoundary::report(std::string_view message, std::string_view where) noexcept {
  ++errors_;
  std::string msg(message);
  std::string trace = "in " + std::string(where);
  if (messages_.size() < kKeptMessages) messages_.push_back(msg + " (" + trace + ")");
  // A handler that itself throws must not take the frame down, nor recurse.
  if (handler_ && !reporting_) {
    reporting_ = true;
    try {
      handler_(msg, trace);
    } catch (...) {
      log::error("script error handler failed");
    }
    reporting_ = false;
    return;
  }
  log::error("script error: " + msg + " (" + trace + ")");
}

}  // namespace eng
