// A campaign stage against a real gameserver: a fixture account with three heroes logs in, the
// start (command 9) hands its reply to a three-wave fight stepped headless in automatic mode,
// the end (command 10) is answered, and the result window opens 3 s after it was sent with the
// reward applied once (the client's record matches the server's), the stars of the dead, the
// stage's stars stored; and a lost fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "common/PlayerMgr.h"
#include "common/ToolFuncs/HeroProCount.h"
#include "conf/Instance.h"
#include "conf/hero.h"
#include "conf/monster.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "scene/battle/BattleFieldHttp.h"
#include "scene/battle/BattleWidgets.h"
#include "socket/socketInit.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

const std::string kKey = "e2eKey-14";
const std::vector<int64_t> kTeam = {101020, 102020, 103020};
const std::string kWinner = "5a6e0000000000000000000000000014";
const std::string kLoser = "5a6e0000000000000000000000000015";

json hero(int64_t id, int site, int level) {
  return {{"Id", id}, {"a", site}, {"b", 3}, {"c", 0}, {"d", level}, {"e", {{"1", 1}}}, {"g", 1}};
}

std::string fixture() {
  json heroes = json::array();
  for (size_t i = 0; i < kTeam.size(); ++i) heroes.push_back(hero(kTeam[i], static_cast<int>(i) + 1, 20));
  // Past the last tutorial checkpoint, so the loading screen hands over to the hub.
  // Past the tutorial, its side steps done: no step covers the screens.
  json guide = {{"ty", 1},
                {"done", 74},
                {"data", {{"complete", {{"76", 1}, {"80", 1}, {"82", 1}}}, {"detail", json::object()}}}};
  json user = {{"Level", 20}, {"Exp", 0}, {"Power", 200}, {"Gold", 1000}};
  json accounts = json::array({{{"Mac", kWinner}, {"User", user}, {"Heros", heroes}, {"Guide", guide}},
                               {{"Mac", kLoser}, {"User", user}, {"Heros", heroes}, {"Guide", guide}}});
  return json{{"accounts", accounts}}.dump();
}

int rowOf(int id) {
  if (const auto* h = conf::hero::row(id, 1)) return h->HPosition;
  if (const auto* m = conf::monster::row(id, 1)) return m->HPosition;
  return 1;
}

