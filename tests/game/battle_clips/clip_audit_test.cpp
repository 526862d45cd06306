// Every clip the skill tables name is there: each attack's clip, each hit clip number but 0,
// the attackers' own hit clips, and the skeleton clips with the animations the battle plays.
#include <gtest/gtest.h>

#include "conf/HeroS.h"
#include "conf/monsterS.h"
#include "engine/skeleton/SkeletonNode.h"
#include "scene/battle/BattleFieldAttackMovie.h"
#include "tests/game/battle_clips/ClipField.h"

namespace {

namespace Movie = BattleFieldAttackMovie;

// Checks the skill tables against the clip files on disk. The tests turn an attacker, skill, kind
// and variant into a folder through clipFolder and ask hasClip whether that folder can be drawn;
// the last test loads skeleton folders directly and inspects their animations and events.
bool hasClip(const std::string& folder) {
  Movie::forgetClipFolders();
  auto* d = eng::Director::getInstance();
  // A skeleton counts only with both files; one alone falls through to the test for a first frame.
  // The names are appended directly, so folder must end in a slash.
  if (d->fileUtils().isFileExist(folder + "skeleton.json") &&
      d->fileUtils().isFileExist(folder + "skeleton.atlas"))
    return true;
  return d->fileUtils().isFileExist(folder + "1.png");
}

TEST(ClipAudit, EveryAttackAndHitClipOfTheTablesResolves) {
  battletest::BattleWorld world;
  std::vector<std::pair<int64_t, int>> attacks;
  for (const auto& [id, rows] : conf::HeroS::all())
    for (const auto& [k, row] : rows) attacks.emplace_back(id, k);
  for (const auto& [id, rows] : conf::monsterS::all())
    for (const auto& [k, row] : rows) attacks.emplace_back(id, k);
  // Without this, empty tables would let the loop below pass with nothing checked.
  ASSERT_GT(attacks.size(), 100u);
  for (const auto& [id, k] : attacks) {
    SCOPED_TRACE(std::to_string(id) + " skill " + std::to_string(k));
    EXPECT_TRUE(hasClip(Movie::clipFolder(id, k, 0, std::nullopt)));
    const std::string hit = Movie::clipFolder(id, k, 2, std::nullopt);
    // Number 0 alone does not mean no picture: 104070's skill 1 has number 0 but resolves to its
    // own folder under act, so it must exist. Only number 0 in a shared hit folder is expected to
    // be missing.
    if (Movie::sufferStatusOf(id, k) == 0 && hit.find("/suffer_attack") != std::string::npos)
      EXPECT_FALSE(hasClip(hit)) << hit;  // the shown big attacks draw none
    else
      EXPECT_TRUE(hasClip(hit)) << hit;
  }
}

TEST(ClipAudit, TheVariantsTheHitsAskForResolve) {
  battletest::BattleWorld world;
  struct Case {
    int64_t id;
    int skill, variant;
  };
  const Case cases[] = {{104070, 1, 2}, {105160, 2, 2}, {105150, 2, 2}, {105130, 2, 2},
                        {105130, 3, 2}, {101085, 1, 0}, {101085, 2, 0}, {101095, 3, 3},
                        {101095, 2, 2}, {101085, 3, 2}, {101075, 2, 2}, {101075, 3, 2},
                        {105160, 3, 2}};
  for (const Case& c : cases) {
    const std::string folder = Movie::clipFolder(c.id, c.skill, 2, c.variant);
    // The slash limits the skip to the ordinary hit folder; a number 0 clip found under
    // suffer_attack2 or act is still checked.
    if (Movie::sufferStatusOf(c.id, c.skill) == 0 && folder.find("suffer_attack/") != std::string::npos)
      continue;
    EXPECT_TRUE(hasClip(folder)) << folder;
  }
  // Kind 0 with variant 2 is the second stage of an attack clip, here res/battle/act/103020_1_2/.
  EXPECT_TRUE(hasClip(Movie::clipFolder(103020, 1, 0, 2)));
}

TEST(ClipAudit, SkeletonClipsPlayTheirAnimations) {
  battletest::BattleWorld world;
  struct Case {
    const char* folder;
    std::vector<const char*> animations;
    // True when the row's first animation must carry hit events; any further animation must have
    // none.
    bool hit;
  };
  const Case cases[] = {
      {"101060_1", {"animation_attack1"}, false},   {"101090_1", {"animation_attack1"}, false},
      {"104060_1", {"animation_attack1"}, false},   {"103020_1", {"animation_attack1"}, true},
      {"103020_1_2", {"animation_attack1_2"}, false}, {"103025_1", {"animation_attack1"}, false},
      {"101080_3", {"animation_attack3", "animation_attack3_2"}, false},
      {"104070_2", {"animation_attack2"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    auto node = eng::SkeletonNode::createFromFolder(std::string("res/battle/act/") + c.folder, 1);
    ASSERT_TRUE(node->isLoaded());
    EXPECT_TRUE(node->hasAtlas());
    for (const char* a : c.animations) {
      // Has to stop the test on failure, because the pointer found next is used without a null
      // check.
      ASSERT_TRUE(node->hasAnimation(a)) << a;
      const auto* anim = node->skeleton().data().findAnimation(a);
      EXPECT_GT(anim->duration, 0);
      bool hits = false;
      // rfind with position 0 can match only at the start, so this is a prefix test.
      for (const auto& e : anim->events) hits |= e.name.rfind("events_", 0) == 0;
      // Equality checks both ways: 103020_1 fails without an event, and the other rows fail if
      // they have one.
      EXPECT_EQ(hits, c.hit && std::string(a) == c.animations.front()) << a;
    }
  }
}

}  // namespace
