// The grey effects drawn: known colours through each effect, the tint ignored while grey and
// back after the reset, and the program sources behind them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Utils/Shader/ShaderFrags.h"
#include "Utils/Shader/ShaderVetexs.h"
#include "Utils/ShaderEffects.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/sprite/Sprite.h"
#include "engine/texture/Texture2D.h"

namespace {

using eng::Color4B;

// The runner takes ownership of the backend, so the raw pointer is good only while this Stage
// lives. The clear colour is transparent black, so a pixel read back holds the sprite's own colour
// and alpha with nothing behind it mixed in.
struct Stage {
  eng::HeadlessBackend* backend = nullptr;
  std::unique_ptr<eng::HeadlessRunner> runner;
  eng::Ptr<eng::Scene> scene;
  Stage() {
    // The raw pointer has to be taken before the move below, which leaves b null.
    auto b = std::make_unique<eng::HeadlessBackend>();
    backend = b.get();
    backend->setClearColor({0, 0, 0, 0});
    runner = std::make_unique<eng::HeadlessRunner>(eng::HeadlessRunner::kDefaultStep, std::move(b));
    scene = eng::Scene::create();
    runner->director().runWithScene(scene);
  }
};

// The 64 pixels fill the 8 x 8 texture. With its anchor at the corner and its position at (20,
// 20), the sprite covers 20 to 28 on both axes, so the pixel (23, 23) that drawn() reads lies
// inside it, away from the edges.
eng::Ptr<eng::Sprite> solidSprite(Color4B c) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 64; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
  auto s = eng::Sprite::createWithTexture(eng::Texture2D::createWithRgba(8, 8, rgba.data()));
  s->setAnchorPoint({0, 0});
  s->setPosition(20, 20);
  return s;
}

// Each call builds its own Stage, so no effect or tint carries over from one case to the next. The
// effect is applied after the tint, and one step draws the frame that is read.
Color4B drawn(void (*effect)(eng::Node*), Color4B in, eng::Color3B tint = {255, 255, 255}) {
  Stage st;
  auto s = solidSprite(in);
  s->setColor(tint);
  st.scene->addChild(s);
  effect(s.get());
  st.runner->step();
  return st.backend->canvas().pixel(23, 23);
}

void noEffect(eng::Node*) {}
// The case table takes plain functions of one node; this wrapper makes the call with the node
// alone, which gives each channel a weight of 1.
void setShaderDefault(eng::Node* n) { ShaderEffects::setShaderEffect(n); }

TEST(ShaderEffects, KnownColoursThroughEachEffect) {
  const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
  struct Case {
    const char* name;
    void (*effect)(eng::Node*);
    Color4B in;
    int grey, alpha;
    // Applies to the grey level only; alpha is held to within 1 in each case.
    int tolerance = 1;
  } cases[] = {
      {"grey: white stays white", ShaderEffects::setGreyEffect, white, 255, 255},
      {"grey: red is 0.2126", ShaderEffects::setGreyEffect, red, 54, 255},
      // Premultiplied at alpha 100, the grey comes back within a few levels.
      {"grey keeps alpha", ShaderEffects::setGreyEffect, {0, 255, 0, 100}, 182, 100, 3},
      {"grey-fade: a fifth of the alpha", ShaderEffects::setGreyFadeEffect, white, 255, 51},
      {"0.4/0.4/0.2: blue is 0.2", ShaderEffects::setGreyEffect1, blue, 51, 255},
      {"0.4/0.4/0.2: white is 1", ShaderEffects::setGreyEffect1, white, 255, 255},
      {"skeleton grey: red is 0.2126", ShaderEffects::setGreyEffect2, red, 54, 255},
      {"no numbers: r + g + b saturates", setShaderDefault, {120, 100, 90, 255}, 255, 255},
      {"no numbers: r + g + b", setShaderDefault, {40, 30, 20, 255}, 90, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Color4B got = drawn(c.effect, c.in);
    EXPECT_NEAR(got.r, c.grey, c.tolerance);
    EXPECT_EQ(got.r, got.g);
    EXPECT_EQ(got.g, got.b);
    EXPECT_NEAR(got.a, c.alpha, 1);
  }
}

// White under a red tint draws as pure red. The grey weights sum to 1, so untinted white stays
// 255; had the tint gone in first, the result would be 54.
TEST(ShaderEffects, GreyIgnoresTheTintAndTheResetBringsItBack) {
  const Color4B white{255, 255, 255, 255};
  const eng::Color3B red{255, 0, 0};
  Color4B tinted = drawn(noEffect, white, red);
  EXPECT_EQ(tinted.r, 255);
  EXPECT_EQ(tinted.g, 0);
  Color4B grey = drawn(ShaderEffects::setGreyEffect, white, red);
  EXPECT_EQ(grey.r, 255);
  EXPECT_EQ(grey.g, 255);
  // drawn() takes a plain function pointer, so this lambda must capture nothing.
  Color4B reset = drawn([](eng::Node* n) {
    ShaderEffects::setGreyEffect(n);
    ShaderEffects::resetGLState(n);
  }, white, red);
  EXPECT_EQ(reset.r, 255);
  EXPECT_EQ(reset.g, 0);
  EXPECT_EQ(reset.b, 0);
}

TEST(ShaderEffects, ProgramsFromTheirSources) {
  using ShaderEffects::buildProgram;
  const char* v = ShaderVetexs::PosTextureColor_noMVP;
  EXPECT_EQ(buildProgram(v, ShaderFrags::Normal), eng::DrawProgram::normal());
  EXPECT_EQ(buildProgram(v, ShaderFrags::GreyScale), eng::DrawProgram::grey());
  EXPECT_EQ(buildProgram(ShaderVetexs::PosTextureColor_noMVP2, ShaderFrags::GreyScale),
            eng::DrawProgram::grey());
  EXPECT_EQ(buildProgram(v, ShaderFrags::GreyAndFade), eng::DrawProgram::greyFade());
  // The template filled with six decimals: the same numbers as the parametric program.
  std::string filled = ShaderFrags::fillFrag2(0.4, 0.4, 0.2, 1);
  EXPECT_NE(filled.find("vec3(0.400000, 0.400000, 0.200000)"), std::string::npos);
  EXPECT_NE(filled.find("c.a * 1.000000"), std::string::npos);
  EXPECT_EQ(buildProgram(v, filled), eng::DrawProgram::parametric(0.4, 0.4, 0.2, 1));
  // Six decimals turn 0.2126004 into 0.212600, so the filled text carries exactly the grey weights
  // and the two programs compare equal.
  EXPECT_EQ(buildProgram(v, ShaderFrags::fillFrag2(0.2126004, 0.7152, 0.0722, 1)),
            eng::DrawProgram::grey());
  // Anything else draws normally.
  EXPECT_EQ(buildProgram(v, "void main() {}"), eng::DrawProgram::normal());
  // A known fragment source is not enough: the vertex source must be recognised as well.
  EXPECT_EQ(buildProgram("nope", ShaderFrags::GreyScale), eng::DrawProgram::normal());
}

}  // namespace
