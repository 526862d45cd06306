// The base of every widget: a node with three separate switches (enabled, bright, touch
// enabled), a touch handler that hears each phase, hit testing through clipping ancestors,
// deep cloning that keeps names and handlers, and lookups of descendants by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/TouchListener.h"
#include "engine/node/Node.h"

namespace eng::ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget : public Node {
 public:
  using TouchHandler = std::function<void(Widget* sender, TouchEventType type)>;

  static Ptr<Widget> create() { return make<Widget>(); }
  Widget();
  ~Widget() override;

  // ---- switches ----
  // A disabled widget (or one inside a disabled widget) takes no touch.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // The look: a dim widget shows its disabled picture. A dim button also takes no touch.
  virtual void setBright(bool bright);
  bool isBright() const { return bright_; }
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // On by default: a touch this widget takes is hidden from everything below it.
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return swallow_; }
  // A touch is down and still inside.
  bool isHighlighted() const { return highlighted_; }
  // Scroll containers above hear this widget's touches (to take over a drag); on by default.
  void setPropagateTouchEvents(bool on) { propagate_ = on; }
  bool isPropagateTouchEvents() const { return propagate_; }

  // Hears began, moved, then ended (release inside) or canceled (release outside, a scroll
  // container taking the drag, or the touch lost). Replaces the previous handler.
  void addTouchEventListener(TouchHandler handler) { handler_ = std::move(handler); }
  const TouchHandler& getTouchEventListener() const { return handler_; }
  Vec2 getTouchBeganPosition() const { return beganPos_; }
  Vec2 getTouchMovePosition() const { return movePos_; }
  Vec2 getTouchEndPosition() const { return endPos_; }

  // World point inside the widget's own box.
  virtual bool hitTest(const Vec2& world) const;
  // World point inside every clipping ancestor (a row scrolled out of its list is not).
  bool isClippingParentContainsPoint(const Vec2& world) const;
  virtual bool isClippingEnabled() const { return false; }

  // ---- size ----
  // true: the size follows the widget's picture or text; false: the size given is kept.
  virtual void ignoreContentAdaptWithSize(bool ignore);
  bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
  // While adapting, a given size is remembered for when adapting is switched off.
  void setContentSize(const Size& size) override;
  const Size& getCustomSize() const { return customSize_; }

  // ---- copies and lookups ----
  // A deep copy: own settings, handlers, names, tags and user data, and every widget child
  // (plain nodes added by code are not copied). Not yet in any tree.
  Ptr<Widget> clone() const;
  // Depth-first in child order, the first descendant of that name; null when there is none or
  // it is not a T. For widgets the layout holds only sometimes.
  template <class T = Widget>
  T* findOptional(std::string_view name) const {
    return dynamic_cast<T*>(findDescendant(name));
  }
  // The same for a widget the screen needs: a miss is reported as a script error and answered
  // with a detached stand-in T, kept by this widget, so the screen goes on without crashing.
  template <class T = Widget>
  T* find(std::string_view name) {
    if (T* t = findOptional<T>(name)) return t;
    auto standIn = make<T>();
    standIn->setName(std::string(name));
    reportMissing(name, findDescendant(name) != nullptr);
    standIns_.push_back(standIn);
    return standIn.get();
  }

  void onEnter() override;
  void onExit() override;
  void cleanup() override;

  // Called by a descendant widget with each phase of its touch; scroll containers take over
  // drags here. The base passes it on to the next widget above.
  virtual void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch);
  // Ends the touch this widget holds as canceled (a scroll container took it over).
  void cancelTouch();

 protected:
  // Whether the widget takes a touch at all (switches only; geometry is tested apart).
  virtual bool acceptsTouch() const;
  // State hooks for the look of each widget.
  virtual void onPressStateChanged() {}
  virtual void onBrightOrEnabledChanged() {}
  // The size the widget's content asks for while it adapts.
  virtual Size contentAdaptSize() const { return customSize_; }
  // Recomputes the size from the content (call when the picture or text changes).
  void updateContentSize();
  // Size changed: re-lay the inside.
  virtual void onSizeChanged() {}

  // Cloning: a fresh object of the same class, then the class's own settings.
  virtual Ptr<Widget> createCloneInstance() const { return make<Widget>(); }
  virtual void copySpecialProperties(const Widget& source) { (void)source; }
  // Where a clone puts the copies of the source's children (a scroll view's inner container).
  virtual void copyClonedWidgetChildren(const Widget& source);
  // The touch phases as the widget's own listener sees them; scroll containers extend them.
  virtual bool onTouchBegan(const Touch& touch);
  virtual void onTouchMoved(const Touch& touch);
  virtual void onTouchEnded(const Touch& touch);
  virtual void onTouchCancelled(const Touch& touch);

  void fire(TouchEventType type);
  void setHighlighted(bool on);
  // This widget holds a live touch that no scroll container has taken over.
  bool hasTouch() const { return touchActive_ && !touchCancelled_; }
  Widget* parentWidget() const;

 private:
  void copyProperties(const Widget& source);
  void syncListener();
  void propagate(TouchEventType type, const Touch& touch);
  void reportMissing(std::string_view name, bool wrongType);

  bool enabled_ = true, bright_ = true, touchEnabled_ = false, swallow_ = true, propagate_ = true;
  bool highlighted_ = false, touchCancelled_ = false, touchActive_ = false;
  bool ignoreSize_ = false;
  Size customSize_;
  TouchHandler handler_;
  Ptr<TouchListener> listener_;
  Vec2 beganPos_, movePos_, endPos_;
  std::vector<Ptr<Node>> standIns_;
};

}  // namespace eng::ui
