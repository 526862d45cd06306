// The step overlay: its placement on the scene, the delayed build from the step record, the four
// window styles and the end of a step.
#include "Layer/Index/GuideLayer.h"

#include <algorithm>
#include <exception>
#include <string>

#include "Layer/Index/guide/GuideConfig.h"
#include "common/DelayCall.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "conf/Constant.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/TouchListener.h"
#include "engine/sprite/LayerColor.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "scene/IndexScene.h"

namespace {

using eng::ui::TouchEventType;
using eng::ui::Widget;

constexpr const char* kFolder = "res/guide/";
constexpr const char* kArrowImage = "res/resource/images/ui/common/arrow_1.png";
constexpr const char* kBigAttackImage = "res/battle/other_movie/attack1/5.png";
constexpr const char* kTeamName = "Data_userList_Name";
// The pictures run up to 5 and back through 3 and 2, so the loop returns to 1 without a jump.
const int kFingerOrder[] = {1, 2, 3, 4, 5, 3, 2};

// One set for the whole program. The overlay is held by reference, so one that went with its
// scene is still a valid object here until the next step replaces it.
struct ModuleState {
  eng::Ptr<GuideLayer> current;
  bool ownParent = false;  // the opener named a parent
  int step = 0;
  std::function<void()> kept;
  eng::Ptr<eng::Node> bubble;
};
ModuleState g;

// Without a director there is no file access, and the answer is false.
bool fileExists(const std::string& path) {
  auto* d = eng::Director::getInstance();
  return d && d->fileUtils().isFileExist(path);
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  // The search goes on behind the inserted text, so a replacement that contains the searched word
  // is not replaced again. An empty search word would match everywhere without end, hence the
  // early return.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A missing or non-text name gives an empty string, which removes the placeholder from the step's
// texts.
std::string teamName() {
  const auto& n = Data::userList.is_object() ? Data::userList.value("Name", nlohmann::json()) : nlohmann::json();
  return n.is_string() ? n.get<std::string>() : std::string();
}

// The open state of the treasure dungeons: the first of chapters 1 and 2 that carries one.
std::optional<int> treasureOpen() {
  for (int chapter : {1, 2}) {
    auto& list = Data::pointsOf(2);
    auto it = list.find(chapter);
    if (it == list.end()) continue;
    const auto& open = it->second.Open;
    // Only a number counts as an open state. If chapter 1 holds null and chapter 2 holds 2, the
    // result is 2; a fractional number is cut to its whole part.
    if (open.is_number_integer()) return open.get<int>();
    if (open.is_number()) return static_cast<int>(open.get<double>());
  }
  return std::nullopt;
}

// Step 61 takes the placement of step 59 (first dungeon) or 60 (second) by the open state.
GuideConfig::Step placedStep61(const GuideConfig::Step& own) {
  auto open = treasureOpen();
  if (!open) return own;
  // Open states 1 and 3 take step 59, any other number step 60. Without a state or without that
  // step's record, step 61 keeps its own placement.
  const GuideConfig::Step* from = GuideConfig::find(*open == 1 || *open == 3 ? 59 : 60);
  if (!from) return own;
  // The change is made on a copy, and only positions, head side and rotation are taken over. Text,
  // sizes and statuses remain those of step 61.
  GuideConfig::Step s = own;
  s.bg_x = from->bg_x;
  s.bg_y = from->bg_y;
  s.headSite = from->headSite;
  s.newMovie_x = from->newMovie_x;
  s.newMovie_y = from->newMovie_y;
  s.Rotation = from->Rotation;
  s.menu_x = from->menu_x;
  s.menu_y = from->menu_y;
  return s;
}

// The fixed area makes long text wrap at width w. Text always starts at the left; centredV only
// decides between the middle and the top of the area.
eng::Ptr<eng::ui::Text> textBox(const std::string& text, int size, double w, double h, bool centredV) {
  auto t = eng::ui::Text::create(text, std::string(Constant::TEXT_CONFIG::FONT_NAME), size);
  t->setTextAreaSize({w, h});
  t->setTextHorizontalAlignment(eng::TextHAlignment::Left);
  t->setTextVerticalAlignment(centredV ? eng::TextVAlignment::Center : eng::TextVAlignment::Top);
  return t;
}

// An area without a picture, placed by its centre. Touch is left to the caller, since a step may
// need the box switched off.
eng::Ptr<eng::ui::Layout> tapBox(const char* name, double cx, double cy, double w, double h) {
  auto box = eng::ui::Layout::create();
  box->setName(name);
  box->setContentSize({w, h});
  box->setAnchorPoint({0.5, 0.5});
  box->setPosition(cx, cy);
  return box;
}

}  // namespace

eng::Ptr<GuideLayer> GuideLayer::new_(int stepId, std::function<void()> callback, Options options) {
  // g.ownParent still describes the previous overlay here. An overlay on the scene itself is
  // cleared away for the new step, while one placed on a parent of the opener's choosing is left
  // to that parent.
  if (g.current && !g.ownParent && Data::mScene && g.current->getParent() == Data::mScene.get())
    g.current->removeFromParent();
  auto overlay = eng::make<GuideLayer>();
  overlay->setName("GuideLayer");
  overlay->m_step = stepId;
  g.current = overlay;
  g.ownParent = options.cLayer != nullptr;
  eng::Node* parent = options.cLayer ? options.cLayer : Data::mScene.get();
  // The tag option serves as the z order of the overlay on its parent.
  if (parent)
    parent->addChild(overlay, options.tag.value_or(kDefaultZ));
  else
    eng::log::warn("tutorial step " + std::to_string(stepId) + ": no scene to show it on");
  g.step = stepId;
  // A step opened without a callback leaves the earlier one in place, so followUp() can still run
  // it.
  if (callback) g.kept = std::move(callback);
  GuideLayer* self = overlay.get();
  // The build waits, and createFunc may remove the overlay before then. The wait is an action of
  // the overlay itself and ends with it, so the plain pointer is enough.
  DelayCall::after(self, kBuildDelay, [self] { self->buildStep(); });
  return overlay;
}

GuideLayer* GuideLayer::current() { return g.current.get(); }
int GuideLayer::currentStep() { return g.step; }
const std::function<void()>& GuideLayer::keptCallback() { return g.kept; }
eng::Node* GuideLayer::bubble() { return g.bubble.get(); }

// Drops the references and the kept callback but does not take an overlay off its parent.
void GuideLayer::reset() {
  g = ModuleState{};
  GuideConfig::reset();
}

void GuideLayer::onExit() {
  // The listener swallows touches, so it has to go when the overlay leaves, or the screen below
  // would stay blocked.
  if (m_swallow) {
    removeTouchListener(m_swallow.get());
    m_swallow = nullptr;
  }
  // An overlay that left before its build, or had no record, skips this call.
  if (m_built) IndexScene::setDisDrop();
  eng::Layer::onExit();
}

void GuideLayer::cleanup() {
  // The next overlay may already have stored its own bubble, so the shared reference is cleared
  // only when the bubble is a child of this one.
  if (g.bubble && g.bubble->getParent() == this) g.bubble = nullptr;
  eng::Layer::cleanup();
}

// The record's own function comes before the kept callback. The result is a copy, so it can still
// run after the next step has replaced g.kept.
std::function<void()> GuideLayer::followUp() const {
  if (m_record && m_record->func) return m_record->func;
  return g.kept;
}

// Ends the step: the overlay goes first, then the follow-up runs, so a step opened by the
// follow-up does not meet the old one. Mode 2 plays the click here; callers with mode 1 have
// played it when the touch began.
void GuideLayer::createFunc(std::function<void()> action, int mode) {
  if (mode == 2) AudioMgr::playEffect("button_click");
  // removeFromParent() and a new step started by the action can drop the other references; this
  // one keeps m_step readable for the error message.
  eng::Ptr<GuideLayer> keep(this);
  removeFromParent();
  if (!action) return;
  // A follow-up whose screen cannot open must not take the game down with it.
  try {
    action();
  } catch (const std::exception& e) {
    eng::log::error("tutorial step " + std::to_string(m_step) + ": its follow-up failed: " + e.what());
  }
}

// Runs once, after the delay. The texts are completed in the record before a window style reads
// them, and m_built is set only when a record exists, which tells onExit whether there is
// something to undo.
void GuideLayer::buildStep() {
  if (m_built) return;
  m_record = GuideConfig::find(m_step);
  if (!m_record) return;  // nothing drawn, nothing blocked
  const std::string name = teamName();
  replaceAll(m_record->name, kTeamName, name);
  replaceAll(m_record->content, kTeamName, name);
  m_built = true;

  auto clear = eng::LayerColor::create({0, 0, 0, 0}, kWindowW, kWindowH);
  addChild(clear, -1);
  // With buttonStatus 2 no listener is added, so touches can reach the screen below. In the other
  // cases the listener claims what reaches it and does nothing with it.
  if (m_record->buttonStatus != 2) {
    m_swallow = eng::TouchListener::create();
    m_swallow->setSwallowTouches(true);
    m_swallow->onTouchBegan = [](const eng::Touch&) { return true; };
    addTouchListener(m_swallow);
  }
  // Style 1 and unknown values share the plain bubble.
  switch (m_record->WindowStatus) {
    case 2: createContent2(); break;
    case 3: createContent3(); break;
    case 4: createContent4(); break;
    default: createContent(); break;
  }
}

// Loading stops at the first picture that is absent, and the animation uses those found so far.
// The sprite is returned even without frames, so callers can place it without a test.
std::pair<eng::Ptr<eng::Sprite>, std::vector<eng::Ptr<eng::SpriteFrame>>> GuideLayer::createMovie() {
  std::vector<eng::Ptr<eng::SpriteFrame>> frames;
  eng::Size cut;
  for (int n : kFingerOrder) {
    std::string path = std::string(kFolder) + std::to_string(n) + ".png";
    if (!fileExists(path)) break;
    auto texture = eng::TextureCache::getInstance().addImage(path);
    if (!texture) break;
    if (frames.empty()) cut = {static_cast<double>(texture->width()), static_cast<double>(texture->height())};
    // Each frame is cut to the size of the first but never beyond its own picture. If the first is
    // 100 by 80 and a later one 120 by 70, that frame is 100 by 70.
    eng::Rect rect(0, 0, std::min<double>(cut.width, texture->width()), std::min<double>(cut.height, texture->height()));
    frames.push_back(eng::SpriteFrame::create(texture, rect));
  }
  auto finger = eng::Sprite::create();
  finger->setName(kFinger);
  if (!frames.empty()) {
    finger->setSpriteFrame(frames.back());
    finger->runAction(
        eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, kFingerFrameSeconds))));
  }
  return {finger, frames};
}

