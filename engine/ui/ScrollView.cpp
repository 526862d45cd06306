// Scroll views: drags, jumps and timed scrolls of the inner container.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"

namespace eng::ui {

// Moves the inner container from where it is to a target over a duration.
class ScrollInnerTo : public ActionInterval {
 public:
  // Moves an inner container behind a clipped view, by touch, by jump or over time. The moves pass
  // through setInnerContainerPosition(), which keeps the content covering the view. scrollTo()
  // either sets the position at once or runs a ScrollInnerTo action, whose last step calls
  // finishAutoScroll(). Touches on the view and on its children meet in dragPress(), dragMove()
  // and dragRelease(), which tell a drag from a tap and call the hooks that ListView and PageView
  // override.
  ScrollInnerTo(double seconds, Vec2 to, bool attenuated)
      : ActionInterval(seconds), to_(to), attenuated_(attenuated) {}
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    // Read when the action starts, so the scroll sets out from wherever the container is by then.
    from_ = static_cast<ScrollView*>(target)->getInnerContainerPosition();
  }
  void update(double t) override {
    auto* view = static_cast<ScrollView*>(target_);
    // The attenuated curve starts fast and slows down: at half the time it has covered 1 - 0.125 =
    // 0.875 of the way.
    double k = attenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
    // The last step uses the target itself, so no rounding is left over. The finish call comes
    // after it, as its hook may read the position or start another scroll.
    view->setInnerContainerPosition(t >= 1 ? to_ : from_ + (to_ - from_) * k);
    if (t >= 1) view->finishAutoScroll();
  }

 private:
  Vec2 from_, to_;
  bool attenuated_;
};

ScrollView::ScrollView() : inner_(make<Layout>()) {
  setClippingEnabled(true);
  setTouchEnabled(true);
  inner_->setName("InnerContainer");
  // Node's version is named outright so that the container becomes a child of the view itself.
  Node::addChild(inner_);
}

// ---- geometry ----

Vec2 ScrollView::innerMin() const {
  const Size& view = getContentSize();
  const Size& in = inner_->getContentSize();
  // The lowest position allowed: a view of 300 over content of 800 gives -500, which shows the
  // top, while 0 shows the bottom. The cap at 0 also keeps the lower bound from passing the upper
  // one, which std::clamp requires.
  return {std::min(0.0, view.width - in.width), std::min(0.0, view.height - in.height)};
}

void ScrollView::setInnerContainerPosition(const Vec2& p) {
  Vec2 lo = innerMin();
  inner_->setPosition(std::clamp(p.x, lo.x, 0.0), std::clamp(p.y, lo.y, 0.0));
}

void ScrollView::setInnerContainerSize(const Size& size) {
  const Size& view = getContentSize();
  // Kept as asked, before it is raised to the view's size, so that a later resize of the view
  // starts from the request and not from the raised value.
  requestedInner_ = size;
  // Measured before the resize, to hold the distance from the top. In a view of 300 with content
  // of 800 at y = -400 the gap is 100; when the content grows to 1000 the lowest y is -700 and the
  // container goes to -600.
  double topGap = inner_->getPositionY() - innerMin().y;  // how far down from the top we are
  inner_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
  setInnerContainerPosition({inner_->getPositionX(), innerMin().y + topGap});
}

void ScrollView::onSizeChanged() { setInnerContainerSize(requestedInner_); }

// ---- jumps and timed scrolls ----

void ScrollView::jumpToTop() { scrollTo({inner_->getPositionX(), innerMin().y}, 0, false); }
void ScrollView::jumpToBottom() { scrollTo({inner_->getPositionX(), 0}, 0, false); }
void ScrollView::jumpToLeft() { scrollTo({0, inner_->getPositionY()}, 0, false); }
void ScrollView::jumpToRight() { scrollTo({innerMin().x, inner_->getPositionY()}, 0, false); }

void ScrollView::jumpToPercentVertical(double percent) {
  scrollToPercentVertical(percent, 0, false);
}
void ScrollView::jumpToPercentHorizontal(double percent) {
  scrollToPercentHorizontal(percent, 0, false);
}

void ScrollView::scrollToTop(double s, bool a) {
  scrollTo({inner_->getPositionX(), innerMin().y}, s, a);
}
void ScrollView::scrollToBottom(double s, bool a) { scrollTo({inner_->getPositionX(), 0}, s, a); }
void ScrollView::scrollToLeft(double s, bool a) { scrollTo({0, inner_->getPositionY()}, s, a); }
void ScrollView::scrollToRight(double s, bool a) {
  scrollTo({innerMin().x, inner_->getPositionY()}, s, a);
}

void ScrollView::scrollToPercentVertical(double percent, double s, bool a) {
  double k = std::clamp(percent, 0.0, 100.0) / 100;
  // Percent counts down from the top, where y is lowest: with a minimum of -400, 0 gives -400, 25
  // gives -300 and 100 gives 0.
  scrollTo({inner_->getPositionX(), innerMin().y * (1 - k)}, s, a);
}

void ScrollView::scrollToPercentHorizontal(double percent, double s, bool a) {
  double k = std::clamp(percent, 0.0, 100.0) / 100;
  // Here 0 percent is the left edge at x = 0, so the share applies directly: a minimum of -400 at
  // 25 percent gives -100.
  scrollTo({innerMin().x * k, inner_->getPositionY()}, s, a);
}

