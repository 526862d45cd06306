// Command 83: the tutorial's checkpoint save. The record comes back with the next game login.
#include "server/codec/Json.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/tutorial/GuideStore.h"

namespace gs {

namespace {
constexpr std::size_t kMaxDataBytes = 32 * 1024;
constexpr std::string_view kBadData = "教程数据格式错误";

// data is the JSON text of {complete: {...}, detail: {...}}; an empty map may come as [].
bool isMapOrEmpty(const nlohmann::json& v) { return v.is_object() || (v.is_array() && v.empty()); }

nlohmann::json saveGuide(CommandContext& ctx) {
  auto data = parseJson(ctx.params.text("data"));
  if (!data || !data->is_object()) refuse(kBadData, ReplyCode::BadRequest);
  for (const char* key : {"complete", "detail"})
    if (data->contains(key) && !isMapOrEmpty((*data)[key])) refuse(kBadData, ReplyCode::BadRequest);
  Account account = playerOf(ctx);
  GuideStore(ctx.services.db)
      .save(account.uid, Guide{ctx.params.integer("ty"), ctx.params.integer("done"), dumpJson(*data)});
  return nlohmann::json::object();
}
}  // namespace

void addTutorialCommands(CommandTable& table) {
  table.add(Command{83, "GuideSave", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("ty", 0, 99).integer("done", -1, 9999).text("data", kMaxDataBytes),
                    saveGuide});
}

}  // namespace gs
