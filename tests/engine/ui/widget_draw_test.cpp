// What widgets put on the screen: the button's picture for each state, a bar's filled share,
// clipping panels, backgrounds, frame names before file names, the grey program, placeholders.
#include <gtest/gtest.h>

#include "UiStage.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"

using namespace uit;

namespace {

// Alpha is 255 in each, because near() compares alpha exactly. Black is also what the tests expect
// at a pixel that no widget covers.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kBlack{0, 0, 0, 255};

Ptr<Texture2D> solid(int w, int h, Color4B c) {
  // Four bytes a pixel, so a 40 by 20 picture takes 3200 bytes, and the loop below steps a whole
  // pixel at a time.
  std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
  for (size_t i = 0; i < rgba.size(); i += 4)
    rgba[i] = c.r, rgba[i + 1] = c.g, rgba[i + 2] = c.b, rgba[i + 3] = c.a;
  return Texture2D::createWithRgba(w, h, rgba.data());
}

// The tolerance applies to each colour channel by itself: grey 54 with tol 3 accepts 51 to 57.
// Alpha has no tolerance.
bool near(Color4B a, Color4B b, int tol = 2) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         a.a == b.a;
}

struct Drawing : ::testing::Test {
  Stage stage;
  // The pictures enter the cache under the very names the tests hand to the widgets, so this must
  // run before a widget is created. All are 40 by 20, which the probe points below rely on.
  void SetUp() override {
    auto& cache = TextureCache::getInstance();
    cache.addTexture("red.png", solid(40, 20, kRed));
    cache.addTexture("green.png", solid(40, 20, kGreen));
    cache.addTexture("blue.png", solid(40, 20, kBlue));
  }
};

}  // namespace

TEST_F(Drawing, AButtonShowsThePictureOfItsState) {
  auto b = Button::create("red.png", "green.png", "blue.png");
  b->setPosition(200, 200);
  stage.scene->addChild(b);
  EXPECT_EQ(b->getContentSize(), Size(40, 20)) << "a button takes its normal picture's size";
  // A frame has to be drawn between a change of state and the reading, or the pixel would still
  // show the state before.
  auto shown = [&] {
    stage.runner->step();
    return stage.at(200, 200);
  };
  EXPECT_TRUE(near(shown(), kRed));
  stage.press({200, 200});
  EXPECT_TRUE(near(shown(), kGreen));
  stage.release({200, 200});
  EXPECT_TRUE(near(shown(), kRed));
  b->setBright(false);
  EXPECT_TRUE(near(shown(), kBlue));
  // Brightness goes back on first, so that the blue seen next comes from setEnabled(false) alone.
  b->setBright(true);
  b->setEnabled(false);
  EXPECT_TRUE(near(shown(), kBlue));
  // Without a disabled picture a dim button is its normal one in grey (Rec. 709 luma of red).
  b->loadTextureDisabled("");
  // The button is still disabled here. Red weighs 0.2126 in the luma, and 0.2126 x 255 is about 54
  // in all three channels.
  Color4B grey = shown();
  EXPECT_TRUE(near(grey, {54, 54, 54, 255}, 3))
      << int(grey.r) << "," << int(grey.g) << "," << int(grey.b);
}

TEST_F(Drawing, AZoomingButtonGrowsWhilePressed) {
  auto b = Button::create("red.png");
  b->setPressedActionEnabled(true);
  // The zoom is added to the normal scale of 1, not used in its place. The half width goes from 20
  // to 30, so a probe 25 px from the centre tells the two sizes apart.
  b->setZoomScale(0.5);
  b->setPosition(200, 200);
  stage.scene->addChild(b);
  stage.runner->step();
  EXPECT_TRUE(near(stage.at(200 + 25, 200), kBlack))
      << "25 px right of centre lies outside 40 wide";
  stage.press({200, 200});
  stage.runner->step();
  EXPECT_TRUE(near(stage.at(200 + 25, 200), kRed)) << "1.5 times wider: 30 px each side";
  stage.release({200, 200});
  stage.runner->step();
  EXPECT_TRUE(near(stage.at(200 + 25, 200), kBlack));
}

