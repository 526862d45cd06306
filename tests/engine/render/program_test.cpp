// Drawing programs: grey by luma weights with an alpha factor, ignoring tint and opacity, on
// sprites, nine-slices, colour layers and text; reset to normal; grey pictures made once.
#include <gtest/gtest.h>

#include "RenderStage.h"
#include "engine/sprite/LayerColor.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Label.h"

using namespace rt;

namespace {
// Draws one 8 x 8 picture of a colour through a program onto a transparent canvas.
Color4B through(const DrawProgram& program, Color4B colour) {
  Stage st;
  // With a transparent canvas the alpha read back is the picture's own. Over an opaque one, a
  // faded red would not read as alpha 51.
  st.backend->setClearColor({0, 0, 0, 0});
  auto s = Sprite::createWithTexture(solid(8, 8, colour));
  s->setAnchorPoint({0, 0});
  s->setPosition(20, 20);
  s->setProgram(program);
  st.scene->addChild(s);
  st.draw();
  // The picture covers 20 to 27 both ways, so this pixel is well inside it.
  return st.at(23, 23);
}
}  // namespace

TEST(Programs, GreyWeightsAndAlphaFactor) {
  // The expected grey is the weighted sum of the channels, capped at 255: green gives 0.7152 * 255
  // = 182, and {100, 100, 100} with weights of one gives 300, so 255. Alpha is multiplied by the
  // last factor, 255 * 0.2 = 51, and the grey stays undimmed by it.
  struct Case {
    const char* name;
    DrawProgram program;
    Color4B in;
    int grey, alpha;
  } cases[] = {
      {"grey of red is 0.2126", DrawProgram::grey(), kRed, 54, 255},
      {"grey of green", DrawProgram::grey(), kGreen, 182, 255},
      {"grey of blue", DrawProgram::grey(), kBlue, 18, 255},
      {"white stays white", DrawProgram::grey(), kWhite, 255, 255},
      {"grey keeps alpha", DrawProgram::grey(), {255, 0, 0, 128}, 54, 128},
      {"grey-fade divides alpha by five", DrawProgram::greyFade(), kRed, 54, 51},
      {"grey-fade of white", DrawProgram::greyFade(), kWhite, 255, 51},
      {"0.4/0.4/0.2 of blue", DrawProgram::parametric(0.4, 0.4, 0.2, 1), kBlue, 51, 255},
      {"0.4/0.4/0.2 of white", DrawProgram::parametric(0.4, 0.4, 0.2, 1), kWhite, 255, 255},
      {"all ones saturate", DrawProgram::parametric(1, 1, 1, 1), {100, 100, 100, 255}, 255, 255},
      {"all ones add", DrawProgram::parametric(1, 1, 1, 1), {50, 30, 20, 255}, 100, 255},
      {"alpha factor one half", DrawProgram::parametric(0, 1, 0, 0.5), kGreen, 255, 128},
  };
  for (const auto& c : cases) {
    Color4B got = through(c.program, c.in);
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(got.r, c.grey, 1) << str(got);
    // The level may be off by one from rounding, as with 127.5 for half alpha, but the three
    // channels must match exactly.
    EXPECT_EQ(got.r, got.g);
    EXPECT_EQ(got.g, got.b);
    EXPECT_NEAR(got.a, c.alpha, 1) << str(got);
  }
}

TEST(Programs, NumbersAreKeptToSixDecimals) {
  EXPECT_EQ(DrawProgram::parametric(0.2126, 0.7152, 0.0722, 1), DrawProgram::grey());
  // Both numbers differ from grey's only in the seventh decimal or beyond, so they round to the
  // same program; 0.212601 below differs in the sixth and stays distinct.
  EXPECT_EQ(DrawProgram::parametric(0.21260004, 0.7152, 0.0722, 1.0000003), DrawProgram::grey());
  EXPECT_NE(DrawProgram::parametric(0.212601, 0.7152, 0.0722, 1), DrawProgram::grey());
  EXPECT_EQ(DrawProgram::parametric(0.2126, 0.7152, 0.0722, 0.2), DrawProgram::greyFade());
  EXPECT_FALSE(DrawProgram::normal().isGrey());
}

