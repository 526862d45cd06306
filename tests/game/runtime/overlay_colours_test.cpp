// The overlays drawn: over a dark veil the retry text, the retry button and the waiting
// picture and figure keep their own colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Layer/WaitingLayer.h"
#include "engine/render/HeadlessBackend.h"
#include "socket/RetryLayer.h"
#include "tests/game/support/RuntimeWorld.h"

namespace {

class OverlayColours : public ::testing::Test {
 protected:
  OverlayColours() : world(makeBackend()) {}

  std::unique_ptr<eng::Backend> makeBackend() {
    auto b = std::make_unique<eng::HeadlessBackend>();
    frames = b.get();
    return b;
  }

  std::vector<eng::Color4B> snapshot() {
    std::vector<eng::Color4B> out;
    const auto& c = frames->canvas();
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) out.push_back(c.pixel(x, y));
    return out;
  }

  // The overlay's children drawn alone on the black screen, at the same places and moment: a
  // black veil over black changes no pixel, so the overlay must draw exactly this.
  std::vector<eng::Color4B> childrenAlone(eng::Node* overlay) {
    auto plain = eng::Node::create();
    plain->setPosition(overlay->getPosition());
    std::vector<eng::Ptr<eng::Node>> kids(overlay->getChildren().begin(), overlay->getChildren().end());
    overlay->removeFromParent(false);
    for (auto& k : kids) {
      k->removeFromParent(false);
      plain->addChild(k, k->getLocalZOrder());
    }
    world.scene()->addChild(plain);
    frames->render(world.scene(), world.director());
    return snapshot();
  }

  static int lit(const std::vector<eng::Color4B>& px) {
    int n = 0;
    for (const auto& p : px) n += (p.r + p.g + p.b > 90);
    return n;
  }

  static int differing(const std::vector<eng::Color4B>& a, const std::vector<eng::Color4B>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
      n += std::abs(a[i].r - b[i].r) > 2 || std::abs(a[i].g - b[i].g) > 2 || std::abs(a[i].b - b[i].b) > 2;
    return n;
  }

  eng::HeadlessBackend* frames = nullptr;
  gametest::RuntimeWorld world;
};

TEST_F(OverlayColours, RetryTextAndButtonKeepTheirColoursOverTheVeil) {
  auto overlay = RetryLayer::create(nullptr);
  world.scene()->addChild(overlay, 10000);
  world.step();
  auto drawn = snapshot();
  auto expected = childrenAlone(overlay.get());
  ASSERT_GT(lit(expected), 1000);  // the picture, the button and the text show
  EXPECT_EQ(differing(drawn, expected), 0);
}

TEST_F(OverlayColours, WaitingPictureAndFigureKeepTheirColoursOverTheVeil) {
  auto overlay = WaitingLayer::create();
  world.scene()->addChild(overlay);
  world.runFor(1.1);  // the veil shows after a second
  ASSERT_TRUE(overlay->veil()->isVisible());
  auto drawn = snapshot();
  auto expected = childrenAlone(overlay->veil());
  ASSERT_GT(lit(expected), 1000);
  EXPECT_EQ(differing(drawn, expected), 0);
}

}  // namespace
