// Rectangle clipping: the world box of the region (rotation is not followed, only the box).
#include "engine/sprite/ClippingRectangleNode.h"

#include "engine/render/RenderContext.h"

namespace eng {

bool ClippingRectangleNode::containsWorldPoint(const Vec2& world) const {
  return !enabled_ || nodeToWorldTransform().applyToRect(region_).containsPoint(world);
}

void ClippingRectangleNode::visit(RenderContext& ctx, const Affine& parentToWorld) {
  if (!isVisible()) return;
  if (!enabled_) {
    Node::visit(ctx, parentToWorld);
    return;
  }
  Affine world = parentToWorld * nodeToParentTransform();
  ctx.pushClipRect(world.applyToRect(region_));
  Node::visit(ctx, parentToWorld);
  ctx.popClipRect();
}

}  // namespace eng