// Width and height count only for a stretched bubble; the others keep the size of their picture.
// The layer owns the bubble and g.bubble holds it as well, until cleanup() or the next bubble.
eng::Node* GuideLayer::addBubble(const char* file, bool stretched, double x, double y, double w, double h, bool taps,
                                 int z) {
  auto box = eng::ui::ImageView::create(std::string(kFolder) + file);
  box->setName(kBubble);
  if (stretched) {
    box->setScale9Enabled(true);
    // The widget would otherwise go back to its picture's size and ignore the one set next.
    box->ignoreContentAdaptWithSize(false);
    box->setContentSize({w, h});
  }
  box->setAnchorPoint({0, 0});
  box->setPosition(x, y);
  if (taps) {
    box->setTouchEnabled(true);
    GuideLayer* self = this;
    box->addTouchEventListener([self](Widget*, TouchEventType type) {
      if (type == TouchEventType::Began) AudioMgr::playEffect("button_click");
      // The follow-up is looked up at the release, not when the bubble is built, so it is the
      // callback kept at that moment.
      if (type == TouchEventType::Ended) self->createFunc(self->followUp(), 1);
    });
  }
  addChild(box, z);
  g.bubble = box;
  return box.get();
}

eng::Node* GuideLayer::addHead(eng::Node* box, double x, double y, bool mirrored, bool centredOnX) {
  auto head = eng::Sprite::create(std::string(kFolder) + "g_" + std::to_string(m_record->HeadId) + ".png");
  head->setName(kHead);
  head->setAnchorPoint({0, 0});
  // Flipping turns the picture over its left edge, so a mirrored head reaches left from x.
  // Centring therefore moves x the other way: with a width of 200 and x at 650, the mirrored head
  // is placed at 750 and covers 550 to 750.
  if (centredOnX) x += (mirrored ? 0.5 : -0.5) * head->getContentSize().width;
  head->setPosition(x, y);
  if (mirrored) head->setScaleX(-1);
  box->addChild(head, 1);
  return head.get();
}

