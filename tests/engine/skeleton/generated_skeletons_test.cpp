// The generated skeleton folders: every animation the battle and the waiting figure request,
// hit events inside their attacks, regions found in the atlas, and the page picture in place.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"
#include "engine/skeleton/SkeletonNode.h"

using namespace eng;

namespace {

const std::string kRes = std::string(GAME_ROOT_DIR) + "/res/";

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& path) {
  // A PNG starts with an 8-byte signature, then the 4-byte length and 4-byte name of its first
  // chunk, so width is at offset 16 and height at 20, high byte first. Bytes 0, 0, 1, 64 give 320.
  // A file that is absent, short or not a PNG gives {0, 0}, which then fails the size comparison.
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), 24);
  if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  auto be = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
  return {be(16), be(20)};
}

// folder must end in a slash, because the page's file name is appended to it directly. A failed
// ASSERT leaves only this helper, not the test that called it.
void expectDrawable(const SkeletonNode& sk, const std::string& folder) {
  ASSERT_TRUE(sk.isLoaded());
  ASSERT_TRUE(sk.hasAtlas());
  const SkeletonAtlas& atlas = *sk.atlas();
  // The size check reads only pages[0], so it relies on there being exactly one page.
  ASSERT_EQ(atlas.atlas.pages.size(), 1u);
  auto [w, h] = pngSize(folder + atlas.atlas.pages[0].file);
  EXPECT_EQ(w, atlas.atlas.pages[0].width);
  EXPECT_EQ(h, atlas.atlas.pages[0].height);
  for (const SlotData& slot : sk.skeleton().data().slots)
    for (const RegionAttachment& a : slot.attachments)
      EXPECT_NE(atlas.atlas.findRegion(a.region), nullptr) << a.region;
}

struct Generated : ::testing::Test {
  // Members are built in the order they are declared, so the runner exists before Scene::create is
  // called. googletest makes a new fixture for each test, so no scene or figure carries over.
  HeadlessRunner r{16667};
  Ptr<Scene> scene = Scene::create();
  void SetUp() override { r.director().runWithScene(scene); }
};

}  // namespace

TEST_F(Generated, SampleHeroHasEveryAnimationTheBattleRequests) {
  auto sk = SkeletonNode::createFromFolder(kRes + "battle/act/101020");
  expectDrawable(*sk, kRes + "battle/act/101020/");
  for (const char* name : {"stand", "walk", "attack", "attack1", "attack2", "attack3", "die", "win",
                           "suffer_attack", "attack2_2", "attack1_1"})
    EXPECT_TRUE(sk->hasAnimation(name)) << name;
  // A standing figure of plausible size, its feet on the node's origin line.
  EXPECT_GT(sk->getContentSize().height, 100);
  EXPECT_LT(sk->getContentSize().height, 220);
  EXPECT_NEAR(sk->getPoseBounds().minY(), 0, 1e-9);
}

TEST_F(Generated, EachAttackHitsWithItsOwnEventBeforeItEnds) {
  auto sk = SkeletonNode::createFromFolder(kRes + "battle/act/101020");
  scene->addChild(sk);
  for (std::string attack : {"attack", "attack1", "attack2", "attack3"}) {
    SCOPED_TRACE(attack);
    // A new list for each attack, which is why the listener is set again every time round.
    // Comparing the whole list also fails on a second hit or one that comes after complete. For
    // attack1 it is start, event start, event events_attack1, complete, end.
    std::vector<std::string> got;
    sk->setListener([&](const SkeletonEvent& e) {
      got.push_back(std::string(e.typeName()) + (e.event.empty() ? "" : " " + e.event));
    });
    sk->setAnimation(1, attack, false);
    r.runFor(3);
    std::vector<std::string> want = {"start"};
    if (attack == "attack1") want.push_back("event start");  // the spotlight goes off first
    want.push_back("event events_" + attack);
    want.push_back("complete");
    want.push_back("end");
    EXPECT_EQ(got, want);
  }
}

TEST_F(Generated, DeathEndsAndLeavesTheFigureLying) {
  auto sk = SkeletonNode::createFromFolder(kRes + "battle/act/101020");
  scene->addChild(sk);
  // Measured before the death animation starts. Afterwards no animation is current on the track,
  // yet the last pose has to stay: a figure 200 high must end up below 150.
  double standing = sk->getPoseBounds().size.height;
  sk->setAnimation(0, "die", false);
  r.runFor(2);
  EXPECT_EQ(sk->getCurrentAnimation(0), "");
  EXPECT_LT(sk->getPoseBounds().size.height, standing * 0.75);
}

TEST_F(Generated, WaitingFigureWalks) {
  auto sk = SkeletonNode::createFromFolder(kRes + "index/loading");
  expectDrawable(*sk, kRes + "index/loading/");
  scene->addChild(sk);
  int loops = 0;
  // A looped animation reports Complete at the end of each pass and stays current, so two passes
  // within 2 seconds show that it really repeats.
  sk->setListener(
      [&](const SkeletonEvent& e) { loops += e.type == SkeletonEvent::Type::Complete; });
  ASSERT_TRUE(sk->setAnimation(0, "walk", true));
  r.runFor(2);
  EXPECT_GE(loops, 2);
  EXPECT_EQ(sk->getCurrentAnimation(0), "walk");
}

TEST_F(Generated, RecruitFiguresLoopTheirOneAnimation) {
  for (const char* girl : {"blue_girl", "red_girl"}) {
    std::string folder = kRes + "resource/images/ui/DrawCard/" + girl;
    auto sk = SkeletonNode::createFromFolder(folder);
    expectDrawable(*sk, folder + "/");
    ASSERT_TRUE(sk->hasAnimation("animation")) << girl;
    scene->addChild(sk);
    int completes = 0;
    sk->setListener([&](const SkeletonEvent& e) { completes += e.type == SkeletonEvent::Type::Complete; });
    sk->setAnimation(0, "animation", true);
    // The extra 0.1 s keeps the second Complete from falling right at the end of the run, and is
    // far too short for a third.
    r.runFor(4.1);  // two loops of 2 s
    EXPECT_EQ(completes, 2) << girl;
    EXPECT_EQ(sk->getCurrentAnimation(0), "animation");
    // Takes this figure out of the scene so that only the next one is running in the following
    // round.
    sk->removeFromParent();
  }
}
