// Hit clips on the struck unit: where they stand by their number and attacker, their tag, one
// per attacker, target and skill, and their removal when they end or their status fails.
#include <gtest/gtest.h>

#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldAttackMovie.h"
#include "tests/game/battle_clips/ClipField.h"

namespace {

namespace Movie = BattleFieldAttackMovie;
using cliptest::ClipField;

// Follows a hit clip from its computed place to its removal. The first tests call sufferSite and
// clipTag alone; the rest let createSufferMovie hang clips on the target's skeleton and find them
// again by tag. For looping clips the status codes are laid first through SpecialSkills, since the
// fate of the status decides when the clip goes.
TEST(HitClipSite, ByNumberThenOffsetThenAttacker) {
  struct Case {
    int64_t id;
    int side, skill, status;
    // The variant can change the place: 101095's skill 3 with number 1 stands at (4, -30) with
    // none and (4, -130) with 3, while 0 gives (-16, 0), the same as an attacker without a place
    // of its own.
    std::optional<int> variant;
    double x, y;
  };
  // Target 80 x 120 (a fifth: 16, a quarter: 20); + toward the target's far side for side 1.
  const Case cases[] = {
      {150301, 1, 0, 1, std::nullopt, -16, 0},   {150301, 2, 0, 1, std::nullopt, 16, 0},
      {150301, 1, 0, 20, std::nullopt, 4, -50},  {150301, 2, 0, 20, std::nullopt, -4, -50},
      {150301, 1, 0, 12, std::nullopt, 14, 150}, {150301, 1, 0, 3, std::nullopt, 0, 0},
      {150301, 1, 0, 4, std::nullopt, -16, -80}, {150301, 1, 0, 15, std::nullopt, 0, 120},
      {150301, 1, 0, 10, std::nullopt, 0, 40},   {150301, 1, 0, 11, std::nullopt, 0, -40},
      {150301, 1, 0, 14, std::nullopt, 4, 20},   {150301, 2, 0, 19, std::nullopt, -14, 0},
      {150301, 1, 0, 16, std::nullopt, 24, -60}, {150301, 1, 0, 17, std::nullopt, 4, 150},
      {150301, 2, 0, 18, std::nullopt, -4, -120}, {150301, 1, 0, 6, std::nullopt, 4, 120},
      {150301, 1, 0, 7, std::nullopt, 24, -20},  {150301, 2, 0, 101, std::nullopt, -14, 0},
      {101095, 1, 3, 1, std::nullopt, 4, -30},   {101095, 1, 3, 1, 3, 4, -130},
      {101095, 1, 3, 1, 0, -16, 0},              {101085, 1, 2, 1, std::nullopt, -16, -50},
      {101075, 1, 3, 1, std::nullopt, -16, -100}, {101075, 1, 2, 1, std::nullopt, -16, -20},
      {104070, 2, 1, 1, std::nullopt, -4, 0},    {105130, 1, 2, 1, 2, -16, -100},
  };
  for (const Case& c : cases) {
    eng::Vec2 p = Movie::sufferSite(c.id, c.side, c.skill, c.status, c.variant, 80, 120);
    EXPECT_DOUBLE_EQ(p.x, c.x) << c.id << " status " << c.status;
    EXPECT_DOUBLE_EQ(p.y, c.y) << c.id << " status " << c.status;
  }
  // The fifth is rounded down.
  EXPECT_DOUBLE_EQ(Movie::sufferSite(150301, 1, 0, 1, std::nullopt, 83, 120).x, -16);
}

// The digits are attacker side and number, target side and number, then skill, so side 1 unit 2
// striking side 2 unit 3 with skill 1 gives 12231.
TEST(HitClipTag, JoinsTheDigits) {
  EXPECT_EQ(Movie::clipTag(1, 2, 2, 3, 1), 12231);
  EXPECT_EQ(Movie::clipTag(2, 5, 1, 4, 0), 25140);
}

// Counts matches instead of looking one up, so a leftover clip under the same tag would be
// noticed.
int childrenTagged(eng::Node* node, int tag) {
  int n = 0;
  for (const auto& c : node->getChildren()) n += c->getTag() == tag;
  return n;
}

TEST(HitClipOnTarget, PlacedScaledTaggedReplacedAndGoneAfterItsFrames) {
  ClipField field;
  field.add(1, {.id = 101020});
  BattleUnit& t = field.add(2, {});
  Movie::createSufferMovie(1, 1, 2, 1, 0);
  const int tag = 11210;
  ASSERT_EQ(childrenTagged(t.skeleton.get(), tag), 1);
  eng::Node* clip = t.skeleton->getChildByTag(tag);
  // The place is relative to the skeleton, not the layer: 101020's normal attack has number 20,
  // which gives (4, -50) for side 1.
  EXPECT_EQ(clip->getPosition(), eng::Vec2(4, -50));
  EXPECT_DOUBLE_EQ(clip->getScaleX(), 1.1);
  EXPECT_DOUBLE_EQ(clip->getScaleY(), 1.1);
  EXPECT_EQ(clip->getLocalZOrder(), 0);
  // Clip 20 lasts 5 x 0.04 = 0.2 s, so the first one is still showing when the second is made.
  field.world().runFor(0.1);
  // The same attacker, target and skill again: the first clip gives way.
  Movie::createSufferMovie(1, 1, 2, 1, 0);
  EXPECT_EQ(childrenTagged(t.skeleton.get(), tag), 1);
  EXPECT_NE(t.skeleton->getChildByTag(tag), clip);
  // Another skill's clip stands beside it.
  Movie::createSufferMovie(1, 1, 2, 1, 2);
  EXPECT_EQ(childrenTagged(t.skeleton.get(), 11212), 1);
  // The replacement runs its own 0.2 s from the start, which 0.25 s outlasts.
  field.world().runFor(0.25);
  EXPECT_EQ(childrenTagged(t.skeleton.get(), tag), 0);
  EXPECT_EQ(childrenTagged(t.skeleton.get(), 11212), 0);
}

TEST(HitClipOnTarget, ABigAttackOfNumberZeroDrawsNone) {
  ClipField field;
  field.add(1, {.id = 101020});
  BattleUnit& t = field.add(2, {});
  // The count is compared with its earlier value, so children the skeleton already has do not
  // matter.
  const size_t before = t.skeleton->getChildren().size();
  Movie::createSufferMovie(1, 1, 2, 1, 1);
  EXPECT_EQ(t.skeleton->getChildren().size(), before);
}

TEST(HitClipOnTarget, ALoopingClipGoesWhenItsStatusFailsToApply) {
  // 101085's skill 3 draws the looping clip 12 and lays code 9; a recorded failed roll.
  ClipField field;
  BattleUnit& a = field.add(1, {.id = 101085, .lv = 2, .skillLv = std::array<int, 3>{2, 2, 2}});
  BattleUnit& t = field.add(2, {.lv = 20});
  // The record flag and the stored roll must be in place before SpecialSkills, so that the failure
  // does not depend on chance.
  BattleFieldAttackHelper::state().ctorTable->pvpRecord = 1;
  a.randTable[2] = {0};
  const int tag = 11213;
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
  field.world().step();
  Movie::createSufferMovie(1, 1, 2, 1, 3);  // the hit's clip, drawn 0.01 s after the codes
  // Shows the clip was really drawn, so the zero below means removal.
  ASSERT_EQ(childrenTagged(t.skeleton.get(), tag), 1);
  // Shorter than one pass of clip 12, 6 x 0.04 = 0.24 s, so the clip cannot be gone because its
  // frames ran out.
  field.world().runFor(0.1);
  EXPECT_FALSE(t.skillStatus.count(9));
  EXPECT_EQ(childrenTagged(t.skeleton.get(), tag), 0);
}

TEST(HitClipOnTarget, ALoopingClipOfAnAppliedStatusStaysUntilItEnds) {
  ClipField field;
  field.add(1, {.id = 101085, .lv = 10, .skillLv = std::array<int, 3>{2, 2, 2}});
  BattleUnit& t = field.add(2, {.lv = 1});
  const int tag = 11213;
  BattleFieldAttackHelper::SpecialSkills(1, 1, 2, 1, 3, 0, 1);
  field.world().step();
  Movie::createSufferMovie(1, 1, 2, 1, 3);
  // Two full passes of the 0.24 s clip fit in here, so finding it afterwards shows that it loops.
  field.world().runFor(0.5);
  ASSERT_TRUE(t.skillStatus.count(9));
  EXPECT_EQ(childrenTagged(t.skeleton.get(), tag), 1);
  // Stops at the first step without code 9, so the clip must have gone by that same step.
  ASSERT_TRUE(field.world().runUntil([&] { return !t.skillStatus.count(9); }, 30));
  EXPECT_EQ(childrenTagged(t.skeleton.get(), tag), 0);
}

}  // namespace