void ScrollView::scrollTo(const Vec2& target, double seconds, bool attenuated) {
  stopAutoScroll();
  // A move made at once does not call onAutoScrollEnded(). A caller that needs the hook has to
  // check isAutoScrolling() afterwards, as PageView::scrollToPage does.
  if (seconds <= 0) {
    setInnerContainerPosition(target);
    return;
  }
  auto action = Ptr<ScrollInnerTo>(new ScrollInnerTo(seconds, target, attenuated));
  action->setTag(kScrollActionTag);
  autoScrolling_ = true;
  if (!runAction(action)) {
    // No director to run it: the scroll lands at once.
    autoScrolling_ = false;
    setInnerContainerPosition(target);
  }
}

void ScrollView::stopAutoScroll() {
  // Stopping is not landing: the container stays where it is and onAutoScrollEnded() is not
  // called.
  if (!autoScrolling_) return;
  autoScrolling_ = false;
  stopActionByTag(kScrollActionTag);
}

void ScrollView::finishAutoScroll() {
  // Lowered before the hook, so the hook sees the scroll as over and can start a new one.
  autoScrolling_ = false;
  onAutoScrollEnded();
}

// ---- touch ----

void ScrollView::dragBy(const Vec2& d) {
  Vec2 p = inner_->getPosition();
  if (direction_ == Direction::Vertical || direction_ == Direction::Both) p.y += d.y;
  if (direction_ == Direction::Horizontal || direction_ == Direction::Both) p.x += d.x;
  setInnerContainerPosition(p);
}

// A new touch always starts afresh, so a press whose widget vanished mid-touch leaves nothing
// stuck; when a child and the view itself both hear one touch, the later source is followed.
void ScrollView::dragPress(Widget* source, const Vec2& world) {
  stopAutoScroll();
  pressed_ = true;
  dragging_ = false;
  pressSource_ = source;
  // touchStart_ stays at the press to measure the threshold, while lastDrag_ follows the finger
  // once the drag is on.
  touchStart_ = lastDrag_ = world;
  onPress(source, world);
}

void ScrollView::dragMove(Widget* source, const Vec2& world) {
  // Moves from a source other than the one followed are dropped, so a touch heard twice does not
  // move the content twice.
  if (!pressed_ || source != pressSource_) return;
  if (!dragging_) {
    Vec2 d = world - touchStart_;
    // Movement across the scroll direction does not count: in a vertical view a sideways slip
    // leaves the touch a tap.
    double along = direction_ == Direction::Vertical     ? std::abs(d.y)
                   : direction_ == Direction::Horizontal ? std::abs(d.x)
                   : direction_ == Direction::Both       ? d.length()
                                                         : 0;
    if (along <= kDragThreshold) return;
    dragging_ = true;
    // Once the touch is a drag, the child under it has to give it up, or it could still take the
    // release as a click.
    if (source && source != this) source->cancelTouch();
  }
  // lastDrag_ has not moved while below the threshold, so the first step makes up the whole
  // distance since the press.
  dragBy(world - lastDrag_);
  lastDrag_ = world;
}

void ScrollView::dragRelease(Widget* source, const Vec2& world, bool cancelled) {
  if (!pressed_ || source != pressSource_) return;
  // The touch state is cleared before the hooks run, with the outcome kept in a local, so a hook
  // finds the view ready for a new touch. A cancelled drag still ends in onDragEnded(), which lets
  // PageView settle on a page, but a cancelled press is no tap.
  pressed_ = false;
  pressSource_ = nullptr;
  bool dragged = dragging_;
  dragging_ = false;
  if (dragged)
    onDragEnded();
  else if (!cancelled)
    onTap(source, world);
}

bool ScrollView::onTouchBegan(const Touch& touch) {
  if (!Layout::onTouchBegan(touch)) return false;
  dragPress(this, touch.location);
  return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
  Layout::onTouchMoved(touch);
  dragMove(this, touch.location);
}

void ScrollView::onTouchEnded(const Touch& touch) {
  // Listeners called from here may remove the view, and it is still needed for dragRelease()
  // afterwards.
  Ptr<Node> keep(this);
  Layout::onTouchEnded(touch);
  dragRelease(this, touch.location, false);
}

void ScrollView::onTouchCancelled(const Touch& touch) {
  Ptr<Node> keep(this);
  Layout::onTouchCancelled(touch);
  dragRelease(this, touch.location, true);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
  // Touches on children come in here with the child as the source. The view is held because a tap
  // or drag hook may release it before Layout's handling runs.
  Ptr<Node> keep(this);
  switch (type) {
    case TouchEventType::Began:
      dragPress(sender, touch.location);
      break;
    case TouchEventType::Moved:
      dragMove(sender, touch.location);
      break;
    case TouchEventType::Ended:
      dragRelease(sender, touch.location, false);
      break;
    case TouchEventType::Canceled:
      dragRelease(sender, touch.location, true);
      break;
  }
  Layout::interceptTouchEvent(type, sender, touch);
}

// ---- cloning ----

void ScrollView::copySpecialProperties(const Widget& source) {
  Layout::copySpecialProperties(source);
  const auto& s = static_cast<const ScrollView&>(source);
  direction_ = s.direction_;
  requestedInner_ = s.requestedInner_;
  // Size and position are set on the container directly, so they match the source without being
  // clamped to this view's current size.
  inner_->setContentSize(s.inner_->getContentSize());
  inner_->setPosition(s.inner_->getPosition());
}

void ScrollView::copyClonedWidgetChildren(const Widget& source) {
  const auto& s = static_cast<const ScrollView&>(source);
  // The constructor has already made the container, so just its widget children are cloned into
  // it, with their z orders.
  for (const auto& c : s.inner_->getChildren())
    if (auto* w = dynamic_cast<const Widget*>(c.get()))
      inner_->addChild(w->clone(), w->getLocalZOrder());
}

}  // namespace eng::ui
