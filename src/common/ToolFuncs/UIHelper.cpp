// The shared widget toolkit: toasts and popups, dialog animations, rows, columns, icons,
// stars, names, label heights, grey effects, the stack guard, the lap bar and frame animations.
#include "common/ToolFuncs/UIHelper.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Utils/ShaderEffects.h"
#include "common/Openers.h"
#include "common/CardFactory.h"
#include "common/DataParser.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/Tools.h"
#include "common/common.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/ClippingNode.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Label.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "lib/UiHelper.h"

namespace UIHelper {

namespace {

// Null when there is no director or no running scene; the popup functions then do nothing.
eng::Scene* runningScene() {
  auto* director = eng::Director::getInstance();
  return director ? director->getRunningScene() : nullptr;
}

// Takes the node into the container, out of any parent it had.
void adopt(eng::Node* container, const eng::Ptr<eng::Node>& node) {
  // A node must leave its old parent before it is added to a new one. The caller's list still
  // holds a pointer to it in between.
  if (node->getParent()) node->removeFromParent(false);
  container->addChild(node);
}

// Needs at least one node: with an empty list size() - 1 wraps around to a huge count. The row
// functions return early for that case. Widths 40 and 60 with gap 5 give 105.
double widthSum(const Nodes& nodes, double gap) {
  double w = 0;
  for (const auto& n : nodes) w += n->getContentSize().width;
  return w + gap * static_cast<double>(nodes.size() - 1);
}

// Measures content sizes as they are; a scale set on a node is not counted.
double largest(const Nodes& nodes, bool width) {
  double m = 0;
  for (const auto& n : nodes) {
    const auto& s = n->getContentSize();
    m = std::max(m, width ? s.width : s.height);
  }
  return m;
}

eng::Ptr<eng::Node> newContainer(const eng::Size& size) {
  auto c = eng::Node::create();
  c->setContentSize(size);
  c->setAnchorPoint(ANCHOR_MIDDLE);
  return c;
}

// Lays out a row whose node i sits by its centre at the running x and at y(node).
template <class YOf>
eng::Ptr<eng::Node> row(double gap, const Nodes& nodes, YOf yOf) {
  auto container = newContainer({widthSum(nodes, gap), largest(nodes, false)});
  double x = 0;
  for (const auto& n : nodes) {
    const auto& s = n->getContentSize();
    // Places the node by its centre, so it should be anchored in the middle. Widths 40 and 60 with
    // gap 5 put the centres at 20 and 75.
    n->setPosition(x + s.width / 2, yOf(container->getContentSize().height, s.height));
    adopt(container.get(), n);
    // Advances from the left edge of this node to the left edge of the next, which is why half the
    // width is added above.
    x += s.width + gap;
  }
  return container;
}

eng::Ptr<eng::Node> starImage(const eng::Size& size) {
  auto star = eng::Sprite::create(kStarImage);
  star->setContentSize(size);
  return star;
}

// The head a hero icon puts on its frame, so a reused frame shows one head.
constexpr const char* kHeroHeadName = "Hero_Head_Img";
constexpr const char* kRoundHeadCut = "res/resource/images/ui/common/head_cut_bg.png";
constexpr int kTipsFontSize = 30;

eng::Ptr<eng::ui::Text> text(const std::string& s, int fontSize) {
  return eng::ui::Text::create(s, std::string(Constant::TEXT_CONFIG::FONT_NAME), fontSize);
}

// A sheet's frames by name pattern (one %d) from first to last; the sheet is loaded into the
// frame cache unless it is there already (reloading would swap the frames of running sprites).
std::vector<eng::Ptr<eng::SpriteFrame>> sheetFrames(const char* sheet, const char* pattern, int first,
                                                    int last) {
  auto& cache = eng::SpriteFrameCache::getInstance();
  // The first frame stands for the whole sheet: if it is cached, the others are taken to be cached
  // as well.
  if (!cache.spriteFrameExists(Document::format(pattern, first))) cache.addSpriteFramesWithFile(sheet);
  std::vector<eng::Ptr<eng::SpriteFrame>> frames;
  for (int i = first; i <= last; ++i) {
    std::string name = Document::format(pattern, i);
    // A frame that is not found is skipped, so the animation gets shorter instead of holding a
    // null frame.
    if (auto f = cache.getSpriteFrameByName(name)) frames.push_back(f);
  }
  return frames;
}

eng::Ptr<eng::Sprite> looping(const std::vector<eng::Ptr<eng::SpriteFrame>>& frames, double delay) {
  // Without frames the result is a plain sprite with no action, so callers get a node in either
  // case.
  auto sprite = frames.empty() ? eng::Sprite::create() : eng::Sprite::createWithSpriteFrame(frames.front());
  if (!frames.empty())
    sprite->runAction(eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, delay))));
  return sprite;
}