TEST(Programs, GreyIgnoresTintAndOpacityAndResetBringsThemBack) {
  Stage st;
  auto s = Sprite::createWithTexture(solid(8, 8, kRed));
  s->setAnchorPoint({0, 0});
  s->setPosition(20, 20);
  s->setColor({0, 255, 255});  // a tint that removes all red
  st.scene->addChild(s);
  st.draw();
  // Red times a tint without red is black, which proves the tint works before the program is
  // changed.
  EXPECT_PIXEL(st, 23, 23, kBlack, 0);
  s->setProgram(DrawProgram::grey());
  // If opacity counted, 54 over the black canvas would fall to about 21.
  s->setOpacity(100);
  st.draw();
  EXPECT_PIXEL(st, 23, 23, (Color4B{54, 54, 54, 255}), 1);
  s->setProgram(DrawProgram::normal());
  // This tint leaves pure red as it is: red is multiplied by one, and the halved channels are
  // already zero.
  s->setColor({255, 128, 128});
  s->setOpacity(255);
  st.draw();
  EXPECT_PIXEL(st, 23, 23, kRed, 0);
}

TEST(Programs, ApplyToNineSlicesLayersAndText) {
  Stage st;
  auto s9 = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(solid(30, 30, kRed), {0, 0, 30, 30}));
  // Stretched from 30 to 60, the slice covers 10 to 69, so the probes at 12 and 69 fall in
  // opposite corners.
  s9->setPreferredSize({60, 60});
  s9->setAnchorPoint({0, 0});
  s9->setPosition(10, 10);
  s9->setProgram(DrawProgram::grey());
  st.scene->addChild(s9);
  auto layer = LayerColor::create({255, 0, 0, 255}, 20, 20);
  layer->setPosition(200, 10);
  layer->setProgram(DrawProgram::grey());
  st.scene->addChild(layer);
  auto label = Label::createWithTTF("国国国", fontPath(), 40);
  label->setColor({255, 0, 0});
  label->setAnchorPoint({0, 0});
  label->setPosition(300, 10);
  label->setProgram(DrawProgram::grey());
  st.scene->addChild(label);
  st.draw();
  EXPECT_PIXEL(st, 12, 12, (Color4B{54, 54, 54, 255}), 1);
  EXPECT_PIXEL(st, 69, 69, (Color4B{54, 54, 54, 255}), 1);
  EXPECT_PIXEL(st, 205, 15, (Color4B{54, 54, 54, 255}), 1);
  // The text's own colour is a tint: grey text is the grey of its white glyphs.
  int lit = 0;
  for (int y = 10; y < 10 + label->getContentSize().height; ++y)
    for (int x = 300; x < 300 + label->getContentSize().width; ++x) {
      Color4B c = st.at(x, y);
      EXPECT_TRUE(c.r == c.g && c.g == c.b) << x << "," << y << " " << str(c);
      // A red tint turned to grey would reach only 54, so pixels above 200 show that the tint was
      // left out.
      if (c.r > 200) ++lit;
    }
  // Guards against a label that draws nothing, which would pass the equal-channel check on black
  // alone.
  EXPECT_GT(lit, 30);
}

TEST(Programs, GreyPicturesAreMadeOncePerTextureAndProgram) {
  Stage st;
  auto tex = solid(8, 8, kRed);
  // Three sprites share one texture and are drawn twice, yet a single grey copy may result.
  for (int i = 0; i < 3; ++i) {
    auto s = Sprite::createWithTexture(tex);
    s->setPosition(20 + i * 20, 20);
    s->setProgram(DrawProgram::grey());
    st.scene->addChild(s);
  }
  st.draw();
  st.draw();
  EXPECT_EQ(tex->greyedCount(), 1u);
  // The address is kept to show later that adding a second program neither remakes nor moves the
  // first picture.
  const Texture2D* first = &tex->greyed(DrawProgram::grey());
  auto fade = Sprite::createWithTexture(tex);
  fade->setProgram(DrawProgram::greyFade());
  st.scene->addChild(fade);
  st.draw();
  EXPECT_EQ(tex->greyedCount(), 2u);
  EXPECT_EQ(&tex->greyed(DrawProgram::grey()), first);
  // The normal program needs no converted copy and hands back the texture itself.
  EXPECT_EQ(&tex->greyed(DrawProgram::normal()), tex.get());
}
