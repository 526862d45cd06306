// The profile window's commands: set name and head (4) and a random name (74). Names are whole
// words of at most 12 characters (no space, control, format or separator character), unique among
// players.
#include <string>
#include <string_view>

#include "server/account/AccountStore.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/names/NameMaker.h"
#include "server/names/PlayerText.h"

namespace gs {

namespace {

constexpr std::size_t kMaxNameChars = 12;
constexpr std::string_view kBadName = "请输入正确的名称";
constexpr std::string_view kNameTooLong = "名称最多12个字";
constexpr std::string_view kNameTaken = "该名称已被使用";
// Head icons are hero or monster cards (the id ranges of the card catalogue).
constexpr std::int64_t kFirstHeadId = 100000;
constexpr std::int64_t kLastHeadId = 199998;

nlohmann::json updateProfile(CommandContext& ctx) {
  const std::string& name = ctx.params.text("Name");
  std::optional<std::size_t> chars = playerTextLength(name, false);
  if (name.empty() || !chars) refuse(kBadName);
  if (*chars > kMaxNameChars) refuse(kNameTooLong);
  Account account = playerOf(ctx);
  AccountStore accounts(ctx.services.db);
  if (name != account.name && accounts.nameTaken(name, account.uid)) refuse(kNameTaken);
  account.name = name;
  account.headId = ctx.params.integer("HeadId");
  accounts.save(account);
  return {{"Name", account.name}, {"HeadId", account.headId}};
}

nlohmann::json randomName(CommandContext& ctx) {
  AccountStore accounts(ctx.services.db);
  std::int64_t uid = ctx.uid.value_or(0);
  std::string name = makeRandomName(ctx.services.random);
  // A few draws find a free name; the rare leftover clash is refused at renaming.
  for (int i = 0; i < 16 && accounts.nameTaken(name, uid); ++i) name = makeRandomName(ctx.services.random);
  return {{"Name", name}};
}

}  // namespace

void addProfileCommands(CommandTable& table) {
  table.add(Command{4, "UpdateProfile", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().text("Name", 4 * kMaxNameChars).integer("HeadId", kFirstHeadId, kLastHeadId),
                    updateProfile});
  table.add(Command{74, "RandomName", Access::Token, Effect::Reads, Resend::Skip, ParamSpec(), randomName});
}

}  // namespace gs
