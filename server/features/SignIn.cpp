// The monthly sign-in: the calendar (39) and a claim (40). The n-th claim of the month takes day
// n's reward; a VIP day turns Double and gives its reward again to a player of its VIP level.
// The month's total grows only on a day's first claim. Recharging (45) is refused: this server
// takes no payments.
#include <string_view>

#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/clock/Clock.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/SignInStore.h"
#include "server/rewards/RewardGrant.h"

namespace gs {

namespace {

using namespace signin;

constexpr std::string_view kAlreadySigned = "今日已签到";
constexpr std::string_view kVipTooLow = "VIP等级不足";
constexpr std::string_view kNoRecharge = "本地服务器不支持充值，未扣除任何费用";
constexpr std::int64_t kLongestMonth = 31;
constexpr std::int64_t kItem = 1;
constexpr std::int64_t kMostRecharge = 1000000000;

nlohmann::json signInInfo(CommandContext& ctx) {
  Account a = playerOf(ctx);
  const std::int64_t today = Clock::localDay(ctx.now);
  return calendarReply(SignInStore(ctx.services.db).month(a.uid, today), calendar(today), today);
}

// The day a claim without `Day` takes: the oldest Double day the player's VIP level opens, else
// today's.
std::int64_t defaultDay(const Month& m, const std::vector<CalendarDay>& days, std::int64_t today, std::int64_t vip) {
  for (std::int64_t d = 1; d <= m.signedDays; ++d)
    if (stateOf(m, days, d, today) == Double && vip >= days[static_cast<std::size_t>(d - 1)].vip) return d;
  return m.signedDays + 1;
}

nlohmann::json signInClaim(CommandContext& ctx) {
  Account a = playerOf(ctx);
  const std::int64_t today = Clock::localDay(ctx.now);
  SignInStore store(ctx.services.db);
  Month m = store.month(a.uid, today);
  const std::vector<CalendarDay> days = calendar(today);
  const std::int64_t day = ctx.params.has("Day") ? ctx.params.integer("Day") : defaultDay(m, days, today, a.vip);
  const State state = stateOf(m, days, day, today);
  if (state != Enable && state != Double) refuse(kAlreadySigned);
  const CalendarDay& reward = days[static_cast<std::size_t>(day - 1)];
  State next = Received;
  if (state == Enable) {
    m.signedDays += 1;
    m.lastDay = today;
    if (reward.vip > 0) next = Double;
  } else {
    if (a.vip < reward.vip) refuse(kVipTooLow);
    m.doubled |= std::int64_t{1} << (day - 1);
  }
  // The game is sent the balances before the currency rewards, which it adds itself.
  nlohmann::json user = userRecord(a, ctx.now);
  RewardGrant(ctx.services.db).grant(a, {{reward.item, reward.count}});
  store.save(a.uid, m);
  AccountStore(ctx.services.db).save(a);
  nlohmann::json things = nlohmann::json::array({{{"Id", reward.item}, {"Num", reward.count}, {"t", kItem}}});
  return {{"s", next}, {"e", std::move(things)}, {"User", std::move(user)}};
}

nlohmann::json recharge(CommandContext& ctx) {
  playerOf(ctx);
  refuse(kNoRecharge);
}

}  // namespace

void addSignInCommands(CommandTable& table) {
  using Need = ParamSpec::Need;
  table.add(Command{39, "SignInInfo", Access::Token, Effect::Reads, Resend::Skip, ParamSpec(), signInInfo});
  table.add(Command{40, "SignInClaim", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Day", 1, kLongestMonth, Need::Optional), signInClaim});
  table.add(Command{45, "Recharge", Access::Token, Effect::Reads, Resend::Skip,
                    ParamSpec().integer("num", 0, kMostRecharge), recharge});
}

}  // namespace gs
