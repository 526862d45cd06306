// Which folder a clip comes from, how a folder becomes a frame clip or a skeleton clip, and how
// frame clips run: once, looping, faded, by their frame counts and frame times.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/sprite/Sprite.h"
#include "scene/battle/BattleFieldAttackMovie.h"
#include "tests/game/battle_clips/ClipField.h"
#include "tests/game/support/RuntimeWorld.h"

namespace {

namespace Movie = BattleFieldAttackMovie;
using cliptest::ClipField;

TEST(ClipFolders, ByAttackerSkillKindAndVariant) {
  struct Case {
    int64_t id;
    int skill, kind;
    std::optional<int> variant;
    const char* folder;
  };
  const Case cases[] = {
      // attack clips, with the second stage
      {101020, 0, 0, std::nullopt, "res/battle/act/101020_0/"},
      {103020, 1, 0, 2, "res/battle/act/103020_1_2/"},
      // hit clips by SufferStatus: 20, 21, 0 (the shown big attacks), "" counts as 1
      {101020, 0, 2, std::nullopt, "res/battle/suffer_attack/20/"},
      {101040, 0, 2, std::nullopt, "res/battle/suffer_attack/21/"},
      {101020, 1, 2, std::nullopt, "res/battle/suffer_attack/0/"},
      {150341, 0, 2, std::nullopt, "res/battle/suffer_attack/1/"},
      {101020, 3, 2, std::nullopt, "res/battle/suffer_attack/12/"},
      // attackers' own hit clips: variant 2 when none, the ordinary clip for variant 0
      {101095, 2, 2, std::nullopt, "res/battle/act/101095_2_2/"},
      {101095, 2, 2, 0, "res/battle/suffer_attack/21/"},
      {101095, 3, 2, 3, "res/battle/act/101095_3_3/"},
      {104070, 1, 2, 2, "res/battle/act/104070_1_2/"},
      {104070, 2, 2, std::nullopt, "res/battle/suffer_attack/1/"},
      {105130, 2, 2, 2, "res/battle/act/105130_2_2/"},
      {105130, 3, 2, 2, "res/battle/suffer_attack/12/"},
  };
  battletest::BattleWorld world;
  for (const Case& c : cases)
    EXPECT_EQ(Movie::clipFolder(c.id, c.skill, c.kind, c.variant), c.folder)
        << c.id << " skill " << c.skill << " kind " << c.kind;
}

TEST(ClipFolders, ASecondHitClipFolderWinsWhenItHasAFirstFrame) {
  battletest::BattleWorld world;
  gametest::ScratchDir dir;
  cliptest::writeFrames(dir.path(), "res/battle/suffer_attack2/20", 1);
  cliptest::searchFirst(world, dir.path());
  EXPECT_EQ(Movie::clipFolder(101020, 0, 2, std::nullopt), "res/battle/suffer_attack2/20/");
  EXPECT_EQ(Movie::clipFolder(101040, 0, 2, std::nullopt), "res/battle/suffer_attack/21/");
}

TEST(HitClipFrames, ListedNumbersShowTheirFramesLonger) {
  const std::pair<int, double> cases[] = {{101, 0.15}, {105, 0.15}, {102, 0.18}, {110, 0.18},
                                          {19, 0.12},  {6, 0.18},   {1, 0.04},   {12, 0.04},
                                          {20, 0.04},  {21, 0.04},  {111, 0.04}};
  for (auto [status, seconds] : cases) EXPECT_DOUBLE_EQ(Movie::sufferFrameTime(status), seconds) << status;
}

class FrameClips : public ::testing::Test {
 protected:
  gametest::ScratchDir dir;
};

TEST_F(FrameClips, AFolderPlaysAtMostItsFirstHundredFrames) {
  ClipField field;
  cliptest::writeFrames(dir.path(), "res/battle/act/150998_0", 120);
  cliptest::searchFirst(field.world(), dir.path());
  field.add(1, {.id = 150998});
  auto clip = Movie::createAttactMovie(1, 1, 0, 0, 2, 1);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->marker, 0);
  EXPECT_EQ(Movie::state().HeroList->at(1, 1)->bigAttackPhotoNum, 100);
}

TEST_F(FrameClips, ASkeletonNeedsBothFilesElseTheFolderIsFrames) {
  ClipField field;
  cliptest::writeFrames(dir.path(), "res/battle/act/150998_0", 3);
  std::ofstream(dir.path() + "/res/battle/act/150998_0/skeleton.json") << "{}";
  cliptest::searchFirst(field.world(), dir.path());
  BattleUnit& u = field.add(1, {.id = 150998});
  auto clip = Movie::createAttactMovie(1, 1, 0, 0, 2, 1);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->marker, 0);
  EXPECT_EQ(u.bigAttackPhotoNum, 3);
  // With its atlas beside it the same folder is a skeleton clip, but not for a dead attacker.
  std::ofstream(dir.path() + "/res/battle/act/150998_0/skeleton.atlas") << "";
  Movie::forgetClipFolders();
  clip = Movie::createAttactMovie(1, 1, 0, 0, 2, 1);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->marker, 2);
  u.blood = 0;
  EXPECT_FALSE(Movie::createAttactMovie(1, 1, 0, 0, 2, 1));
}

