// Arena fights for the replay tests: hero records in the opponents' form, heroes that aim by
// fixed rules, a live fight that sends its record, and the playback of a record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/battle/BattleHitLog.h"

namespace replaytest {

// A hero record without gear: id, star, level, skill levels at the level, class, class figure.
nlohmann::json record(int id, int lv, int star = 3, int cls = 4);
// The first n playable heroes none of whose attacks picks its targets by chance.
std::vector<int> steadyHeroes(size_t n);

struct Fight {
  std::vector<BattleHitLog::Hit> hits;
  int gameEnd = 0;
  std::string d;                        // the record sent (live fights)
  size_t sent = 0;                      // end-of-battle requests sent
  bool window = false;                  // the replay window opened (replays)
  std::vector<double> speeds;           // each side's speed sum
};

// A live arena fight, to its end request: own records in line-up order, the opponent's as
// the opponent request returns them.
Fight liveArena(uint64_t seed, const nlohmann::json& own, const nlohmann::json& enemies);
// The arena record list's record {d, rd} replayed to its window.
Fight replay(uint64_t seed, const std::string& d);

// The record text's JSON, for tests that cut or change it.
nlohmann::json decodeText(const std::string& d);
std::string encodeJson(const nlohmann::json& value);

}  // namespace replaytest
