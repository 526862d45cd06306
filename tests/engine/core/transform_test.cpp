// Transforms and point conversion between node and world space.
#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"

using namespace eng;

namespace {
// Checks how a node's position, anchor, scale and rotation combine into world points, how those
// points convert back, and what box the node fills in its parent. Tests build small node trees,
// change one property at a time and compare against points worked out by hand. The comparison
// allows 1e-9 because rotation goes through rounded sines and cosines.
void expectNear(const Vec2& a, const Vec2& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}
}  // namespace

TEST(Transform, AnchorPositionScaleAndClockwiseRotation) {
  HeadlessRunner r;
  auto parent = Node::create();
  parent->setPosition(100, 50);
  auto n = Node::create();
  n->setContentSize({40, 20});
  n->setAnchorPoint({0.5, 0.5});
  n->setPosition(10, 10);
  parent->addChild(n);
  // The anchor lands on the position.
  expectNear(n->convertToWorldSpace({20, 10}), {110, 60});
  // The corner lies (20, 10) before the anchor, so it lands at (110 - 20, 60 - 10).
  expectNear(n->convertToWorldSpace({0, 0}), {90, 50});
  n->setScale(2);
  // Scaling is about the anchor: the offset doubles to (40, 20) and gives (70, 40).
  expectNear(n->convertToWorldSpace({0, 0}), {70, 40});
  n->setScale(1);
  n->setRotation(90);  // clockwise: local +x points down
  // This point is 10 to the right of the anchor, and a clockwise quarter turn puts it 10 below, at
  // (110, 50).
  expectNear(n->convertToWorldSpace({30, 10}), {110, 50});
  n->setScaleX(-1);  // mirrored
  n->setRotation(0);
  // The same offset of +10 is flipped to -10, giving x = 100.
  expectNear(n->convertToWorldSpace({30, 10}), {100, 60});
}

TEST(Transform, WorldToNodeInvertsNodeToWorld) {
  HeadlessRunner r;
  auto a = Node::create();
  a->setPosition(300, 200);
  a->setRotation(30);
  // Unequal scales above a rotated child skew its space, so the inverse has to undo the whole
  // chain, not just angles and sizes one by one.
  a->setScale(1.5, 0.5);
  auto b = Node::create();
  b->setContentSize({10, 10});
  b->setAnchorPoint({1, 0});
  b->setPosition(-20, 7);
  b->setRotation(-45);
  a->addChild(b);
  Vec2 local{3, 4};
  expectNear(b->convertToNodeSpace(b->convertToWorldSpace(local)), local);
}

TEST(Transform, BoundingBoxInParentSpace) {
  HeadlessRunner r;
  auto n = Node::create();
  n->setContentSize({100, 50});
  n->setAnchorPoint({0.5, 0.5});
  n->setPosition(200, 100);
  Rect b = n->getBoundingBox();
  // 200 - 0.5 * 100 = 150, and below 100 - 0.5 * 50 = 75.
  EXPECT_DOUBLE_EQ(b.minX(), 150);
  EXPECT_DOUBLE_EQ(b.minY(), 75);
  EXPECT_DOUBLE_EQ(b.size.width, 100);
  n->setRotation(90);
  b = n->getBoundingBox();
  // A quarter turn swaps width and height, up to rounding.
  EXPECT_NEAR(b.size.width, 50, 1e-9);
  EXPECT_NEAR(b.size.height, 100, 1e-9);
}
