// Where game callbacks are called: an exception escaping one is caught, reported as a script
// error with the place it escaped from, and the frame goes on.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class ErrorBoundary {
 public:
  using Handler = std::function<void(const std::string& message, const std::string& trace)>;

  void setHandler(Handler h) { handler_ = std::move(h); }
  int errorCount() const { return errors_; }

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
  int errors_ = 0;
  bool reporting_ = false;
};

}  // namespace eng
