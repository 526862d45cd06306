// The shared widget toolkit of every screen: toasts and dialogs with their enter and exit
// animations, the reward popups and the hero reveal, node rows and columns, item icons in their
// frames, star rows, hero names, label heights, grey effects, the stack-limit guard, the
// multi-lap bar and the small frame animations. Plain functions; no state.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "conf/Constant.h"
#include "conf/TextFormat.h"
#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/node/Node.h"

namespace eng {
class Label;
class Sprite;
class SkeletonNode;
namespace ui {
class Button;
class ImageView;
class LoadingBar;
class Text;
}  // namespace ui
}  // namespace eng

namespace UIHelper {

inline constexpr int kAlertBarZ = 1000;
inline constexpr int kConfirmAlertZ = 100;
inline constexpr int kAcquireHeroZ = 5;
// Dialogs scale in and out in this time.
inline constexpr double kAlertActSeconds = 0.3;

// Alignment codes: columns (1-3) and rows (4-6).
inline constexpr int NODES_ALIGNMENT_LEFT = 1;
inline constexpr int NODES_ALIGNMENT_CENTER = 2;
inline constexpr int NODES_ALIGNMENT_RIGHT = 3;
inline constexpr int VERTICAL_NODES_ALIGNMENT_TOP = 4;
inline constexpr int VERTICAL_NODES_ALIGNMENT_CENTER = 5;
inline constexpr int VERTICAL_NODES_ALIGNMENT_BOTTOM = 6;

inline const eng::Vec2 ANCHOR_MIDDLE{0.5, 0.5};
inline const eng::Vec2 ANCHOR_BOTTOM_LEFT{0, 0};
inline const eng::Vec2 ANCHOR_TOP_LEFT{0, 1};
inline const eng::Vec2 ANCHOR_BOTTOM_RIGHT{1, 0};
inline const eng::Vec2 ANCHOR_TOP_RIGHT{1, 1};
inline const eng::Vec2 ANCHOR_MIDDLE_TOP{0.5, 1};
inline const eng::Vec2 ANCHOR_MIDDLE_BOTTOM{0.5, 0};
inline const eng::Vec2 ANCHOR_MIDDLE_LEFT{0, 0.5};
inline const eng::Vec2 ANCHOR_MIDDLE_RIGHT{1, 0.5};

// Names of the nodes the toolkit adds, so that a later call finds and replaces them.
inline constexpr const char* kStarNodeName = "Hero_Star_Node";
inline constexpr const char* kEnchLvNodeName = "ench_lv_node";
inline constexpr const char* kPieceCornerName = "Piece_Corner_Img";
inline constexpr const char* kStarImage = "res/resource/images/ui/common/star.png";
inline const eng::Size kDefaultStarSize{20, 20};

using Nodes = std::vector<eng::Ptr<eng::Node>>;

// A confirm dialog's message: a text, or a node such as a multi-colour line.
using Message = std::variant<std::string, eng::Ptr<eng::Node>>;

// ---- toasts, dialogs and popups ----

// A toast at the window centre of the running scene; an empty text shows nothing.
void showAlertBar(std::string_view text);
// The confirm dialog on the running scene at z 100; without onConfirm a notice that fades.
void showConfirmAlert(Message message, std::function<void()> onConfirm = nullptr);
// A reward list (a reply's rewards or entries with Id and Num), a RewardAlert, for the caller
// to add.
eng::Ptr<eng::Node> createRewardAlert(const nlohmann::json& rewards,
                                      std::optional<std::string> title = std::nullopt,
                                      eng::Ptr<eng::Node> extra = nullptr);
// An item's brief, a RewardBriefAlert, for the caller to add.
eng::Ptr<eng::Node> createRewardBrief(int itemId);
// The hero reveal on Data::mScene at z 5; a missing star is the owned hero's.
void playAcquireHeroAnim(int heroId, std::function<void()> onClose = nullptr,
                         std::optional<int> star = std::nullopt,
                         std::optional<int> soulNum = std::nullopt);

// The dialog enter animation: scale 0, then up to 1 over 0.3 s, then the given action.
void playAlertEnterAct(eng::Node* node, const eng::Ptr<eng::FiniteTimeAction>& then = nullptr);

// The dialog exit animation, once per dialog (exited is its m_exited): the node scales to 0
// over 0.3 s, then the dialog leaves its parent with its actions and timers, then onDone runs.
void playAlertExitAct(eng::Node* dialog, bool& exited, eng::Node* node,
                      std::function<void()> onDone = nullptr);
template <class Dialog>
void playAlertExitAct(Dialog* dialog, eng::Node* node, std::function<void()> onDone = nullptr) {
  if (dialog) playAlertExitAct(dialog, dialog->m_exited, node, std::move(onDone));
}

// ---- rows and columns ----

// A row with a vertical alignment; a single node comes back itself.
eng::Ptr<eng::Node> wrapLinerHorizonNodes(double gap, int verticalAlignment, const Nodes& nodes);
// A bottom-aligned row; a single node comes back itself.
eng::Ptr<eng::Node> wrapLinearHorizonNodes(double gap, const Nodes& nodes);
// A column of middle-anchored nodes.
eng::Ptr<eng::Node> wrapLinerVerticalNodes(double gap, int alignment, const Nodes& nodes);
// A column of nodes whose own anchor is the given one.
eng::Ptr<eng::Node> wrapLinerVerticalNodesWithAnchor(double gap, int alignment,
                                                     const eng::Vec2& anchor, const Nodes& nodes);

// ---- stars ----

// One star for a missing count or one below 2, else a gapless row of that many.
eng::Ptr<eng::Node> createStarNode(std::optional<int> count = std::nullopt,
                                   std::optional<eng::Size> size = std::nullopt);
// Replaces the parent's star row by a new one at (parent width / 2, 3).
void reloadStarNode(eng::Node* parent, std::optional<int> count,
                    std::optional<eng::Size> size = std::nullopt);
// Replaces the parent's refine stars; none at level 0 or without a level.
void reloadEnchLvNode(eng::Node* parent, std::optional<int> level,
                      std::optional<eng::Size> size = std::nullopt);

// ---- icons and names ----

// The hero class frame on an image: hidden without a class or below class 2.
void loadHeroIconFrame(eng::ui::ImageView* image, std::optional<int> totalClass);
// An item icon in its frame: the frame picture, the card's icon (a hero's head in its place)
// and a piece's corner mark; an id of no card type gets the default frame and the locked icon.
void loadItemIcon(eng::ui::ImageView* frame, eng::ui::ImageView* icon, int cardId,
                  std::optional<int> talismanColour = std::nullopt);
// The corner mark of a piece on an icon, replacing an earlier one; none for a whole card.
void createPieceCorner(int cardId, eng::Node* icon);
// A new framed icon of the given size (a prop without a colour comes without a frame).
eng::Ptr<eng::ui::ImageView> createRewardIcon(const eng::Size& size, int cardId);
// The hero's name, followed by "+n" of its class within its quality in the quality's colour.
eng::Ptr<eng::Node> createHeroNameNode(int fontSize, double gap, int heroId, std::optional<int> totalClass);
// The hero's head cut round, grey when asked.
eng::Ptr<eng::Node> createRoundHeroIcon(int headId, bool grey = false);
// The head's small icon, not cut.
eng::Ptr<eng::ui::ImageView> createRoundHeroIconInListView(int headId);
// A one-line text of coloured segments; a segment with placeholders takes the next values.
eng::Ptr<eng::Node> createTipsLabel(std::span<const Document::Segment> segments,
                                    std::span<const Document::FormatArg> values = {});
template <class Seg, class... V>
eng::Ptr<eng::Node> createTipsLabel(const Seg& segments, const V&... values) {
  const Document::FormatArg list[] = {Document::FormatArg(values)..., Document::FormatArg(std::string_view())};
  return createTipsLabel(std::span<const Document::Segment>(segments),
                         std::span<const Document::FormatArg>(list, sizeof...(V)));
}

// ---- labels ----

// The label's height fitted to its text at its width: font size x 1.3 per row.
void adjustLabelHeight(eng::Label* label);
// Sets the text (with a line break appended when it has none) and the fitting height.
void setStrAndAdjustHeight(eng::Label* label, const std::string& text);
// The same for a text widget, whose fixed box takes the height.
void adjustLabelHeight(eng::ui::Text* label);
void setStrAndAdjustHeight(eng::ui::Text* label, const std::string& text);
// Rows a text takes at a width and font size, by display cells, empty lines dropped.
int labelRows(std::string_view text, double fontSize, double width);

// ---- switches and drawing programs ----

// A named colour as an opaque text colour.
eng::Color4B textColor(const Constant::Rgb& colour);
// Text on our dark panels: the light tones that take the place of the dark brown, dark red and
// dim greys meant for light paper, which cannot be read on them.
namespace PanelText {
inline constexpr Constant::Rgb Body{230, 201, 154};
inline constexpr Constant::Rgb Gain{255, 135, 135};
inline constexpr Constant::Rgb Locked{173, 181, 189};
}  // namespace PanelText
// Touch enabled and bright both set to the flag.
void setUIBtnEnabled(eng::ui::Button* button, bool enabled);
void setGreyEffect(eng::Node* node);
void setGreyEffect1(eng::Node* node);
// For nodes drawn in their own space, such as skeletons.
void setGreyEffect2(eng::Node* node);
void setGreyFadeEffect(eng::Node* node);
void resetGLState(eng::Node* node);

// ---- before the player receives items ----

// onGo at once unless the item (or the first such entry of a list of {Id, Num}) is a shown item
// whose owned count plus the incoming count passes the stack limit: then a confirm dialog asks
// first. An entry without Num is given Num 1. Anything but a number or a list does nothing.
void itemsRequireSafety(std::function<void()> onGo, nlohmann::json& idOrList, int count = 1);
void itemsRequireSafety(std::function<void()> onGo, int id, int count = 1);

// ---- the multi-lap bar ----

// Fills the bar from start (its percent when missing) to target over seconds; values above 100
// are further laps. Starting again on the same bar stops the running fill first.
void loadingBarProgressTo(eng::ui::LoadingBar* bar, double seconds, double target,
                          std::optional<double> start = std::nullopt);
// The percent the bar shows for a value: its lap's share, a full bar at a lap's end.
double lapPercent(double value);

// ---- frame animations ----

struct UpHeroLvAnim {
  eng::Ptr<eng::Sprite> LightSp;
  eng::Ptr<eng::Sprite> BgSp;
};
struct DrawCardNPC {
  eng::Ptr<eng::SkeletonNode> Blue;
  eng::Ptr<eng::SkeletonNode> Red;
};
eng::Ptr<eng::Sprite> createUpGradeTipAnim();
UpHeroLvAnim createUpHeroLvAnim();
eng::Ptr<eng::Sprite> createHeroInfoExpAnim();
eng::Ptr<eng::Sprite> createUpSkillAnim();
eng::Ptr<eng::Sprite> createDrawCardBgAnim();
DrawCardNPC createDrawCardNPC();

}  // namespace UIHelper
