// Pixel probes of the compositor: placement in y-up design space, z order, flips, sub-rectangles,
// nine-slice corners, tint and opacity, colour layers, rotation, scaling, rectangle clips, bars.
#include <gtest/gtest.h>

#include "RenderStage.h"
#include "engine/sprite/ClippingRectangleNode.h"
#include "engine/sprite/LayerColor.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

using namespace rt;

namespace {
// A 40 x 10 bar, its left end red and the rest white.
Ptr<Texture2D> redEndedBar() {
  return paint(40, 10, [](int x, int) { return x < 10 ? kRed : kWhite; });
}

Ptr<Sprite> at(const Ptr<Texture2D>& t, double x, double y) {
  auto s = Sprite::createWithTexture(t);
  s->setAnchorPoint({0, 0});
  s->setPosition(x, y);
  return s;
}
}  // namespace

TEST(Compositor, DesignSpaceHasYUpAndWholePixels) {
  Stage st;
  st.scene->addChild(at(solid(10, 10, kRed), 100, 50));
  st.draw();
  EXPECT_PIXEL(st, 100, 50, kRed, 0);
  EXPECT_PIXEL(st, 109, 59, kRed, 0);
  EXPECT_PIXEL(st, 110, 50, kBlack, 0);
  EXPECT_PIXEL(st, 100, 60, kBlack, 0);
  EXPECT_PIXEL(st, 99, 50, kBlack, 0);
  EXPECT_PIXEL(st, 100, 49, kBlack, 0);
  // Row 0 of the picture is its top: a picture red on top, blue below stands that way up.
  auto split = paint(4, 4, [](int, int y) { return y < 2 ? kRed : kBlue; });
  st.scene->addChild(at(split, 300, 300));
  st.draw();
  EXPECT_PIXEL(st, 301, 303, kRed, 0);
  EXPECT_PIXEL(st, 301, 300, kBlue, 0);
}

TEST(Compositor, ZOrderDecidesAnOverlap) {
  Stage st;
  auto red = at(solid(20, 20, kRed), 100, 100);
  auto blue = at(solid(20, 20, kBlue), 110, 110);
  st.scene->addChild(red, 1);
  st.scene->addChild(blue, 0);
  st.draw();
  EXPECT_PIXEL(st, 115, 115, kRed, 0);  // higher z on top although added first
  EXPECT_PIXEL(st, 125, 125, kBlue, 0);
  blue->setLocalZOrder(2);
  st.draw();
  EXPECT_PIXEL(st, 115, 115, kBlue, 0);
  // Equal z: the later arrival draws over.
  red->setLocalZOrder(2);
  st.draw();
  EXPECT_PIXEL(st, 115, 115, kRed, 0);
  // A child below zero draws under its parent, the others over it.
  auto parent = at(solid(20, 20, kGreen), 400, 100);
  auto under = at(solid(20, 20, kRed), 10, 0);
  auto over = at(solid(20, 20, kBlue), 0, 10);
  parent->addChild(under, -1);
  parent->addChild(over, 1);
  st.scene->addChild(parent);
  st.draw();
  EXPECT_PIXEL(st, 415, 105, kGreen, 0);
  EXPECT_PIXEL(st, 405, 115, kBlue, 0);
  EXPECT_PIXEL(st, 425, 105, kRed, 0);
}

TEST(Compositor, FlippedSpritesMirror) {
  // Left half red, right half green, top row white.
  auto tex = paint(20, 10, [](int x, int y) { return y == 0 ? kWhite : x < 10 ? kRed : kGreen; });
  struct Case {
    bool flipX, flipY;
    double scaleX;
    Color4B left, right, top;
  } cases[] = {
      {false, false, 1, kRed, kGreen, kWhite},
      {true, false, 1, kGreen, kRed, kWhite},
      {false, true, 1, kRed, kGreen, kRed},  // the white row goes to the bottom
      {false, false, -1, kGreen, kRed, kWhite},
  };
  for (const auto& c : cases) {
    Stage st;
    auto s = Sprite::createWithTexture(tex);
    s->setPosition(200, 200);  // centred anchor: covers 190..209 x 195..204
    s->setFlippedX(c.flipX);
    s->setFlippedY(c.flipY);
    s->setScaleX(c.scaleX);
    st.scene->addChild(s);
    st.draw();
    SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY << " scaleX " << c.scaleX);
    EXPECT_PIXEL(st, 191, 197, c.left, 0);
    EXPECT_PIXEL(st, 208, 197, c.right, 0);
    EXPECT_PIXEL(st, 195, 204, c.top, 0);
  }
}

