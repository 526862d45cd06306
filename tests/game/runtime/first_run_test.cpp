// What the first run relies on: one game per data folder, and the probe that tells our game
// server from another program or a free port.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "lib/InstanceLock.h"
#include "lib/ServerProbe.h"
#include "lib/config.h"
#include "tests/game/support/RuntimeWorld.h"
#include "tests/server/support/ServerProcess.h"

namespace {

// Checks a lock file and a port probe against real files and sockets. The lock tests open one
// folder several times within a single process, so a hold has to belong to one open of the file
// and not to the process. The probe test starts one listener after another, points the global
// settings at each port through probeAt, and compares the outcomes.
TEST(InstanceLock, ASecondGameOnTheSameFolderIsRefusedUntilTheFirstEnds) {
  gametest::ScratchDir dir;
  auto first = std::make_unique<InstanceLock>(dir.path() + "mythcards/");
  ASSERT_TRUE(first->held());
  EXPECT_EQ(first->path(), dir.path() + "mythcards/game.lock");
  InstanceLock second(dir.path() + "mythcards/");
  EXPECT_FALSE(second.held());
  first.reset();
  InstanceLock third(dir.path() + "mythcards/");
  EXPECT_TRUE(third.held());
}

// An flock belongs to the open file description, so code that is handed this very descriptor
// shares the hold, while a separate open of the same path is refused. The environment variable
// carries the descriptor number as text.
TEST(InstanceLock, TheGameSharesTheHoldOfTheRunScriptThroughTheInheritedDescriptor) {
  gametest::ScratchDir dir;
  const std::string lockFile = dir.path() + InstanceLock::kFileName;
  int held = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  // This descriptor is valid but does not refer to the lock file, so being open is not enough to
  // share the hold.
  int other = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct Case {
    int fd;
    bool shared;
  } cases[] = {{held, true}, {other, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fd);
    setenv(InstanceLock::kInheritedFd, std::to_string(c.fd).c_str(), 1);
    InstanceLock lock(dir.path());
    EXPECT_EQ(lock.held(), c.shared);
  }
  unsetenv(InstanceLock::kInheritedFd);
  // The game's end leaves the script's hold in place.
  { InstanceLock fresh(dir.path()); EXPECT_FALSE(fresh.held()); }
  ::close(other);
  ::close(held);
}

// A loopback listener that answers every request with one fixed HTTP reply.
class FixedReplyServer {
 public:
  // The port stays 0 in the address, so the kernel picks a free one and getsockname reads it back.
  // Listening starts before the thread, so an early client waits in the backlog until accept runs.
  // One connection is served, then the thread ends.
  explicit FixedReplyServer(std::string reply) : reply_(std::move(reply)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 4);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buf[4096];
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      (void)n;
      ::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      ::close(c);
    });
  }
  ~FixedReplyServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    // A thread still waiting in accept is woken by the shutdown above; destroying it unjoined
    // would terminate the program.
    thread_.join();
  }
  int port() const { return port_; }

 private:
  std::string reply_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// The settings are global to the process, so the defaults go back in before returning and later
// tests do not inherit this port.
ServerProbe::Outcome probeAt(int port) {
  config::Settings s;
  s.port = port;
  config::apply(s);
  ServerProbe::Result r = ServerProbe::check();
  config::apply(config::Settings{});
  return r.outcome;
}

TEST(ServerProbe, TellsOurGameServerFromAnotherProgramAndAFreePort) {
  using O = ServerProbe::Outcome;
  gstest::ServerProcess ours;
  EXPECT_EQ(probeAt(ours.port()), O::GameServer);

  FixedReplyServer web("HTTP/1.1 501 Not Implemented\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(probeAt(web.port()), O::OtherProgram);
  FixedReplyServer plain("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
  EXPECT_EQ(probeAt(plain.port()), O::OtherProgram);
  {
    gametest::SilentServer silent;
    EXPECT_EQ(probeAt(silent.port()), O::OtherProgram);
  }

  int freePort = ours.port();
  ours.stop();
  EXPECT_EQ(probeAt(freePort), O::NoAnswer);
}

}  // namespace
