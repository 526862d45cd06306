// A fresh client run for the model tests, with helpers that write the server's hero, talisman
// and bag records the way replies carry them.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "common/CardFactory.h"
#include "common/PlayerMgr.h"
#include "tests/game/support/RuntimeWorld.h"

namespace modeltest {

using nlohmann::json;

// An owned hero record {Id, b star, d level, g class, i 1} with optional extra keys.
inline json ownedHero(int id, int star, int lv, int totalClass, json extra = json::object()) {
  json r = {{"Id", id}, {"b", star}, {"c", 0}, {"d", lv}, {"g", totalClass}, {"i", 1}, {"a", 0}};
  for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
  return r;
}

// Worn slots {"n": {L, E}} for the given slot numbers and refine levels.
inline json worn(std::initializer_list<std::pair<int, int>> slotsAndLevels) {
  json f = json::object();
  for (auto [slot, lv] : slotsAndLevels) f[std::to_string(slot)] = {{"L", lv}, {"E", 0}};
  return f;
}

class ModelTest : public ::testing::Test {
 protected:
  PlayerMgr& player() { return PlayerMgr::getInstance(); }
  CardFactory& cards() { return CardFactory::getInstance(); }
  // An empty bag and the given hero records, as the loading scene stores them.
  void login(const json& heroes, const json& bag = json::array()) {
    player().setPackage(bag);
    player().setHeroList(heroes);
  }

  gametest::RuntimeWorld world;
};

}  // namespace modeltest