TEST(Compositor, SubRectanglesAndFramesShowOnlyTheirRegion) {
  // Quadrants: top-left red, top-right green, bottom-left blue, bottom-right yellow.
  auto tex = paint(20, 20, [](int x, int y) {
    return y < 10 ? (x < 10 ? kRed : kGreen) : (x < 10 ? kBlue : kYellow);
  });
  Stage st;
  auto s = Sprite::createWithTexture(tex, {10, 0, 10, 10});
  EXPECT_EQ(s->getContentSize(), (Size{10, 10}));
  s->setAnchorPoint({0, 0});
  s->setPosition(50, 50);
  // Scaled up, bilinear filtering must not pull in the neighbours across the region's edge.
  s->setScale(4);
  st.scene->addChild(s);
  auto f = Sprite::createWithSpriteFrame(SpriteFrame::create(tex, {0, 10, 10, 10}));
  f->setAnchorPoint({0, 0});
  f->setPosition(200, 50);
  st.scene->addChild(f);
  st.draw();
  EXPECT_PIXEL(st, 50, 50, kGreen, 0);
  EXPECT_PIXEL(st, 89, 89, kGreen, 0);
  EXPECT_PIXEL(st, 70, 70, kGreen, 0);
  EXPECT_PIXEL(st, 90, 70, kBlack, 0);
  EXPECT_PIXEL(st, 205, 55, kBlue, 0);
}

TEST(Compositor, NineSliceKeepsItsCornersAtAnySize) {
  // 30 x 30 with 10-pixel caps: four coloured corners, grey edges, a white centre.
  const Color4B grey{128, 128, 128, 255};
  auto tex = paint(30, 30, [&](int x, int y) {
    bool l = x < 10, r = x >= 20, t = y < 10, b = y >= 20;
    if (t && l) return kRed;
    if (t && r) return kGreen;
    if (b && l) return kBlue;
    if (b && r) return kYellow;
    if (l || r || t || b) return grey;
    return kWhite;
  });
  struct Case {
    double w, h, cap;  // the drawn cap size
  } cases[] = {{30, 30, 10}, {100, 60, 10}, {333, 201, 10}, {12, 12, 6}};
  for (const auto& c : cases) {
    Stage st;
    auto s9 = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(tex, {0, 0, 30, 30}), {10, 10, 10, 10});
    s9->setPreferredSize({c.w, c.h});
    s9->setAnchorPoint({0, 0});
    s9->setPosition(100, 100);
    st.scene->addChild(s9);
    st.draw();
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    int x0 = 100, y0 = 100, x1 = 100 + static_cast<int>(c.w) - 1, y1 = 100 + static_cast<int>(c.h) - 1;
    int k = static_cast<int>(c.cap) - 1;
    // Corners keep their colour out to their own size, inclusive.
    EXPECT_PIXEL(st, x0, y0, kBlue, 0);
    EXPECT_PIXEL(st, x0 + k, y0 + k, kBlue, 0);
    EXPECT_PIXEL(st, x1, y0, kYellow, 0);
    EXPECT_PIXEL(st, x1 - k, y0 + k, kYellow, 0);
    EXPECT_PIXEL(st, x0, y1, kRed, 0);
    EXPECT_PIXEL(st, x0 + k, y1 - k, kRed, 0);
    EXPECT_PIXEL(st, x1, y1, kGreen, 0);
    EXPECT_PIXEL(st, x1 - k, y1 - k, kGreen, 0);
    EXPECT_PIXEL(st, x1 + 1, y1, kBlack, 0);
    EXPECT_PIXEL(st, x1, y1 + 1, kBlack, 0);
    if (c.w > 2 * c.cap + 2 && c.h > 2 * c.cap + 2) {
      EXPECT_PIXEL(st, x0 + k + 1, y0 + k + 1, kWhite, 0);
      EXPECT_PIXEL(st, (x0 + x1) / 2, (y0 + y1) / 2, kWhite, 0);
      EXPECT_PIXEL(st, (x0 + x1) / 2, y0, grey, 0);
      EXPECT_PIXEL(st, x0, (y0 + y1) / 2, grey, 0);
    }
  }
}