class StageBattleE2E : public ::testing::Test {
 protected:
  gstest::ServerProcess server{
      gstest::ServerConfig{0, fixture(), {"--skew", "604800", "--key", kKey, "--seed", "7"}}};
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};

  // This installation is the fixture account of that device id.
  std::unique_ptr<e2e::ClientRun> login(const std::string& mac) {
    return e2e::loginAs(inst, server.port(), kKey, mac);
  }

  int64_t stored(const char* column) {
    return std::stoll(gstest::peekColumn(server.dbPath(), std::string("SELECT ") + column +
                                                              " FROM accounts WHERE uid = ?",
                                         {std::to_string(Data::userInt("UId"))})
                          .at(0));
  }
  int64_t storedStars() {
    auto rows = gstest::peekColumn(server.dbPath(),
                                   "SELECT stars FROM stage_progress WHERE uid = ? AND kind = 1 AND chapter = 1 AND stage = 1",
                                   {std::to_string(Data::userInt("UId"))});
    return rows.empty() ? 0 : std::stoll(rows[0]);
  }

  // Command 9 through the client, then the battle as the pre-battle screen starts it.
  BattleCtorTablePtr startStage(e2e::ClientRun& run, bool weak) {
    // The battle modules keep the last battle until a wave starts; an earlier test's window
    // must not be taken for this battle's.
    BattleFieldScene::resetBattle();
    std::optional<json> reply;
    socketInit::new_({{"c", 9}, {"p", {{"Type", 1}, {"Instance", 1}, {"Class", 1}, {"Team", kTeam}}}},
                     [&](const json& r) { reply = r; });
    if (!run.until([&] { return reply.has_value(); }, 5)) return nullptr;
    Data::GoPointsList = *reply;
    Data::PlayHeroList = kTeam;
    const conf::CampaignStage* row = conf::Instance::stage(1, 1);
    Data::EPlayHeroList = json::array();
    for (int w = 0; w < 3; ++w) {
      std::vector<conf::FightEntry> entries = row->waves[static_cast<size_t>(w)];
      std::stable_sort(entries.begin(), entries.end(), [](const conf::FightEntry& a, const conf::FightEntry& b) {
        return std::pair(rowOf(a.Id), a.Id) < std::pair(rowOf(b.Id), b.Id);
      });
      json wave = json::array();
      for (const auto& e : entries) wave.push_back({e.Id, e.Lv, e.Star, e.TotalClass});
      Data::EPlayHeroList.push_back(wave);
    }
    auto lists = std::make_shared<BattleHeroLists>();
    for (int64_t id : kTeam) {
      HeroPro p = HeroProCount::getAllPro(static_cast<int>(id), std::nullopt, BattleType::Raid);
      if (weak) {
        // A line-up that cannot hurt the stage's monsters and falls at the first blow.
        p.Lives = 1;
        p.blood = 1;
        p.PhyAtts = p.MagAtts = conf::Milli::whole(0);
      }
      lists->own.push_back(p);
    }
    auto t = std::make_shared<BattleCtorTable>();
    t->Type = BattleType::Raid;
    t->all_step = 3;
    t->Instance = 1;
    t->Class = 1;
    t->Team = kTeam;
    t->autoAttack = 1;
    BattleFieldScene::new_(t, std::nullopt, lists);
    return t;
  }

  // Steps until the result window opens, noting when the end request went out.
  struct End {
    double sentAt = -1, answeredAt = -1, openedAt = -1;
    int64_t sentWall = 0, answeredWall = 0;  // whole seconds of the wall clock
    int waves = 0;
  };
  End runToWindow(e2e::ClientRun& run, const BattleCtorTablePtr& t, double seconds) {
    End end;
    auto now = [&] { return eng::toSeconds(run.director().clock().elapsed()); };
    auto wall = [&] { return run.director().clock().wallSeconds(); };
    run.until([&] {
      end.waves = std::max(end.waves, t->step);
      const json& inFlight = socketInit::getInstance().http_arr;
      const bool endInFlight = inFlight.is_object() && inFlight.value("c", 0) == 10 &&
                               socketInit::getInstance().replyState() == socketInit::Awaiting;
      if (end.sentAt < 0 && endInFlight) end.sentAt = now(), end.sentWall = wall();
      if (end.sentAt >= 0 && end.answeredAt < 0 && !endInFlight) end.answeredAt = now(), end.answeredWall = wall();
      return static_cast<bool>(BattleFieldHttp::state().resultWindow);
    }, seconds);
    if (BattleFieldHttp::state().resultWindow) end.openedAt = now();
    return end;
  }
  // The window waits three seconds after the end request, less the whole seconds of the wall
  // clock its answer took.
  static void expectWindowDelay(const End& end) {
    ASSERT_GE(end.sentAt, 0);
    ASSERT_GE(end.answeredAt, 0);
    const double wait = static_cast<double>(std::clamp<int64_t>(3 - (end.answeredWall - end.sentWall), 0, 3));
    EXPECT_NEAR(end.openedAt - end.answeredAt, wait, 2.0 / 60);
  }
};

std::string textOf(const char* name) {
  auto* t = dynamic_cast<eng::ui::Text*>(BattleWidgets::find(BattleFieldHttp::state().resultWindow.get(), name));
  return t ? t->getString() : "";
}

