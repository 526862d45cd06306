// Bone values, world transforms, draw order and bounds of the known skeleton at known times.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TestSkeleton.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/node/Scene.h"

using namespace eng;

namespace {

constexpr Micros kStep = 100000;  // 0.1 s: known times fall on frame ends

struct SkeletonPose : ::testing::Test {
  HeadlessRunner r{kStep};
  Ptr<Scene> scene = Scene::create();
  skeltest::KnownSkeleton files;
  Ptr<SkeletonNode> sk;

  void SetUp() override {
    r.director().runWithScene(scene);
    sk = SkeletonNode::createFromFolder(files.path());
    scene->addChild(sk);
  }
  const BonePose& bone(const char* name) const { return *sk->findBone(name); }
};

void expectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.minX(), want.minX(), 1e-9);
  EXPECT_NEAR(got.minY(), want.minY(), 1e-9);
  EXPECT_NEAR(got.size.width, want.size.width, 1e-9);
  EXPECT_NEAR(got.size.height, want.size.height, 1e-9);
}

}  // namespace

TEST_F(SkeletonPose, SetupBoxLowerLeftIsTheNodesOrigin) {
  // Body box x -20..20, y 0..80; arm box x 0..20, y 60..100 in skeleton space.
  EXPECT_EQ(sk->getContentSize(), Size(40, 100));
  EXPECT_EQ(sk->getAnchorPoint(), Vec2(0, 0));
  expectRect(sk->getPoseBounds(), {0, 0, 40, 100});
  EXPECT_NEAR(bone("arm").world.tx, 10, 1e-9);
  EXPECT_NEAR(bone("arm").world.ty, 60, 1e-9);
}

TEST_F(SkeletonPose, KeyedValuesAtKnownTimes) {
  struct Case {
    int frames;
    double armAngle, bodyX, bodyScaleX;
  };
  // Arm 0 -> 90 over 1 s; body x held at 0 until the stepped key at 0.5 s; body x scale 1 -> 2.
  const Case cases[] = {{2, 18, 0, 1.2}, {4, 36, 0, 1.4}, {5, 45, 10, 1.5}, {8, 72, 10, 1.8}};
  sk->setAnimation(1, "attack", false);
  int at = 0;
  for (const Case& c : cases) {
    r.step(c.frames - at);
    at = c.frames;
    SCOPED_TRACE(c.frames);
    EXPECT_NEAR(bone("arm").rotation, c.armAngle, 1e-9);
    EXPECT_NEAR(bone("body").x, c.bodyX, 1e-9);
    EXPECT_NEAR(bone("body").scaleX, c.bodyScaleX, 1e-9);
    EXPECT_NEAR(bone("body").y, 40, 1e-9);  // setup value plus a zero offset
    // The arm's root rides on the scaled, moved body: (bodyX + scale x 10, 40 + 20).
    EXPECT_NEAR(bone("arm").world.tx, c.bodyX + c.bodyScaleX * 10, 1e-9);
    EXPECT_NEAR(bone("arm").world.ty, 60, 1e-9);
  }
  // World orientation of the arm at 0.8 s: the body's x scale times a 72 degree turn.
  double rad = 72 * std::numbers::pi / 180;
  EXPECT_NEAR(bone("arm").world.a, 1.8 * std::cos(rad), 1e-9);
  EXPECT_NEAR(bone("arm").world.b, std::sin(rad), 1e-9);
}

TEST_F(SkeletonPose, BonesKeepTheLastFrameUntilAnotherEntryKeysThem) {
  sk->setAnimation(1, "attack", false);
  r.step(11);
  EXPECT_EQ(sk->getCurrentAnimation(1), "");
  EXPECT_NEAR(bone("arm").rotation, 90, 1e-9);
  EXPECT_NEAR(bone("body").scaleX, 2, 1e-9);
  // "stand" keys only the body's turn: 0 -> 10 over 0.25 s.
  sk->setAnimation(0, "stand", true);
  r.step(1);
  EXPECT_NEAR(bone("body").rotation, 4, 1e-9);
  EXPECT_NEAR(bone("arm").rotation, 90, 1e-9);
  EXPECT_NEAR(bone("body").x, 10, 1e-9);
  // "pose" keys the arm.
  sk->setAnimation(2, "pose", true);
  r.step(1);
  EXPECT_NEAR(bone("arm").rotation, 30, 1e-9);
}