eng::Ptr<eng::Sprite> playOnce(const eng::Ptr<eng::Animation>& animation) {
  auto sprite = eng::Sprite::create();
  // The sprite takes itself out of its parent after the last frame. Callers just add it, and need
  // a new one for the next play.
  sprite->runAction(eng::Sequence::create({eng::Animate::create(animation), eng::RemoveSelf::create()}));
  return sprite;
}

eng::Ptr<eng::Sprite> playOnce(const std::vector<eng::Ptr<eng::SpriteFrame>>& frames, double delay) {
  return playOnce(eng::Animation::create(frames, delay));
}

}  // namespace

eng::Color4B textColor(const Constant::Rgb& c) { return {c.r, c.g, c.b, 255}; }

// ---- toasts and dialogs ----

void showAlertBar(std::string_view text) {
  if (text.empty()) return;
  eng::Scene* scene = runningScene();
  if (!scene) return;
  // The bar is built elsewhere through the opener table; a null result means there is nothing to
  // show.
  auto bar = Openers::call(Openers::AlertBar, std::string(text));
  if (!bar) return;
  bar->setPosition(pWinSize.width / 2, pWinSize.height / 2);
  scene->addChild(bar, kAlertBarZ);
}

void showConfirmAlert(Message message, std::function<void()> onConfirm) {
  eng::Scene* scene = runningScene();
  // Without a scene the dialog is not built and onConfirm is dropped without being called.
  if (!scene) return;
  if (auto dialog = Openers::call(Openers::ConfirmAlert, std::move(message), std::move(onConfirm)))
    scene->addChild(dialog, kConfirmAlertZ);
}

eng::Ptr<eng::Node> createRewardAlert(const nlohmann::json& rewards, std::optional<std::string> title,
                                      eng::Ptr<eng::Node> extra) {
  // Builds the dialog without adding it to a scene; placing it is up to the caller.
  return Openers::call(Openers::RewardAlert, rewards, std::move(title), std::move(extra));
}

eng::Ptr<eng::Node> createRewardBrief(int itemId) { return Openers::call(Openers::RewardBriefAlert, itemId); }

void playAcquireHeroAnim(int heroId, std::function<void()> onClose, std::optional<int> star,
                         std::optional<int> soulNum) {
  // The player's record fills in the star when the caller gave none. For a hero the player does
  // not own it stays empty and the reveal gets no star.
  if (!star)
    if (const HeroData* hero = PlayerMgr::getInstance().getHeroData(heroId)) star = hero->Star;
  // This reveal goes onto Data::mScene, not the director's running scene. When it is unset,
  // onClose is not called either.
  if (!Data::mScene) return;
  if (auto reveal = Openers::call(Openers::AcquireHero, heroId, std::move(onClose), star, soulNum))
    Data::mScene->addChild(reveal, kAcquireHeroZ);
}

void playAlertEnterAct(eng::Node* node, const eng::Ptr<eng::FiniteTimeAction>& then) {
  if (!node) return;
  // Scale 0 hides the node until the action starts, so it does not flash at full size. The
  // optional step runs after the node has reached scale 1.
  node->setScale(0);
  eng::ActionList steps{eng::ScaleTo::create(kAlertActSeconds, 1)};
  if (then) steps.push_back(then);
  node->runAction(eng::Sequence::create(std::move(steps)));
}

