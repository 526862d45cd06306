// Each chapter's entry line-up fights every stage of its chapter and the next chapter's boss
// with five seeds: ordinary stages are won, boss and elite stages are a contest, and the next
// chapter's boss asks for more growth. Prints one "balance|" line per stage and the run time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Layer/Index/PointsLayer.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/HeroProCount.h"
#include "conf/HeroES.h"
#include "conf/InstanceJ.h"
#include "conf/TableFiles.h"
#include "scene/battle/BattleUnit.h"
#include "tests/balance/LineUp.h"
#include "tests/balance/StageRun.h"

namespace {

constexpr int kSeeds = 5;

struct Band {
  const char* kind;
  int low, high;
};
constexpr Band kOrdinary{"ordinary", 4, 5}, kBoss{"boss", 2, 4}, kElite{"elite", 2, 4},
    kNextBoss{"next-boss", 0, 1}, kOpening{"opening", 4, 5};

// Chapter 1's first five stages are the game's own opening: its two boss stages are lighter
// than its ordinary stage 5, so no line-up could find them a contest and still win stage 5.
// Its nightmare stages are the game's own too, with enemies of level 3-6 while the nightmare
// campaign opens at level 11. A player wins all of them.
constexpr int kOpeningStages = 5;
constexpr int kOpeningChapter = 1;

struct Tally {
  int won = 0;
  double seconds = 0;  // mean battle length, engine time
};

Tally fightAll(const conf::CampaignStage& stage, int chapter, int type, const std::vector<HeroPro>& team) {
  Tally t;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    auto o = balance::fightStage(stage, chapter, type, team, static_cast<uint64_t>(seed));
    t.won += o.won ? 1 : 0;
    t.seconds += o.seconds / kSeeds;
  }
  return t;
}

class ChapterBalance : public ::testing::TestWithParam<int> {};

TEST_P(ChapterBalance, EntryLineUpMeetsEveryBand) {
  const int chapter = GetParam();
  conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
  const auto progress = balance::progressAt(chapter);
  const auto team = balance::lineUp(progress);
  const auto nightmare = balance::nightmareProgressAt(chapter);
  const auto nightmareTeam = balance::lineUp(nightmare);
  const auto began = std::chrono::steady_clock::now();
  std::printf("balance|chapter %d line-up|%s\n", chapter, balance::describe(progress).c_str());
  std::printf("balance|chapter %d nightmare line-up|%s\n", chapter, balance::describe(nightmare).c_str());

  auto judge = [&](const conf::CampaignStage& stage, int stageChapter, int type, const Band& band,
                   const std::string& name) {
    Tally t = fightAll(stage, stageChapter, type, type == BattleType::HeroicRaid ? nightmareTeam : team);
    const int won = t.won;
    bool ok = won >= band.low && won <= band.high;
    std::printf("balance|%d|%s|%s|%d/%d|%d-%d|%s|%.0f s\n", chapter, band.kind, name.c_str(), won,
                kSeeds, band.low, band.high, ok ? "ok" : "OUT", t.seconds);
    std::fflush(stdout);
    EXPECT_TRUE(ok) << band.kind << " stage " << name << " won " << won << " of " << kSeeds;
  };

  const auto& normal = conf::Instance::chapters().at(static_cast<size_t>(chapter) - 1);
  for (const auto& s : normal) {
    const bool opening = chapter == kOpeningChapter && s.ClassIndex <= kOpeningStages;
    judge(s, chapter, BattleType::Raid, opening ? kOpening : s.isBossStage() ? kBoss : kOrdinary,
          std::to_string(chapter) + "-" + std::to_string(s.ClassIndex));
  }
  const auto& elite = conf::InstanceJ::chapters().at(static_cast<size_t>(chapter) - 1);
  for (const auto& s : elite)
    judge(s, chapter, BattleType::HeroicRaid, chapter == kOpeningChapter ? kOpening : kElite,
          "J" + std::to_string(chapter) + "-" + std::to_string(s.ClassIndex));
  if (chapter < static_cast<int>(conf::Instance::chapters().size())) {
    const auto& next = conf::Instance::chapters().at(static_cast<size_t>(chapter));
    judge(next.back(), chapter + 1, BattleType::Raid, kNextBoss,
          std::to_string(chapter + 1) + "-" + std::to_string(next.back().ClassIndex));
  }

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("balance|chapter %d run time|%.1f s\n", chapter, seconds);
}

// The three heroes the tutorial lines up, as a new account holds them (level 1, the star they
// are summoned at, class 1, the first skill), win the campaign's first stage with every seed.
TEST(OpeningBalance, TheTutorialTrioAtLevelOneWinsTheFirstStage) {
  conf::setFileReader(conf::folderReader(GAME_ROOT_DIR));
  std::vector<HeroPro> trio;
  for (int id : {102030, 103020, 101030}) {
    HeroProCount::UnitDesc d;
    d.Id = id;
    auto row = conf::HeroES::all().find(id);
    d.Star = row != conf::HeroES::all().end() && row->second.BeginS > 0 ? row->second.BeginS : 1;
    d.Lv = 1;
    d.TotalClass = 1;
    d.Quality = CardInfo::getCardQuality(1);
    d.SkillLv = std::array<int, 3>{1, 0, 0};
    trio.push_back(HeroProCount::getAllPro(id, d));
  }
  trio = PointsLayer::heroSort(std::move(trio));
  Tally t = fightAll(*conf::Instance::stage(1, 1), 1, BattleType::Raid, trio);
  std::printf("balance|1|tutorial trio|1-1|%d/%d|5-5|%s|%.0f s\n", t.won, kSeeds, t.won == kSeeds ? "ok" : "OUT",
              t.seconds);
  EXPECT_EQ(t.won, kSeeds);
}

INSTANTIATE_TEST_SUITE_P(Campaign, ChapterBalance, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& p) { return "Chapter" + std::to_string(p.param); });

}  // namespace
