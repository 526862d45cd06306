// Loading and settling the acting account.
#include "server/commands/PlayerAccess.h"

#include "server/account/AccountStore.h"
#include "server/account/Regen.h"
#include "server/protocol/Reply.h"

namespace gs {

// Loads the token's account and settles it to ctx.now. A missing uid and a missing account both
// force a relogin. The caller gets its own copy and must save its changes.
Account playerOf(CommandContext& ctx) {
  if (!ctx.uid) refuse(ReplyText::Relogin, ReplyCode::ForcedRelogin);
  auto account = AccountStore(ctx.services.db).byUid(*ctx.uid);
  if (!account) refuse(ReplyText::Relogin, ReplyCode::ForcedRelogin);
  settle(*account, ctx.now);
  return *account;
}

}  // namespace gs