void playAlertExitAct(eng::Node* dialog, bool& exited, eng::Node* node,
                      std::function<void()> onDone) {
  if (exited || !dialog) return;
  // Set before the animation starts, so a second tap while the dialog shrinks returns above and
  // onDone cannot run twice. The closure does not capture the flag, which may therefore live
  // inside the dialog.
  exited = true;
  // Keeps the dialog alive until the closing step has run, even if its parent lets go of it
  // earlier.
  eng::Ptr<eng::Node> keep(dialog);
  auto leave = [keep, onDone] {
    // Locals: removing the dialog ends the action that holds this closure.
    eng::Ptr<eng::Node> d = keep;
    std::function<void()> done = onDone;
    // The dialog is removed before onDone runs, so a popup opened by onDone does not share the
    // screen with it.
    d->removeFromParent(true);
    if (done) done();
  };
  // The shrinking can be limited to a panel inside the dialog, for example to leave a backdrop
  // unscaled, but the step above still removes the whole dialog.
  eng::Node* target = node ? node : dialog;
  target->runAction(eng::Sequence::create(
      {eng::ScaleTo::create(kAlertActSeconds, 0), eng::CallFunc::create(std::move(leave))}));
}

// ---- rows and columns ----

eng::Ptr<eng::Node> wrapLinerHorizonNodes(double gap, int verticalAlignment, const Nodes& nodes) {
  // An empty list gives a container of size 0 rather than null, so the result can be added without
  // a check.
  if (nodes.empty()) return newContainer({0, 0});
  // A single node comes back itself, not wrapped: it keeps its anchor and its current parent, and
  // the caller's position applies to it directly.
  if (nodes.size() == 1) return nodes.front();
  if (verticalAlignment == VERTICAL_NODES_ALIGNMENT_BOTTOM) return wrapLinearHorizonNodes(gap, nodes);
  bool top = verticalAlignment == VERTICAL_NODES_ALIGNMENT_TOP;
  // Returns the centre's height above the row's bottom. In a row 50 high, a node 30 high sits at
  // 35 for top and at 25 for the middle.
  return row(gap, nodes, [top](double rowHeight, double h) { return top ? rowHeight - h / 2 : rowHeight / 2; });
}

eng::Ptr<eng::Node> wrapLinearHorizonNodes(double gap, const Nodes& nodes) {
  if (nodes.empty()) return newContainer({0, 0});
  if (nodes.size() == 1) return nodes.front();
  // Half its own height puts every node's lower edge on the bottom of the row.
  return row(gap, nodes, [](double, double h) { return h / 2; });
}

eng::Ptr<eng::Node> wrapLinerVerticalNodes(double gap, int alignment, const Nodes& nodes) {
  return wrapLinerVerticalNodesWithAnchor(gap, alignment, ANCHOR_MIDDLE, nodes);
}

eng::Ptr<eng::Node> wrapLinerVerticalNodesWithAnchor(double gap, int alignment,
                                                     const eng::Vec2& anchor, const Nodes& nodes) {
  if (nodes.empty()) return newContainer({0, 0});
  if (nodes.size() == 1) return nodes.front();
  // Starting at -gap cancels the one gap too many that the loop adds: heights 20 and 30 with gap 5
  // give -5 + 25 + 35 = 55.
  double height = -gap;
  for (const auto& n : nodes) height += n->getContentSize().height + gap;
  auto container = newContainer({largest(nodes, true), height});
  const double width = container->getContentSize().width;
  // The cursor is the top edge of the next node. It starts at the container's top and moves down,
  // so the first node in the list is the highest.
  double cursor = height;
  for (const auto& n : nodes) {
    const auto& s = n->getContentSize();
    // In a column 100 wide, a node 40 wide gets x 20, 80 or 50 for left, right or centre with
    // anchor 0.5, and 0, 60 or 30 with anchor 0.
    double x = alignment == NODES_ALIGNMENT_LEFT    ? s.width * anchor.x
               : alignment == NODES_ALIGNMENT_RIGHT ? width - s.width * (1 - anchor.x)
                                                    : width / 2 - s.width * (0.5 - anchor.x);
    // The anchor is used for the arithmetic but not set on the node, so it must be the one the
    // nodes already have. With heights 20 and 30, gap 5 and anchor 0.5, y is 45 and then 15.
    n->setPosition(x, cursor - s.height * (1 - anchor.y));
    adopt(container.get(), n);
    cursor -= s.height + gap;
  }
  return container;
}

