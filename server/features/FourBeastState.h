// An account's four beasts as stored: the exploration charges with the moment the running charge
// started, the day's explorations and purchases, and each beast's found dungeon; and the rules
// (rules file, feature "fourBeast") that bring them up to a moment.
#pragma once

#include <cstdint>
#include <vector>

#include "server/account/Account.h"

namespace gs {

class Database;

namespace fourbeast {

inline constexpr std::int64_t kBeasts = 4;
inline constexpr std::int64_t kOpen = 1, kCleared = 2, kExpired = 3;

struct Charges {
  std::int64_t charges = 0;  // stored, 0 to the cap
  std::int64_t anchor = 0;   // when the running charge started (no charge runs: the last settle)
  std::int64_t day = 0;      // yyyymmdd of used and bought
  std::int64_t used = 0;     // explorations made that day
  std::int64_t bought = 0;   // charges bought that day
};

struct Dungeon {
  std::int64_t beast = 0;
  std::int64_t status = kOpen;  // stored: open or cleared
  std::int64_t stars = 0;
  std::int64_t foundAt = 0;
  std::int64_t expiresAt = 0;
  std::int64_t clearedDay = 0;
};

// What the screen is told of a dungeon at a moment.
struct DungeonView {
  std::int64_t beast = 0;
  std::int64_t status = kOpen;  // open, cleared or expired
  std::int64_t stars = 0;
  std::int64_t secondsLeft = 0;
};

std::int64_t maxCharges();
std::int64_t chargeSeconds();
// Whether the hub's four-beast flag is up: the level reached and a charge to spend or a dungeon open.
bool wantsAttention(Database& db, const Account& a, std::int64_t now);

// MaxTanSuo / BuyTanSuo of the highest VIP level at or below vip that lists it (0 when none).
std::int64_t vipPrivilege(std::int64_t vip, const char* key);
// Explorations allowed on the charges' day: the VIP allowance and the charges bought.
std::int64_t allowedToday(const Account& a, const Charges& c);
// The next purchase's price in ingots.
std::int64_t nextCost(const Charges& c);

class FourBeastStore {
 public:
  explicit FourBeastStore(Database& db) : db_(db) {}

  // The stored charges brought up to now: charges come back one a chargeSeconds while below the
  // cap and the day's explorations leave room; the day's counters start again at midnight. A new
  // account starts with the rules file's startCharges.
  Charges charges(const Account& a, std::int64_t now);
  void save(std::int64_t uid, const Charges& c);
  // Seconds to the next charge at now; 0 when none comes.
  static std::int64_t secondsToNext(const Account& a, const Charges& c, std::int64_t now);
  // Settles the anchor again after the charges or counters changed at now.
  static void resettle(const Account& a, Charges& c, std::int64_t now);

  std::vector<Dungeon> dungeons(std::int64_t uid);
  void saveDungeon(std::int64_t uid, const Dungeon& d);
  // The dungeons the screen lists at now: open ones, and those cleared or expired today.
  std::vector<DungeonView> listed(std::int64_t uid, std::int64_t now);
  // The beast's dungeon while it is open at now.
  bool isOpen(std::int64_t uid, std::int64_t beast, std::int64_t now);

 private:
  Database& db_;
};

}  // namespace fourbeast
}  // namespace gs
