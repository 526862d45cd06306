// Command 19: items used. With `HId` the items are exp items for that hero; the form without it
// is not served yet and is refused as a bad request.
#include "server/features/Features.h"
#include "server/protocol/Reply.h"

namespace gs {

namespace {
constexpr std::int64_t kMaxId = 2000000000;

nlohmann::json useItems(CommandContext& ctx) {
  if (ctx.params.has("HId") && ctx.params.has("TId")) return useExpItems(ctx);
  refuse(ReplyText::BadRequest, ReplyCode::BadRequest);
}
}  // namespace

void addItemUseCommands(CommandTable& table) {
  table.add(Command{19, "UseItem", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec()
                        .integer("TId", 1, kMaxId, ParamSpec::Need::Optional)
                        .integer("HId", 1, kMaxId, ParamSpec::Need::Optional)
                        .integer("Num", 1, 999),
                    useItems});
}

}  // namespace gs
