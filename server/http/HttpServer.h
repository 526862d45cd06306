// The HTTP front on libmicrohttpd: a pool of polling threads, every request answered by one
// handler call with status 200. The raw path reaches the handler exactly as it arrived (no
// %-decoding, so a "+" stays a plus). The handler is called from several threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct MHD_Daemon;

namespace gs {

class Logger;
class RequestDeadlines;

struct HttpRequest {
  std::string_view method;
  std::string_view path;
};

class HttpServer {
 public:
  using Handler = std::function<std::string(const HttpRequest&)>;  // returns the body

  struct Options {
    std::string bind = "127.0.0.1";
    std::uint16_t port = 0;
    // Memory for one connection's request line and headers; a request line above it is refused
    // by libmicrohttpd itself (status 414), so callers set it well above their own URL bound.
    std::size_t connectionMemory = 256 * 1024;
    unsigned threads = 4;
    // One address may hold at most perAddressLimit of the connectionLimit connections, so one
    // misbehaving client cannot lock the others out.
    unsigned connectionLimit = 1024;
    unsigned perAddressLimit = 64;
    // A connection must deliver a whole request head within this time of being opened or of its
    // last reply; silent and trickling connections are closed after it.
    unsigned requestSeconds = 5;
    // libmicrohttpd's own time-out of a silent connection, which also runs while a reply is
    // made: well above the longest wait for the database's write lock.
    unsigned idleTimeoutSeconds = 30;
  };

  // Starts listening; throws std::runtime_error when the address cannot be used.
  HttpServer(const Options& options, Handler handler, const Logger& log);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // The port actually bound (the chosen one when the options asked for 0).
  std::uint16_t port() const { return port_; }

 private:
  Handler handler_;
  const Logger& log_;
  std::unique_ptr<RequestDeadlines> deadlines_;
  MHD_Daemon* daemon_ = nullptr;
  std::uint16_t port_ = 0;

  friend struct HttpCallbacks;
};

}  // namespace gs
