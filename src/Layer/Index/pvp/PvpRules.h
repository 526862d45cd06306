// The arena's rules panel: the player's rank with the daily reward of its bracket and of the
// next better one.
#pragma once

#include <optional>
#include <string>

namespace eng::ui {
class Widget;
}

namespace PvpRules {

inline constexpr int kShownRewards = 4;
inline constexpr const char* kPanelName = "Panel_rules";

// "您当前的排名为<rank>，每日可获得奖励为：".
std::string rankText(int rank);
// "第<range>名奖励：" of the bracket a rank falls in, or nothing for a rank with none.
std::optional<std::string> bracketTitle(int rank);
// "下一级可获得奖励为（第<range>名）：" of the next better bracket.
std::optional<std::string> nextBracketTitle(int rank);

// Fills "Panel_rules" of the arena layout from the rank of Data::PvpList. Reward slots past a
// bracket's rewards keep what the layout gives them.
void updateData(eng::ui::Widget* arenaLayout);

}  // namespace PvpRules
