// Arena and robbing top bar and result window: the opponent's name and head and the window
// come with those modes; the battle already calls them at their places.
#include "scene/battle/BattleFieldPvp.h"

#include "engine/base/Log.h"

namespace BattleFieldPvp {

void setTopBg(eng::Node*, const nlohmann::json&) {}

void createResultWindow(eng::Node*, const nlohmann::json&, int gameEnd,
                        const std::vector<BattleUnitPtr>&, int kind, const BattleCtorTablePtr&) {
  eng::log::info("battle: the " + std::string(kind == 1 ? "arena" : "robbing") +
                 " result window (" + std::to_string(gameEnd) + ") opens with its mode");
}

}  // namespace BattleFieldPvp
