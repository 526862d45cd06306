// The account a command acts for: the token's account, brought up to the request's time.
#pragma once

#include "server/account/Account.h"
#include "server/commands/Command.h"

namespace gs {

// Refuses with -8 when the token's account no longer exists.
Account playerOf(CommandContext& ctx);

}  // namespace gs
