// Frame animations and the progress-to action at fixed steps: which frame shows when, one delay
// or a delay per frame, once, n times or for ever, an empty sprite filled from the start.
#include <gtest/gtest.h>

#include "RenderStage.h"
#include "engine/actions/Actions.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/ProgressTo.h"
#include "engine/sprite/Sprite.h"

using namespace rt;

namespace {
std::vector<Ptr<SpriteFrame>> frames(int n) {
  auto tex = solid(10 * n, 10, kWhite);
  std::vector<Ptr<SpriteFrame>> out;
  for (int i = 0; i < n; ++i) out.push_back(SpriteFrame::create(tex, {10.0 * i, 0, 10, 10}));
  return out;
}

int shown(const Sprite& s, const std::vector<Ptr<SpriteFrame>>& fs) {
  for (size_t i = 0; i < fs.size(); ++i)
    if (s.isFrameDisplayed(fs[i].get())) return static_cast<int>(i);
  return -1;
}
}  // namespace

TEST(FrameAnimation, OneDelayPerFrameAtFixedSteps) {
  // 4 frames of 0.1 s, 0.05 s steps: each frame shows for two steps; once, then the last stays.
  Stage st(50000);
  auto fs = frames(4);
  auto s = Sprite::create();
  st.scene->addChild(s);
  EXPECT_FALSE(s->getSpriteFrame());
  auto anim = Animate::create(Animation::create(fs, 0.1));
  EXPECT_EQ(anim->getDuration(), 400000);
  s->runAction(anim);
  EXPECT_EQ(shown(*s, fs), 0);  // filled at once
  EXPECT_EQ(s->getContentSize(), (Size{10, 10}));
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) {
    st.draw();
    seen.push_back(shown(*s, fs));
  }
  // Started between frames, it advances from the next step on: 50 ms, 100 ms, ...
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 3, 3, 3}));
  EXPECT_TRUE(anim->isDone());
}

TEST(FrameAnimation, DelayPerFrameAndLoops) {
  auto fs = frames(3);
  struct Case {
    std::vector<double> delays;
    int loops;
    std::vector<std::pair<Micros, int>> at;  // elapsed -> frame
  } cases[] = {
      {{0.02, 0.05, 0.1}, 1, {{0, 0}, {19999, 0}, {20000, 1}, {69999, 1}, {70000, 2}, {170000, 2}, {999999, 2}}},
      {{0.1, 0.1, 0.1}, 2, {{0, 0}, {299999, 2}, {300000, 0}, {450000, 1}, {599999, 2}, {600000, 2}}},
      {{0.14, 0.14, 0.14}, 3, {{140000, 1}, {420000, 0}, {1259999, 2}, {1260000, 2}}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<Ptr<SpriteFrame>, double>> list;
    for (size_t i = 0; i < fs.size(); ++i) list.emplace_back(fs[i], c.delays[i]);
    auto anim = Animate::create(Animation::create(list, c.loops));
    Micros loop = 0;
    for (double d : c.delays) loop += toMicros(d);
    EXPECT_EQ(anim->getDuration(), loop * c.loops);
    for (auto [e, f] : c.at) EXPECT_EQ(anim->frameIndexAt(e), static_cast<size_t>(f)) << "at " << e;
  }
}

TEST(FrameAnimation, ForEverAndThenRemoved) {
  Stage st(100000);
  auto fs = frames(3);
  auto loop = Sprite::create();
  st.scene->addChild(loop);
  loop->runAction(RepeatForever::create(Animate::create(Animation::create(fs, 0.1))));
  std::vector<int> seen;
  for (int i = 0; i < 8; ++i) {
    st.draw();
    seen.push_back(shown(*loop, fs));
  }
  // 0.1 s, 0.2 s, then 0.3 s ends a loop exactly and the next one starts on frame 0.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2, 0, 1, 2}));

  // Played once and then removing itself.
  auto once = Sprite::create();
  st.scene->addChild(once);
  once->runAction(Sequence::create({Animate::create(Animation::create(fs, 0.1)), RemoveSelf::create()}));
  st.draw();
  st.draw();
  EXPECT_EQ(once->getParent(), st.scene.get());
  st.draw();  // 0.3 s: the last frame's time is up and the removal follows in the same frame
  EXPECT_EQ(once->getParent(), nullptr);
}

TEST(FrameAnimation, StoppedEarlyCanRestoreTheOriginalFrame) {
  Stage st(100000);
  auto fs = frames(3);
  auto before = SpriteFrame::create(solid(4, 4, kRed), {0, 0, 4, 4});
  for (bool restore : {false, true}) {
    auto s = Sprite::createWithSpriteFrame(before);
    st.scene->addChild(s);
    auto animation = Animation::create(fs, 0.1);
    animation->setRestoreOriginalFrame(restore);
    s->runAction(Animate::create(animation));
    st.draw();
    st.draw();
    s->stopAllActions();
    EXPECT_EQ(s->isFrameDisplayed(before.get()), restore);
  }
}

TEST(ProgressToAction, MovesThePercentageOverItsDuration) {
  Stage st(100000);
  auto bar = ProgressTimer::create(Sprite::createWithTexture(solid(100, 10, kGreen)));
  st.scene->addChild(bar);
  bar->setPercentage(20);
  bar->runAction(ProgressTo::create(1, 80));
  EXPECT_DOUBLE_EQ(bar->getPercentage(), 20);
  st.runner->step(5);
  EXPECT_NEAR(bar->getPercentage(), 50, 1e-9);
  st.runner->step(4);
  EXPECT_LT(bar->getPercentage(), 80);
  st.draw();
  EXPECT_DOUBLE_EQ(bar->getPercentage(), 80);
  st.runner->step(3);
  EXPECT_DOUBLE_EQ(bar->getPercentage(), 80);
  EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);
  // Downwards, and on a plain node nothing happens.
  bar->runAction(ProgressTo::create(0.2, 10));
  auto plain = Node::create();
  st.scene->addChild(plain);
  plain->runAction(ProgressTo::create(0.2, 10));
  st.runner->step(3);
  EXPECT_DOUBLE_EQ(bar->getPercentage(), 10);
}