// ---- stars ----

eng::Ptr<eng::Node> createStarNode(std::optional<int> count, std::optional<eng::Size> size) {
  eng::Size starSize = size.value_or(kDefaultStarSize);
  // A missing count, 0 and 1 all show a single star, returned without a container; 3 gives a row
  // of three.
  if (!count || *count < 2) return starImage(starSize);
  Nodes stars;
  for (int i = 0; i < *count; ++i) stars.push_back(starImage(starSize));
  return wrapLinearHorizonNodes(0, stars);
}

void reloadStarNode(eng::Node* parent, std::optional<int> count, std::optional<eng::Size> size) {
  if (!parent) return;
  // The old row is found by name and removed first, otherwise each reload would lay another row on
  // top.
  parent->removeChildByName(kStarNodeName);
  auto stars = createStarNode(count, size);
  stars->setPosition(parent->getContentSize().width * 0.5, 3);
  stars->setName(kStarNodeName);
  parent->addChild(stars);
}

void reloadEnchLvNode(eng::Node* parent, std::optional<int> level, std::optional<eng::Size> size) {
  if (!parent) return;
  parent->removeChildByName(kEnchLvNodeName);
  // Comes after the removal, so level 0 clears an earlier row. Without this check createStarNode
  // would draw one star for it.
  if (!level || *level <= 0) return;
  auto stars = createStarNode(level, size);
  stars->setPosition(parent->getContentSize().width * 0.5, 3);
  parent->addChild(stars, 100, std::string(kEnchLvNodeName));
}

// ---- icons and names ----

void loadHeroIconFrame(eng::ui::ImageView* image, std::optional<int> totalClass) {
  if (!image) return;
  // Class 1 and a missing class have no frame, so the image is hidden instead of loaded.
  if (!totalClass || *totalClass < 2) {
    image->setVisible(false);
    return;
  }
  // Needed for a reused image that was hidden for an earlier hero.
  image->setVisible(true);
  image->loadTexture(CardInfo::getHeroIconFrame(*totalClass));
}

void loadItemIcon(eng::ui::ImageView* frame, eng::ui::ImageView* icon, int cardId,
                  std::optional<int> talismanColour) {
  if (!frame) return;
  // A frame used before (a reused list cell) may carry an earlier hero's head.
  frame->removeChildByName(kHeroHeadName);
  int type = Tools::getCardTypeById(static_cast<int64_t>(cardId));
  // An id of no known type gets the default frame and the locked picture. The corner of a piece
  // shown here before has to go, since this branch returns ahead of createPieceCorner.
  if (type == Constant::CardType::Error) {
    frame->loadTexture(std::string(Constant::ResName::DEFAULT_ICON_FRAME));
    if (icon) {
      icon->setVisible(true);
      icon->loadTexture(std::string(Constant::ResName::LOCKED_ICON));
      icon->removeChildByName(kPieceCornerName);
    }
    return;
  }
  // The colour passed in counts for talismans alone; other cards, and talismans without one, take
  // the frame that belongs to their id.
  std::string framePicture = type == Constant::CardType::Talisman && talismanColour
                                 ? CardInfo::getTalismanFrame(*talismanColour)
                                 : CardInfo::getItemIconFrame(cardId);
  // The node that will carry the piece corner: the icon, or the head sprite when the card is a
  // hero.
  eng::Node* shown = icon;
  if (type == Constant::CardType::Hero) {
    auto head = UiHelper::getHeadPath(cardId).sprite;
    head->setName(kHeroHeadName);
    head->setPosition(frame->getPosition());
    frame->addChild(head);
    // Hidden, not taken away, so that a later item in this frame finds its image again.
    if (icon) icon->setVisible(false);
    shown = head.get();
  } else if (icon) {
    // Undoes the hiding that an earlier hero in the same frame may have left.
    icon->setVisible(true);
    icon->loadTexture(CardInfo::getCardIconName(cardId));
  }
  frame->loadTexture(framePicture);
  // Also called for whole cards, because it clears the corner of a piece that used this icon
  // before.
  if (shown) createPieceCorner(cardId, shown);
}

