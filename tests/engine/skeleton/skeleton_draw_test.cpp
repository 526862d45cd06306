// Drawing a skeleton through the compositor: regions placed by the pose, draw order, mirroring,
// opacity, the grey program, and a missing page shown as the placeholder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "TestSkeleton.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/texture/TextureCache.h"

using namespace eng;

namespace {

// Bone "b" at the origin; "red" is a 20 x 10 box from x 0, "blue" a 10 x 10 box from x 10 over
// it. "turn" turns b a quarter counter-clockwise; "swap" puts red in front.
const char* kJson = R"({
  "bones": [{"name": "root"}, {"name": "b", "parent": "root"}],
  "slots": [{"name": "red", "bone": "b", "attachment": "red"},
            {"name": "blue", "bone": "b", "attachment": "blue"}],
  "attachments": {"red": {"red": {"x": 10, "y": 5, "width": 20, "height": 10}},
                  "blue": {"blue": {"x": 15, "y": 5, "width": 10, "height": 10}}},
  "animations": {
    "turn": {"bones": {"b": {"rotate": [{"time": 0, "angle": 90}]}}},
    "swap": {"drawOrder": [{"time": 0, "order": ["blue", "red"]}], "duration": 1}
  }
})";
const char* kAtlas = "page parts.png 32 16\nregion red 0 0 20 10\nregion blue 20 0 10 10\n";

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

bool same(Color4B a, Color4B b, int tol = 1) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

struct SkeletonDraw : ::testing::Test {
  skeltest::TempFolder dir;
  HeadlessBackend* backend = nullptr;
  std::unique_ptr<HeadlessRunner> runner;
  Ptr<Scene> scene = Scene::create();
  Ptr<SkeletonNode> sk;

  void SetUp() override {
    dir.write("skeleton.json", kJson);
    dir.write("skeleton.atlas", kAtlas);
    auto b = std::make_unique<HeadlessBackend>();
    backend = b.get();
    runner = std::make_unique<HeadlessRunner>(HeadlessRunner::kDefaultStep, std::move(b));
    runner->director().runWithScene(scene);
  }
  void TearDown() override { TextureCache::destroyInstance(); }

  // The page: red where the red region lies, blue in the blue one.
  void addPage() {
    std::vector<uint8_t> rgba(32 * 16 * 4, 0);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 30; ++x) {
        uint8_t* p = &rgba[(y * 32 + x) * 4];
        p[0] = x < 20 ? 255 : 0, p[2] = x < 20 ? 0 : 255, p[3] = 255;
      }
    TextureCache::getInstance().addTexture(dir.path() + "/parts.png",
                                           Texture2D::createWithRgba(32, 16, rgba.data()));
  }
  void place() {
    sk = SkeletonNode::createFromFolder(dir.path());
    sk->setPosition(100, 100);
    scene->addChild(sk);
  }
  Color4B at(int x, int y) const { return backend->canvas().pixel(x, y); }
};

}  // namespace

TEST_F(SkeletonDraw, RegionsLieOnTheirAttachmentsInDrawOrder) {
  addPage();
  place();
  runner->step();
  EXPECT_TRUE(same(at(105, 105), kRed));
  EXPECT_TRUE(same(at(115, 105), kBlue));  // blue comes later: in front
  EXPECT_TRUE(same(at(125, 105), kBlack));
  EXPECT_TRUE(same(at(105, 112), kBlack));
  sk->setAnimation(0, "swap", true);
  runner->step();
  EXPECT_TRUE(same(at(115, 105), kRed));
}

TEST_F(SkeletonDraw, MirroredAndTurnedByThePose) {
  addPage();
  place();
  sk->setScaleX(-1);
  runner->step();
  EXPECT_TRUE(same(at(95, 105), kRed));
  EXPECT_TRUE(same(at(85, 105), kBlue));
  EXPECT_TRUE(same(at(105, 105), kBlack));
  sk->setScaleX(1);
  sk->setAnimation(0, "turn", true);
  runner->step();
  // Turned about b: red now spans x -10..0, y 0..20 from the node's origin.
  EXPECT_TRUE(same(at(95, 103), kRed));
  EXPECT_TRUE(same(at(95, 115), kBlue));
  EXPECT_TRUE(same(at(105, 105), kBlack));
}

TEST_F(SkeletonDraw, OpacityAndTheGreyProgram) {
  addPage();
  place();
  sk->setOpacity(128);
  runner->step();
  EXPECT_TRUE(same(at(105, 105), {128, 0, 0, 255}));
  sk->setOpacity(255);
  sk->setProgram(DrawProgram::grey());
  runner->step();
  EXPECT_TRUE(same(at(105, 105), {54, 54, 54, 255}));
  EXPECT_TRUE(same(at(115, 105), {18, 18, 18, 255}));
  sk->setProgram(DrawProgram::normal());
  runner->step();
  EXPECT_TRUE(same(at(105, 105), kRed));
}

TEST_F(SkeletonDraw, MissingPageDrawsThePlaceholderAndTimingGoesOn) {
  testing::internal::CaptureStderr();
  place();
  sk->setAnimation(0, "swap", false);
  runner->step(70);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("parts.png"), std::string::npos);
  bool magenta = false;
  for (int x = 100; x < 120; ++x)
    for (int y = 100; y < 110; ++y) magenta = magenta || same(at(x, y), {255, 0, 255, 255}, 2);
  EXPECT_TRUE(magenta);
  EXPECT_EQ(sk->getCurrentAnimation(0), "");  // "swap" (1 s) finished as without pictures
}
