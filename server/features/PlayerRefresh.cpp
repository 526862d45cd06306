// Command 5: the whole player record, as the hub asks for it on return.
#include "server/account/PlayerRecord.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"

namespace gs {

namespace {
nlohmann::json refreshPlayer(CommandContext& ctx) {
  return {{"User", userRecord(playerOf(ctx), ctx.now)}};
}
}  // namespace

void addPlayerCommands(CommandTable& table) {
  table.add(Command{5, "RefreshPlayer", Access::Token, Effect::Reads, Resend::Skip, ParamSpec(), refreshPlayer});
}

}  // namespace gs