TEST(Compositor, TintAndOpacityMultiplyTheSource) {
  struct Case {
    Color4B tex;
    Color3B tint;
    uint8_t opacity;
    Color4B expected;  // over opaque black
  } cases[] = {
      {kWhite, {255, 128, 0}, 255, {255, 128, 0, 255}},
      {kWhite, {255, 255, 255}, 128, {128, 128, 128, 255}},
      {kWhite, {255, 128, 0}, 128, {128, 64, 0, 255}},
      {{200, 100, 50, 255}, {128, 255, 0}, 255, {100, 100, 0, 255}},
      {{255, 255, 255, 128}, {255, 255, 255}, 255, {128, 128, 128, 255}},
      {kWhite, {255, 255, 255}, 0, kBlack},
  };
  for (const auto& c : cases) {
    Stage st;
    auto s = at(solid(8, 8, c.tex), 10, 10);
    s->setColor(c.tint);
    s->setOpacity(c.opacity);
    st.scene->addChild(s);
    st.draw();
    EXPECT_PIXEL(st, 13, 13, c.expected, 1);
  }
  // A tinted, opaque sprite covers what is below it in every channel.
  Stage st;
  st.scene->addChild(at(solid(8, 8, kGreen), 10, 10));
  auto s = at(solid(8, 8, kWhite), 10, 10);
  s->setColor({255, 0, 0});
  st.scene->addChild(s);
  st.draw();
  EXPECT_PIXEL(st, 13, 13, kRed, 0);
  // Scaled (filtered, as particles are), the tint and the opacity still multiply it.
  Stage scaled;
  auto big = at(solid(8, 8, kWhite), 40, 40);
  big->setScale(2.5);
  big->setColor({255, 128, 0});
  big->setOpacity(128);
  scaled.scene->addChild(big);
  scaled.draw();
  EXPECT_PIXEL(scaled, 50, 50, (Color4B{128, 64, 0, 255}), 1);
}

TEST(Compositor, ColourLayersFillTheirBox) {
  Stage st;
  st.scene->addChild(LayerColor::create({0, 0, 255, 128}));
  auto box = LayerColor::create({255, 0, 0, 255}, 50, 20);
  box->setPosition(100, 100);
  st.scene->addChild(box);
  st.draw();
  EXPECT_PIXEL(st, 0, 0, (Color4B{0, 0, 128, 255}), 1);
  EXPECT_PIXEL(st, 1135, 639, (Color4B{0, 0, 128, 255}), 1);
  EXPECT_PIXEL(st, 100, 100, kRed, 0);
  EXPECT_PIXEL(st, 149, 119, kRed, 0);
  EXPECT_PIXEL(st, 150, 119, (Color4B{0, 0, 128, 255}), 1);
  // Turned a quarter, the box stands up.
  box->setAnchorPoint({0.5, 0.5});
  box->setPosition(300, 300);
  box->setRotation(90);
  st.draw();
  EXPECT_PIXEL(st, 300, 322, kRed, 0);
  EXPECT_PIXEL(st, 300, 278, kRed, 0);
  EXPECT_PIXEL(st, 320, 300, (Color4B{0, 0, 128, 255}), 1);
}

TEST(Compositor, AColourLayersFillIsItsOwnAndAFadeOfTheLayerReachesItsChildren) {
  Stage st;
  auto veil = LayerColor::create({0, 0, 0, 150});
  veil->addChild(at(solid(8, 8, kWhite), 10, 10));
  st.scene->addChild(veil);
  st.draw();
  EXPECT_PIXEL(st, 13, 13, kWhite, 0);
  veil->setOpacity(0);
  st.draw();
  EXPECT_PIXEL(st, 13, 13, kBlack, 0);
}

