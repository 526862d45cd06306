// Requests per second and p99 latency over loopback: command 5 (player record) and command 71
// (hub flags) through the whole pipeline, beside a handler that answers a fixed body on the same
// HTTP stack and thread pool (the ceiling). 1, 8 or 64 clients at once, each on its own thread
// and keep-alive connection from its own loopback address, a fresh envelope per request. And the
// arena's state (30, which draws and keeps four opponents) and an opponent's team (41) of a
// level-15 account among the 2000 computer-held entrants; its fight records (36) and the ranking
// (47) by pages, with 500 fight records stored (ten accounts holding the 50 each keeps). And a
// sale of 200 distinct bag items (14), one of each per request, from a bag holding 999 of each:
// props, equipment, equipment pieces and hero souls.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "conf/Constant.h"
#include "conf/Equip.h"
#include "conf/HeroES.h"
#include "conf/TableFiles.h"
#include "conf/Tool.h"
#include "server/app/GameServer.h"
#include "server/arena/ArenaStore.h"
#include "server/codec/Base64.h"
#include "server/codec/Digest.h"
#include "server/codec/Json.h"
#include "server/protocol/Reply.h"
#include "server/store/Database.h"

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

// Accounts holding fight records beside the arena account, and the records each keeps (the
// rules file's arena.recordsKept): 500 in all.
constexpr int kRecordHolders = 9;
constexpr int kRecordsEach = 50;
// The rolls a hero draws in a fight, per list (one of factors, five of hits).
constexpr int kRollsPerList = 40;

// A fight record's `d` as the client sends it: base64 of the two line-ups, each hero with its
// rolls.
std::string fightText() {
  using nlohmann::json;
  json sides = json::array();
  for (int side = 0; side < 2; ++side) {
    json heroes = json::array();
    for (int id : {101020, 102020, 103020}) {
      json rolls = json::array();
      for (int list = 0; list < 6; ++list) {
        json values = json::array();
        for (int k = 0; k < kRollsPerList; ++k)
          if (list == 0)
            values.push_back(90 + (k * 7) % 21);
          else
            values.push_back(k % 3 == 0);
        rolls.push_back(std::move(values));
      }
      heroes.push_back({{"c", id}, {"d", 3}, {"f", 15}, {"g", {15, 15, 15}}, {"h", {{"1", {{"L", 2}, {"E", 0}}}}},
                        {"i", 2}, {"b", 2}, {"randTable", std::move(rolls)}});
    }
    sides.push_back(std::move(heroes));
  }
  return gs::base64Encode(sides.dump());
}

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
  Player seller{"bench-seller", 0, "-1", ""};
  nlohmann::json saleList = nlohmann::json::array();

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
    json accounts = json::array({{{"Mac", arenaPlayer.mac}, {"User", {{"Level", 15}}}, {"Heros", heroes}}});
    for (int i = 0; i < kRecordHolders; ++i) accounts.push_back({{"Mac", "bench-records-" + std::to_string(i)}});
    conf::setFileReader(conf::folderReader(s.data));  // the tables the sale list is drawn from
    accounts.push_back({{"Mac", seller.mac}, {"User", {{"Level", 30}}}, {"Pack", saleStock()}});
    std::ofstream(s.fixture) << json{{"accounts", accounts}}.dump();
    game = std::make_unique<gs::GameServer>(s, log);
    trivial = std::make_unique<gs::HttpServer>(
        gs::httpOptionsFor(s), [this](const gs::HttpRequest&) { return fixed; }, log);
    Connection c(game->port(), 0);
    for (Player* p : {&player, &arenaPlayer, &seller}) {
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
    storeRecords(s.db);
  }
  // Each record holder's fights against computer-held entrants, written beside the running
  // server (its own connection; WAL lets both work on the file).
  void storeRecords(const std::string& path) {
    gs::Database db(path, gs::Database::Open::Existing);
    gs::Transaction tx(db);
    gs::arena::ArenaStore store(db);
    std::vector<std::int64_t> holders;
    auto q = db.query("SELECT uid FROM accounts WHERE mac = ? OR mac LIKE 'bench-records-%'");
    q.bind(1, arenaPlayer.mac);
    while (q.next()) holders.push_back(q.integer(0));
    const std::string d = fightText();
    const std::int64_t now = epochNow();
    for (std::int64_t uid : holders)
      for (int k = 0; k < kRecordsEach; ++k) {
        const std::int64_t other = *store.entrantAt(1 + (uid * 7 + k * 37) % 2000);
        store.addRecord({uid, other, "对手" + std::to_string(k), 15 + k % 10, 101020, k % 2, (k % 5) - 2,
                         now - 3600 * (kRecordsEach - k), d},
                        kRecordsEach);
      }
    tx.commit();
  }
  // 200 distinct priced items: the props and equipment with a price, then equipment pieces and
  // hero souls.
  nlohmann::json saleStock() {
    nlohmann::json stock = nlohmann::json::array();
    auto add = [&](int id) {
      if (stock.size() >= kSaleEntries) return;
      stock.push_back({{"Id", id}, {"c", 999}});
      saleList.push_back({{"Id", id}, {"c", 1}});
    };
    for (const auto& [id, row] : conf::Tool::rows())
      if (id < Constant::PieceIdInProp && row.Gold && *row.Gold > 0) add(id);
    for (const auto& entry : conf::Equip::all()) add(entry.first);
    for (const auto& entry : conf::Equip::all()) add(entry.first * 100);
    for (const auto& entry : conf::HeroES::all()) add(entry.first * 100);  // hero souls
    return stock;
  }
  static constexpr std::size_t kSaleEntries = 200;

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

