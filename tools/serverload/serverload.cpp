// Starts a real gameserver and drives it with N keep-alive clients at once over loopback, for each
// N asked, then checks that a stop with many connections open is quick. Fails (status 1) when a
// round stalls: a request waits longer than the stall limit, a client gets nothing done, or the
// rate falls far below the first round's. Clients are spread over loopback source addresses, as
// many players would be, so the per-address bound is not what is measured.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/codec/Base64.h"
#include "server/codec/Digest.h"
#include "server/settings/Settings.h"

namespace {

using Clock = std::chrono::steady_clock;
// Forks a server, loads it from a single-threaded poll loop and times its shutdown. main raises
// the descriptor limit, start launches the server and waits until it accepts, drive runs one round
// per client count, and stopWith ends the process. Within a round each client has at most one
// request in flight and sends the next as soon as a whole reply is in, so the rate follows the
// server's speed. The rounds share one server process, and any failed check makes the exit status
// 1.
constexpr int kClientsPerAddress = 32;
// Compared with a round's slowest wait, which includes requests still unanswered.
constexpr auto kStallLimit = std::chrono::seconds(2);
// The longest stop that passes; stopWith waits somewhat longer so that a slow stop can still be
// timed.
constexpr auto kStopLimit = std::chrono::seconds(3);
// Bounds the phase before measuring, so a client that never gets a reply cannot hold the round
// open.
constexpr auto kRampLimit = std::chrono::seconds(20);

struct Options {
  std::string server, root;
  std::vector<int> counts = {127, 128, 129, 256};
  double seconds = 2;
  std::string threads;  // the server's --threads; empty for its default
};

// Builds the one request text that all clients of a round send again and again. The JSON message
// travels base64-encoded in the path and the body is empty.
std::string request(std::uint16_t port) {
  std::int64_t t = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  // The signed string repeats the values of "u", "c" and "t", so these must change together with
  // it. The time is taken once above so that both places hold the same second.
  nlohmann::json e = {{"c", 2}, {"p", {{"ptid", "1"}, {"chan", "1"}, {"Mac", "load"}}}, {"t", t},
                      {"u", "-1"}, {"m", 1}, {"v", "1.0"}, {"tk", ""},
                      {"s", gs::md5Hex("-1|2|" + std::to_string(t) + "|" + std::string(gs::kDefaultSigningKey))}};
  // HTTP/1.1 keeps a connection open unless told otherwise, so no Connection header is needed for
  // reuse.
  return "POST /api/" + gs::base64Encode(e.dump()) + " HTTP/1.1\r\nHost: 127.0.0.1:" +
         std::to_string(port) + "\r\nContent-Length: 0\r\n\r\n";
}

// Opens a connection from a loopback address chosen by the client's index and returns -1 on
// failure, with the socket closed.
int connectFrom(int index, std::uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in from{};
  from.sin_family = AF_INET;
  // Clients 0 to 31 use the second loopback address, 32 to 63 the third, and so on; 256 clients
  // spread over eight. The source port stays 0, so the system picks one.
  from.sin_addr.s_addr = htonl(0x7F000001u + 1u + static_cast<unsigned>(index / kClientsPerAddress));
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(0x7F000001u);
  int one = 1;
  // Sends each small request at once instead of letting the system hold it back to join it with
  // later data.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  // Set only after connect, which therefore blocks until the connection is made; from here on a
  // read cannot hang the single loop that serves all clients.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

struct Client {
  int fd = -1;
  std::string in;
  Clock::time_point sent;
  long done = 0;
};

// A whole response is in: its head and Content-Length bytes of body.
bool complete(const std::string& in) {
  auto end = in.find("\r\n\r\n");
  if (end == std::string::npos) return false;
  // Static, so the pattern is compiled once and not for every piece of a reply.
  static const std::regex length("content-length: *([0-9]+)", std::regex::icase);
  std::smatch m;
  std::string head = in.substr(0, end);
  // A reply without a Content-Length counts as complete once its head is in.
  if (!std::regex_search(head, m, length)) return true;
  // If the blank line starts at offset 40 and the length is 10, 54 bytes are needed: 40, the four
  // separator bytes and the body.
  return in.size() >= end + 4 + std::stoul(m[1]);
}

struct Round {
  long requests = 0;
  double worstMs = 0;
  // Clients without one whole reply in the entire round, including those that never connected.
  int idleClients = 0;
  // Connections that could not be opened or were lost; a lost client is not reconnected during the
  // round.
  int failed = 0;
  double rampMs = 0;  // until every client had a reply; -1: not within the ramp limit
};

// Runs one round in two phases with the same loop: first a ramp until each live client has been
// answered, then the measured time. Requests keep flowing across the change, so measuring begins
// under full load.
Round drive(int count, std::uint16_t port, double seconds) {
  Round r;
  std::string text = request(port);
  std::vector<Client> clients(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    clients[i].fd = connectFrom(i, port);
    if (clients[i].fd < 0) ++r.failed;
  }
  // Starts a client's next request: the old reply is dropped and the clock set before sending. A
  // partial send counts as a failure, and MSG_NOSIGNAL turns a closed peer into an error instead
  // of a signal that would kill this tool.
  auto send = [&](Client& c) {
    c.in.clear();
    c.sent = Clock::now();
    if (::send(c.fd, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) {
      close(c.fd);
      c.fd = -1;
      ++r.failed;
    }
  };
  for (Client& c : clients)
    if (c.fd >= 0) send(c);
  // Until every client has had its first reply (the server accepts new connections a few at a
  // time while it serves the others), then the measured time.
  auto rampEnd = Clock::now() + kRampLimit;
  bool measuring = false;
  // First the ramp's deadline; replaced by the end of the measured time once measuring starts.
  auto end = rampEnd;
  std::vector<pollfd> fds;
  std::vector<Client*> owners;
  char buffer[8192];
  while (Clock::now() < end) {
    // Lost clients are passed over here, so one failure does not hold the round until the ramp
    // limit.
    if (!measuring && std::all_of(clients.begin(), clients.end(), [](const Client& c) { return c.done > 0 || c.fd < 0; })) {
      measuring = true;
      r.rampMs = std::chrono::duration<double, std::milli>(Clock::now() - (rampEnd - kRampLimit)).count();
      end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
      // Drops what the ramp counted. A request sent during the ramp and answered afterwards still
      // counts, with its full wait.
      r.requests = 0;
      r.worstMs = 0;
    }
    // Rebuilt on each pass because clients can drop out. owners runs parallel to fds, so owners[i]
    // is the client behind fds[i]; the pointers hold because clients is not resized.
    fds.clear();
    owners.clear();
    for (Client& c : clients)
      if (c.fd >= 0) {
        fds.push_back({c.fd, POLLIN, 0});
        owners.push_back(&c);
      }
    if (fds.empty()) break;
    // The 50 ms timeout keeps the loop checking the deadline and the pending waits even when
    // nothing arrives.
    poll(fds.data(), fds.size(), 50);
    auto now = Clock::now();
    for (std::size_t i = 0; i < fds.size(); ++i) {
      Client& c = *owners[i];
      // Hang-ups and errors are read too: recv then returns 0 or less, and the client is closed
      // and counted as failed.
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
          close(c.fd);
          c.fd = -1;
          ++r.failed;
          continue;
        }
        // A reply may come in several pieces, so they are gathered until complete accepts the
        // whole.
        c.in.append(buffer, static_cast<std::size_t>(n));
        if (complete(c.in)) {
          ++c.done;
          ++r.requests;
          if (measuring)
            r.worstMs = std::max(r.worstMs, std::chrono::duration<double, std::milli>(now - c.sent).count());
          send(c);
        }
      } else if (measuring) {
        // A client still waiting raises the maximum as well; without this, a request that is never
        // answered would not show as slow.
        r.worstMs = std::max(r.worstMs, std::chrono::duration<double, std::milli>(now - c.sent).count());
      }
    }
  }
  if (!measuring) r.rampMs = -1;
  for (Client& c : clients) {
    if (c.done == 0) ++r.idleClients;
    if (c.fd >= 0) close(c.fd);
  }
  return r;
}

struct Server {
  pid_t pid = -1;
  std::uint16_t port = 0;
};

// A free loopback port: the server's own "listening" line is at info level, which would also log
// every request of the run.
std::uint16_t freePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(0x7F000001u);
  socklen_t size = sizeof a;
  // Binding to port 0 lets the system choose, and getsockname reads the choice back. The socket is
  // closed so that the server can take the port.
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  close(fd);
  return ntohs(a.sin_port);
}