TEST(Compositor, AHeldBackendKeepsItsLastFrameAndAFlatFrameIsTold) {
  Stage st;
  st.draw();
  EXPECT_TRUE(st.backend->isFlat());
  auto box = at(solid(8, 8, kRed), 10, 10);
  st.scene->addChild(box);
  st.draw();
  EXPECT_FALSE(st.backend->isFlat());
  st.backend->setHeld(true);
  box->removeFromParent();
  st.draw();
  EXPECT_PIXEL(st, 13, 13, kRed, 0);
  st.backend->setHeld(false);
  st.draw();
  EXPECT_TRUE(st.backend->isFlat());
}

TEST(Compositor, RotationAndScaleMoveThePicture) {
  auto tex = redEndedBar();
  Stage st;
  auto s = Sprite::createWithTexture(tex);
  s->setPosition(200, 200);
  s->setRotation(90);  // clockwise: the left end goes to the top
  st.scene->addChild(s);
  auto big = Sprite::createWithTexture(tex);
  big->setAnchorPoint({0, 0});
  big->setPosition(400, 100);
  big->setScale(3);
  st.scene->addChild(big);
  st.draw();
  EXPECT_PIXEL(st, 200, 215, kRed, 2);
  EXPECT_PIXEL(st, 200, 185, kWhite, 2);
  EXPECT_PIXEL(st, 215, 200, kBlack, 0);
  EXPECT_PIXEL(st, 405, 125, kRed, 2);
  EXPECT_PIXEL(st, 519, 129, kWhite, 2);
  EXPECT_PIXEL(st, 520, 110, kBlack, 0);
  EXPECT_PIXEL(st, 450, 130, kBlack, 0);
}

TEST(Compositor, RectangleClipCutsAtItsEdge) {
  Stage st;
  auto clip = ClippingRectangleNode::create({0, 0, 50, 40});
  clip->setPosition(100, 100);
  clip->addChild(at(solid(200, 200, kWhite), -20, -20));
  st.scene->addChild(clip);
  st.draw();
  EXPECT_PIXEL(st, 100, 100, kWhite, 0);
  EXPECT_PIXEL(st, 149, 139, kWhite, 0);
  EXPECT_PIXEL(st, 150, 120, kBlack, 0);
  EXPECT_PIXEL(st, 120, 140, kBlack, 0);
  EXPECT_PIXEL(st, 99, 120, kBlack, 0);
  EXPECT_PIXEL(st, 120, 99, kBlack, 0);
  // Nested clips intersect; leaving a clip restores the outer one.
  auto inner = ClippingRectangleNode::create({30, 0, 100, 10});
  inner->addChild(at(solid(200, 200, kRed), -20, -20));
  clip->addChild(inner);
  auto after = at(solid(200, 200, kGreen), -20, 20);
  clip->addChild(after);
  st.draw();
  EXPECT_PIXEL(st, 135, 105, kRed, 0);
  EXPECT_PIXEL(st, 155, 105, kBlack, 0);
  EXPECT_PIXEL(st, 125, 105, kWhite, 0);
  EXPECT_PIXEL(st, 140, 130, kGreen, 0);
  EXPECT_PIXEL(st, 140, 141, kBlack, 0);
  clip->setClippingEnabled(false);
  st.draw();
  EXPECT_PIXEL(st, 170, 150, kGreen, 0);
}

TEST(Compositor, BarProgressFillsFromTheLeft) {
  Stage st;
  auto bar = ProgressTimer::create(Sprite::createWithTexture(solid(100, 10, kGreen)));
  bar->setAnchorPoint({0, 0});
  bar->setPosition(100, 100);
  st.scene->addChild(bar);
  struct Case {
    double percent;
    int lastLit;  // -1: none
  } cases[] = {{0, -1}, {30, 29}, {55.5, 55}, {100, 99}, {150, 99}, {-5, -1}};
  for (const auto& c : cases) {
    bar->setPercentage(c.percent);
    st.draw();
    SCOPED_TRACE(c.percent);
    if (c.lastLit >= 0) {
      EXPECT_PIXEL(st, 100 + c.lastLit, 105, kGreen, 0);
    }
    EXPECT_PIXEL(st, 100 + c.lastLit + 1, 105, kBlack, 0);
    EXPECT_PIXEL(st, 100, 105, c.lastLit >= 0 ? kGreen : kBlack, 0);
  }
}