void createPieceCorner(int cardId, eng::Node* icon) {
  if (!icon) return;
  // The old corner goes before the card is checked, so an icon that changes from a piece to a
  // whole card loses it.
  if (eng::Node* old = icon->findDescendant(kPieceCornerName)) old->removeFromParent();
  auto picture = CardInfo::getPieceCorner(cardId);
  if (!picture) return;
  int sub = CardInfo::getCardSubType(cardId);
  auto corner = eng::ui::ImageView::create(*picture);
  // Must be off for the content size set below to hold; otherwise the widget takes the size of its
  // picture.
  corner->ignoreContentAdaptWithSize(false);
  // Equipment pieces use the corner picture mirrored.
  corner->setFlippedX(sub == Constant::CardSubType::EquipPiece);
  corner->setAnchorPoint(ANCHOR_MIDDLE);
  const eng::Size& s = icon->getContentSize();
  // A talisman piece covers the icon with a margin: 100 by 100 gives 90 by 90 centred at 50, 50.
  // Other pieces get the upper right quarter: 50 by 50 centred at 75, 75.
  if (sub == Constant::CardSubType::TalismanPiece) {
    corner->setContentSize({s.width - 10, s.height - 10});
    corner->setPosition(s.width / 2, s.height / 2);
  } else {
    eng::Size half{s.width / 2, s.height / 2};
    corner->setContentSize(half);
    corner->setPosition(s.width - half.width / 2, s.height - half.height / 2);
  }
  corner->setName(kPieceCornerName);
  // The corner lies on top of the icon and must not take its touches.
  corner->setTouchEnabled(false);
  icon->addChild(corner);
}

eng::Ptr<eng::ui::ImageView> createRewardIcon(const eng::Size& size, int cardId) {
  auto image = eng::ui::ImageView::create();
  image->ignoreContentAdaptWithSize(false);
  image->setContentSize(size);
  bool prop = Tools::getCardTypeById(static_cast<int64_t>(cardId)) == Constant::CardType::Props;
  // A prop without a colour has no frame: its own picture fills the image and no corner is added.
  if (prop && !CardFactory::getInstance().getCardRawInfo(cardId).Color()) {
    image->loadTexture(CardInfo::getCardIconName(cardId));
    return image;
  }
  // The outer image is the frame, with icon and corner as its children, so the caller handles a
  // single widget.
  image->loadTexture(CardInfo::getItemIconFrame(cardId));
  auto icon = eng::ui::ImageView::create(CardInfo::getCardIconName(cardId));
  icon->ignoreContentAdaptWithSize(false);
  icon->setContentSize(size);
  icon->setAnchorPoint(ANCHOR_MIDDLE);
  icon->setPosition(size.width / 2, size.height / 2);
  image->addChild(icon);
  if (auto picture = CardInfo::getPieceCorner(cardId)) {
    auto corner = eng::ui::ImageView::create(*picture);
    corner->ignoreContentAdaptWithSize(false);
    corner->setContentSize({size.width / 2, size.height / 2});
    corner->setAnchorPoint(ANCHOR_MIDDLE);
    // The corner sits in the upper left quarter here, centred at 25, 75 for a size of 100 by 100,
    // while createPieceCorner uses the upper right.
    corner->setPosition(size.width / 4, size.height - size.height / 4);
    image->addChild(corner);
  }
  return image;
}

eng::Ptr<eng::Node> createHeroNameNode(int fontSize, double gap, int heroId, std::optional<int> totalClass) {
  auto name = text(CardInfo::getCardName(heroId), fontSize);
  int realClass = CardInfo::getCardRealClass(totalClass);
  // Without a rank inside the colour the name widget itself is returned, with no container around
  // it.
  if (realClass <= 0) return name;
  auto rank = text("+" + std::to_string(realClass), fontSize);
  // The colour of the quality goes to the rank; the name keeps the widget's default colour.
  rank->setTextColor(textColor(CardInfo::getTextColorByQuality(CardInfo::getCardQuality(totalClass))));
  return wrapLinearHorizonNodes(gap, {name, rank});
}

