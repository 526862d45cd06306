// libmicrohttpd daemon setup and its callbacks.
#include "server/http/HttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "server/http/RequestDeadlines.h"
#include "server/log/Logger.h"

namespace gs {

struct HttpCallbacks {
  static MHD_Result access(void* cls, MHD_Connection* connection, const char* url,
                           const char* method, const char* /*version*/,
                           const char* /*uploadData*/, size_t* uploadDataSize, void** requestState) {
    auto* self = static_cast<HttpServer*>(cls);
    // First call: headers are in. Answer on a later call, once any body has been read: an answer
    // queued before that makes libmicrohttpd close the connection instead of keeping it alive.
    if (*requestState == nullptr) {
      *requestState = self;
      self->deadlines_->headComplete(connection);
      return MHD_YES;
    }
    // The protocol has no body; whatever a client sends is read and dropped.
    if (*uploadDataSize != 0) {
      *uploadDataSize = 0;
      return MHD_YES;
    }
    std::string body;
    try {
      body = self->handler_(HttpRequest{method ? method : "", url ? url : ""});
    } catch (const std::exception& e) {
      self->log_.error(std::string("request handler failed: ") + e.what());
      return MHD_NO;
    }
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), body.data(), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain; charset=utf-8");
    MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_OK, response);
    MHD_destroy_response(response);
    return queued;
  }

  static void connectionEvent(void* cls, MHD_Connection* connection, void** /*socketState*/,
                              MHD_ConnectionNotificationCode event) {
    auto* self = static_cast<HttpServer*>(cls);
    if (event == MHD_CONNECTION_NOTIFY_STARTED) {
      const MHD_ConnectionInfo* info =
          MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
      if (info) self->deadlines_->opened(connection, info->connect_fd);
    } else {
      self->deadlines_->closed(connection);
    }
  }

  static void requestDone(void* cls, MHD_Connection* connection, void** /*requestState*/,
                          MHD_RequestTerminationCode /*why*/) {
    static_cast<HttpServer*>(cls)->deadlines_->replied(connection);
  }

  // Keeps the path byte for byte: base64 "+" must not turn into a space, "%" is not special.
  static size_t keepRaw(void* /*cls*/, MHD_Connection* /*connection*/, char* uri) {
    return std::strlen(uri);
  }

  static void logError(void* cls, const char* format, va_list args) {
    auto* log = static_cast<const Logger*>(cls);
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    std::size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = '\0';
    log->warn(std::string("http: ") + text);
  }
};

HttpServer::HttpServer(const Options& options, Handler handler, const Logger& log)
    : handler_(std::move(handler)),
      log_(log),
      deadlines_(std::make_unique<RequestDeadlines>(std::chrono::seconds(options.requestSeconds))) {
  sockaddr_in v4{};
  sockaddr_in6 v6{};
  const sockaddr* address = nullptr;
  // poll(), not epoll: with epoll this libmicrohttpd stalls at exactly 128 or 256 connections in
  // flight and takes its whole idle time-out to stop once the connection limit was reached.
  unsigned flags = MHD_USE_POLL_INTERNAL_THREAD | MHD_USE_ITC | MHD_USE_ERROR_LOG;
  if (inet_pton(AF_INET, options.bind.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = htons(options.port);
    address = reinterpret_cast<const sockaddr*>(&v4);
  } else if (inet_pton(AF_INET6, options.bind.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(options.port);
    address = reinterpret_cast<const sockaddr*>(&v6);
    flags |= MHD_USE_IPv6;
  } else {
    throw std::runtime_error("bind address '" + options.bind + "' is not an IPv4 or IPv6 address");
  }

  daemon_ = MHD_start_daemon(
      flags, options.port, nullptr, nullptr, &HttpCallbacks::access, this,
      MHD_OPTION_EXTERNAL_LOGGER, &HttpCallbacks::logError, const_cast<Logger*>(&log_),
      MHD_OPTION_SOCK_ADDR, address,
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(options.connectionMemory),
      MHD_OPTION_CONNECTION_MEMORY_INCREMENT, static_cast<size_t>(16 * 1024),
      MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(options.threads),
      MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(options.connectionLimit),
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(options.perAddressLimit),
      MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(options.idleTimeoutSeconds),
      MHD_OPTION_NOTIFY_CONNECTION, &HttpCallbacks::connectionEvent, this,
      MHD_OPTION_NOTIFY_COMPLETED, &HttpCallbacks::requestDone, this,
      MHD_OPTION_UNESCAPE_CALLBACK, &HttpCallbacks::keepRaw, nullptr,
      MHD_OPTION_END);
  if (!daemon_)
    throw std::runtime_error("cannot listen on " + options.bind + ":" + std::to_string(options.port));
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info ? info->port : options.port;
}

HttpServer::~HttpServer() {
  if (daemon_) MHD_stop_daemon(daemon_);
}

}  // namespace gs