TEST(Compositor, AnOpaqueFullCanvasPictureFirstTakesThePlaceOfTheClear) {
  Stage st;
  auto bg = at(solid(1136, 640, kBlue), 0, 0);
  auto spot = at(solid(10, 10, kRed), 100, 100);
  st.scene->addChild(bg, -1);
  st.scene->addChild(spot);
  st.draw();
  EXPECT_TRUE(st.backend->compositor().skippedClear());
  EXPECT_PIXEL(st, 105, 105, kRed, 0);
  EXPECT_PIXEL(st, 0, 0, kBlue, 0);
  // The spot moves: the background alone repaints where it stood.
  spot->setPosition(300, 300);
  st.draw();
  EXPECT_PIXEL(st, 105, 105, kBlue, 0);
  EXPECT_PIXEL(st, 305, 305, kRed, 0);
  // Not covering, translucent, or not first: the canvas is cleared again.
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a pixel short", [&] { bg->setPosition(1, 0); }},
      {"translucent", [&] { bg->setOpacity(254); }},
      {"under a picture drawn first", [&] { st.scene->addChild(at(solid(4, 4, kGreen), 600, 600), -2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    st.draw();
    EXPECT_FALSE(st.backend->compositor().skippedClear());
    EXPECT_PIXEL(st, 305, 305, kRed, 0);
    bg->setPosition(0, 0);
    bg->setOpacity(255);
  }
  // Nothing drawn at all: the frame is still cleared.
  st.scene->removeAllChildren();
  st.draw();
  EXPECT_PIXEL(st, 305, 305, kBlack, 0);
}

TEST(Compositor, AStillTurnedPictureIsFilteredOnceAndLooksTheSame) {
  Stage st;
  auto s = Sprite::createWithTexture(redEndedBar());
  s->setPosition(200.3, 200.6);
  s->setRotation(30);
  st.scene->addChild(s);
  st.draw();
  const auto& cache = st.backend->compositor().filteredImages();
  EXPECT_EQ(cache.made(), 0u);  // drawn directly when first seen
  std::vector<Color4B> direct;
  for (int y = 170; y < 230; ++y)
    for (int x = 170; x < 230; ++x) direct.push_back(st.at(x, y));
  st.draw();
  const uint64_t made = cache.made();
  EXPECT_EQ(made, 1u);
  std::vector<Color4B> first;
  for (int y = 170; y < 230; ++y)
    for (int x = 170; x < 230; ++x) first.push_back(st.at(x, y));
  st.draw();
  EXPECT_EQ(cache.made(), made);
  size_t i = 0;
  for (int y = 170; y < 230; ++y)
    for (int x = 170; x < 230; ++x) {
      ASSERT_TRUE(same(st.at(x, y), first[i])) << x << "," << y;
      // The kept image sits within a sixteenth of a pixel of the direct one.
      ASSERT_TRUE(same(first[i], direct[i], 40)) << x << "," << y;
      ++i;
    }
  // Tint and opacity apply to the kept image; a whole-pixel move keeps it too.
  s->setOpacity(128);
  s->setPosition(210.3, 200.6);
  st.draw();
  EXPECT_EQ(cache.made(), made);
  EXPECT_PIXEL(st, 210, 200, (Color4B{128, 128, 128, 255}), 2);
  // Another angle is another picture; one left unused a while is let go.
  s->setRotation(31);
  st.draw();
  st.draw();
  EXPECT_EQ(cache.made(), made + 1);
  for (int k = 0; k < 70; ++k) st.draw();
  EXPECT_EQ(cache.size(), 1u);
}

TEST(Compositor, AStillTurnedPictureLargerThanTheCanvasKeepsItsVisiblePart) {
  // A panorama wider than the screen, turned and standing still, is filtered once more only when
  // it moves; what the canvas shows is the same either way.
  Stage st;
  auto s = Sprite::createWithTexture(paint(2400, 900, [](int x, int y) {
    return Color4B{static_cast<uint8_t>(x % 251), static_cast<uint8_t>(y % 241), 90, static_cast<uint8_t>((x + y) % 2 ? 255 : 200)};
  }));
  s->setPosition(568.4, 100.3);
  s->setRotation(7);
  st.scene->addChild(s);
  st.draw();
  const auto& cache = st.backend->compositor().filteredImages();
  EXPECT_EQ(cache.made(), 0u);
  auto grab = [&] {
    std::vector<Color4B> px;
    for (int y = 0; y < 640; y += 7)
      for (int x = 0; x < 1136; x += 7) px.push_back(st.at(x, y));
    return px;
  };
  const std::vector<Color4B> direct = grab();
  st.draw();
  EXPECT_EQ(cache.made(), 1u);
  EXPECT_LE(cache.pixels(), int64_t{1136} * 640);
  st.draw();
  EXPECT_EQ(cache.made(), 1u);
  const std::vector<Color4B> kept = grab();
  for (size_t i = 0; i < kept.size(); ++i) ASSERT_TRUE(same(kept[i], direct[i], 40)) << i;
  // A whole-pixel move shows another part: drawn directly, then kept again.
  s->setPosition(578.4, 100.3);
  st.draw();
  EXPECT_EQ(cache.made(), 1u);
  const std::vector<Color4B> moved = grab();
  st.draw();
  EXPECT_EQ(cache.made(), 2u);
  const std::vector<Color4B> movedKept = grab();
  for (size_t i = 0; i < moved.size(); ++i) ASSERT_TRUE(same(movedKept[i], moved[i], 40)) << i;
  EXPECT_FALSE(std::equal(moved.begin(), moved.end(), direct.begin(), [](Color4B a, Color4B b) { return same(a, b); }));
}

TEST(Compositor, ATurnedPictureKeepsItsWholeFilteredEdge) {
  // A long thin bar turned by an eighth: its box is mostly empty corners, and only the rows'
  // spans are filtered. What it lays down still adds up to its own area, edges included.
  Stage st;
  auto s = Sprite::createWithTexture(solid(200, 4, kWhite));
  s->setPosition(400.25, 300.5);
  s->setRotation(45);
  st.scene->addChild(s);
  st.draw();
  double lit = 0;
  for (int y = 200; y < 400; ++y)
    for (int x = 300; x < 500; ++x) lit += st.at(x, y).r / 255.0;
  EXPECT_NEAR(lit, 200 * 4, 200 * 4 * 0.02);
  EXPECT_PIXEL(st, 400, 300, kWhite, 2);
  EXPECT_PIXEL(st, 340, 260, kBlack, 0);
}

TEST(Compositor, TintAndFadeHandedDownTheVisitAreTheDisplayedOnes) {
  Stage st;
  auto outer = Node::create();
  outer->setColor({200, 100, 255});
  outer->setOpacity(200);
  auto middle = Node::create();
  middle->setColor({128, 255, 100});
  middle->setOpacity(150);
  auto pic = at(solid(10, 10, kWhite), 100, 100);
  pic->setColor({255, 200, 50});
  pic->setOpacity(220);
  outer->addChild(middle);
  middle->addChild(pic);
  st.scene->addChild(outer);
  st.draw();
  const Color3B c = pic->getDisplayedColor();
  const int a = pic->getDisplayedOpacity();
  auto over = [a](int v) { return static_cast<uint8_t>((v * a + 127) / 255); };
  EXPECT_PIXEL(st, 105, 105, (Color4B{over(c.r), over(c.g), over(c.b), 255}), 1);
  // A parent that does not cascade stops the chain for its children.
  middle->setCascadeColorEnabled(false);
  middle->setCascadeOpacityEnabled(false);
  st.draw();
  EXPECT_EQ(pic->getDisplayedColor(), (Color3B{255, 200, 50}));
  EXPECT_PIXEL(st, 105, 105, (Color4B{220, 172, 43, 255}), 1);
}
