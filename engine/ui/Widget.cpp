// Widget switches, touch rules, cloning and lookups.
#include "engine/ui/Widget.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/sprite/ClippingRectangleNode.h"

namespace eng::ui {

// Turns raw touches into began, moved, ended and canceled events for one widget, and carries the
// switches, sizing and cloning that widget classes build on. A touch enters through the listener
// made in syncListener, is tested against switches, visibility and box, then goes to the widget's
// handler and up the chain of parent widgets, where a container may call cancelTouch. Two flags
// hold the state: touchActive_ while a touch is down, touchCancelled_ once it was taken over. Size
// changes run through updateContentSize, copies through clone.
Widget::Widget() = default;
Widget::~Widget() = default;

// ---- switches ----

void Widget::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  onBrightOrEnabledChanged();
}

void Widget::setBright(bool bright) {
  if (bright_ == bright) return;
  bright_ = bright;
  onBrightOrEnabledChanged();
}

void Widget::setTouchEnabled(bool enabled) {
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  syncListener();
}

void Widget::setSwallowTouches(bool swallow) {
  swallow_ = swallow;
  if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool on) {
  if (highlighted_ == on) return;
  highlighted_ = on;
  onPressStateChanged();
}

// The widget itself must be touch enabled, but ancestors are only asked whether they are enabled:
// a disabled panel blocks the buttons in it, a panel that merely takes no touch does not.
bool Widget::acceptsTouch() const {
  if (!touchEnabled_ || !enabled_) return false;
  for (Widget* p = parentWidget(); p; p = p->parentWidget())
    if (!p->enabled_) return false;
  return true;
}

void Widget::syncListener() {
  // A listener counts as attached only while this node owns it, so calling this again with nothing
  // to change does nothing.
  bool attached = listener_ && listener_->getOwner() == this;
  if (touchEnabled_ && !attached) {
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    addTouchListener(listener_);
  } else if (!touchEnabled_ && attached) {
    removeTouchListener(listener_.get());
    listener_ = nullptr;
    // With the listener gone no end would arrive, so the press is dropped here; left set,
    // touchActive_ would make onTouchBegan refuse each later touch.
    touchActive_ = false;
    setHighlighted(false);
  }
}

void Widget::onEnter() {
  syncListener();
  Node::onEnter();
}

void Widget::onExit() {
  touchActive_ = false;
  setHighlighted(false);
  Node::onExit();
}

void Widget::cleanup() {
  Node::cleanup();
  listener_ = nullptr;  // the node dropped it; a later enter makes a fresh one
}

// ---- hit testing ----