TEST_F(SkeletonPose, HigherTracksWinAndLowerOnesComeBackAfterThem) {
  sk->setAnimation(0, "pose", true);
  sk->setAnimation(1, "attack", false);
  r.step(3);
  EXPECT_NEAR(bone("arm").rotation, 27, 1e-9);
  r.step(8);  // attack over at 1.0 s; track 0 keys the arm again
  EXPECT_NEAR(bone("arm").rotation, 30, 1e-9);
}

TEST_F(SkeletonPose, MixBlendsFromTheOldPoseOverItsDuration) {
  sk->setMix("pose", "attack", 0.4);
  sk->setAnimation(1, "pose", true);
  r.step(1);
  sk->setAnimation(1, "attack", false);
  struct Case {
    int frames;
    double arm;
  };
  // pose holds 30; attack is at 18 after 0.2 s with half the mix done: 30 + (18 - 30) / 2.
  const Case cases[] = {{1, 30 + (9 - 30) * 0.25}, {2, 24}, {4, 36}, {6, 54}};
  int at = 0;
  for (const Case& c : cases) {
    r.step(c.frames - at);
    at = c.frames;
    SCOPED_TRACE(c.frames);
    EXPECT_NEAR(bone("arm").rotation, c.arm, 1e-9);
  }
}

TEST_F(SkeletonPose, DrawOrderFollowsItsKeysAndReturnsToSetup) {
  sk->setAnimation(1, "attack", false);
  r.step(4);
  EXPECT_EQ(sk->skeleton().drawOrder(), (std::vector<int>{0, 1}));
  r.step(1);
  EXPECT_EQ(sk->skeleton().drawOrder(), (std::vector<int>{1, 0}));
  r.step(6);
  EXPECT_EQ(sk->getCurrentAnimation(1), "");
  sk->setAnimation(1, "stand", true);
  r.step(1);
  EXPECT_EQ(sk->skeleton().drawOrder(), (std::vector<int>{0, 1}));
}

TEST_F(SkeletonPose, BoundsFollowThePose) {
  sk->setAnimation(1, "attack", false);
  r.step(10);
  // Arm turned 90 degrees on a body scaled 2 in x and moved 10: x -50..50, y 0..80 in
  // skeleton space; the node's origin is the setup box's lower left (-20, 0).
  expectRect(sk->getPoseBounds(), {-30, 0, 100, 80});
}

TEST_F(SkeletonPose, MirroringAndRotationTurnTheBoundingBox) {
  sk->setPosition(300, 100);
  sk->setScaleX(-1);
  expectRect(sk->getBoundingBox(), {260, 100, 40, 100});
  sk->setScaleX(1);
  sk->setRotation(90);  // clockwise: (x, y) -> (y, -x)
  expectRect(sk->getBoundingBox(), {300, 60, 100, 40});
}

TEST_F(SkeletonPose, ChildrenRideOnTheSkeleton) {
  auto bar = Node::create();
  bar->setPosition(20, 110);
  sk->addChild(bar, 5);
  sk->setPosition(300, 100);
  sk->setScaleX(-1);
  Vec2 w = bar->convertToWorldSpace({0, 0});
  EXPECT_NEAR(w.x, 280, 1e-9);
  EXPECT_NEAR(w.y, 210, 1e-9);
}

TEST_F(SkeletonPose, LoadScaleShrinksLengthsAndMoves) {
  auto half = SkeletonNode::createFromFolder(files.path(), 0.5);
  scene->addChild(half);
  EXPECT_EQ(half->getContentSize(), Size(20, 50));
  EXPECT_NEAR(half->findBone("arm")->x, 5, 1e-9);
  half->setAnimation(0, "walk", true);
  r.step(2);  // walk moves the body 20 over 0.4 s: 10 at 0.2 s, halved
  EXPECT_NEAR(half->findBone("body")->x, 5, 1e-9);
  EXPECT_NEAR(half->findBone("body")->rotation, 0, 1e-9);
}
