// A real gameserver for the side-dungeon tests, its clock pinned to a weekday at noon (or any
// moment), with developed accounts, and reads of what it stored.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

namespace dungeontest {

// The epoch second of noon on the first weekday w (0 Sunday) two or more days ahead.
std::int64_t noonOn(int weekday);

nlohmann::json hero(int id, int site = 1, int level = 30);
nlohmann::json account(const std::string& mac, nlohmann::json user, nlohmann::json heroes,
                       nlohmann::json more = nlohmann::json::object());

void expectRefused(const nlohmann::json& reply, const std::string& text);

class DungeonServer {
 public:
  DungeonServer(const nlohmann::json& accounts, std::int64_t at);
  // Starts again on the same database with the clock at another moment.
  void moveTo(std::int64_t at);

  gstest::Device logged(const std::string& mac);
  nlohmann::json send(gstest::Device& d, int c, nlohmann::json p = nlohmann::json::object()) {
    return client_->send(d, c, std::move(p));
  }
  gstest::GameClient& client() { return *client_; }
  gstest::ServerProcess& process() { return *server_; }
  std::int64_t column(const gstest::Device& d, const std::string& column);
  std::int64_t bag(const gstest::Device& d, std::int64_t item);
  // Today's count of a daily task.
  std::int64_t taskCount(const gstest::Device& d, std::int64_t task);

 private:
  nlohmann::json accounts_;
  std::unique_ptr<gstest::ServerProcess> server_;
  std::unique_ptr<gstest::GameClient> client_;
};

}  // namespace dungeontest
