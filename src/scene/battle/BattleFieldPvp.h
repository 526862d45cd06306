// The arena and robbing battles' top bar and result window, and the way back to their screens.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/node/Node.h"
#include "scene/battle/BattleUnit.h"

namespace BattleFieldPvp {

// Fills "Panel_top_pvp" of the head-up display with both players' heads and names; opponent
// is a record with HeadId and Name.
void setTopBg(eng::Node* uiLayer, const nlohmann::json& opponent);
// A replay of a fight the player defended: the record's enemy list is the player's team.
bool playerDefended();

// kind 1 arena, 2 robbing; gameEnd 1 won, 2 lost.
void createResultWindow(eng::Node* layer, const nlohmann::json& reply, int gameEnd,
                        const std::vector<BattleUnitPtr>& ownUnits, int kind,
                        const BattleCtorTablePtr& ctorTable);

// The reply as the reward update should apply it. The network client has already stored the
// reply's player record User; a value it carries holds the fight's gain, so that gain is not
// added again.
nlohmann::json gainsNotYetStored(const nlohmann::json& reply);
// Whether a Gets entry still has to be added: currencies User already carries are stored.
bool getsEntryNotYetStored(const nlohmann::json& reply, const nlohmann::json& entry);

// Leaving the window (or a defeat tip, with the window as widget): back to the arena or rob
// screen. An arena widget tagged 1 opens the arena anew, any other refreshes its cool-down.
void backAction(eng::Node* widget, int kind);

}  // namespace BattleFieldPvp
