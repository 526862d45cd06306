// Command 82: a client's script error, stored for the maintainers. It needs no token: without a
// valid one the report is kept under u "-1". The answer is always {}, never -8, which would send
// the player back to the login road.
#include "server/features/Features.h"
#include "server/log/Logger.h"
#include "server/protocol/Envelope.h"
#include "server/reports/ErrorReportStore.h"

namespace gs {

namespace {
constexpr std::int64_t kMaxTime = std::int64_t{1} << 53;

nlohmann::json errorReport(CommandContext& ctx) {
  std::int64_t uid = ctx.uid.value_or(kAnonymousUser);
  std::int64_t clientTime = ctx.params.has("a") ? ctx.params.integer("a") : 0;
  bool kept = ErrorReportStore(ctx.services.db)
                  .add(uid, ctx.envelope.mac.value_or(""), clientTime, ctx.params.text("b"), ctx.now);
  if (!kept) ctx.services.log.warn("error report dropped: the device or the account is over its hourly bound");
  return nlohmann::json::object();
}
}  // namespace

void addErrorReportCommands(CommandTable& table) {
  table.add(Command{82, "ErrorReport", Access::TokenIfValid, Effect::Writes, Resend::Store,
                    ParamSpec()
                        .integer("a", 0, kMaxTime, ParamSpec::Need::Optional)
                        .text("b", kMaxEnvelopeText),
                    errorReport});
}

}  // namespace gs
