// The battle's layouts hold every widget the screen looks up, and every unit id of the tables
// has a skeleton with the unit animations and hit events at times inside them.
#include <gtest/gtest.h>

#include <regex>

#include "conf/hero.h"
#include "conf/monster.h"
#include "engine/skeleton/SkeletonNode.h"
#include "lib/UiHelper.h"
#include "scene/battle/BattleWidgets.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using battletest::BattleWorld;

// The names are gathered first and checked in one pass with findOptional, so a missing widget is
// reported by name and the rest are still looked at.
TEST(BattleLayouts, EveryWidgetTheBattleNamesIsThere) {
  BattleWorld world;
  auto scene = BattleWidgets::load("resource/battle_scene.json");
  ASSERT_TRUE(scene);
  std::vector<std::string> names{"Button_vol", "Panel_top", "Panel_top_pvp", "Image_top_timeout",
                                 "Image_font_pvp_top1", "Image_font_pvp_top2", "Button_top_pause",
                                 "Image_top_gold", "Image_top_chest", "Button_middle_go"};
  // Each of the five line-up slots has six widgets told apart by the slot number at the end, such
  // as Panel_low_3, so this adds 30 names to the ten above.
  for (int i = 1; i <= 5; ++i)
    for (const char* stem : {"Panel_low_", "ProgressBar_fine", "ProgressBar_gas", "Button_",
                             "Image_fine_bg", "Image_gas_bg"})
      names.push_back(stem + std::to_string(i));
  for (const auto& n : names) EXPECT_TRUE(BattleWidgets::findOptional(scene.get(), n)) << n;
  EXPECT_EQ(BattleWidgets::findOptional(scene.get(), "Button_vol")->getTag(), 1);
  EXPECT_FALSE(BattleWidgets::findOptional(scene.get(), "Button_middle_go")->isVisible());

  auto pause = BattleWidgets::load("resource/attack_pause.json");
  ASSERT_TRUE(pause);
  for (const char* n : {"Button_out", "Button_audio", "Button_on"})
    EXPECT_TRUE(BattleWidgets::findOptional(pause.get(), n)) << n;
}

// An ASSERT here leaves only this function, so a unit whose skeleton or atlas fails to load ends
// its own check and the caller goes on to the next id. The trace puts the id on each failure.
void checkUnit(int id, bool hero) {
  SCOPED_TRACE(id);
  auto node = eng::SkeletonNode::createFromFolder("battle/act/" + std::to_string(id), 1);
  ASSERT_TRUE(node->isLoaded());
  ASSERT_TRUE(node->hasAtlas());
  std::vector<std::string> names{"stand", "walk", "attack", "die", "win", "suffer_attack"};
  if (hero) names.insert(names.end(), {"attack1", "attack2", "attack3", "attack2_2", "attack1_1"});
  for (const auto& n : names) EXPECT_TRUE(node->hasAnimation(n)) << n;
  // Group 1 is the attack's name and group 2 an optional number: events_attack2_1 gives attack2.
  // The whole event name has to match, so other events are passed over and do not count as hits.
  const std::regex hit("events_(attack[123]?)(_[0-9]+)?");
  for (const char* attack : {"attack", "attack1", "attack2", "attack3"}) {
    const auto* a = node->skeleton().data().findAnimation(attack);
    // Monsters need only the plain attack, so a numbered one they lack is skipped; for a hero the
    // name check above has already reported it.
    if (!a) continue;
    int hits = 0;
    for (const auto& e : a->events) {
      std::smatch m;
      if (!std::regex_match(e.name, m, hit)) continue;
      // A hit event has to name the animation it sits in: events_attack1 inside attack2 fails.
      EXPECT_EQ(m[1].str(), attack);
      EXPECT_GT(e.time, 0);
      EXPECT_LT(e.time, a->duration);
      ++hits;
    }
    EXPECT_GE(hits, 1) << attack;
  }
}

TEST(BattleSkeletons, EveryHeroAndMonsterHasItsAnimationsAndHits) {
  BattleWorld world;
  for (const auto& [id, rows] : conf::hero::all()) checkUnit(id, true);
  for (const auto& [id, rows] : conf::monster::all()) checkUnit(id, false);
}

}  // namespace
