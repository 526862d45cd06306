// Sign-in calendar, stored month and day states.
#include "server/features/SignInStore.h"

#include "server/clock/Calendar.h"
#include "server/rules/RulesFile.h"
#include "server/store/Database.h"

namespace gs::signin {

namespace {
// Turns a flat 31-day reward list into the current month's calendar and derives each day's state
// from the account's stored record. Callers pass the days from calendar() and the record from
// month(), taken for the same today, to todayOpen, stateOf and calendarReply, none of which touch
// the database. Signing goes by count, not by date: a missed date skips no reward, since the next
// claim is day signedDays + 1.
constexpr std::string_view kFeature = "signIn";
constexpr std::int64_t kLongestMonth = 31;
}  // namespace

std::vector<CalendarDay> calendar(std::int64_t today) {
  auto items = rules::numbers(kFeature, "items");
  auto counts = rules::numbers(kFeature, "counts");
  auto vips = rules::numbers(kFeature, "vipLevels");
  // All three lists need 31 entries even in a shorter month, because the loop below reads them by
  // one shared index; in a 28-day month the last three entries go unused.
  if (items.size() != static_cast<std::size_t>(kLongestMonth) || counts.size() != items.size() ||
      vips.size() != items.size())
    throw rules::RulesError("signIn: items, counts and vipLevels must hold 31 days each");
  std::vector<CalendarDay> days;
  const std::int64_t length = gs::calendar::daysInMonth(today);
  for (std::int64_t d = 0; d < length; ++d) {
    auto i = static_cast<std::size_t>(d);
    days.push_back({items[i], counts[i], vips[i]});
  }
  return days;
}

Month SignInStore::month(std::int64_t uid, std::int64_t today) {
  const std::int64_t month = gs::calendar::monthOf(today);
  auto q = db_.query("SELECT month, signed, last_day, doubled FROM sign_in WHERE uid = ?");
  q.bind(1, uid);
  // A row from another month counts as nothing signed; it is left in place here and the next
  // save() replaces it.
  if (!q.next() || q.integer(0) != month) return Month{month, 0, 0, 0};
  return Month{q.integer(0), q.integer(1), q.integer(2), q.integer(3)};
}

void SignInStore::save(std::int64_t uid, const Month& m) {
  db_.query(
         "INSERT INTO sign_in (uid, month, signed, last_day, doubled) VALUES (?, ?, ?, ?, ?) ON CONFLICT(uid) DO "
         "UPDATE SET month = excluded.month, signed = excluded.signed, last_day = excluded.last_day, "
         "doubled = excluded.doubled")
      .bind(1, uid)
      .bind(2, m.month)
      .bind(3, m.signedDays)
      .bind(4, m.lastDay)
      .bind(5, m.doubled)
      .run();
}

// The range check must come before the shift, which is undefined for a negative or too large
// amount. Day 3 tests bit 2, value 4.
bool doubledGiven(const Month& m, std::int64_t day) { return day >= 1 && day <= 62 && ((m.doubled >> (day - 1)) & 1) != 0; }

bool todayOpen(const Month& m, const std::vector<CalendarDay>& days, std::int64_t today) {
  return m.lastDay != today && m.signedDays < static_cast<std::int64_t>(days.size());
}

State stateOf(const Month& m, const std::vector<CalendarDay>& days, std::int64_t day, std::int64_t today) {
  if (day < 1 || day > static_cast<std::int64_t>(days.size())) return Disable;
  if (day <= m.signedDays) {
    const CalendarDay& d = days[static_cast<std::size_t>(day - 1)];
    // A signed day with a VIP level stays Double until its bit in doubled is set.
    return d.vip > 0 && !doubledGiven(m, day) ? Double : Received;
  }
  // With signedDays 4, day 5 is Enable while today's claim is open and day 6 is Disable.
  return day == m.signedDays + 1 && todayOpen(m, days, today) ? Enable : Disable;
}

nlohmann::json calendarReply(const Month& m, const std::vector<CalendarDay>& days, std::int64_t today) {
  nlohmann::json list = nlohmann::json::array();
  for (std::size_t i = 0; i < days.size(); ++i) {
    const auto day = static_cast<std::int64_t>(i + 1);
    list.push_back({{"s", stateOf(m, days, day, today)},
                    {"id", days[i].item},
                    {"d", day},
                    {"c", days[i].count},
                    {"v", days[i].vip}});
  }
  return {{"c", m.lastDay == today ? 1 : 0}, {"a", m.signedDays}, {"b", std::move(list)}};
}

}  // namespace gs::signin
