// A server for the shop tests, pinned to noon so no draw day meets a midnight, with a seed, and
// the small reads the tests compare with the replies: bag counts, heroes, the player record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

namespace shoptest {

inline constexpr int kSeed = 7;

// offset: the server clock's offset (noon when the world was made, plus any later shift).
gstest::ServerConfig shopServer(const std::vector<nlohmann::json>& accounts, std::int64_t offset, int seed = kSeed);

class ShopWorld {
 public:
  explicit ShopWorld(const std::vector<nlohmann::json>& accounts, int seed = kSeed);

  gstest::Device logged(const std::string& mac);
  nlohmann::json user(gstest::Device& d);
  std::int64_t bag(const gstest::Device& d, std::int64_t item);
  std::int64_t heroes(const gstest::Device& d, std::int64_t hero);
  // Starts the server again on its database with its clock moreSeconds further on.
  void later(std::int64_t moreSeconds);
  static bool refused(const nlohmann::json& reply, const std::string& text);

  std::vector<nlohmann::json> accounts;
  int seed;
  std::int64_t noon;  // the clock offset that put the server at noon when the world was made
  gstest::ServerProcess server;
  gstest::GameClient client;
  std::int64_t shifted = 0;
};

}  // namespace shoptest
