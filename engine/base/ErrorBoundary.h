// Where game callbacks are called: an exception escaping one is caught, reported as a script
// error with the place it escaped from, and the frame goes on.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ErrorBoundary {
 public:
  using Handler = std::function<void(const std::string& message, const std::string& trace)>;

  void setHandler(Handler h) { handler_ = std::move(h); }
  int errorCount() const { return errors_; }
  // The first messages reported (at most kKeptMessages), each with where it escaped from.
  const std::vector<std::string>& messages() const { return messages_; }
  static constexpr size_t kKeptMessages = 32;

  template <class F>
  void run(std::string_view where, F&& f) noexcept {
    try {
      f();
    } catch (const std::exception& e) {
      report(e.what(), where);
    } catch (...) {
      report("unknown exception", where);
    }
  }

  void report(std::string_view message, std::string_view where) noexcept;

 private:
  Handler handler_;
  std::vector<std::string> messages_;
  int errors_ = 0;
  bool reporting_ = false;
};

}  // namespace eng