eng::Ptr<eng::Node> createRoundHeroIcon(int headId, bool grey) {
  auto head = UiHelper::getHeadPath(headId).sprite;
  if (grey) setGreyEffect(head.get());
  head->setPosition(0, -4);
  head->setScale(0.8);
  auto clip = eng::ClippingNode::create(eng::Sprite::create(kRoundHeadCut));
  clip->setAlphaThreshold(0);
  // Inverted clipping shows the head where the cut picture is transparent and hides it where the
  // picture has pixels. The threshold of 0 makes even faint pixels count.
  clip->setInverted(true);
  clip->addChild(head);
  return clip;
}

eng::Ptr<eng::ui::ImageView> createRoundHeroIconInListView(int headId) {
  // The list variant loads the icon picture as it is, without the clipping node that
  // createRoundHeroIcon builds.
  return eng::ui::ImageView::create(CardInfo::getCardIconName(headId));
}

eng::Ptr<eng::Node> createTipsLabel(std::span<const Document::Segment> segments,
                                    std::span<const Document::FormatArg> values) {
  Nodes parts;
  // Each segment becomes its own text widget, because colours differ between them. Joined with gap
  // 0 they read as one line, which is not wrapped.
  for (const auto& segment : Document::formatSegmentArgs(segments, values)) {
    auto part = text(segment.Str, kTipsFontSize);
    if (segment.Color) part->setTextColor(textColor(*segment.Color));
    parts.push_back(part);
  }
  return wrapLinearHorizonNodes(0, parts);
}

// ---- labels ----

int labelRows(std::string_view text, double fontSize, double width) {
  int rows = 0;
  for (const auto& line : string_split(text, "\n")) {
    double cells = Tools::UTF8DisplayLen(line);
    // A line takes its cells times the font size, divided by the width and rounded up: 23 cells at
    // size 20 in width 200 are 2.3, so 3 rows. A width of 0 or less counts one row per line.
    int need = width > 0 ? static_cast<int>(std::ceil(cells * fontSize / width)) : 1;
    // An empty line still takes up a row.
    rows += std::max(need, 1);
  }
  return rows;
}

namespace {
// A text without a line break gets one at its end; a text that already has one stays as it is.
std::string withBreak(const std::string& text) { return text.find('\n') == std::string::npos ? text + "\n" : text; }

double fittedHeight(const std::string& text, double fontSize, double width) {
  // A row is taken as 1.3 times the font size: 3 rows at size 20 make a height of 78.
  return fontSize * 1.3 * labelRows(text, fontSize, width);
}
}  // namespace

void adjustLabelHeight(eng::Label* label) {
  if (!label) return;
  // The current width is kept and decides the wrapping, so the label needs its width before this
  // is called.
  double width = label->getContentSize().width;
  label->setDimensions(width, fittedHeight(label->getString(), label->getFontSize(), width));
}

void setStrAndAdjustHeight(eng::Label* label, const std::string& text) {
  if (!label) return;
  // The height is measured on the text as it will be shown, including the added break, not on the
  // argument.
  std::string shown = withBreak(text);
  double width = label->getContentSize().width;
  label->setDimensions(width, fittedHeight(shown, label->getFontSize(), width));
  label->setString(shown);
}

void adjustLabelHeight(eng::ui::Text* label) {
  if (!label) return;
  double width = label->getContentSize().width;
  label->setTextAreaSize({width, fittedHeight(label->getString(), label->getFontSize(), width)});
}

void setStrAndAdjustHeight(eng::ui::Text* label, const std::string& text) {
  if (!label) return;
  std::string shown = withBreak(text);
  // Read before the area changes, so the new height is worked out for the width the label has now.
  double width = label->getContentSize().width;
  label->setTextAreaSize({width, fittedHeight(shown, label->getFontSize(), width)});
  label->setString(shown);
}

