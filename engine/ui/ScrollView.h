// A clipped view onto a larger inner container that the player drags vertically, horizontally
// or both. A drag starts once the touch has moved more than 10 design pixels along the view's
// direction; the child that took the touch then gets "canceled". Jumps and timed scrolls to the
// ends or to a percentage move the inner container by fixed steps of engine time.
#pragma once

#include <functional>

#include "engine/ui/Layout.h"

namespace eng::ui {

class ScrollView : public Layout {
 public:
  enum class Direction { None, Vertical, Horizontal, Both };
  static constexpr double kDragThreshold = 10;
  static constexpr int kScrollActionTag = 0x5C01;

  static Ptr<ScrollView> create() { return make<ScrollView>(); }
  ScrollView();

  virtual void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }

  // Children of a scroll view live in its inner container (these hide Node's addChild).
  Layout* getInnerContainer() const { return inner_.get(); }
  void addChild(const Ptr<Node>& child) { inner_->addChild(child); }
  void addChild(const Ptr<Node>& child, int z) { inner_->addChild(child, z); }
  void addChild(const Ptr<Node>& child, int z, int tag) { inner_->addChild(child, z, tag); }
  void addChild(const Ptr<Node>& child, int z, const std::string& name) {
    inner_->addChild(child, z, name);
  }

  // Never smaller than the view; the top (and left) edge stays where it was.
  void setInnerContainerSize(const Size& size);
  const Size& getInnerContainerSize() const { return inner_->getContentSize(); }
  // The inner container's lower-left corner in the view, kept inside its bounds.
  void setInnerContainerPosition(const Vec2& position);
  Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }

  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  // 0 is the top (left), 100 the bottom (right).
  void jumpToPercentVertical(double percent);
  void jumpToPercentHorizontal(double percent);
  // Over seconds of engine time; attenuated slows towards the end. Zero seconds jumps.
  void scrollToTop(double seconds, bool attenuated = true);
  void scrollToBottom(double seconds, bool attenuated = true);
  void scrollToLeft(double seconds, bool attenuated = true);
  void scrollToRight(double seconds, bool attenuated = true);
  void scrollToPercentVertical(double percent, double seconds, bool attenuated = true);
  void scrollToPercentHorizontal(double percent, double seconds, bool attenuated = true);
  void stopAutoScroll();
  bool isAutoScrolling() const { return autoScrolling_; }
  bool isDragging() const { return dragging_; }

  void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;

 protected:
  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  void onTouchEnded(const Touch& touch) override;
  void onTouchCancelled(const Touch& touch) override;
  void onSizeChanged() override;
  Ptr<Widget> createCloneInstance() const override { return make<ScrollView>(); }
  void copySpecialProperties(const Widget& source) override;
  void copyClonedWidgetChildren(const Widget& source) override;

  // A press and release with no drag between them; sender is the widget that took the touch.
  virtual void onTap(Widget* sender, const Vec2& world) { (void)sender, (void)world; }
  virtual void onPress(Widget* sender, const Vec2& world) { (void)sender, (void)world; }
  virtual void onDragEnded() {}
  virtual void onAutoScrollEnded() {}
  // Moves the inner container by a drag's step along the direction (clamped).
  virtual void dragBy(const Vec2& delta);

  Vec2 innerMin() const;  // lowest x and y the inner container may take (both at most 0)
  void scrollTo(const Vec2& target, double seconds, bool attenuated);
  Vec2 dragStart() const { return touchStart_; }

 private:
  friend class ScrollInnerTo;
  void dragPress(Widget* source, const Vec2& world);
  void dragMove(Widget* source, const Vec2& world);
  void dragRelease(Widget* source, const Vec2& world, bool cancelled);
  void finishAutoScroll();

  Direction direction_ = Direction::Vertical;
  Ptr<Layout> inner_;
  Size requestedInner_;
  Widget* pressSource_ = nullptr;
  bool pressed_ = false, dragging_ = false, autoScrolling_ = false;
  Vec2 touchStart_, lastDrag_;
};

}  // namespace eng::ui
