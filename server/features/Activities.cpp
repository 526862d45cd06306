// The activities (87) and an entry's claim (88): a ready entry gives its rewards once.
#include <string_view>

#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/ActivityBoard.h"
#include "server/features/Features.h"

namespace gs {

namespace {

using namespace activity;

// Answers the activity list and pays out a claimed entry. Both commands load the player and work
// out the board afresh, so a claim is judged by the state at its own request, not by an earlier
// list. A claim grants the rewards, records the entry as claimed and saves the account.
constexpr std::string_view kNotClaimable = "奖励不可领取";
constexpr std::int64_t kItem = 1;
constexpr std::int64_t kMostAid = 1000;

nlohmann::json activityList(CommandContext& ctx) {
  Account a = playerOf(ctx);
  return listReply(board(ctx.services.db, a, ctx.now));
}

nlohmann::json activityClaim(CommandContext& ctx) {
  Account a = playerOf(ctx);
  const std::int64_t type = ctx.params.integer("t"), aid = ctx.params.integer("a");
  std::optional<Entry> entry = entryOf(board(ctx.services.db, a, ctx.now), type, aid);
  // An unknown entry, one not yet due and one already claimed get the same refusal, before
  // anything changes.
  if (!entry || entry->state != kReady) refuse(kNotClaimable);
  // The game is sent the balances before the currency rewards, which it adds itself.
  nlohmann::json user = userRecord(a, ctx.now);
  RewardGrant(ctx.services.db).grant(a, entry->rewards);
  markClaimed(ctx.services.db, a.uid, type, aid);
  // Saved after the grant, so that what the grant changed in a is written too.
  AccountStore(ctx.services.db).save(a);
  nlohmann::json things = nlohmann::json::array();
  for (const Reward& r : entry->rewards) things.push_back({{"Id", r.id}, {"Num", r.count}, {"t", kItem}});
  return {{"Things", std::move(things)}, {"User", std::move(user)}};
}

}  // namespace

void addActivityCommands(CommandTable& table) {
  table.add(Command{87, "ActivityList", Access::Token, Effect::Reads, Resend::Skip, ParamSpec(), activityList});
  // t may be 1 or 2 and a from 0 to 1000; whether such an entry exists is left to entryOf.
  table.add(Command{88, "ActivityClaim", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("t", kContinueLogin, kLevelUp).integer("a", 0, kMostAid), activityClaim});
}

}  // namespace gs
