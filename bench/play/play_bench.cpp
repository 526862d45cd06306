// What a player feels, measured on the real client (stepped headless, every frame drawn) against
// a real gameserver of the same Release build: a returning account from the game's start to its
// hub, in the game's own process and in this one; the hub's frame and the list screens' frames
// once there; and the server's memory after the first hour's road of commands.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/play/FirstHourRoad.h"
#include "bench/play/ReturningAccount.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "lib/LoginSmoke.h"
#include "scene/IndexScene.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/Player.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/FixedClock.h"
#include "tests/server/support/ServerProcess.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A line of /proc/<pid>/status in MB ("VmRSS", "VmHWM"); -1 when unreadable.
double statusMb(const std::string& pid, const std::string& field) {
  std::ifstream in("/proc/" + pid + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return -1;
}

// The heap's bytes in use (small blocks and mapped ones), in MB.
double heapInUseMb() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One frame of the stepped run, timed without the wait the runner gives fresh transfers first:
// on a device the reply arrives while other frames run.
double timedFrame(eng::HeadlessRunner& runner) {
  for (auto* poller : runner.director().framePollers()) poller->waitForFresh(std::chrono::milliseconds(2000));
  auto t0 = Clock::now();
  runner.director().frame(runner.stepMicros());
  return msSince(t0);
}

// The game's own installation of the returning account, pointed at a server.
struct Home {
  gstest::TempDir dir;
  e2e::Installation inst{dir.file("data"), dir.file("config")};
  explicit Home(int port) {
    e2e::writeClientSettings(inst, port, benchplay::kReturningKey);
    std::filesystem::create_directories(inst.dataFolder);
    std::ofstream(inst.dataFolder + "/DeviceId") << benchplay::kReturningMac;
  }
};

// The returning account logged in and standing on its hub, shared by the frame benchmarks.
struct LiveClient {
  gstest::ServerProcess server{benchplay::returningServer()};
  Home home{server.port()};
  std::unique_ptr<e2e::ClientRun> run;
  std::unique_ptr<e2e::TestBot> bot;
  std::unique_ptr<e2e::Player> player;
  bool ready = false;

  LiveClient() {
    benchplay::fillChat(server.port());
    run = std::make_unique<e2e::ClientRun>(home.inst);
    bot = std::make_unique<e2e::TestBot>(*run);
    player = std::make_unique<e2e::Player>(*bot);
    ready = runLoginSmoke(run->runner()) == 0 && run->until([] { return IndexScene::live() != nullptr; }, 5);
    bot->wait(2.5);  // the watcher is armed 2 s after the hub is built
  }
};

std::unique_ptr<LiveClient>& liveClient() {
  static std::unique_ptr<LiveClient> live;
  return live;
}
LiveClient* ensureLive() {
  auto& live = liveClient();
  if (!live) {
    try {
      live = std::make_unique<LiveClient>();
    } catch (const std::exception& e) {  // the server would not start, or refused the chat
      std::fprintf(stderr, "no live client: %s\n", e.what());
      return nullptr;
    }
  }
  return live->ready ? live.get() : nullptr;
}

// ---- the server ----

// The server after the first hour's road: its resident memory and peak, beside its memory at
// start (the tables loaded, nobody logged in).
void BM_ServerMemoryAfterFirstHour(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::int64_t offset = gstest::offsetToTimeOfDay(10);  // robbing is shut from 0:00 to 7:00
    gstest::ServerProcess server{gstest::ServerConfig{offset, benchplay::firstHourFixture(), {"--skew", "604800"}}};
    const std::string pid = std::to_string(server.pid());
    state.counters["start_rss_MB"] = statusMb(pid, "VmRSS");
    state.ResumeTiming();
    benchplay::RoadTally tally;
    try {
      tally = benchplay::playFirstHour(server.port(), offset);
    } catch (const std::exception& e) {  // a reply that was not HTTP 200
      return state.SkipWithError(e.what());
    }
    state.PauseTiming();
    state.counters["server_rss_MB"] = statusMb(pid, "VmRSS");
    state.counters["server_peak_MB"] = statusMb(pid, "VmHWM");
    state.counters["requests"] = tally.requests;
    state.counters["refused"] = tally.refused;
    for (const std::string& s : tally.samples) std::fprintf(stderr, "refused %s\n", s.c_str());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ServerMemoryAfterFirstHour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// ---- start to hub ----

// The game's own process (the Release `game --smoke`): from its start to the line it prints on
// reaching the hub (to_hub_ms), and on to its exit (the benchmark's time). Its peak resident
// memory is the client's memory at the hub or above.
void BM_GameProcessStartToHub(benchmark::State& state) {
  liveClient().reset();
  gstest::ServerProcess server{benchplay::returningServer()};
  Home home{server.port()};
  const std::string game = std::string(GAME_BINARY_DIR) + "/src/game";
  const std::string port = std::to_string(server.port());
  std::vector<std::string> env = {"XDG_CONFIG_HOME=" + home.inst.configHome, "XDG_DATA_HOME=" + home.dir.path() + "/xdg",
                                  "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + home.dir.path()};
  std::filesystem::create_directories(home.dir.path() + "/xdg/mythcards");
  std::ofstream(home.dir.path() + "/xdg/mythcards/DeviceId") << benchplay::kReturningMac;
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {game, "--smoke", "--port", port};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  double peakMb = 0;
  std::vector<double> toHub;
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) return state.SkipWithError("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    auto t0 = Clock::now();
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
      close(out[0]);
      return state.SkipWithError("the game would not start");
    }
    FILE* lines = fdopen(out[0], "r");
    char line[512];
    while (lines && std::fgets(line, sizeof line, lines))
      if (std::strstr(line, "opened the hub")) toHub.push_back(msSince(t0));
    if (lines) std::fclose(lines);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return state.SkipWithError("the game's run did not reach the hub");
    peakMb = std::max(peakMb, static_cast<double>(usage.ru_maxrss) / 1024.0);
  }
  state.counters["to_hub_ms"] = median(toHub);
  state.counters["game_peak_rss_MB"] = peakMb;
}
BENCHMARK(BM_GameProcessStartToHub)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same road in this process, the client started afresh each time: its wall time is the work
// the player waits for beyond the loading scene's timed steps (the run is stepped without
// sleeping, every frame of those steps drawn, so it is an upper bound); engine_s is the game
// time the road takes, timed steps included; the heap is what the client holds at the hub.
void BM_ReturningAccountStartToHub(benchmark::State& state) {
  liveClient().reset();
  gstest::ServerProcess server{benchplay::returningServer()};
  Home home{server.port()};
  double engineSeconds = 0, heap = 0, frames = 0;
  for (auto _ : state) {
    auto run = std::make_unique<e2e::ClientRun>(home.inst);
    if (runLoginSmoke(run->runner()) != 0 || !run->until([] { return IndexScene::live() != nullptr; }, 5)) {
      state.SkipWithError("the returning account never reached the hub");
      return;
    }
    run->runner().step();  // the hub's first frame drawn
    state.PauseTiming();
    engineSeconds = eng::toSeconds(run->director().clock().elapsed());
    frames = static_cast<double>(run->director().frameCount());
    heap = heapInUseMb();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["engine_s"] = engineSeconds;
  state.counters["frames"] = frames;
  state.counters["client_heap_MB"] = heap;
}
BENCHMARK(BM_ReturningAccountStartToHub)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// ---- frames ----

// Frames timed one by one; the benchmark's time is their mean, the counters their median and
// the slowest.
void reportFrames(benchmark::State& state, const std::vector<double>& ms, const char* prefix = "") {
  state.counters[std::string(prefix) + "median_ms"] = median(ms);
  state.counters[std::string(prefix) + "max_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
}

// The hub standing alone, as the player sees it between screens, and the client's heap then.
void hubFrames(benchmark::State& state) {
  LiveClient* live = ensureLive();
  if (!live || !live->player->backToHub()) return state.SkipWithError("the returning account is not on its hub");
  std::vector<double> ms;
  for (auto _ : state) {
    double t = timedFrame(live->run->runner());
    state.SetIterationTime(t / 1000.0);
    ms.push_back(t);
  }
  reportFrames(state, ms);
  state.counters["client_heap_MB"] = heapInUseMb();
}
void BM_LiveHubFrame(benchmark::State& state) { hubFrames(state); }
BENCHMARK(BM_LiveHubFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

struct ListScreen {
  const char* button;
  bool inDropMenu;
  const char* screen;
  const char* close;
};
// The hub's list screens, with the returning account's 36 heroes, 200 kinds of items, 100
// letters and 50 chat lines.
constexpr ListScreen kListScreens[] = {
    {"Button_drop_hero", true, "HeroListLayer", "Return_Btn"}, {"Button_drop_pack", true, "PackageLayer", "Return_Btn"},
    {"Button_drop_mix", true, "PieceLayer", "Return_Btn"},     {"Button_mailbox", false, "MailBoxLayer", "Button_close"},
    {"Button_drop_task", true, "TaskView", "Close_Btn"},       {"Button_chat", false, "ChatLayer", "Close_Btn"},
};
constexpr double kOpeningSeconds = 6;  // a list fills in row by row; the bag's 40 rows take 4 s

eng::Node* screenNode(const char* name) {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  return scene ? scene->findDescendant(name) : nullptr;
}

bool dropMenuOpen() {
  eng::Node* menu = screenNode("Panel_down2");
  return menu && menu->isVisible();
}

// Taps the screen's button on the hub (the drop menu unfolded or folded as the button needs)
// and times the frames from the tap's own, kOpeningSeconds of them; empty when it never opened.
std::vector<double> openFromHub(LiveClient& live, const ListScreen& s) {
  e2e::TestBot& bot = *live.bot;
  if (!live.player->backToHub()) return {};
  if (s.inDropMenu && !dropMenuOpen()) {
    if (!bot.tap("Button_drop_down")) return {};
    bot.wait(1.0);  // its buttons fly in
  }
  bot.wait(0.5);
  eng::ui::Widget* button = bot.waitFor(s.button);
  if (!button) return {};
  eng::Rect box = button->getWorldBoundingBox();
  live.run->director().queueTouch(eng::TouchPhase::Began, 1, {box.midX(), box.midY()});
  live.run->director().queueTouch(eng::TouchPhase::Ended, 1, {box.midX(), box.midY()});
  std::vector<double> opening;
  for (int n = 0; n < static_cast<int>(kOpeningSeconds * 60); ++n) opening.push_back(timedFrame(live.run->runner()));
  if (!screenNode(s.screen)) {  // what the screen showed instead, and what the server said last
    live.run->screenshot(std::string("never_") + s.screen);
    std::string log = live.server.log();
    std::fprintf(stderr, "%s\n%s\n", bot.takeFaultText().c_str(), log.substr(log.size() > 1000 ? log.size() - 1000 : 0).c_str());
    return {};
  }
  return opening;
}

void closeToHub(LiveClient& live, const ListScreen& s) {
  auto closers = e2e::visibleWidgets(screenNode(s.screen), s.close);
  if (!closers.empty()) {
    eng::Rect at = closers.back()->getWorldBoundingBox();
    live.bot->tapAt({at.midX(), at.midY()});
    live.bot->waitUntil([&] { return screenNode(s.screen) == nullptr; }, 5);
  }
  live.bot->wait(2.5);  // the hub's watcher sees itself on top again
}

// The screen opened from the hub twice: the first opening reads its files and pictures, the
// second finds them cached. Their frames (from the tap's frame on, kOpeningSeconds of them)
// give the busiest and the median; then each iteration is one frame of the screen as it stands;
// then it is closed back to the hub.
void BM_ListScreenFrame(benchmark::State& state) {
  const ListScreen& s = kListScreens[state.range(0)];
  state.SetLabel(s.screen);
  LiveClient* live = ensureLive();
  if (!live) return state.SkipWithError("the returning account is not on its hub");
  std::vector<double> first = openFromHub(*live, s);
  if (first.empty()) return state.SkipWithError("the screen never opened");
  closeToHub(*live, s);
  std::vector<double> again = openFromHub(*live, s);
  if (again.empty()) return state.SkipWithError("the screen never opened again");
  std::vector<double> ms;
  for (auto _ : state) {
    double t = timedFrame(live->run->runner());
    state.SetIterationTime(t / 1000.0);
    ms.push_back(t);
  }
  reportFrames(state, first, "first_opening_");
  reportFrames(state, again, "opening_");
  reportFrames(state, ms);
  closeToHub(*live, s);
}
BENCHMARK(BM_ListScreenFrame)->DenseRange(0, std::size(kListScreens) - 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(120);

// The hub again once every list screen has been opened and closed: the pictures the screens gave
// back are kept decoded, within the texture cache's bound.
void BM_LiveHubFrameAfterListScreens(benchmark::State& state) { hubFrames(state); }
BENCHMARK(BM_LiveHubFrameAfterListScreens)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  liveClient().reset();  // the client and its server go before the process's tables do
  benchmark::Shutdown();
  return 0;
}
