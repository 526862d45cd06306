// Target selection: monsters by the Goal of their row, heroes by the Range code of the skill
// their rotation (or the caller) chooses. Random draws use the game's one generator.
#include <algorithm>

#include "common/common.h"
#include "conf/HeroES.h"
#include "conf/HeroS.h"
#include "conf/monster.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldConfig.h"

namespace BattleFieldAttackHelper {

namespace {

struct Member {
  int index;
  BattleUnit* unit;
};

bool charmed(const BattleUnit& u) { return u.skillStatus.count(5) > 0; }

// The first of the lowest blood.
std::vector<int> lowest(const std::vector<Member>& list) {
  // The strict comparison keeps the earlier member on a tie; an empty list gives an empty result.
  const Member* best = nullptr;
  for (const Member& m : list)
    if (!best || m.unit->blood < best->unit->blood) best = &m;
  return best ? std::vector<int>{best->index} : std::vector<int>{};
}

// Keeps list order and stops at n entries; left out, n takes them all, while 0 gives an empty
// result.
std::vector<int> indexes(const std::vector<Member>& list, size_t n = SIZE_MAX) {
  std::vector<int> out;
  for (const Member& m : list) {
    if (out.size() >= n) break;
    out.push_back(m.index);
  }
  return out;
}

std::vector<int> inRow(const std::vector<Member>& list, int row) {
  std::vector<int> out;
  for (const Member& m : list)
    if (m.unit->HPosition == row) out.push_back(m.index);
  return out;
}

// The rotation's choice: the entry at attackObj of the hero's cycle, or the normal attack when
// that skill is not learnt.
int rotationSkill(BattleUnit& unit, const conf::HeroExtrasRecord& extras) {
  const auto& cycle = extras.Skill1;
  // attackObj counts from 1, and the reset is written back to the unit: with a cycle of four
  // entries, 5 becomes 1.
  if (unit.attackObj < 1 || static_cast<size_t>(unit.attackObj) > cycle.size()) unit.attackObj = 1;
  int k = cycle[static_cast<size_t>(unit.attackObj) - 1];
  if (k > 0 && skillLevelOf(unit, k) <= 0) return 0;
  return k;
}

}  // namespace

// The first rule that applies wins: openAllSkill gives 1, a Guide battle gives the unit's general
// level, then skills 1 to 3 read slots 0 to 2 of SkillLv. Any other k falls back to the general
// level.
int skillLevelOf(const BattleUnit& unit, int k) {
  if (BattleFieldConfig::dataConfig().openAllSkill == 1) return 1;
  const auto& t = state().ctorTable;
  if (t && t->Type == BattleType::Guide) return unit.lvOr1();
  // The unit's own levels, as its stat block carries them.
  if (unit.SkillLv && k >= 1 && k <= 3) return (*unit.SkillLv)[static_cast<size_t>(k) - 1];
  return unit.lvOr1();
}

Aim HeroAttackSite(int side, int index, std::optional<int> forcedSkill) {
  Aim out;
  const auto& list = state().HeroList;
  BattleUnit* attacker = list ? list->at(side, index) : nullptr;
  if (!attacker) return out;
  const bool isCharmed = charmed(*attacker);
  // Sides are 1 and 2, so 3 - side is the opponent. A charmed attacker aims at its own side and is
  // kept out of the candidates below.
  out.side = isCharmed ? side : 3 - side;

  std::vector<Member> candidates, allies;
  for (int i = 1; i <= list->count(out.side); ++i) {
    BattleUnit* u = list->at(out.side, i);
    // Members keep their 1-based index in the side's list, and the loop adds them in ascending
    // order. The first and last candidate further down rely on that order.
    if (u->blood > 0 && !(isCharmed && u == attacker)) candidates.push_back({i, u});
  }
  for (int i = 1; i <= list->count(side); ++i) {
    BattleUnit* u = list->at(side, i);
    if (u->blood > 0) allies.push_back({i, u});
  }
  std::vector<int> first = indexes(candidates, 1);

  // Monster aim.
  std::vector<int> monsterAim;
  const auto* mrow = conf::monster::row(static_cast<int>(attacker->Id), attacker->HStar);
  if (mrow && mrow->Goal) {
    int goal = *mrow->Goal;
    if (goal == 2 || goal == 3) {
      // With nobody living in the wanted row, monsterAim stays empty and the first candidate is
      // used instead.
      auto row = inRow(candidates, goal);
      if (!row.empty()) monsterAim = {row.front()};
    } else if (goal == 11) {
      monsterAim = inRow(candidates, 1);
      if (!list->side(out.side).empty()) {
        // This reads the first unit of the whole side, living or not, so its row is added even
        // when that unit has fallen. Only living units of the row are aimed at.
        int firstRow = list->side(out.side).front()->HPosition;
        if (firstRow == 2 || firstRow == 3)
          for (int i : inRow(candidates, firstRow)) monsterAim.push_back(i);
      }
    } else if (goal == 21 || goal == 31) {
      monsterAim = indexes(candidates);
    }
  }

  const auto* extras = conf::HeroES::record(static_cast<int>(attacker->Id));
  // Without an extras record the Goal decides, and forcedSkill is ignored. Without candidates both
  // lists are empty, so the caller gets no targets and skill 0.
  if (!extras || candidates.empty()) {
    out.targets = monsterAim.empty() ? first : monsterAim;
    out.skill = 0;
    return out;
  }

  // A forced skill skips the rotation, so neither the level check nor the reset of attackObj takes
  // place.
  out.skill = forcedSkill ? *forcedSkill : rotationSkill(*attacker, *extras);
  const auto* record = conf::HeroS::attack(static_cast<int>(attacker->Id), out.skill);
  int range = record ? record->Range : 0;
  // The tens digit of Range picks the family and the units digit the member: 43 is family 4,
  // member 3, the attacker itself. A missing record gives 0, which ends at the first candidate.
  int family = range / 10, member = range % 10;
  int firstRow = candidates.front().unit->HPosition;
  int lastRow = candidates.back().unit->HPosition;
  auto count = [&](int row) { return inRow(candidates, row).size(); };

  std::vector<int> t;
  switch (family) {
    case 0:
      if (member >= 1 && member <= 3) {
        t = indexes(candidates, static_cast<size_t>(member));
      } else if (member == 4) {
        std::vector<Member> living;
        // This list is built anew from everyone living on the side, so unlike candidates it can
        // include a charmed attacker.
        for (int i = 1; i <= list->count(out.side); ++i)
          if (list->at(out.side, i)->blood > 0) living.push_back({i, list->at(out.side, i)});
        t = lowest(living);
      }
      break;
    case 1:
      // Rows are judged by living candidates only. Member 2 takes row 2 while all three rows are
      // occupied; once one is empty it takes the row of the first candidate.
      if (member == 1 || member == 4) t = inRow(candidates, firstRow);
      else if (member == 2)
        t = count(1) && count(2) && count(3) ? inRow(candidates, 2) : inRow(candidates, firstRow);
      else if (member == 3) t = inRow(candidates, lastRow);
      else if (member == 5 || member == 7 || member == 8) t = indexes(candidates);
      else if (member == 6) t = inRow(candidates, 1);
      break;
    case 2:
      t = indexes(candidates, static_cast<size_t>(member));
      break;
    case 3: {
      size_t n = static_cast<size_t>(member);
      // The draw happens only when there are more candidates than member; otherwise everyone is
      // taken and the generator is not advanced.
      if (n < candidates.size()) n = static_cast<size_t>(math_random(member, member + 1));
      t = indexes(candidates, n);
      break;
    }
    case 4: {
      // This family aims at the attacker's own side, charmed or not, and allies includes the
      // attacker. Shuffling works on the copy, so allies keeps its index order.
      out.side = side;
      std::vector<Member> shuffled = allies;
      if (member == 1) {
        t = indexes(allies);
      } else if (member == 2) {
        shuffle(shuffled);
        t = indexes(shuffled, 1);
      } else if (member == 3) {
        t = {index};
      } else if (member == 4) {
        t = lowest(allies);
      } else if (member == 5) {
        shuffle(shuffled);
        t = indexes(shuffled, 3);
      } else if (member == 6) {
        shuffle(shuffled);
        // Wounded allies come first in shuffled order, then unhurt ones fill up to three: with one
        // wounded and four unhurt, the result is the wounded one and two of the others.
        for (const Member& m : shuffled)
          if (m.unit->blood < m.unit->Lives && t.size() < 3) t.push_back(m.index);
        for (const Member& m : shuffled)
          if (m.unit->blood >= m.unit->Lives && t.size() < 3) t.push_back(m.index);
      }
      break;
    }
    default:
      break;
  }
  // A range that selects nobody falls back to the first candidate.
  out.targets = t.empty() ? first : t;
  return out;
}

}  // namespace BattleFieldAttackHelper