// A reply the command refused, or none, fails the run; `ok` checks a reply's text besides.
void run(benchmark::State& state, std::uint16_t port, int command, nlohmann::json params,
         Player World::*who = &World::player, const std::function<bool(const std::string&)>& ok = {}) {
  World& w = world();
  const Player& base = w.*who;
  if (base.token.empty()) {
    state.SkipWithError("the game login failed");
    return;
  }
  const int clients = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Connection>> connections;
  std::vector<Player> players;
  // Devices of their own in every run, so that a write's counters never meet an earlier run's.
  static int runs = 0;
  ++runs;
  for (int i = 0; i < clients; ++i) {
    connections.push_back(std::make_unique<Connection>(port, i));
    players.push_back(base);
    players.back().mac = base.mac + "-" + std::to_string(runs) + "-" + std::to_string(i);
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
          const std::string& body = connections[i]->post(text);
          bad = bad || body.empty() || (ok && !ok(body));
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

// Every sale must be applied (a reply with the player record), not refused for a short bag.
bool soldAll(const std::string& body) {
  auto text = gs::base64Decode(body);
  auto reply = text ? gs::parseJson(*text) : std::nullopt;
  return reply && reply->contains("User") && !reply->contains("c");
}
void BM_Command14Sale200(benchmark::State& state) {
  World& w = world();
  if (w.saleList.size() != World::kSaleEntries) {
    state.SkipWithError("fewer than 200 priced items in the tables");
    return;
  }
  run(state, w.game->port(), 14, {{"List", w.saleList}}, &World::seller, soldAll);
}
// The same write with one entry: the sale's fixed cost (envelope, transaction, commit).
void BM_Command14Sale1(benchmark::State& state) {
  World& w = world();
  run(state, w.game->port(), 14, {{"List", nlohmann::json::array({w.saleList.at(0)})}}, &World::seller, soldAll);
}
void BM_Command36Records10(benchmark::State& state) {
  run(state, world().game->port(), 36, {{"limit", 10}, {"skip", 1}}, &World::arenaPlayer);
}
void BM_Command36Records50(benchmark::State& state) {
  run(state, world().game->port(), 36, {{"limit", 50}, {"skip", 1}}, &World::arenaPlayer);
}
void BM_Command47RankingTop(benchmark::State& state) {
  run(state, world().game->port(), 47, {{"limit", 50}, {"skip", 1}}, &World::arenaPlayer);
}
void BM_Command47RankingLastPage(benchmark::State& state) {
  run(state, world().game->port(), 47, {{"limit", 50}, {"skip", 40}}, &World::arenaPlayer);
}

}  // namespace

BENCHMARK(BM_TrivialHandler)->Arg(1)->Arg(8)->Arg(64)->UseRealTime();
BENCHMARK(BM_Command5PlayerRecord)->Arg(1)->Arg(8)->Arg(64)->UseRealTime();
BENCHMARK(BM_Command71HubState)->Arg(1)->Arg(8)->Arg(64)->UseRealTime();
BENCHMARK(BM_Command30ArenaInfo)->Arg(1)->UseRealTime();
BENCHMARK(BM_Command41OpponentTeam)->Arg(1)->UseRealTime();
// 999 of each item: 10 rounds of 50 sales of all 200 and 4 of the first alone leave some over.
BENCHMARK(BM_Command14Sale200)->Arg(1)->Iterations(10)->UseRealTime();
BENCHMARK(BM_Command14Sale1)->Arg(1)->Iterations(4)->UseRealTime();
BENCHMARK(BM_Command36Records10)->Arg(1)->UseRealTime();
BENCHMARK(BM_Command36Records50)->Arg(1)->UseRealTime();
BENCHMARK(BM_Command47RankingTop)->Arg(1)->UseRealTime();
BENCHMARK(BM_Command47RankingLastPage)->Arg(1)->UseRealTime();
BENCHMARK_MAIN();
