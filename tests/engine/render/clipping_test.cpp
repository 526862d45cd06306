// Stencil clipping: alpha threshold, inverted mode (round heads), nesting two deep, a missing
// stencil, and a stencil inside a rectangle clip. The stencil is never one of the children.
#include <gtest/gtest.h>

#include "RenderStage.h"
#include "engine/sprite/ClippingNode.h"
#include "engine/sprite/ClippingRectangleNode.h"
#include "engine/sprite/Sprite.h"

using namespace rt;

namespace {
// 40 x 40, opaque but for a fully transparent 20 x 20 hole in the middle.
Ptr<Texture2D> cut() {
  return paint(40, 40, [](int x, int y) {
    bool hole = x >= 10 && x < 30 && y >= 10 && y < 30;
    return hole ? Color4B{0, 0, 0, 0} : kWhite;
  });
}

Ptr<Sprite> content(double w, double h, Color4B c) {
  auto s = Sprite::createWithTexture(solid(static_cast<int>(w), static_cast<int>(h), c));
  return s;  // centred on the clipping node
}
}  // namespace

TEST(Clipping, InvertedStencilShowsTheHeadOnlyWhereTheStencilIsTransparent) {
  Stage st;
  auto clip = ClippingNode::create(Sprite::createWithTexture(cut()));
  clip->setAlphaThreshold(0);
  clip->setInverted(true);
  clip->setPosition(200, 200);  // stencil covers 180..219
  clip->addChild(content(60, 60, kGreen));  // head covers 170..229
  st.scene->addChild(clip);
  st.draw();
  EXPECT_EQ(clip->getChildrenCount(), 1u);
  EXPECT_PIXEL(st, 200, 200, kGreen, 0);  // hole
  EXPECT_PIXEL(st, 190, 190, kGreen, 0);
  EXPECT_PIXEL(st, 209, 209, kGreen, 0);
  EXPECT_PIXEL(st, 189, 200, kBlack, 0);  // opaque ring of the stencil
  EXPECT_PIXEL(st, 210, 200, kBlack, 0);
  EXPECT_PIXEL(st, 200, 181, kBlack, 0);
  EXPECT_PIXEL(st, 175, 200, kGreen, 0);  // outside the stencil nothing is opaque either
  EXPECT_PIXEL(st, 231, 200, kBlack, 0);  // outside the head
}

TEST(Clipping, AlphaThresholdDecidesWhatCountsAsInside) {
  // Alpha rises from left to right: column x has alpha x * 255 / 99.
  auto ramp = paint(100, 10, [](int x, int) { return Color4B{255, 255, 255, static_cast<uint8_t>(x * 255 / 99)}; });
  struct Case {
    double threshold;
    bool inverted;
    int firstShown, lastShown;  // columns of the stencil where content shows
  } cases[] = {
      {0, false, 1, 99},     // any alpha
      {0.5, false, 50, 99},  // alpha above one half: 50 * 255 / 99 = 128
      {1, false, 0, 99},     // the whole box, transparent pixels too
      {0.5, true, 0, 49},
  };
  for (const auto& c : cases) {
    Stage st;
    auto stencil = Sprite::createWithTexture(ramp);
    stencil->setAnchorPoint({0, 0});
    auto clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(c.threshold);
    clip->setInverted(c.inverted);
    clip->setPosition(100, 100);
    auto s = Sprite::createWithTexture(solid(100, 10, kRed));
    s->setAnchorPoint({0, 0});
    clip->addChild(s);
    st.scene->addChild(clip);
    st.draw();
    SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " inverted " << c.inverted);
    if (c.firstShown > 0) {
      EXPECT_PIXEL(st, 100 + c.firstShown - 1, 105, kBlack, 0);
    }
    EXPECT_PIXEL(st, 100 + c.firstShown, 105, kRed, 0);
    EXPECT_PIXEL(st, 100 + c.lastShown, 105, kRed, 0);
    if (c.lastShown < 99) {
      EXPECT_PIXEL(st, 100 + c.lastShown + 1, 105, kBlack, 0);
    }
  }
}

