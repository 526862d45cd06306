// One player account as stored: identity, currencies, progress, and the anchors from which the
// time-driven values (stamina, skill points, daily counters) are worked out at any moment.
#pragma once

#include <cstdint>
#include <string>

namespace gs {

struct Account {
  std::int64_t uid = 0;
  std::string mac;   // the visitor's device identifier
  std::string name;  // "" until the player picks one
  std::int64_t headId = 0;
  std::int64_t level = 1;
  std::int64_t exp = 0;  // within the level
  std::int64_t power = 0;
  std::int64_t powerAnchor = 0;  // when the running stamina point started
  std::int64_t skillPoint = 0;
  std::int64_t skillAnchor = 0;  // when the running skill point started
  std::int64_t vip = 0;
  std::int64_t rmb = 0;
  std::int64_t vipCardUntil = 0;  // end of the timed VIP card (epoch seconds)
  std::int64_t vipCardKind = 1;
  std::int64_t gold = 0;  // silver
  std::int64_t yb = 0;    // ingots
  std::int64_t maxIns = 1, maxClass = 0, maxJIns = 1, maxJClass = 0;
  std::int64_t goldNum = 0;      // silver purchases on countersDay
  std::int64_t powerNum = 0;     // stamina purchases on countersDay
  std::int64_t countersDay = 0;  // yyyymmdd of the server's day the counters belong to
  std::int64_t createdAt = 0;
};

}  // namespace gs