// ---- switches and drawing programs ----

void setUIBtnEnabled(eng::ui::Button* button, bool enabled) {
  if (!button) return;
  // Touch and look change together, so a button that appears disabled cannot be pressed.
  button->setTouchEnabled(enabled);
  button->setBright(enabled);
}

void setGreyEffect(eng::Node* node) {
  if (node) ShaderEffects::setGreyEffect(node);
}
void setGreyEffect1(eng::Node* node) {
  if (node) ShaderEffects::setGreyEffect1(node);
}
void setGreyEffect2(eng::Node* node) {
  if (node) ShaderEffects::setGreyEffect2(node);
}
void setGreyFadeEffect(eng::Node* node) {
  if (node) ShaderEffects::setGreyFadeEffect(node);
}
void resetGLState(eng::Node* node) {
  if (node) ShaderEffects::resetGLState(node);
}

// ---- before the player receives items ----

namespace {
bool overStack(int id, std::int64_t incoming) {
  // Reaching the limit exactly is still allowed; one more asks first. Props that are not displayed
  // are exempt. The sum is taken in 64 bits because incoming is a 64-bit value.
  return !CardInfo::isNoDisplayProp(id) && PlayerMgr::getInstance().getItemNum(id) + incoming > Constant::StackLimit;
}

void askBeforeStacking(int id, std::function<void()> onGo) {
  // The action is handed to the dialog as its confirm callback and does not run here.
  showConfirmAlert(Document::format(Document::StackLimitTip, CardInfo::getCardName(id)), std::move(onGo));
}
}  // namespace

void itemsRequireSafety(std::function<void()> onGo, int id, int count) {
  if (overStack(id, count)) {
    askBeforeStacking(id, std::move(onGo));
    return;
  }
  // Below the limit the action runs at once, before this function returns.
  if (onGo) onGo();
}

void itemsRequireSafety(std::function<void()> onGo, nlohmann::json& idOrList, int count) {
  if (idOrList.is_number()) {
    auto id = DataParser::toInt(idOrList);
    // An unreadable id ends the call without running the action, and so does a value that is
    // neither a number nor an array.
    if (!id) return;
    itemsRequireSafety(std::move(onGo), *id, count);
    return;
  }
  if (!idOrList.is_array()) return;
  std::optional<int> offender;
  for (auto& entry : idOrList) {
    if (!entry.is_object()) continue;
    // Writes into the caller's list: an entry without Num leaves here with 1. The loop stops at
    // the first entry over the limit, so later entries may still lack it.
    if (!entry.contains("Num")) entry["Num"] = 1;
    auto id = DataParser::intField(entry, "Id");
    auto num = DataParser::int64Field(entry, "Num");
    // Entries without a readable Id or Num are passed over and do not hold the action back.
    if (id && num && overStack(*id, *num)) {
      offender = id;
      break;
    }
  }
  // One question covers the whole list and names the first item over the limit; confirming it runs
  // the action for everything.
  if (offender) {
    askBeforeStacking(*offender, std::move(onGo));
    return;
  }
  if (onGo) onGo();
}

// ---- the multi-lap bar ----

double lapPercent(double value) {
  double lap = std::fmod(value, 100.0);
  // A completed lap shows as full, not empty: 250 gives 50, 200 gives 100, and 0 stays 0.
  return lap == 0 && value > 0 ? 100 : lap;
}

