// The shop tests' server and reads.
#include "tests/server/shops/ShopWorld.h"

#include "tests/server/commands/Fixture.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/FixedClock.h"

namespace shoptest {

// The first start and every restart take their options from here, so a restarted world keeps its
// accounts and seed and differs in the clock offset alone.
gstest::ServerConfig shopServer(const std::vector<nlohmann::json>& accounts, std::int64_t offset, int seed) {
  return gstest::ServerConfig{.clockOffset = offset,
                              .fixtureJson = gstest::fixtureOf(accounts),
                              .extraArgs = {"--seed", std::to_string(seed)}};
}

// Members are initialised in declaration order, which this relies on: noon must be set before
// server uses it, and server must be running before client asks for its port.
ShopWorld::ShopWorld(const std::vector<nlohmann::json>& a, int s)
    : accounts(a),
      seed(s),
      noon(gstest::offsetToTimeOfDay(12)),
      server(shopServer(a, noon, s)),
      client(server.port(), server.clockOffset()) {}

gstest::Device ShopWorld::logged(const std::string& mac) {
  gstest::Device d{mac};
  client.login(d);
  return d;
}

nlohmann::json ShopWorld::user(gstest::Device& d) { return client.send(d, 5)["User"]; }

// An item the player does not hold may have no row, which reads as 0.
std::int64_t ShopWorld::bag(const gstest::Device& d, std::int64_t item) {
  auto v = gstest::peekColumn(server.dbPath(), "SELECT count FROM bag WHERE uid = ? AND item_id = ?",
                              {std::to_string(*d.uid), std::to_string(item)});
  return v.empty() ? 0 : std::stoll(v[0]);
}

std::int64_t ShopWorld::heroes(const gstest::Device& d, std::int64_t hero) {
  return gstest::peekCount(server.dbPath(), "SELECT COUNT(*) FROM heroes WHERE uid = ? AND hero_id = ?",
                           {std::to_string(*d.uid), std::to_string(hero)});
}

// Shifts add up and are counted from the stored noon: two calls with three hours each give 15:00,
// then 18:00. The client must be retargeted afterwards, as it still holds the port and offset from
// before the restart.
void ShopWorld::later(std::int64_t moreSeconds) {
  shifted += moreSeconds;
  server.restart(shopServer(accounts, noon + shifted, seed));
  client.retarget(server.port(), server.clockOffset());
}

// Code and text must both match, so a refusal for another reason gives false.
bool ShopWorld::refused(const nlohmann::json& reply, const std::string& text) {
  return reply.value("c", 0) == -5 && reply.value("d", std::string()) == text;
}

}  // namespace shoptest
