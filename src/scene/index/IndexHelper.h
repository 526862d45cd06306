// The hub's companion operations: the falling peach, the timed-VIP badge, the drop menu's
// collapse and expand, the round avatar, the profile window and its panels (avatar picker,
// help, settings, gift code), the silver and stamina purchase windows, the stamina tooltip and
// the notice ticker.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/node/Node.h"
#include "engine/ui/Widget.h"

class IndexScene;

namespace IndexHelper {

inline constexpr int kWindowZ = 10;
inline constexpr int kPanelZ = 5;
inline constexpr int kRewardPopupZ = 102;
inline constexpr int kTickerTag = 1100;
inline constexpr int kFallbackHead = 101020;
inline constexpr const char* kMaxLevelText = "满级";

// The falling-peach skeleton at the window centre, z 5 on the hub layer.
void ctreateMovie(eng::Node* hubLayer);
// Shows the timed-VIP badge while VipT is above 0 and redraws it every second; hides it at 0.
void createVipDownTime(eng::ui::Widget* root);
// On the drop-menu panel: 2 collapses "Panel_down2", anything else expands it.
void setDropAction(eng::ui::Widget* dropPanel, int mode);

// The round avatar of a head id (the player's own when none; 101020 for an id that is neither
// a hero nor a monster), centred on its origin.
eng::Ptr<eng::Node> createHeroHead(std::optional<int> headId = std::nullopt, bool grey = false);

// The profile window (HeadLayer of the hub) and its avatar.
void openHeadLayer(int mode);
void createUserWindowHead();
void change_head(eng::ui::Widget* window);
void createHelpLayer(eng::ui::Widget* window);
void createSetLayer(eng::ui::Widget* window);
void createExchangeCode(eng::ui::Widget* setWindow);

// A gift-code reply's reward text "1|id|0|count,..." as {Id, Num} entries; an entry with fewer
// than four fields, or an id or count that is not a whole number above 0, is skipped with a log
// line.
nlohmann::json parseRewardText(const std::string& text);

// The purchase windows at z 10 on the parent.
void exchange_gold(eng::Node* parent, std::function<void()> callback = nullptr);
void exchange_power(eng::Node* parent);
// The stamina tooltip (the caller adds it and removes it on release).
eng::Ptr<eng::Node> createPowerTooltip();

// One piece of a notice: red inside "<red>" and "</red>", white outside.
struct NoticeSegment {
  bool red = false;
  std::string text;
};
// Only the two tags are markup; every other character shows. Empty runs give no segment.
std::vector<NoticeSegment> noticeSegments(const std::string& content);
// Starts the ticker on the hub layer unless one runs there.
void createScrollNotice(eng::Node* hubLayer);

}  // namespace IndexHelper
