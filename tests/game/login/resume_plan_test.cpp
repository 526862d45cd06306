// The tutorial-resume decision after loading: every row of the table, the finished segments,
// the unlock levels and the records that resume nothing.
#include <gtest/gtest.h>

#include "conf/OpenLevel.h"
#include "conf/TableFiles.h"
#include "scene/LoadingScene.h"

using nlohmann::json;
using Plan = LoadingScene::ResumePlan;

namespace {

// Builds a tutorial record. The keys of complete are checkpoint numbers as text, such as {"14",
// 1}, while Done is normally a number.
json guide(json done, json complete = json::object(), json jy = 0) {
  return {{"Done", done}, {"Type", 1}, {"JYIns", jy}, {"data", {{"complete", complete}, {"detail", json::object()}}}};
}

// A plan with nothing set, which is the expected result wherever there is nothing to resume.
Plan hub() { return Plan{}; }
// Passing nullopt leaves hubAngle unset, which is not the same as 0: unset keeps the current
// angle, 0 asks for that angle.
Plan step(std::optional<double> angle, bool lock, int s) {
  Plan p;
  p.hubAngle = angle;
  p.lockDropMenu = lock;
  p.guideStep = s;
  return p;
}

// The unlock levels are read from the shipped tables.
class ResumePlan : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the reader is in place when resumePlan looks
  // up an unlock level.
  static void SetUpTestSuite() { conf::setFileReader(conf::folderReader(GAME_ROOT_DIR)); }
};

struct Case {
  const char* what;
  json guide;
  int64_t level;
  Plan expected;
};

TEST_F(ResumePlan, FollowsTheTable) {
  // These three plans set fields that step() has no argument for, so they are built by hand.
  Plan firstBattle;
  firstBattle.opens = Plan::Opens::FirstBattle;
  Plan naming;
  naming.hubAngle = 0;
  naming.namingWindow = true;
  Plan saveElite;
  saveElite.save = Plan::Save{4, 55};

  // A segment counts as finished by its closing checkpoint alone: 10 is closed by 14, so having 10
  // and 13 done still resumes. In the same way 46 is closed by 50, 50 by 55 and 64 by 74. The step
  // can differ from the checkpoint, as 18 resumes at 20 and 55 at 56. Checkpoint 50 resumes only
  // with JYIns 1 and level 11 together; otherwise the plan is to save.
  const Case cases[] = {
      {"new account", guide(-1), 1, firstBattle},
      {"10 unfinished", guide(10), 3, step(0, false, 10)},
      {"10 with 14 done", guide(10, {{"14", 1}}), 3, hub()},
      {"10 with other checkpoints done", guide(10, {{"10", 1}, {"13", 1}}), 3, step(0, false, 10)},
      {"14 unfinished: naming", guide(14), 3, naming},
      {"18 locks the menu, step 20", guide(18), 4, step(0, true, 20)},
      {"22", guide(22), 5, step(0, false, 22)},
      {"36 keeps the angle, locks", guide(36), 6, step(std::nullopt, true, 36)},
      {"41 keeps the angle", guide(41), 7, step(std::nullopt, false, 41)},
      {"46 at the mystic shop's level", guide(46), 10, step(-35, false, 46)},
      {"46 below it", guide(46), 9, hub()},
      {"46 finished", guide(46, {{"50", 1}}), 30, hub()},
      {"50 elite resumable at level 11", guide(50, json::object(), 1), 11, step(0, false, 50)},
      {"50 elite resumable below 11", guide(50, json::object(), 1), 10, saveElite},
      {"50 elite not resumable", guide(50, json::object(), 0), 30, saveElite},
      {"50 finished", guide(50, {{"55", 1}}, 0), 30, hub()},
      {"55 at the treasure dungeon's level", guide(55), 13, step(-17, false, 56)},
      {"55 below it", guide(55), 12, hub()},
      {"64 at the arena's level", guide(64), 15, step(15, false, 64)},
      {"64 below it", guide(64), 14, hub()},
      {"64 finished", guide(64, {{"74", 1}}), 40, hub()},
      {"a checkpoint between segments", guide(30), 20, hub()},
      {"past the last checkpoint", guide(74), 50, hub()},
      {"done sent as a decimal whole number", guide(10.0), 3, step(0, false, 10)},
      {"done as text", guide("10"), 3, hub()},
      {"no record", json(), 3, hub()},
      {"no checkpoint", json{{"Type", 1}}, 3, hub()},
      {"complete not a table", json{{"Done", 10}, {"data", {{"complete", "14"}}}}, 3, step(0, false, 10)},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadingScene::resumePlan(c.guide, c.level), c.expected) << c.what;
}

TEST_F(ResumePlan, UnlockLevelsComeFromTheTable) {
  // Stops the test here if the row is absent, since the next line dereferences it.
  ASSERT_NE(conf::OpenLevel::row(3), nullptr);
  // The level is read from the table, so this test follows a changed table, while the fixed levels
  // 10 and 9 above would have to be edited.
  int mystic = conf::OpenLevel::row(3)->Level;
  EXPECT_EQ(LoadingScene::resumePlan(guide(46), mystic).guideStep, 46);
  EXPECT_FALSE(LoadingScene::resumePlan(guide(46), mystic - 1).guideStep);
}

}  // namespace
