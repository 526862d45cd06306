// Delivers touches to the listeners of the running scene, topmost node first (the reverse of
// drawing order); invisible subtrees take no touch; paused nodes still do.
#pragma once

#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"

namespace eng {

class Node;
class ErrorBoundary;

class TouchDispatcher {
 public:
  explicit TouchDispatcher(ErrorBoundary& errors) : errors_(errors) {}

  void dispatch(Node* scene, TouchPhase phase, int id, const Vec2& location);
  // Every live touch is cancelled (a scene switch, a window losing the pointer).
  void cancelAll();
  bool hasActiveTouch() const { return !active_.empty(); }

  // Listeners of a tree in dispatch order; exposed for tests and tools.
  static void collect(Node* node, std::vector<Ptr<TouchListener>>& out);

 private:
  struct Active {
    Touch touch;
    std::vector<Ptr<TouchListener>> claimed;
  };
  void deliver(Active& a, TouchPhase phase);

  ErrorBoundary& errors_;
  std::map<int, Active> active_;
};

}  // namespace eng
