// The task list (28) and a task's claim (29): a listed task that is done gives its rewards once.
// The reply's `User` holds the currency rewards already; the game adds only the bag items.
#include <string_view>

#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/rewards/RewardGrant.h"
#include "server/tasks/TaskBoard.h"

namespace gs {

namespace {

// Both commands ask the task board which tasks of a type are on offer to the player now. Listing
// returns that answer; claiming finds the id in it, grants the row's rewards, marks the task
// claimed and saves the account.
constexpr std::string_view kNotDone = "任务未完成";
constexpr std::int64_t kMostId = 999999;

nlohmann::json taskList(CommandContext& ctx) {
  Account a = playerOf(ctx);
  const std::int64_t type = ctx.params.integer("Type");
  return tasks::listReply(type, tasks::offered(ctx.services.db, a, type, ctx.now));
}

nlohmann::json taskClaim(CommandContext& ctx) {
  Account a = playerOf(ctx);
  const std::int64_t type = ctx.params.integer("Type"), id = ctx.params.integer("Id");
  // Will point into `list`, so the list must stay unchanged until markClaimed has read the period.
  const tasks::Offered* task = nullptr;
  std::vector<tasks::Offered> list = tasks::offered(ctx.services.db, a, type, ctx.now);
  for (const tasks::Offered& o : list)
    if (o.row->Id == id) task = &o;
  // An id that is not on offer gets the same refusal as an unfinished task.
  if (!task || !task->done) refuse(kNotDone);
  std::vector<Reward> rewards;
  nlohmann::json gets = nlohmann::json::array();
  for (const conf::TaskReward& r : task->row->Reward) {
    rewards.push_back({r.Id, r.Num});
    gets.push_back({{"Id", r.Id}, {"Num", r.Num}});
  }
  RewardGrant(ctx.services.db).grant(a, rewards);
  // Marked with the period from the offer, so the claim belongs to that period of the task.
  tasks::markClaimed(ctx.services.db, a.uid, id, task->period);
  // Saved after the grant, since the grant works on the account in memory, and the reply is built
  // from that same copy.
  AccountStore(ctx.services.db).save(a);
  return {{"Gets", std::move(gets)}, {"User", userRecord(a, ctx.now)}};
}

}  // namespace

void addTaskCommands(CommandTable& table) {
  table.add(Command{28, "TaskList", Access::Token, Effect::Reads, Resend::Skip,
                    ParamSpec().integer("Type", tasks::kGrowth, tasks::kDaily), taskList});
  table.add(Command{29, "TaskClaim", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Type", tasks::kGrowth, tasks::kDaily).integer("Id", 0, kMostId), taskClaim});
}

}  // namespace gs