TEST_F(FrameClips, NoFolderNoClip) {
  ClipField field;
  field.add(1, {.id = 101020});
  EXPECT_FALSE(Movie::createAttactMovie(1, 1, 1, 2, 2, 1));  // hit clip 0 does not exist
  field.add(1, {.id = 150999});
  EXPECT_FALSE(Movie::createAttactMovie(1, 2, 0, 0, 2, 1));
}

TEST_F(FrameClips, AnAttackClipStartsAtTheAttackersFrontEdgeAndTurnsWithIt) {
  ClipField field;
  BattleUnit& own = field.add(1, {.id = 101030}, 400, 200);
  BattleUnit& enemy = field.add(2, {.id = 101030}, 700, 200);
  enemy.skeleton->setScaleX(-1);
  auto a = Movie::createAttactMovie(1, 1, 0, 0, 2, 1);
  auto b = Movie::createAttactMovie(2, 1, 0, 0, 1, 1);
  ASSERT_TRUE(a && b);
  // 64 x 64 frames: y = 200 + 120 / 4 - 32.
  EXPECT_EQ(a->node->getPosition(), eng::Vec2(440, 198));
  EXPECT_EQ(b->node->getPosition(), eng::Vec2(660, 198));
  EXPECT_EQ(a->node->getAnchorPoint(), eng::Vec2(0, 0));
  EXPECT_DOUBLE_EQ(a->node->getScaleX(), 1);
  EXPECT_DOUBLE_EQ(b->node->getScaleX(), -1);
  EXPECT_EQ(own.bigAttackPhotoNum, 4);
}

// A hit clip's life on the field, frame by frame: when it has gone.
double lifeOf(ClipField& field, const eng::Ptr<eng::Node>& clip, double limit) {
  field.layer()->addChild(clip);
  const double start = field.world().now();
  field.world().runUntil([&] { return clip->getParent() == nullptr; }, limit);
  return field.world().now() - start;
}

TEST_F(FrameClips, HitClipsPlayOnceLoopOrFadeByTheirNumber) {
  constexpr double kFrame = 1.0 / 60;
  ClipField field;
  field.add(1, {.id = 101020});  // normal attack 20, skill 3 12
  field.add(1, {.id = 101040});  // normal attack 21
  field.add(1, {.id = 104070});  // skill 1 its own clip with variant 2
  field.add(2, {});
  BattleUnit& a = *Movie::state().HeroList->at(1, 1);

  // 20: five frames of 0.04 s, once, then it goes.
  auto once = Movie::createAttactMovie(1, 1, 0, 2, 2, 1);
  ASSERT_TRUE(once);
  EXPECT_EQ(a.sufferAttackPhotoNum, 5);
  EXPECT_EQ(once->node->getAnchorPoint(), eng::Vec2(0.5, 0));
  EXPECT_NEAR(lifeOf(field, once->node, 2), 5 * 0.04, 2 * kFrame);

  // 21 with no variant: its last frame, faded out in 0.3 s.
  auto faded = Movie::createAttactMovie(1, 2, 0, 2, 2, 1);
  ASSERT_TRUE(faded);
  auto* sprite = dynamic_cast<eng::Sprite*>(faded->node.get());
  ASSERT_TRUE(sprite);
  const auto* last = sprite->getSpriteFrame().get();
  field.layer()->addChild(faded->node);
  field.world().runFor(0.15);
  EXPECT_EQ(sprite->getSpriteFrame().get(), last);
  EXPECT_GT(sprite->getOpacity(), 0);
  EXPECT_LT(sprite->getOpacity(), 255);
  field.world().runFor(0.2);
  EXPECT_EQ(faded->node->getParent(), nullptr);

  // 12 loops.
  auto loop = Movie::createAttactMovie(1, 1, 3, 2, 2, 1);
  ASSERT_TRUE(loop);
  EXPECT_GE(lifeOf(field, loop->node, 3), 3);
  EXPECT_EQ(a.sufferAttackPhotoNum, 6);

  // 104070's own clip of its big attack (number 0): four frames, once.
  auto own = Movie::createAttactMovie(1, 3, 1, 2, 2, 1, 2);
  ASSERT_TRUE(own);
  EXPECT_NEAR(lifeOf(field, own->node, 2), 4 * 0.04, 2 * kFrame);
}

TEST_F(FrameClips, ASecondHitClipFolderPlaysItsOwnFrames) {
  ClipField field;
  cliptest::writeFrames(dir.path(), "res/battle/suffer_attack2/20", 3);
  cliptest::searchFirst(field.world(), dir.path());
  field.add(1, {.id = 101020});
  auto clip = Movie::createAttactMovie(1, 1, 0, 2, 2, 1);
  ASSERT_TRUE(clip);
  EXPECT_EQ(Movie::state().HeroList->at(1, 1)->sufferAttackPhotoNum, 3);
  EXPECT_NEAR(lifeOf(field, clip->node, 2), 3 * 0.04, 2.0 / 60);
}

}  // namespace
