// Requests per second and p99 latency over loopback: command 5 (player record) and command 71
// (hub flags) through the whole pipeline, beside a handler that answers a fixed body on the same
// HTTP stack and thread pool (the ceiling). 1, 8 or 64 clients at once, each on its own thread
// and keep-alive connection from its own loopback address, a fresh envelope per request. And the
// arena's state (30, which draws and keeps four opponents) and an opponent's team (41) of a
// level-15 account among the 2000 computer-held entrants.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/app/GameServer.h"
#include "server/codec/Base64.h"
#include "server/codec/Digest.h"
#include "server/codec/Json.h"
#include "server/protocol/Reply.h"

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t epochNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch()).count();
}

size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

class Connection {
 public:
  Connection(std::uint16_t port, int client)
      : base_("http://127.0.0.1:" + std::to_string(port) + "/api/"),
        from_("host!127.0.0." + std::to_string(2 + client / 32)) {
    curl_ = curl_easy_init();
    curl_easy_setopt(curl_, CURLOPT_INTERFACE, from_.c_str());
    curl_easy_setopt(curl_, CURLOPT_POST, 1L);
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, 0L);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &body_);
  }
  ~Connection() { curl_easy_cleanup(curl_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const std::string& post(const std::string& envelopeText) {
    body_.clear();
    url_ = base_ + envelopeText;
    curl_easy_setopt(curl_, CURLOPT_URL, url_.c_str());
    if (curl_easy_perform(curl_) != CURLE_OK) body_.clear();
    return body_;
  }

 private:
  CURL* curl_;
  std::string base_, from_, url_, body_;
};

struct Player {
  std::string mac = "bench-device";
  std::int64_t seq = 0;
  nlohmann::json uid = "-1";
  std::string token;

  std::string envelope(int c, nlohmann::json p) {
    p["Mac"] = mac;
    p["Server"] = 1;
    p["Seq"] = ++seq;
    std::int64_t t = epochNow();
    std::string u = uid.is_string() ? uid.get<std::string>() : uid.dump();
    nlohmann::json e = {{"c", c}, {"p", p}, {"t", t}, {"u", uid}, {"m", 1}, {"v", "1.0"}, {"tk", token},
                        {"Server", 1},
                        {"s", gs::md5Hex(u + "|" + std::to_string(c) + "|" + std::to_string(t) + "|" +
                                         std::string(gs::kDefaultSigningKey))}};
    return gs::base64Encode(e.dump());
  }
};

// One game server and one trivial server for the whole run.
struct World {
  std::string folder = (std::filesystem::temp_directory_path() /
                        ("gameserver-bench-" + std::to_string(epochNow()))).string();
  gs::Logger log{gs::LogLevel::Error};
  std::unique_ptr<gs::GameServer> game;
  std::unique_ptr<gs::HttpServer> trivial;
  std::string fixed = gs::encodeReply(nlohmann::json{{"a", 0}});
  Player player;
  Player arenaPlayer{"bench-arena", 0, "-1", ""};

  World() {
    std::filesystem::create_directories(folder);
    gs::Settings s;
    s.port = 0;
    s.db = folder + "/bench.db";
    s.data = GAME_ROOT_DIR;
    s.logLevel = gs::LogLevel::Error;
    s.fixture = folder + "/fixture.json";
    using nlohmann::json;
    json heroes = json::array({json{{"Id", 101020}, {"a", 1}, {"b", 3}, {"d", 15}, {"e", {{"1", 10}}}, {"g", 2}},
                               json{{"Id", 102020}, {"a", 2}, {"b", 3}, {"d", 15}, {"e", {{"1", 10}}}, {"g", 2}}});
    json account = {{"Mac", arenaPlayer.mac}, {"User", {{"Level", 15}}}, {"Heros", heroes}};
    std::ofstream(s.fixture) << json{{"accounts", json::array({account})}}.dump();
    game = std::make_unique<gs::GameServer>(s, log);
    trivial = std::make_unique<gs::HttpServer>(
        gs::httpOptionsFor(s), [this](const gs::HttpRequest&) { return fixed; }, log);
    Connection c(game->port(), 0);
    for (Player* p : {&player, &arenaPlayer}) {
      c.post(p->envelope(1, {}));
      auto login = gs::base64Decode(c.post(p->envelope(3, {{"ty", 1}, {"dev", "bench"}})));
      auto reply = login ? gs::parseJson(*login) : std::nullopt;
      if (reply && reply->contains("Tk")) {
        p->token = (*reply)["Tk"];
        p->uid = (*reply)["User"]["UId"];
      }
    }
    // The arena's first command makes its computer-held entrants; the defence is saved.
    c.post(arenaPlayer.envelope(31, {{"Team", nlohmann::json::array({101020, 102020})}}));
  }
  ~World() {
    game.reset();
    trivial.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

World& world() {
  static World w;
  return w;
}

// Each iteration: every client sends kRound requests, one after another, all clients at once.
constexpr int kRound = 50;

void run(benchmark::State& state, std::uint16_t port, int command, nlohmann::json params,
         Player World::*who = &World::player) {
  World& w = world();
  const Player& base = w.*who;
  if (base.token.empty()) {
    state.SkipWithError("the game login failed");
    return;
  }
  const int clients = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Connection>> connections;
  std::vector<Player> players;
  for (int i = 0; i < clients; ++i) {
    connections.push_back(std::make_unique<Connection>(port, i));
    players.push_back(base);
    players.back().mac = base.mac + "-" + std::to_string(i);
  }
  std::vector<double> micros;
  micros.reserve(1 << 16);
  std::mutex gather;
  bool failed = false;
  for (auto _ : state) {
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
      threads.emplace_back([&, i] {
        std::vector<double> mine;
        mine.reserve(kRound);
        bool bad = false;
        for (int k = 0; k < kRound; ++k) {
          std::string text = players[i].envelope(command, params);
          auto start = Clock::now();
          bad = bad || connections[i]->post(text).empty();
          mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        std::lock_guard lock(gather);
        micros.insert(micros.end(), mine.begin(), mine.end());
        failed = failed || bad;
      });
    for (auto& t : threads) t.join();
    if (failed) {
      state.SkipWithError("no reply");
      return;
    }
  }
  std::sort(micros.begin(), micros.end());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * clients * kRound);
  if (!micros.empty()) {
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  }
}

void BM_TrivialHandler(benchmark::State& state) { run(state, world().trivial->port(), 5, {}); }
void BM_Command5PlayerRecord(benchmark::State& state) { run(state, world().game->port(), 5, {}); }
void BM_Command71HubState(benchmark::State& state) { run(state, world().game->port(), 71, {{"id", 0}}); }
void BM_Command30ArenaInfo(benchmark::State& state) {
  run(state, world().game->port(), 30, nlohmann::json::object(), &World::arenaPlayer);
}
void BM_Command41OpponentTeam(benchmark::State& state) {
  run(state, world().game->port(), 41, {{"UId", 1000}}, &World::arenaPlayer);
}

}  // namespace

BENCHMARK(BM_TrivialHandler)->Arg(1)->Arg(8)->Arg(64)->UseRealTime();
BENCHMARK(BM_Command5PlayerRecord)->Arg(1)->Arg(8)->Arg(64)->UseRealTime();
BENCHMARK(BM_Command71HubState)->Arg(1)->Arg(8)->Arg(64)->UseRealTime();
BENCHMARK(BM_Command30ArenaInfo)->Arg(1)->UseRealTime();
BENCHMARK(BM_Command41OpponentTeam)->Arg(1)->UseRealTime();
BENCHMARK_MAIN();
