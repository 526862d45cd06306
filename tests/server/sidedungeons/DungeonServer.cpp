// The side-dungeon tests' server and helpers.
#include "tests/server/sidedungeons/DungeonServer.h"

#include <gtest/gtest.h>

#include "conf/TableFiles.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/FixedClock.h"

namespace dungeontest {

using nlohmann::json;

std::int64_t noonOn(int weekday) {
  std::int64_t day = gstest::midnightAhead();
  // Day 0 of the epoch was a Thursday.
  while (((day / 86400) + 4) % 7 != weekday) day += 86400;
  return day + 12 * 3600;
}

json hero(int id, int site, int level) {
  return {{"Id", id}, {"a", site}, {"b", 1}, {"c", 0}, {"d", level}, {"e", {{"1", 1}}}, {"g", 1}};
}

json account(const std::string& mac, json user, json heroes, json more) {
  json a = {{"Mac", mac}, {"User", std::move(user)}, {"Heros", std::move(heroes)}};
  for (auto& [k, v] : more.items()) a[k] = v;
  return a;
}

void expectRefused(const json& r, const std::string& text) {
  EXPECT_EQ(r.value("c", 0), -5) << r.dump();
  EXPECT_EQ(r.value("d", ""), text) << r.dump();
}

DungeonServer::DungeonServer(const json& accounts, std::int64_t at) : accounts_(accounts) {
  conf::setFileReader(conf::folderReader(gstest::runtimeRoot()));
  server_ = std::make_unique<gstest::ServerProcess>(gstest::ServerConfig{
      .clockOffset = gstest::offsetTo(at), .fixtureJson = json{{"accounts", accounts_}}.dump(),
      .extraArgs = {"--seed", "30"}});
  client_ = std::make_unique<gstest::GameClient>(server_->port(), server_->clockOffset());
}

void DungeonServer::moveTo(std::int64_t at) {
  server_->restart(gstest::ServerConfig{.clockOffset = gstest::offsetTo(at),
                                        .fixtureJson = json{{"accounts", accounts_}}.dump(),
                                        .extraArgs = {"--seed", "30"}});
  client_->retarget(server_->port(), server_->clockOffset());
}

gstest::Device DungeonServer::logged(const std::string& mac) {
  gstest::Device d{mac};
  client_->login(d);
  return d;
}

std::int64_t DungeonServer::column(const gstest::Device& d, const std::string& column) {
  return std::stoll(gstest::peekColumn(server_->dbPath(), "SELECT " + column + " FROM accounts WHERE uid = ?",
                                       {std::to_string(*d.uid)})
                        .at(0));
}

std::int64_t DungeonServer::bag(const gstest::Device& d, std::int64_t item) {
  auto rows = gstest::peekColumn(server_->dbPath(), "SELECT count FROM bag WHERE uid = ? AND item_id = ?",
                                 {std::to_string(*d.uid), std::to_string(item)});
  return rows.empty() ? 0 : std::stoll(rows[0]);
}

std::int64_t DungeonServer::taskCount(const gstest::Device& d, std::int64_t task) {
  return gstest::peekCount(server_->dbPath(), "SELECT COALESCE(SUM(count), 0) FROM task_counts WHERE uid = ? AND task_id = ?",
                           {std::to_string(*d.uid), std::to_string(task)});
}

}  // namespace dungeontest
