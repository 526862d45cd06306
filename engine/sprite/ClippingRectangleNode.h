// Shows its children only inside a rectangle of its own space (a scrolling ticker, a list).
#pragma once

#include "engine/node/Node.h"

namespace eng {

class ClippingRectangleNode : public Node {
 public:
  static Ptr<ClippingRectangleNode> create(const Rect& region) {
    auto n = make<ClippingRectangleNode>();
    n->setClippingRegion(region);
    return n;
  }

  void setClippingRegion(const Rect& r) { region_ = r; }
  const Rect& getClippingRegion() const { return region_; }
  void setClippingEnabled(bool on) { enabled_ = on; }
  bool isClippingEnabled() const { return enabled_; }
  // True when the clip is off or the world point lies inside it.
  bool containsWorldPoint(const Vec2& world) const;

  void visit(RenderContext& ctx, const Affine& parentToWorld) override;

 private:
  Rect region_;
  bool enabled_ = true;
};

}  // namespace eng