void loadingBarProgressTo(eng::ui::LoadingBar* bar, double seconds, double target, std::optional<double> start) {
  if (!bar) return;
  // Stops a fill that is still running, so that two updates do not write the same bar.
  bar->unscheduleUpdate();
  // The target counts laps on the same scale: from 40 to 250 fills the bar twice and ends at 50.
  // The bar itself knows just the percent of its last lap, so earlier laps must come in through
  // start.
  double from = start.value_or(bar->getPercent());
  // No time or no way to go: the bar is there at once.
  if (seconds <= 0 || target == from) {
    bar->setPercent(lapPercent(target));
    return;
  }
  // Units per second: from 40 to 250 in 2 seconds is 105.
  double speed = (target - from) / seconds;
  // The running value is kept apart from the bar, whose percent has lost the laps. It is shared,
  // so copies of the callback work on the same number.
  auto value = std::make_shared<double>(from);
  // A plain pointer, because the bar holds this callback; an owning one would make the bar keep
  // itself alive.
  eng::ui::LoadingBar* self = bar;
  bar->scheduleUpdate([self, value, speed, target](double dt) {
    *value = std::min(*value + speed * dt, target);
    // The value is capped at the target, so a long frame cannot overshoot. A target below the
    // start is reached on the first update, since the minimum picks it straight away.
    self->setPercent(lapPercent(*value));
    if (*value >= target) self->unscheduleUpdate();
  });
}

// ---- frame animations ----

eng::Ptr<eng::Sprite> createUpGradeTipAnim() {
  // Ten frames at 0.14 seconds make a loop of 1.4 seconds.
  return looping(sheetFrames("res/resource/images/ui/HeroInfo/Up_Grade_Tip_Anim.plist", "Up_Grade_Tip_%d.png", 1, 10),
                 0.14);
}

UpHeroLvAnim createUpHeroLvAnim() {
  const char* sheet = "res/resource/images/ui/HeroInfo/up_hero_lv_anim.plist";
  auto timed = [](const std::vector<eng::Ptr<eng::SpriteFrame>>& frames) {
    std::vector<std::pair<eng::Ptr<eng::SpriteFrame>, double>> out;
    // Starts fast and slows down: three frames at 0.02, two at 0.05 and the rest at 0.1, which is
    // 0.66 seconds for ten frames.
    for (size_t i = 0; i < frames.size(); ++i) out.emplace_back(frames[i], i < 3 ? 0.02 : i < 5 ? 0.05 : 0.1);
    return eng::Animation::create(out);
  };
  UpHeroLvAnim anim;
  // Light and background share the same timing, so they stay in step when both are added at the
  // same moment. Each removes itself.
  anim.LightSp = playOnce(timed(sheetFrames(sheet, "up_hero_lv_anim_light_%d.png", 1, 10)));
  anim.BgSp = playOnce(timed(sheetFrames(sheet, "up_hero_lv_anim_bg_%d.png", 1, 10)));
  return anim;
}

eng::Ptr<eng::Sprite> createHeroInfoExpAnim() {
  // Six frames at 0.12 seconds play for 0.72 seconds, then the sprite is gone.
  return playOnce(sheetFrames("res/resource/images/ui/HeroInfo/Hero_Exp_Anim.plist", "hero_exp_anim_%d.png", 1, 6),
                  0.12);
}

eng::Ptr<eng::Sprite> createUpSkillAnim() {
  // Five frames at 0.08 seconds play for 0.4 seconds.
  return playOnce(sheetFrames("res/resource/images/ui/HeroInfo/Up_Skill_Anim.plist", "up_skill_anim_%d.png", 1, 5),
                  0.08);
}

eng::Ptr<eng::Sprite> createDrawCardBgAnim() {
  // Runs until the sprite is removed; a lap of fourteen frames takes 1.4 seconds.
  return looping(
      sheetFrames("res/resource/images/ui/DrawCard/Draw_Card_Bg_Anim.plist", "Draw_Card_Bg_Anim_%d.png", 1, 14), 0.1);
}

DrawCardNPC createDrawCardNPC() {
  auto girl = [](const std::string& folder) {
    // The folder is joined to the file names as it is, so it must end with a slash and hold both
    // files.
    auto node = eng::SkeletonNode::createWithFiles(folder + "skeleton.json", folder + "skeleton.atlas");
    node->setTimeScale(1);
    // The last argument makes the animation repeat, so the figure keeps moving without further
    // calls.
    node->setAnimation(0, "animation", true);
    return node;
  };
  // The order matters: the blue figure fills the first member of the result, the red one the
  // second.
  return {girl("res/resource/images/ui/DrawCard/blue_girl/"), girl("res/resource/images/ui/DrawCard/red_girl/")};
}

}  // namespace UIHelper
