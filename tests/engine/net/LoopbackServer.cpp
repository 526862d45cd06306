// The loopback test server: one thread, poll(2) over the listening socket and its clients.
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <stdexcept>

namespace {

// Serves one request per connection from a single background thread. The constructor has the
// socket listening before it starts the thread, so the port is known and connections are accepted
// as soon as it returns. run() gathers each client's bytes until parse() sees a whole request,
// records it, asks the handler, then replies and closes. The client table belongs to that thread
// alone; the recorded requests are shared with callers and guarded by the mutex. Destruction wakes
// the loop through a pipe and joins it before closing descriptors.
struct Client {
  // Bytes received so far; a request may arrive in several pieces.
  std::string in;
  // Set once the handler declined to answer. Further bytes are read and dropped, and a hang-up is
  // still noticed.
  bool silent = false;
};

bool sendAll(int fd, const std::string& data) {
  size_t off = 0;
  while (off < data.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished peer into
    // an error return instead of a SIGPIPE that would end the test process.
    ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

// A whole request once its headers and Content-Length body have arrived.
std::optional<LoopbackRequest> parse(const std::string& in) {
  size_t end = in.find("\r\n\r\n");
  if (end == std::string::npos) return std::nullopt;
  std::string head = in.substr(0, end);
  size_t lineEnd = head.find("\r\n");
  std::string line = head.substr(0, lineEnd);
  LoopbackRequest r;
  // The target is what lies between the first and the last space: "POST /api/x HTTP/1.1" gives
  // "/api/x".
  size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
  r.method = line.substr(0, sp1);
  r.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  r.headers = lineEnd == std::string::npos ? "" : head.substr(lineEnd + 2);
  size_t length = 0;
  size_t cl = r.headers.find("Content-Length:");
  // 15 is the length of "Content-Length:". stoul skips the blank after it and stops at the line
  // end; without the header the length stays 0.
  if (cl != std::string::npos) length = std::stoul(r.headers.substr(cl + 15));
  // The 4 is the blank line's "\r\n\r\n". A body still short of its length means waiting for more
  // bytes.
  if (in.size() < end + 4 + length) return std::nullopt;
  r.body = in.substr(end + 4, length);
  return r;
}

}  // namespace

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, which is read back below.
  addr.sin_port = 0;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 16) != 0 || ::pipe(wakePipe_) != 0)
    throw std::runtime_error("loopback server: cannot listen");
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because run() uses the socket and the pipe at once.
  thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
  // The value is irrelevant; run() leaves its loop on any event on the pipe.
  char c = 'x';
  (void)!::write(wakePipe_[1], &c, 1);
  // Joining first ensures the loop no longer uses the descriptors closed below.
  thread_.join();
  ::close(listenFd_);
  ::close(wakePipe_[0]);
  ::close(wakePipe_[1]);
}

std::string LoopbackServer::url(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + target;
}

std::vector<LoopbackRequest> LoopbackServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // A copy made under the lock, so callers can inspect it while the server goes on recording.
  return requests_;
}

void LoopbackServer::run() {
  std::map<int, Client> clients;
  for (;;) {
    // Rebuilt on each pass: slot 0 is the wake pipe, slot 1 the listener, clients follow from 2.
    // Being a snapshot, it is not disturbed when clients are added or erased below.
    std::vector<pollfd> fds = {{wakePipe_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
    for (auto& [fd, c] : clients) fds.push_back({fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd >= 0) clients[fd] = Client{};
    }
    for (size_t i = 2; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      int fd = fds[i].fd;
      Client& c = clients[fd];
      char buf[65536];
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      // 0 means the peer closed, a negative value an error; the client is dropped either way.
      if (n <= 0) {
        ::close(fd);
        clients.erase(fd);
        continue;
      }
      if (c.silent) continue;
      c.in.append(buf, static_cast<size_t>(n));
      std::optional<LoopbackRequest> req = parse(c.in);
      if (!req) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the handler runs, so whoever has received a reply will find its request
        // in requests(). The lock is released before the handler is called.
        requests_.push_back(*req);
      }
      std::optional<LoopbackReply> reply = handler_(*req);
      if (!reply) {
        c.silent = true;
        continue;
      }
      std::string out = "HTTP/1.1 " + std::to_string(reply->status) + " " + reason(reply->status) +
                        "\r\nContent-Length: " + std::to_string(reply->body.size()) +
                        "\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + reply->body;
      sendAll(fd, out);
      ::close(fd);
      clients.erase(fd);
    }
  }
  // Clients kept silent or cut off in mid-request are still open here.
  for (auto& [fd, c] : clients) ::close(fd);
}