TEST(Clipping, NestsTwoDeep) {
  Stage st;
  // Outer keeps the left half of a 100 x 100 area, inner the top half: the top-left quadrant.
  auto left = Sprite::createWithTexture(solid(50, 100, kWhite));
  left->setAnchorPoint({0, 0});
  auto top = Sprite::createWithTexture(solid(100, 50, kWhite));
  top->setAnchorPoint({0, 0});
  top->setPosition(0, 50);
  auto outer = ClippingNode::create(left);
  outer->setPosition(300, 300);
  auto inner = ClippingNode::create(top);
  auto s = Sprite::createWithTexture(solid(100, 100, kBlue));
  s->setAnchorPoint({0, 0});
  inner->addChild(s);
  outer->addChild(inner);
  st.scene->addChild(outer);
  st.draw();
  EXPECT_PIXEL(st, 310, 390, kBlue, 0);
  EXPECT_PIXEL(st, 349, 350, kBlue, 0);
  EXPECT_PIXEL(st, 350, 390, kBlack, 0);
  EXPECT_PIXEL(st, 310, 349, kBlack, 0);
  EXPECT_PIXEL(st, 390, 310, kBlack, 0);
  // A sibling drawn after the nested clips is not clipped by them.
  auto after = Sprite::createWithTexture(solid(10, 10, kRed));
  after->setAnchorPoint({0, 0});
  after->setPosition(390, 310);
  st.scene->addChild(after);
  st.draw();
  EXPECT_PIXEL(st, 392, 312, kRed, 0);
}

TEST(Clipping, WithoutAStencilOnlyTheInvertedShows) {
  for (bool inverted : {false, true}) {
    Stage st;
    auto clip = ClippingNode::create();
    clip->setInverted(inverted);
    clip->setPosition(100, 100);
    clip->addChild(content(20, 20, kGreen));
    st.scene->addChild(clip);
    st.draw();
    EXPECT_PIXEL(st, 100, 100, inverted ? kGreen : kBlack, 0);
  }
}

TEST(Clipping, StencilInsideARectangleClip) {
  Stage st;
  auto rect = ClippingRectangleNode::create({0, 0, 200, 210});
  auto clip = ClippingNode::create(Sprite::createWithTexture(cut()));
  clip->setAlphaThreshold(0);
  clip->setInverted(true);
  clip->setPosition(200, 200);
  clip->addChild(content(60, 60, kGreen));
  rect->addChild(clip);
  st.scene->addChild(rect);
  st.draw();
  EXPECT_PIXEL(st, 195, 200, kGreen, 0);
  EXPECT_PIXEL(st, 200, 205, kBlack, 0);  // the rectangle ends at x 200
  EXPECT_PIXEL(st, 175, 211, kBlack, 0);  // and at y 210
  EXPECT_PIXEL(st, 175, 209, kGreen, 0);
}

TEST(Clipping, StencilFollowsTheClippingNodesTransformAndLifetime) {
  Stage st;
  auto stencil = Sprite::createWithTexture(solid(20, 20, kWhite));
  auto clip = ClippingNode::create(stencil);
  clip->addChild(content(100, 100, kRed));
  clip->setPosition(500, 300);
  clip->setScale(2);  // the stencil covers 480..519
  st.scene->addChild(clip);
  st.draw();
  EXPECT_TRUE(stencil->isRunning());
  EXPECT_PIXEL(st, 481, 300, kRed, 0);
  EXPECT_PIXEL(st, 518, 318, kRed, 0);
  EXPECT_PIXEL(st, 478, 300, kBlack, 0);
  EXPECT_PIXEL(st, 521, 300, kBlack, 0);
  clip->removeFromParent();
  EXPECT_FALSE(stencil->isRunning());
}