bool Widget::hitTest(const Vec2& world) const {
  Vec2 p = convertToNodeSpace(world);
  const Size& s = getContentSize();
  return Rect(0, 0, s.width, s.height).containsPoint(p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& world) const {
  for (Node* p = getParent(); p; p = p->getParent()) {
    if (auto* w = dynamic_cast<Widget*>(p); w && w->isClippingEnabled() && !w->hitTest(world))
      return false;
    if (auto* c = dynamic_cast<ClippingRectangleNode*>(p); c && !c->containsWorldPoint(world))
      return false;
  }
  return true;
}

Widget* Widget::parentWidget() const {
  for (Node* p = getParent(); p; p = p->getParent())
    if (auto* w = dynamic_cast<Widget*>(p)) return w;
  return nullptr;
}

// ---- touch ----

void Widget::fire(TouchEventType type) {
  if (!handler_) return;
  // Holds a reference during the call, as the handler may remove this widget from its parent.
  Ptr<Node> keep(this);
  auto h = handler_;  // the handler may replace itself
  h(this, type);
}

bool Widget::onTouchBegan(const Touch& touch) {
  // A second finger is refused while the first is down, since there is one set of touch state.
  if (touchActive_ || !acceptsTouch() || !isVisibleInTree()) return false;
  if (!hitTest(touch.location) || !isClippingParentContainsPoint(touch.location)) return false;
  beganPos_ = movePos_ = touch.location;
  touchActive_ = true;
  touchCancelled_ = false;
  setHighlighted(true);
  fire(TouchEventType::Began);
  propagate(TouchEventType::Began, touch);
  return true;
}

void Widget::onTouchMoved(const Touch& touch) {
  if (!touchActive_) return;
  movePos_ = touch.location;
  Ptr<Node> keep(this);
  // Scroll containers hear the move first, so a move that starts a drag cancels at once.
  propagate(TouchEventType::Moved, touch);
  if (!touchCancelled_ && touchActive_) {
    setHighlighted(hitTest(touch.location));
    fire(TouchEventType::Moved);
  }
}

void Widget::onTouchEnded(const Touch& touch) {
  if (!touchActive_) return;
  endPos_ = touch.location;
  Ptr<Node> keep(this);
  // touchActive_ stays set until the containers have heard the end, so a cancelTouch from one of
  // them still fires Canceled; the check below then stops a second final event.
  propagate(TouchEventType::Ended, touch);
  touchActive_ = false;
  setHighlighted(false);
  if (touchCancelled_) return;
  bool inside = hitTest(touch.location) && isClippingParentContainsPoint(touch.location);
  fire(inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::onTouchCancelled(const Touch& touch) {
  if (!touchActive_) return;
  endPos_ = touch.location;
  Ptr<Node> keep(this);
  propagate(TouchEventType::Canceled, touch);
  touchActive_ = false;
  setHighlighted(false);
  if (!touchCancelled_) fire(TouchEventType::Canceled);
}

void Widget::cancelTouch() {
  if (!touchActive_ || touchCancelled_) return;
  // touchActive_ stays set, so later moves and the release still reach the containers above while
  // this widget's own handler hears nothing more of the touch.
  touchCancelled_ = true;
  setHighlighted(false);
  fire(TouchEventType::Canceled);
}

void Widget::propagate(TouchEventType type, const Touch& touch) {
  if (!propagate_) return;
  if (Widget* p = parentWidget()) p->interceptTouchEvent(type, this, touch);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
  if (Widget* p = parentWidget()) p->interceptTouchEvent(type, sender, touch);
}

// ---- size ----

void Widget::ignoreContentAdaptWithSize(bool ignore) {
  ignoreSize_ = ignore;
  updateContentSize();
}

void Widget::setContentSize(const Size& size) {
  customSize_ = size;
  updateContentSize();
}

void Widget::updateContentSize() {
  Size s = ignoreSize_ ? contentAdaptSize() : customSize_;
  if (s == getContentSize()) return;
  // The base version is called by name, since the override would store the adapted size in
  // customSize_ and come back here.
  Node::setContentSize(s);
  onSizeChanged();
}

// ---- cloning ----

Ptr<Widget> Widget::clone() const {
  Ptr<Widget> w = createCloneInstance();
  // The shared settings go first, so copySpecialProperties can rely on them; children come last,
  // each through its own clone, which makes the copy deep.
  w->copyProperties(*this);
  w->copySpecialProperties(*this);
  w->copyClonedWidgetChildren(*this);
  return w;
}

void Widget::copyProperties(const Widget& s) {
  setName(s.getName());
  setTag(s.getTag());
  setPosition(s.getPosition());
  setAnchorPoint(s.getAnchorPoint());
  setScale(s.getScaleX(), s.getScaleY());
  setRotation(s.getRotation());
  setVisible(s.isVisible());
  setOpacity(s.getOpacity());
  setColor(s.getColor());
  setCascadeOpacityEnabled(s.isCascadeOpacityEnabled());
  setCascadeColorEnabled(s.isCascadeColorEnabled());
  setProgram(s.getProgram());
  setUserData(s.getUserData());
  setLocalZOrder(s.getLocalZOrder());
  // These fields are written directly and the size goes through Node, so onBrightOrEnabledChanged
  // and onSizeChanged do not run before the subclass has its own settings.
  enabled_ = s.enabled_;
  bright_ = s.bright_;
  swallow_ = s.swallow_;
  propagate_ = s.propagate_;
  handler_ = s.handler_;
  ignoreSize_ = s.ignoreSize_;
  customSize_ = s.customSize_;
  Node::setContentSize(s.getContentSize());
  // Comes after swallow_ is copied, because this may build the listener, which takes over that
  // value.
  setTouchEnabled(s.touchEnabled_);
}

void Widget::copyClonedWidgetChildren(const Widget& source) {
  for (const auto& c : source.getChildren())
    if (auto* w = dynamic_cast<const Widget*>(c.get())) addChild(w->clone(), w->getLocalZOrder());
}

// ---- lookups ----

void Widget::reportMissing(std::string_view name, bool wrongType) {
  std::string what = "widget \"" + std::string(name) + "\" " +
                     (wrongType ? "is not of the type asked for" : "not found") + " under \"" +
                     getName() + "\"";
  if (auto* d = Director::getInstance())
    d->errors().report(what, "widget lookup");
  else
    log::error(what);
}

}  // namespace eng::ui
