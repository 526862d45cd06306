// A one-by-one touch listener owned by a node. "began" returning true claims the touch; a
// swallowing listener that claims it hides it from every listener below.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace eng {

class Node;

class TouchListener : public Ref {
 public:
  static Ptr<TouchListener> create() { return make<TouchListener>(); }

  std::function<bool(const Touch&)> onTouchBegan;
  std::function<void(const Touch&)> onTouchMoved;
  std::function<void(const Touch&)> onTouchEnded;
  std::function<void(const Touch&)> onTouchCancelled;

  void setSwallowTouches(bool s) { swallow_ = s; }
  bool isSwallowTouches() const { return swallow_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  Node* getOwner() const { return owner_; }
  void setOwner(Node* n) { owner_ = n; }

 private:
  bool swallow_ = false;
  bool enabled_ = true;
  Node* owner_ = nullptr;
};

}  // namespace eng
