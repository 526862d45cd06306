// The tutorial record per account: kind, last checkpoint and the client's data text (the maps
// `complete` and `detail` as JSON). Saved by command 83, returned by command 3 as `Guide`.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace gs {

class Database;

struct Guide {
  std::int64_t type = 0;
  std::int64_t done = -1;
  std::string data;  // JSON text of an object
};

class GuideStore {
 public:
  explicit GuideStore(Database& db) : db_(db) {}
  Guide load(std::int64_t uid);
  void save(std::int64_t uid, const Guide& guide);

 private:
  Database& db_;
};

// The wire form in the game-login reply: done, ty, jy, data (data as JSON text).
nlohmann::json guideRecord(const Guide& guide, std::int64_t jyIns);

}  // namespace gs
