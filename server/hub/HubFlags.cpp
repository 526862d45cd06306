// One rule per flag. The features behind the flags (tasks, sign-in, draws, mail, dungeons,
// arena, notices, activities) each bring their rule with them.
#include "server/hub/HubFlags.h"

#include <array>
#include <functional>
#include <utility>

#include "server/arena/ArenaAccount.h"
#include "server/content/ContentFile.h"
#include "server/clock/Clock.h"
#include "server/features/ActivityBoard.h"
#include "server/features/DrawShops.h"
#include "server/features/FourBeastState.h"
#include "server/features/SignInStore.h"
#include "server/features/Treasure.h"
#include "server/mail/MailStore.h"
#include "server/tasks/TaskBoard.h"

namespace gs {

namespace {
using FlagRule = std::function<bool(Database&, const Account&, std::int64_t now, std::int64_t lastNoticeId)>;

// Builds the table on the first call and returns the same one from then on. The rules hold no
// account data: database, account, time and notice id arrive with each call, so one table serves
// all accounts.
const std::array<std::pair<const char*, FlagRule>, 10>& flagRules() {
  // A free draw of either shop is ready.
  static const FlagRule freeDraw = [](Database& db, const Account& a, std::int64_t now, std::int64_t) {
    draw::DrawShopStore store(db);
    for (std::int64_t kind : {draw::kNormal, draw::kAdvanced}) {
      draw::ShopView v = draw::viewOf(kind, store.state(a.uid, kind), now);
      // Both tests are needed: freeLeft 2 with secondsToNext 60 is still waiting, and freeLeft 0
      // has nothing to give. One ready kind is enough to raise the flag.
      if (v.freeLeft > 0 && v.secondsToNext == 0) return true;
    }
    return false;
  };
  // A task is done and not yet claimed.
  static const auto taskDone = [](std::int64_t type) -> FlagRule {
    // type is captured by value because the returned rule outlives this call; a reference to it
    // would dangle.
    return [type](Database& db, const Account& a, std::int64_t now, std::int64_t) {
      return tasks::anyDone(tasks::offered(db, a, type, now));
    };
  };
  // Today's sign-in is not yet claimed.
  static const FlagRule signIn = [](Database& db, const Account& a, std::int64_t now, std::int64_t) {
    // Taken once, so the stored month, the calendar and the final test all speak of the same day.
    const std::int64_t today = Clock::localDay(now);
    return signin::todayOpen(signin::SignInStore(db).month(a.uid, today), signin::calendar(today), today);
  };
  // An activity entry is ready to claim.
  static const FlagRule activityReady = [](Database& db, const Account& a, std::int64_t now, std::int64_t) {
    return activity::anyReady(activity::board(db, a, now));
  };
  // The size is part of the type here and in the return type, so a new flag means changing both.
  // Keys must differ, or hubFlags would overwrite one rule's result with another's.
  static const std::array<std::pair<const char*, FlagRule>, 10> rules = {{
      {"a", taskDone(tasks::kGrowth)},
      {"b", taskDone(tasks::kDaily)},
      {"c", signIn},
      {"d", freeDraw},  // card draw
      {"e", [](Database& db, const Account& a, std::int64_t, std::int64_t) {  // mailbox
         return MailStore(db).wantsAttention(a.uid);
       }},
      {"f", [](Database& db, const Account& a, std::int64_t now, std::int64_t) {
         return treasure::wantsAttention(db, a, now);
       }},
      {"g", [](Database& db, const Account& a, std::int64_t now, std::int64_t) { return arena::wantsAttention(db, a, now); }},
      {"h", [](Database&, const Account&, std::int64_t, std::int64_t seen) { return content::noticesAfter(seen); }},
      {"i", activityReady},
      {"j", [](Database& db, const Account& a, std::int64_t now, std::int64_t) {
         return fourbeast::wantsAttention(db, a, now);
       }},
  }};
  return rules;
}
}  // namespace

// Runs every rule on each call and writes 0 as well as 1, so a flag that is down still has its
// key. An exception from a rule passes to the caller and no partial object is returned.
nlohmann::json hubFlags(Database& db, const Account& settled, std::int64_t now,
                        std::int64_t lastNoticeId) {
  nlohmann::json flags = nlohmann::json::object();
  for (const auto& [key, rule] : flagRules())
    flags[key] = rule(db, settled, now, lastNoticeId) ? 1 : 0;
  return flags;
}

}  // namespace gs
