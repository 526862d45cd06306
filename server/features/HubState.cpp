// Command 71: the hub's silent poll of its red-dot flags.
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/hub/HubFlags.h"

namespace gs {

namespace {
// A double holds integers exactly up to 2^53, so an id within this bound survives a JSON reader
// that keeps numbers as doubles.
constexpr std::int64_t kMaxNoticeId = std::int64_t{1} << 53;

nlohmann::json hubState(CommandContext& ctx) {
  // An absent id counts as 0, the value the game login also passes for its `State`.
  std::int64_t seen = ctx.params.has("id") ? ctx.params.integer("id") : 0;
  return hubFlags(ctx.services.db, playerOf(ctx), ctx.now, seen);
}
}  // namespace

void addHubStateCommands(CommandTable& table) {
  table.add(Command{71, "HubState", Access::Token, Effect::Reads, Resend::Skip,
                    ParamSpec().integer("id", 0, kMaxNoticeId, ParamSpec::Need::Optional), hubState});
}

}  // namespace gs
