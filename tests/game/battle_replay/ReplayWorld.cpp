// The replay tests' arena fights.
#include "tests/game/battle_replay/ReplayWorld.h"

#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/PvpRecord.h"
#include "conf/HeroS.h"
#include "conf/hero.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Json.h"
#include "lib/Data.h"
#include "scene/BattleFieldScene.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldHttp.h"
#include "scene/battle/BattleWidgets.h"
#include "tests/game/battle/BattleWorld.h"

namespace replaytest {

namespace {

// Runs arena fights to their end, live or from a record, and gathers in a Fight what the playback
// tests compare. liveArena() turns hero records into units, fights, and takes the record text out
// of its own end request; replay() hands such a text to PvpRecord and notes whether the replay
// window opened. Each builds its own BattleWorld, but hits and battle state are static, so they
// are copied out before the function returns. This constant caps the wait for a winner.
constexpr double kFightSeconds = 95;

// Splits the code into tens and last digit: 42 gives 4 and 2 and counts as chance, 41 does not,
// and 30 to 39 all do.
bool chanceAim(int range) {
  const int family = range / 10, member = range % 10;
  return family == 3 || (family == 4 && (member == 2 || member == 5 || member == 6));
}

// Gives two sums even without a hero list, with 0 for a side that has no units.
std::vector<double> speedSums() {
  std::vector<double> out;
  const auto& list = BattleFieldAttackHelper::state().HeroList;
  for (int side = 1; side <= 2; ++side) {
    double sum = 0;
    if (list)
      for (const auto& u : list->side(side)) sum += u->Speeds.toDouble();
    out.push_back(sum);
  }
  return out;
}

size_t endRequests(const gametest::RecordingTransport& sent) {
  size_t n = 0;
  for (const auto& e : sent.sent()) n += e.c == 10 || e.c == 38 || e.c == 60 || e.c == 69;
  return n;
}

}  // namespace

nlohmann::json record(int id, int lv, int star, int cls) {
  return {{"a", 500}, {"b", cls}, {"c", id},  {"d", star}, {"e", 0},
          {"f", lv},  {"g", {lv, lv, lv}}, {"h", nlohmann::json::object()}, {"i", cls}};
}

std::vector<int> steadyHeroes(size_t n) {
  std::vector<int> out;
  // When the table runs out first, fewer than n ids come back, so callers must check the size.
  for (const auto& [id, rows] : conf::hero::all()) {
    if (out.size() == n) break;
    if (rows.empty() || rows[0].HOpen != 1) continue;
    bool steady = true;
    // Attacks 0 to 3 are all checked; one that does not exist does not count against the hero.
    for (int k = 0; k <= 3; ++k)
      if (const auto* a = conf::HeroS::attack(id, k); a && chanceAim(a->Range)) steady = false;
    if (steady) out.push_back(id);
  }
  return out;
}

Fight liveArena(uint64_t seed, const nlohmann::json& own, const nlohmann::json& enemies) {
  Fight out;
  battletest::BattleWorld world(seed);
  auto& sent = world.world().record();
  auto t = world.table(BattleType::Arena);
  t->PvpUid = 77;
  auto lists = std::make_shared<BattleHeroLists>();
  for (const auto& r : own) lists->own.push_back(PvpRecord::unitOf(r));
  std::vector<HeroPro> theirs;
  for (const auto& r : enemies) theirs.push_back(PvpRecord::unitOf(r));
  lists->own = PointsLayer::heroSort(std::move(lists->own));
  lists->enemyWaves.push_back(PointsLayer::heroSort(std::move(theirs)));
  // Read from the sorted list, so Team follows battle order and not the order of the records
  // passed in.
  for (const auto& p : lists->own) t->Team.push_back(p.Id);
  world.startWith(t, lists);
  // Left unsorted, since the record sent at the end lists the opponent's entries in this order.
  Data::EPlayHeroList = enemies;  // the opponent's records as the opponent request gave them
  world.runUntil([] { return BattleFieldScene::battle().gameEnd != 0; }, kFightSeconds);
  out.speeds = speedSums();
  // Half a second more lets the end request go out before the transport is read.
  world.runFor(0.5);
  out.hits = BattleHitLog::hits();
  out.gameEnd = BattleFieldScene::battle().gameEnd;
  out.sent = endRequests(sent);
  // Without a command 38 that carries a text, d stays empty, which the tests check before
  // replaying.
  for (const auto& e : sent.sent())
    if (e.c == 38 && e.p.contains("d") && e.p["d"].is_string()) out.d = e.p["d"].get<std::string>();
  return out;
}

Fight replay(uint64_t seed, const std::string& d) {
  Fight out;
  battletest::BattleWorld world(seed);
  auto& sent = world.world().record();
  const nlohmann::json records = nlohmann::json::array(
      {{{"d", d}, {"res", 1}, {"rd", {{"a", 500}, {"n", "对手"}, {"i", 3}, {"l", 20}}}}});
  // A refused playback gives the empty Fight: gameEnd 0, no hits and no window.
  if (!PvpRecord::StartPlayBack(records, 1)) return out;
  world.runUntil([] { return BattleFieldScene::battle().gameEnd != 0; }, kFightSeconds);
  out.speeds = speedSums();
  world.runFor(0.5);
  out.hits = BattleHitLog::hits();
  out.gameEnd = BattleFieldScene::battle().gameEnd;
  out.sent = endRequests(sent);
  if (auto* layer = BattleFieldHttp::state().mLayer.get())
    out.window = BattleWidgets::findOptional(layer, "Button_restart") != nullptr;
  return out;
}

nlohmann::json decodeText(const std::string& d) {
  auto bytes = eng::base64Decode(d);
  // Bad Base64 and bad JSON both come back as null, which callers tell apart from a record with
  // is_array().
  if (!bytes) return nullptr;
  return eng::parseJson(*bytes).value_or(nullptr);
}

std::string encodeJson(const nlohmann::json& value) { return eng::base64Encode(eng::dumpJson(value)); }

}  // namespace replaytest
