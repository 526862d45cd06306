// Cold load of every game data table: each iteration runs in a fresh child process (the tables
// load once per process), which reads, parses and types every table and reports its own time.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

#include "conf/BuyDFTNum.h"
#include "conf/BuyGold.h"
#include "conf/BuyPower.h"
#include "conf/DFTGet.h"
#include "conf/DailyTask.h"
#include "conf/DongTian.h"
#include "conf/DongTianName.h"
#include "conf/Enchant.h"
#include "conf/Equip.h"
#include "conf/Exp.h"
#include "conf/FBExp.h"
#include "conf/FaBao.h"
#include "conf/GrowTask.h"
#include "conf/HExp.h"
#include "conf/HLevelMax.h"
#include "conf/HeroES.h"
#include "conf/HeroR.h"
#include "conf/HeroS.h"
#include "conf/HeroSoul.h"
#include "conf/Instance.h"
#include "conf/InstanceJ.h"
#include "conf/InstanceJName.h"
#include "conf/InstanceName.h"
#include "conf/ItemDropWay.h"
#include "conf/OpenLevel.h"
#include "conf/QiYu.h"
#include "conf/QiYuName.h"
#include "conf/SUpMoney.h"
#include "conf/TableFiles.h"
#include "conf/Tool.h"
#include "conf/VIP.h"
#include "conf/VIPInfo.h"
#include "conf/hero.h"
#include "conf/monster.h"
#include "conf/monsterS.h"
#include "conf/power_max.h"

namespace {

// Touches every table once so that each is read and typed; returns a row count to keep.
std::size_t loadEveryTable() {
  // The sum has no meaning of its own. It makes each accessor's result count towards the return
  // value, so no table's load can be dropped as unused. A new table has to be added here by hand
  // to be part of the figure.
  std::size_t n = 0;
  n += conf::hero::all().size() + conf::monster::all().size() + conf::monsterS::all().size();
  n += conf::HeroS::all().size() + conf::HeroES::all().size() + conf::HeroR::all().size();
  n += conf::HeroSoul::rows().size() + conf::Equip::all().size() + conf::Enchant::all().size();
  n += conf::Instance::chapters().size() + conf::InstanceJ::chapters().size();
  n += conf::InstanceName::rows().size() + conf::InstanceJName::rows().size();
  n += conf::DongTian::dungeons().size() + conf::DongTianName::rows().size();
  n += conf::QiYu::beasts().size() + conf::QiYuName::rows().size();
  n += conf::Tool::rows().size() + conf::ItemDropWay::rows().size() +
       conf::FaBao::talismans().size();
  n += conf::DailyTask::rows().size() + conf::GrowTask::rows().size() + conf::DFTGet::rows().size();
  n += conf::Exp::rows().size() + conf::HExp::rows().size() + conf::HLevelMax::rows().size();
  n += conf::FBExp::rows().size() + conf::power_max::rows().size() + conf::SUpMoney::rows().size();
  n += conf::OpenLevel::rows().size() + conf::BuyDFTNum::rows().size() +
       conf::BuyGold::rows().size();
  n += conf::BuyPower::rows().size() + conf::VIP::levels().size() + conf::VIPInfo::lines().size();
  return n;
}

// Runs the load in a child and returns its duration in nanoseconds, or -1 on any failure.
std::int64_t coldLoadInChild() {
  // The child sends its time back through this pipe: it writes to fds[1] and the parent reads from
  // fds[0].
  int fds[2];
  if (pipe(fds) != 0) return -1;
  // The child starts with a copy of the parent's memory, so the load is cold only as long as the
  // parent has touched no table itself. That is why loadEveryTable is called in the child alone.
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(fds[0]);
    // Stays -1 if anything below throws. The exception is swallowed, and the parent learns of the
    // failure from this value.
    std::int64_t ns = -1;
    try {
      // Set before the clock starts, so that only reading, parsing and typing are measured.
      conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
      auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(loadEveryTable());
      ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                start)
               .count();
    } catch (...) {
    }
    ssize_t w = write(fds[1], &ns, sizeof ns);
    // _exit skips the exit handlers and the flushing of stdio buffers inherited from the parent,
    // which would otherwise run or print twice. Status 0 only says that the number was delivered;
    // a failed load also ends with 0, but delivers -1.
    _exit(w == sizeof ns ? 0 : 1);
  }
  // The parent must give up its own write end before it reads. If the child died without writing,
  // an open writer here would keep read waiting forever instead of returning end of file.
  close(fds[1]);
  std::int64_t ns = -1;
  if (read(fds[0], &ns, sizeof ns) != sizeof ns) ns = -1;
  close(fds[0]);
  int status = 0;
  // Waiting also reaps the child, so repeated iterations leave no zombies behind.
  waitpid(pid, &status, 0);
  return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? ns : -1;
}

void BM_LoadEveryTableCold(benchmark::State& state) {
  for (auto _ : state) {
    std::int64_t ns = coldLoadInChild();
    // SkipWithError does not leave the loop by itself, hence the break.
    if (ns < 0) {
      state.SkipWithError("a table failed to load");
      break;
    }
    // Manual time is given in seconds: 250000000 ns become 0.25, shown as 250 ms. The cost of
    // fork, pipe and wait stays out of it.
    state.SetIterationTime(static_cast<double>(ns) / 1e9);
  }
}
BENCHMARK(BM_LoadEveryTableCold)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