void GuideLayer::addArrow(eng::Node* box, double x, double y) {
  auto arrow = eng::Sprite::create(kArrowImage);
  arrow->setAnchorPoint({0.5, 0.5});
  arrow->setPosition(x, y);
  arrow->setRotation(90);
  box->addChild(arrow, 1);
  // A box of 100 by 100 lies over the arrow, so the touch area does not depend on the size of the
  // picture.
  auto tap = tapBox(kArrowBox, x, y, 100, 100);
  tap->setTouchEnabled(true);
  GuideLayer* self = this;
  tap->addTouchEventListener([self](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) self->createFunc(self->followUp(), 2);
  });
  box->addChild(tap, 2);
}

void GuideLayer::createContent() {
  const auto& r = *m_record;
  eng::Node* box = addBubble("bg2.png", false, 100, 50, 0, 0, true, 1);
  // This bubble keeps its picture's size, so the head and arrow are placed from the measured width
  // and height.
  const eng::Size size = box->getContentSize();
  auto name = textBox(r.name, 30, 750, 200, false);
  // Both texts hang from their top left corner. The name starts at 150 and the content at 100,
  // which leaves the name 50 px of height.
  name->setAnchorPoint({0, 1});
  name->setPosition(50, 150);
  box->addChild(name, 1);
  auto content = textBox(r.content, 30, 750, 200, false);
  content->setAnchorPoint({0, 1});
  content->setPosition(50, 100);
  box->addChild(content, 1);
  const bool right = r.headSite == 2;
  addHead(box, right ? size.width - 50 : 50, size.height - 5, right, false);
  addArrow(box, size.width - 100, 50);
}