TEST_F(StageBattleE2E, AThreeWaveStageWonIsReportedOnceAndShownThreeSecondsLater) {
  auto run = login(kWinner);
  ASSERT_TRUE(run) << server.log();
  ASSERT_EQ(Data::status, Data::kStatusHub);
  const int64_t gold0 = Data::userInt("Gold");
  const int64_t power0 = Data::userInt("Power");

  BattleCtorTablePtr t = startStage(*run, false);
  ASSERT_TRUE(t) << server.log();
  ASSERT_TRUE(Data::GoPointsList.contains("Gold1"));
  End end = runToWindow(*run, t, 240);
  ASSERT_GE(end.openedAt, 0) << "no window; waves fought " << end.waves << "\n" << server.log();
  EXPECT_EQ(end.waves, 3);
  expectWindowDelay(end);
  EXPECT_EQ(BattleFieldScene::battle().gameEnd, 1);
  run->runner().step(10);
  run->screenshot("stage-won");

  // The window's gains are the server's, counted once on the client.
  const std::string goldText = textOf("Label_gold");
  ASSERT_EQ(goldText.rfind("+", 0), 0u) << goldText;
  const int64_t silver = std::stoll(goldText.substr(1));
  EXPECT_GT(silver, 0);
  EXPECT_EQ(Data::userInt("Gold"), gold0 + silver);
  EXPECT_EQ(Data::userInt("Gold"), stored("gold"));
  EXPECT_EQ(Data::userInt("Level"), stored("level"));
  EXPECT_EQ(Data::userInt("Exp"), stored("exp"));
  EXPECT_EQ(Data::userInt("Power"), stored("power"));
  EXPECT_LT(Data::userInt("Power"), power0);
  for (int64_t id : kTeam) {
    auto rows = gstest::peekColumn(server.dbPath(), "SELECT level || ':' || exp FROM heroes WHERE uid = ? AND hero_id = ?",
                                   {std::to_string(Data::userInt("UId")), std::to_string(id)});
    ASSERT_EQ(rows.size(), 1u) << id;
    const HeroData* h = PlayerMgr::getInstance().getHeroData(static_cast<int>(id));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(rows[0], std::to_string(h->lvOr1()) + ":" + std::to_string(h->Exp.value_or(0))) << id;
  }

  // Stars of the own dead, the same on both sides.
  const int stars = BattleFieldHttp::starsFor(BattleFieldHttp::deadCount(*BattleFieldHttp::state().HeroList));
  EXPECT_EQ(BattleFieldHttp::state().stars, stars);
  EXPECT_EQ(t->m_PointsData->ClearanceStar, stars);
  EXPECT_EQ(storedStars(), stars);
  EXPECT_EQ(Data::userInt("MaxIns"), 1);
  EXPECT_EQ(Data::userInt("MaxClass"), 1);
  EXPECT_EQ(run->director().errors().errorCount(), 0);
}

TEST_F(StageBattleE2E, ALostStageIsReportedAndGivesNothing) {
  auto run = login(kLoser);
  ASSERT_TRUE(run) << server.log();
  const int64_t gold0 = Data::userInt("Gold");
  BattleCtorTablePtr t = startStage(*run, true);
  ASSERT_TRUE(t) << server.log();
  End end = runToWindow(*run, t, 120);
  ASSERT_GE(end.openedAt, 0) << server.log();
  EXPECT_EQ(end.waves, 1);
  expectWindowDelay(end);
  EXPECT_EQ(BattleFieldScene::battle().gameEnd, 2);
  EXPECT_TRUE(BattleWidgets::findOptional(BattleFieldHttp::state().resultWindow.get(), "Button_skills"));
  EXPECT_EQ(Data::userInt("Gold"), gold0);
  EXPECT_EQ(Data::userInt("Gold"), stored("gold"));
  EXPECT_EQ(Data::userInt("Power"), stored("power"));
  EXPECT_EQ(storedStars(), 0);
  run->runner().step(10);
  run->screenshot("stage-lost");
}

}  // namespace
