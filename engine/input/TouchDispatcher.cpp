// Touch dispatch in scene-graph order with swallow and pass-through.
#include "engine/input/TouchDispatcher.h"

#include "engine/base/ErrorBoundary.h"
#include "engine/node/Node.h"

namespace eng {

// Turns the phases of a touch into calls on listeners. A began walks the visible tree front to
// back and offers the touch to live listeners in that order; those whose onTouchBegan returns true
// are stored under the touch id. Later phases skip the tree and go to the stored claimers alone.
void TouchDispatcher::collect(Node* node, std::vector<Ptr<TouchListener>>& out) {
  if (!node->isVisible()) return;
  const auto& kids = node->getChildren();
  // Relies on children being sorted by z. With z of -1, 0 and 2 this stops at 1, so the order is
  // 2, 0, the node, then -1.
  size_t firstNonNegative = 0;
  while (firstNonNegative < kids.size() && kids[firstNonNegative]->getLocalZOrder() < 0)
    ++firstNonNegative;
  // Drawn last is hit first: children at z >= 0 from the top, then the node, then the rest.
  for (size_t i = kids.size(); i > firstNonNegative; --i) collect(kids[i - 1].get(), out);
  const auto& own = node->getTouchListeners();
  for (size_t i = own.size(); i > 0; --i) out.push_back(own[i - 1]);
  for (size_t i = firstNonNegative; i > 0; --i) collect(kids[i - 1].get(), out);
}

static bool live(const TouchListener& l) {
  Node* owner = l.getOwner();
  return l.isEnabled() && owner && owner->isRunning();
}

void TouchDispatcher::dispatch(Node* scene, TouchPhase phase, int id, const Vec2& location) {
  if (phase == TouchPhase::Began) {
    if (active_.count(id)) {
      // A began without its end: close the old touch first.
      auto old = std::move(active_[id]);
      active_.erase(id);
      deliver(old, TouchPhase::Cancelled);
    }
    if (!scene) return;
    Active a;
    a.touch = {id, location, location, location};
    std::vector<Ptr<TouchListener>> order;
    collect(scene, order);
    for (auto& l : order) {
      // Checked at each turn, because an earlier callback may have disabled this listener or
      // stopped its node.
      if (!live(*l) || !l->onTouchBegan) continue;
      bool claimed = false;
      Ptr<Node> keep(l->getOwner());
      errors_.run("touch began", [&] { claimed = l->onTouchBegan(a.touch); });
      if (claimed) {
        a.claimed.push_back(l);
        if (l->isSwallowTouches()) break;
      }
    }
    // A touch nobody claims is not stored, so its later phases end at the failed lookup below.
    if (!a.claimed.empty()) active_[id] = std::move(a);
    return;
  }
  auto it = active_.find(id);
  if (it == active_.end()) return;
  Active& a = it->second;
  a.touch.previousLocation = a.touch.location;
  a.touch.location = location;
  if (phase == TouchPhase::Moved) {
    deliver(a, phase);
    return;
  }
  // Taken out of the map before delivery, so callbacks already see the touch as over.
  Active done = std::move(a);
  active_.erase(it);
  deliver(done, phase);
}

void TouchDispatcher::deliver(Active& a, TouchPhase phase) {
  auto claimed = a.claimed;
  for (auto& l : claimed) {
    // The enabled flag is not asked here: a listener disabled after claiming still hears the rest
    // of its touch.
    if (!l->getOwner() || !l->getOwner()->isRunning()) continue;
    Ptr<Node> keep(l->getOwner());
    const Touch& t = a.touch;
    switch (phase) {
      case TouchPhase::Moved:
        if (l->onTouchMoved) errors_.run("touch moved", [&] { l->onTouchMoved(t); });
        break;
      case TouchPhase::Ended:
        if (l->onTouchEnded) errors_.run("touch ended", [&] { l->onTouchEnded(t); });
        break;
      case TouchPhase::Cancelled:
        if (l->onTouchCancelled) errors_.run("touch cancelled", [&] { l->onTouchCancelled(t); });
        break;
      case TouchPhase::Began: break;
    }
  }
}

void TouchDispatcher::cancelAll() {
  // Emptied first, so a touch begun from a cancel callback lands in the fresh map and is kept.
  auto all = std::move(active_);
  active_.clear();
  for (auto& [id, a] : all) deliver(a, TouchPhase::Cancelled);
}

}  // namespace eng