void GuideLayer::createContent2() {
  const auto& r = *m_record;
  GuideLayer* self = this;
  eng::Node* box = addBubble("bg1.png", true, 150, 200, 650, 120, true, 1);
  auto content = textBox(r.content, 26, 500, 100, true);
  content->setAnchorPoint({0.5, 0.5});
  content->setPosition(325, 60);
  box->addChild(content, 1);
  const bool right = r.headSite == 2;
  // The head is centred on the left or right edge of the bubble, so half of it stands outside.
  addHead(box, right ? 650 : 0, 0, right, true);
  auto finger = createMovie().first;
  finger->setAnchorPoint({0, 0});
  finger->setPosition(505, 5);
  addChild(finger, 3);
  // The attack picture acts as a button and ends the step just as the bubble does. It lies at z 2,
  // under the finger at 3.
  auto button = eng::ui::ImageView::create(kBigAttackImage);
  button->setName(kBigAttackButton);
  button->setAnchorPoint({0, 0});
  button->setPosition(500, 55);
  button->setTouchEnabled(true);
  button->addTouchEventListener([self](Widget*, TouchEventType type) {
    if (type == TouchEventType::Began) AudioMgr::playEffect("button_click");
    if (type == TouchEventType::Ended) self->createFunc(self->followUp(), 1);
  });
  addChild(button, 2);
}

