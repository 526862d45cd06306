// Stencil clipping. The offscreen work is bounded by the content (and, when not inverted, by
// the stencil) so a small round head costs a small layer.
#include "engine/sprite/ClippingNode.h"

#include <algorithm>

#include "engine/render/RenderContext.h"

namespace eng {

namespace {
// The any flag says whether acc holds a box yet. Without it the default rectangle would drag the
// origin into the union. Boxes {10, 10, 5, 5} and {20, 0, 5, 5} give {10, 0, 15, 15}.
void unite(Rect& acc, bool& any, const Rect& r) {
  if (!any) {
    acc = r;
    any = true;
    return;
  }
  double x0 = std::min(acc.minX(), r.minX()), y0 = std::min(acc.minY(), r.minY());
  double x1 = std::max(acc.maxX(), r.maxX()), y1 = std::max(acc.maxY(), r.maxY());
  acc = {x0, y0, x1 - x0, y1 - y0};
}

// A hidden node drops its whole subtree, while a node without a size adds no box of its own but
// still has its children counted.
void collect(Node& n, const Affine& parentToWorld, Rect& acc, bool& any) {
  if (!n.isVisible()) return;
  Affine world = parentToWorld * n.nodeToParentTransform();
  const Size& s = n.getContentSize();
  if (s.width > 0 && s.height > 0) unite(acc, any, world.applyToRect({0, 0, s.width, s.height}));
  for (auto& c : n.getChildren()) collect(*c, world, acc, any);
}

// Boxes that only touch do not overlap, and out is then left alone. The edges are read before out
// is written, so visit() can pass region as both input and output.
bool intersect(const Rect& a, const Rect& b, Rect& out) {
  double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
  double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
  if (x1 <= x0 || y1 <= y0) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}
}  // namespace

Rect visibleWorldBounds(Node& node, const Affine& parentToWorld, bool* any) {
  Rect acc;
  bool found = false;
  collect(node, parentToWorld, acc, found);
  if (any) *any = found;
  return acc;
}

Ptr<ClippingNode> ClippingNode::create(const Ptr<Node>& stencil) {
  auto c = make<ClippingNode>();
  c->setStencil(stencil);
  return c;
}

// The stencil is not a child, so Node does not pass running state on to it; the old one must exit
// and the new one enter here.
void ClippingNode::setStencil(const Ptr<Node>& stencil) {
  if (stencil_ && isRunning()) stencil_->onExit();
  stencil_ = stencil;
  if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

void ClippingNode::visit(RenderContext& ctx, const Affine& parentToWorld) {
  if (!isVisible()) return;
  // Without a stencil nothing is inside: the content shows only when inverted.
  if (!stencil_ || !stencil_->isVisible()) {
    if (inverted_) Node::visit(ctx, parentToWorld);
    return;
  }
  Affine world = parentToWorld * nodeToParentTransform();
  bool anyContent = false, anyStencil = false;
  // This node's own transform is applied inside the walk, so it starts from parentToWorld; the
  // stencil lives in this node's space and starts from world.
  Rect region = visibleWorldBounds(*this, parentToWorld, &anyContent);
  Rect stencilBox = visibleWorldBounds(*stencil_, world, &anyStencil);
  if (!anyContent) return;
  // Inverted content shows outside the stencil, so its region must not be cut down to the
  // stencil's box.
  if (!inverted_ && (!anyStencil || !intersect(region, stencilBox, region))) return;
  // A false return skips the stencil, the content and endStencil() together.
  if (!ctx.beginStencil(region, threshold_)) return;
  stencil_->visit(ctx, world);
  ctx.beginStencilContent(inverted_);
  Node::visit(ctx, parentToWorld);
  ctx.endStencil();
}

}  // namespace eng
