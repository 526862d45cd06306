// The social screens' test world.
#include "tests/game/social/SocialWorld.h"

#include "lib/Data.h"
#include "tests/game/support/Probes.h"

namespace socialtest {

// Binds net to the transport that record() returns, so the queries below read the live list of
// sent requests. They build on one another: sent filters by command, params picks one and
// lastParams the newest.
SocialWorld::SocialWorld() : net(record()) {}

std::vector<gametest::Envelope> SocialWorld::sent(int command) const {
  std::vector<gametest::Envelope> out;
  for (const auto& e : net.sent())
    if (e.c == command) out.push_back(e);
  return out;
}

// An index past the end gives JSON null instead of throwing. The erasing works on a copy, so the
// recorded envelope keeps its keys.
nlohmann::json SocialWorld::params(int command, std::size_t index) const {
  std::vector<gametest::Envelope> all = sent(command);
  if (index >= all.size()) return nullptr;
  nlohmann::json p = all[index].p;
  for (const char* key : {"Mac", "Seq", "Server"}) p.erase(key);
  return p;
}

// The zero case comes first because n is unsigned and n - 1 would wrap.
nlohmann::json SocialWorld::lastParams(int command) const {
  std::size_t n = sent(command).size();
  return n == 0 ? nlohmann::json(nullptr) : params(command, n - 1);
}

std::vector<std::string> SocialWorld::toasts() { return gametest::toastTexts(Data::mScene.get()); }

std::string SocialWorld::shot(const std::string& name) {
  return gametest::saveScreenshot(scene(), director(), std::string(GAME_BINARY_DIR) + "/tests/game/social/screenshots", name);
}

}  // namespace socialtest