TEST_F(Drawing, ABarShowsItsShareFromEitherSide) {
  auto bar = LoadingBar::create("red.png", 50);
  // With the anchor in the corner the bar covers x 100 to 140 and y 100 to 120. Half of it is 20
  // px, so x 105 and x 135 each lie in a different half.
  bar->setAnchorPoint({0, 0});
  bar->setPosition(100, 100);
  stage.scene->addChild(bar);
  stage.runner->step();
  EXPECT_TRUE(near(stage.at(105, 110), kRed));
  EXPECT_TRUE(near(stage.at(135, 110), kBlack));
  bar->setDirection(LoadingBar::Direction::Right);
  stage.runner->step();
  EXPECT_TRUE(near(stage.at(105, 110), kBlack));
  EXPECT_TRUE(near(stage.at(135, 110), kRed));
  // A percent above the range is clamped to 100, not refused or stored as given.
  bar->setPercent(250);
  EXPECT_EQ(bar->getPercent(), 100);
  // The direction is still Right, so x 135 is in the part that fills first. Black there means
  // nothing of the bar is left.
  bar->setPercent(0);
  stage.runner->step();
  EXPECT_TRUE(near(stage.at(135, 110), kBlack));
}

TEST_F(Drawing, AClippingPanelShowsItsChildrenOnlyInsideItsBox) {
  auto p = Layout::create();
  // The panel's box runs from 100 to 200 both ways, so the probe at 150 is inside it and the one
  // at 250 outside.
  p->setContentSize({100, 100});
  p->setPosition(100, 100);
  p->setBackGroundColor({0, 0, 255});
  p->setBackGroundColorOpacity(255);
  auto img = ImageView::create("red.png");
  // The widget has to stop following its picture's 40 by 20 before it can take the size set next.
  // Centred on scene point (200, 200), 300 px reach from 50 to 350 and cover both probes.
  img->ignoreContentAdaptWithSize(false);
  img->setContentSize({300, 300});
  img->setPosition(100, 100);
  p->addChild(img);
  stage.scene->addChild(p);
  stage.runner->step();
  EXPECT_TRUE(near(stage.at(150, 150), kRed)) << "the stretched picture over the blue background";
  EXPECT_TRUE(near(stage.at(250, 250), kRed)) << "no clipping yet";
  p->setClippingEnabled(true);
  stage.runner->step();
  EXPECT_TRUE(near(stage.at(150, 150), kRed));
  EXPECT_TRUE(near(stage.at(250, 250), kBlack));
  img->setVisible(false);
  stage.runner->step();
  EXPECT_TRUE(near(stage.at(150, 150), kBlue));
}

TEST_F(Drawing, AnImageTriesTheFrameCacheBeforeTheFileAndGreysOnRequest) {
  // The frame shares its name with the cached red file but is green and 20 by 20, so both colour
  // and size tell which source was used.
  SpriteFrameCache::getInstance().addSpriteFrame(
      SpriteFrame::create(solid(20, 20, kGreen), {0, 0, 20, 20}), "red.png");
  auto img = ImageView::create("red.png");
  img->setPosition(300, 300);
  stage.scene->addChild(img);
  stage.runner->step();
  EXPECT_TRUE(near(stage.at(300, 300), kGreen)) << "the frame named red.png wins over the file";
  EXPECT_EQ(img->getContentSize(), Size(20, 20));
  // Local goes past the frame of the same name and takes the file.
  img->loadTexture("red.png", TextureResType::Local);
  stage.runner->step();
  EXPECT_TRUE(near(stage.at(300, 300), kRed));
  img->setProgram(DrawProgram::grey());
  stage.runner->step();
  EXPECT_TRUE(near(stage.at(300, 300), {54, 54, 54, 255}, 3));
}

TEST_F(Drawing, AMissingPictureIsAVisiblePlaceholderNotACrash) {
  auto img = ImageView::create("res/resource/images/no/such/picture.png");
  img->setPosition(400, 400);
  stage.scene->addChild(img);
  stage.runner->step();
  EXPECT_GT(img->getContentSize().width, 0);
  Color4B c = stage.at(400, 400);
  EXPECT_FALSE(near(c, kBlack)) << "something visible stands in";
  // Plist asks for a frame and nothing else. This image is never put on the scene; a size above
  // zero is enough to show that it got a placeholder.
  auto frameOnly = ImageView::create("no_such_frame.png", TextureResType::Plist);
  EXPECT_GT(frameOnly->getContentSize().width, 0);
}
