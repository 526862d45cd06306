// Command 19: items used. With `HId` the items are exp items for that hero; without it, sweeps
// of a stage paid with sweep scrolls or ingots.
#include "server/features/Features.h"
#include "server/protocol/Reply.h"

namespace gs {

namespace {
constexpr std::int64_t kMaxId = 2000000000;

nlohmann::json useItems(CommandContext& ctx) {
  if (ctx.params.has("HId")) {
    if (!ctx.params.has("TId")) refuse(ReplyText::BadRequest, ReplyCode::BadRequest);
    return useExpItems(ctx);
  }
  return sweepStage(ctx);
}
}  // namespace

void addItemUseCommands(CommandTable& table) {
  table.add(Command{19, "UseItem", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec()
                        .integer("TId", 1, kMaxId, ParamSpec::Need::Optional)
                        .integer("HId", 1, kMaxId, ParamSpec::Need::Optional)
                        .integer("Type", 1, 3, ParamSpec::Need::Optional)
                        .integer("IId", 1, 99, ParamSpec::Need::Optional)
                        .integer("CId", 1, 99, ParamSpec::Need::Optional)
                        .integer("Num", 1, 999),
                    useItems});
}

}  // namespace gs
