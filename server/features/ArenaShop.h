// The arena shop's side of the shop commands (23, 24, 25 with Type 1): eight goods paid in arena
// coins, renewed at the server's set hours, each sold once, refreshed by a token or by coins.
#pragma once

#include <nlohmann/json.hpp>

#include "server/commands/Command.h"

namespace gs::arenashop {

nlohmann::json shopInfo(CommandContext& ctx);
nlohmann::json shopBuy(CommandContext& ctx);
nlohmann::json shopRefresh(CommandContext& ctx);

}  // namespace gs::arenashop