// An accepted connection is enough to show that the server listens; no request is sent.
bool answers(std::uint16_t port) {
  int fd = connectFrom(0, port);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// Launches the server in a child process and returns once it accepts connections. On failure the
// port stays 0, which is what main tests.
Server start(const Options& o, const std::string& folder) {
  std::string log = folder + "/server.log";
  Server s;
  std::uint16_t port = freePort();
  std::string portText = std::to_string(port);
  s.pid = fork();
  if (s.pid == 0) {
    // In the child, both output streams go to the log file before the program is replaced.
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 2);
    dup2(out, 1);
    std::string db = folder + "/load.db";
    std::vector<std::string> args = {o.server, "--port", portText, "--db", db, "--data", o.root, "--log-level", "warn"};
    if (!o.threads.empty()) args.insert(args.end(), {"--threads", o.threads});
    // The pointers refer into the strings of args, so args must not change after this; execv needs
    // the null at the end.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(o.server.c_str(), argv.data());
    // Reached only when execv fails. _exit ends the child without running the exit handlers or
    // flushing the buffers it copied from the parent.
    _exit(127);
  }
  // 300 tries of 50 ms give the server about 15 seconds to come up.
  for (int i = 0; i < 300 && s.port == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (answers(port)) s.port = port;
    // A server that has already exited, for instance because it could not be run, ends the wait
    // early.
    if (waitpid(s.pid, nullptr, WNOHANG) == s.pid) break;
  }
  return s;
}

