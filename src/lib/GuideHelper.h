// Tutorial support: the scripted first battle of a new account, with its two fixed teams.
#pragma once

#include <string_view>
#include <vector>

#include "common/HeroPro.h"
#include "conf/FightEntry.h"

class GuideHelper {
 public:
  // The engine scene of the scripted first battle carries this name.
  static constexpr const char* kFirstBattleScene = "FirstBattle";
  // Id, level, star and class of each hero, joined by "|"; the heroes joined by "-".
  static constexpr std::string_view kOwnTeam =
      "101020|50|5|9-102020|50|5|9-103020|50|5|9-102025|50|5|9-103025|50|5|9";
  static constexpr std::string_view kEnemyTeam =
      "101050|50|5|9-150441|50|5|9-101090|50|5|9-101040|50|5|9-104010|50|5|9";

  // A team text as it fights: empty slots dropped, unknown ids the stand-in, battle order.
  static std::vector<conf::FightEntry> team(std::string_view text);
  // The tutorial's stat block of a team member (all three skill levels at its level).
  static HeroPro heroPro(const conf::FightEntry& entry);

  // Starts the scripted first battle without any request: the enemy team as the one wave of
  // Data::EPlayHeroList, then the battle scene of the tutorial kind.
  static void create();
};
