// Connection exhaustion: one address holding hundreds of idle or trickling connections neither
// locks a player out nor keeps them; a connection that does not complete its request within the
// request time is closed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

using namespace gstest;

namespace {
using Clock = std::chrono::steady_clock;

// A connection from a loopback address of its own (127.0.0.x) to the server; -1 when refused.
int connectFrom(const char* from, std::uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, from, &a.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Whether the server has closed the connection (a read finds its end).
bool closedByServer(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  char c;
  return recv(fd, &c, 1, MSG_DONTWAIT) <= 0;
}

struct Sockets {
  std::vector<int> fds;
  ~Sockets() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
};
}  // namespace

TEST(Connections, HundredsHeldByOneAddressLeaveAPlayerServedAndAreClosedInTime) {
  ServerProcess server;
  Sockets idle, trickling;
  for (int i = 0; i < 255; ++i) idle.fds.push_back(connectFrom("127.0.0.2", server.port()));
  for (int i = 0; i < 256; ++i) trickling.fds.push_back(connectFrom("127.0.0.3", server.port()));

  GameClient client{server.port()};
  auto start = Clock::now();
  Device player{freshMac()};
  EXPECT_TRUE(client.login(player)["User"].contains("UId"));
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0) << "served at once";

  // The trickle: a byte of a request head every second, each time well inside any idle time-out.
  const std::string head = "POST /api/";
  for (std::size_t k = 0; k < 8; ++k) {
    for (int fd : trickling.fds)
      if (fd >= 0) send(fd, head.data() + (k % head.size()), 1, MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  int idleOpen = 0, tricklingOpen = 0;
  for (int fd : idle.fds) idleOpen += fd >= 0 && !closedByServer(fd);
  for (int fd : trickling.fds) tricklingOpen += fd >= 0 && !closedByServer(fd);
  EXPECT_EQ(idleOpen, 0) << "idle connections are closed after the request time";
  EXPECT_EQ(tricklingOpen, 0) << "a request head that never completes is cut off";
  EXPECT_TRUE(client.send(player, 5).contains("User"));
}