// Time from SIGTERM to exit with the connections open; -1 when it did not exit in time.
double stopWith(Server& s, int connections) {
  std::vector<int> open;
  for (int i = 0; i < connections; ++i)
    if (int fd = connectFrom(i, s.port); fd >= 0) open.push_back(fd);
  // Gives the server a moment to take in the new connections before the signal.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto start = Clock::now();
  kill(s.pid, SIGTERM);
  double seconds = -1;
  // Waits two seconds past the limit, so a stop of 4 seconds is reported with its time although it
  // fails the 3 second limit.
  while (Clock::now() - start < kStopLimit + std::chrono::seconds(2)) {
    if (waitpid(s.pid, nullptr, WNOHANG) == s.pid) {
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (seconds < 0) {
    // The kill is followed by a blocking wait, so no server process is left behind.
    kill(s.pid, SIGKILL);
    waitpid(s.pid, nullptr, 0);
  }
  // Closed only now, because the server has to stop while they are open.
  for (int fd : open) close(fd);
  return seconds;
}

// Reads the arguments as name and value pairs. Unknown names are skipped with their values, and a
// single argument left at the end is ignored.
Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i], value = argv[i + 1];
    if (name == "--server") o.server = value;
    else if (name == "--root") o.root = value;
    else if (name == "--seconds") o.seconds = std::stod(value);
    else if (name == "--threads") o.threads = value;
    else if (name == "--clients") {
      // A given list replaces the default counts, so "127,128" runs just two rounds.
      o.counts.clear();
      std::stringstream list(value);
      for (std::string n; std::getline(list, n, ',');) o.counts.push_back(std::stoi(n));
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = parse(argc, argv);
  if (o.server.empty() || o.root.empty()) {
    std::fprintf(stderr, "usage: serverload --server GAMESERVER --root RUNTIME_ROOT [--clients 127,128] [--seconds 2] [--threads N]\n");
    return 2;
  }
  // Each client takes a descriptor, so the soft limit is raised to the hard one. This comes before
  // start because the forked server inherits the limit.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  // The process id in the name keeps runs at the same time apart.
  auto folder = std::filesystem::temp_directory_path() / ("serverload-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  Server s = start(o, folder.string());
  if (s.port == 0) {
    std::fprintf(stderr, "serverload: the server did not start (log in %s)\n", folder.c_str());
    return 1;
  }
  bool ok = true;
  double firstRate = 0;
  for (int count : o.counts) {
    Round r = drive(count, s.port, o.seconds);
    double rate = static_cast<double>(r.requests) / o.seconds;
    // The first count sets the yardstick, so the order of --clients matters: after a first round
    // at 8000 requests per second, a later one under 2000 is a stall.
    if (firstRate == 0) firstRate = rate;
    bool stalled = r.failed > 0 || r.idleClients > 0 || r.rampMs < 0 || r.worstMs > std::chrono::duration<double, std::milli>(kStallLimit).count() ||
                   rate < firstRate / 4;
    std::printf("%4d clients: all served after %6.0f ms, then %8.0f requests/s, slowest %7.1f ms, %d without a reply, %d failed%s\n",
                count, r.rampMs, rate, r.worstMs, r.idleClients, r.failed, stalled ? "  STALL" : "");
    ok = ok && !stalled;
  }
  // The stop is tried with as many connections as the largest round used, or 256 when no counts
  // were given.
  int held = o.counts.empty() ? 256 : *std::max_element(o.counts.begin(), o.counts.end());
  double stopped = stopWith(s, held);
  bool stopOk = stopped >= 0 && stopped <= std::chrono::duration<double>(kStopLimit).count();
  std::printf("stop with %d connections open: %s\n", held,
              stopped < 0 ? "did not exit in time" : (std::to_string(stopped) + " s").c_str());
  ok = ok && stopOk;
  // After a failure the folder is kept, since it holds the server's log.
  if (ok) std::filesystem::remove_all(folder);
  else std::fprintf(stderr, "serverload: failed; the server's log is in %s\n", folder.c_str());
  return ok ? 0 : 1;
}