void GuideLayer::createContent3() {
  const auto& r = *m_record;
  eng::Node* box = addBubble("bg1.png", true, (kWindowW - 700) / 2, (kWindowH - 150) / 2, 700, 150, true, 1);
  auto content = textBox(r.content, 30, 600, 100, true);
  content->setAnchorPoint({0.5, 0.5});
  content->setPosition(350, 75);
  box->addChild(content, 1);
  const bool right = r.headSite == 2;
  // The head stands 50 px in from its side and 5 px below the bubble's top edge. The mirrored one
  // starts at 650 and reaches left.
  addHead(box, right ? 650 : 50, 150 - 5, right, false);
  addArrow(box, 600, 50);
}

void GuideLayer::createContent4() {
  // The record is copied because step 61 may take its placement from another step; the text was
  // completed beforehand and comes along.
  const GuideConfig::Step r = m_step == 61 ? placedStep61(*m_record) : *m_record;
  // With buttonStatus 2 neither the bubble nor the tap box reacts, so this overlay does not end
  // the step by itself.
  const bool taps = r.buttonStatus != 2;
  // The bubble is at least 350 wide. A Label_width of 200 gives 350 and a text width of 250; 500
  // stays 500, with 400 for the text.
  const double w = std::max(r.Label_width, 350.0), h = r.Label_height;
  GuideLayer* self = this;

  eng::Node* box = addBubble("bg1.png", true, r.bg_x, r.bg_y, w, h, taps, 2);
  auto content = textBox(r.content, 26, w - 100, h, true);
  content->setAnchorPoint({0.5, 0.5});
  content->setPosition(w / 2, h / 2);
  box->addChild(content, 1);
  const bool right = r.headSite == 2;
  addHead(box, right ? w - 50 : 50, h - 5, right, false);
  // showHead 2 hides the whole bubble, text included, and not the head alone.
  if (r.showHead == 2) box->setVisible(false);

  auto finger = createMovie().first;
  finger->setAnchorPoint({0, 0});
  finger->setPosition(r.newMovie_x, r.newMovie_y);
  if (r.Rotation) finger->setRotation(*r.Rotation);
  addChild(finger, 3);

  // The box marks the spot that the finger points out. It takes the touch itself, and the tap runs
  // the step's follow-up.
  auto tap = tapBox(kTapBox, r.menu_x, r.menu_y, r.LayerColor_width, r.LayerColor_height);
  tap->setTouchEnabled(taps);
  tap->addTouchEventListener([self](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) self->createFunc(self->followUp(), 2);
  });
  addChild(tap, 2);

  // Status 2 is a step to read: the finger and its tap box give way to an arrow in the bubble. The
  // arrow has a touch box of its own only if the step can be tapped.
  if (r.status == 2) {
    finger->setVisible(false);
    tap->setVisible(false);
    if (taps) {
      addArrow(box, w - 100, 30);
    } else {
      auto arrow = eng::Sprite::create(kArrowImage);
      arrow->setPosition(w - 100, 30);
      arrow->setRotation(90);
      box->addChild(arrow, 1);
    }
  }
  if (r.showKuang == 1) {
    auto frame = eng::ui::ImageView::create(std::string(kFolder) + "kuang.png");
    frame->setName(kFrame);
    frame->setScale9Enabled(true);
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize({r.kuang_width, r.kuang_height});
    frame->setAnchorPoint({0.5, 0.5});
    frame->setPosition(r.showKuang_x, r.showKuang_y);
    // The frame lies at z 0, below the bubble, the tap box and the finger.
    addChild(frame, 0);
  }
}
