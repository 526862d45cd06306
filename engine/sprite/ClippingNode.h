// Shows its children only where its stencil node draws (alpha above the threshold), or only
// where it does not when inverted. The stencil is drawn in the clipping node's space but is not
// one of its children. Clipping nodes nest.
#pragma once

#include "engine/node/Node.h"

namespace eng {

class ClippingNode : public Node {
 public:
  static Ptr<ClippingNode> create(const Ptr<Node>& stencil = nullptr);

  void setStencil(const Ptr<Node>& stencil);
  const Ptr<Node>& getStencil() const { return stencil_; }
  // 1 (the default) counts the stencil's drawn boxes whole; below 1, alpha above it counts.
  void setAlphaThreshold(double t) { threshold_ = t; }
  double getAlphaThreshold() const { return threshold_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  bool isInverted() const { return inverted_; }

  void visit(RenderContext& ctx, const Affine& parentToWorld) override;
  void onEnter() override;
  void onExit() override;
  void cleanup() override;

 private:
  Ptr<Node> stencil_;
  double threshold_ = 1;
  bool inverted_ = false;
};

// The world box of a subtree's visible content, or an empty rectangle when none.
Rect visibleWorldBounds(Node& node, const Affine& parentToWorld, bool* any);

}  // namespace eng
