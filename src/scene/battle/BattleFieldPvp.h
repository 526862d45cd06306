// The arena and robbing battles' top bar and result window.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/node/Node.h"
#include "scene/battle/BattleUnit.h"

namespace BattleFieldPvp {

// Fills "Panel_top_pvp" with the opponent shown on the top bar.
void setTopBg(eng::Node* uiLayer, const nlohmann::json& opponent);
// kind 1 arena, 2 robbing.
void createResultWindow(eng::Node* layer, const nlohmann::json& reply, int gameEnd,
                        const std::vector<BattleUnitPtr>& ownUnits, int kind,
                        const BattleCtorTablePtr& ctorTable);

}  // namespace BattleFieldPvp
