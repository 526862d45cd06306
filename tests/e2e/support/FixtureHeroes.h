// Fixture heroes for a test's gameserver: a team of one make, each on its line-up site.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

struct HeroMake {
  int stars = 1;
  int level = 1;
  std::array<int, 3> skills{1, 0, 0};  // skill levels
  int heroClass = 1;
};

// The fixture's "Heros" list: the ids on sites 1, 2, ... in their order, all of the make.
nlohmann::json heroesOnSites(const std::vector<int64_t>& ids, const HeroMake& make);

}  // namespace e2e
