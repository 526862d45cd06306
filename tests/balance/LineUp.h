// The line-up a player can field on entering a chapter of the campaign: which heroes, at what
// level, star, class, skill levels and worn gear.
#pragma once

#include <string>
#include <vector>

#include "common/HeroPro.h"

namespace balance {

// What the player has reached on entering a chapter.
struct Progress {
  int level = 1;       // player level, and the heroes' level
  int heroes = 3;      // line-up slots open at that level
  int star = 1;
  int totalClass = 1;
  int refined = 0;     // worn items of the current class at refine level 1, across the line-up
};

// The progress at the entry of chapter 1-8.
Progress progressAt(int chapter);
// The same for the chapter's nightmare stages, which open only at the nightmare campaign's
// level: a player who enters them is at least that level.
Progress nightmareProgressAt(int chapter);

// Stat blocks of the line-up, front row first as the pre-battle screen orders it.
std::vector<HeroPro> lineUp(const Progress& p);

// One line describing the progress, for the printed table.
std::string describe(const Progress& p);

}  // namespace balance
