// Fixture hero rows in the server's fixture format.
#include "tests/e2e/support/FixtureHeroes.h"

namespace e2e {

// Turns each id into a fixture row that differs from the others only in id and site, the site
// being the index plus one: the third id stands on site 3.
nlohmann::json heroesOnSites(const std::vector<int64_t>& ids, const HeroMake& make) {
  // An explicit array, so that no ids give [] and not null.
  nlohmann::json heroes = nlohmann::json::array();
  for (size_t i = 0; i < ids.size(); ++i)
    heroes.push_back({{"Id", ids[i]},
                      {"a", static_cast<int>(i) + 1},
                      {"b", make.stars},
                      {"c", 0},
                      {"d", make.level},
                      {"e", {{"1", make.skills[0]}, {"2", make.skills[1]}, {"3", make.skills[2]}}},
                      {"g", make.heroClass}});
  return heroes;
}

}  // namespace e2e
