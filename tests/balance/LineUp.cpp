// The chapter line-ups: the starter heroes at the level, star, class, gear and refine a player
// reaches by a chapter's first stage (docs/game-data.md explains each step).
#include "tests/balance/LineUp.h"

#include <algorithm>
#include <array>

#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/HeroProCount.h"
#include "conf/Enchant.h"
#include "conf/Equip.h"
#include "conf/HeroES.h"
#include "conf/OpenLevel.h"

namespace balance {

namespace {

// The heroes summoned with 10 souls, in the order a new player fields them.
constexpr std::array<int, 5> kStarters{101045, 101120, 104070, 103020, 102030};

// Level, star, class and refined items on entering each chapter; the slots follow from the
// level. White items cannot be refined; the refined counts are what the campaign's silver and
// spare drops pay for by then (docs/game-data.md).
constexpr std::array<Progress, 8> kProgress{{
    {1, 0, 1, 1, 0},
    {7, 0, 1, 1, 0},
    {15, 0, 1, 2, 1},
    {22, 0, 2, 2, 3},
    {29, 0, 2, 3, 3},
    {35, 0, 2, 4, 1},
    {41, 0, 3, 4, 3},
    {46, 0, 3, 5, 4},
}};

// OpenLevel rows: the fourth and fifth line-up slots, and the nightmare campaign.
constexpr int kFourthSlot = 1, kFifthSlot = 2, kNightmare = 4;

int openLevel(int row) {
  const auto* r = conf::OpenLevel::row(row);
  return r ? r->Level : 0;
}

int slotsAt(int level) {
  return 3 + (level >= openLevel(kFourthSlot) ? 1 : 0) + (level >= openLevel(kFifthSlot) ? 1 : 0);
}

// Skill slots open by quality: the big attack always, skill 2 from green, skill 3 from blue at
// 20 levels below the hero.
std::array<int, 3> skillLevels(const Progress& p) {
  int quality = CardInfo::getCardQuality(p.totalClass);
  int big = p.level;
  int second = quality >= 2 ? p.level : 0;
  int third = quality >= 3 ? std::max(1, p.level - 20) : 0;
  return {big, second, third};
}

bool isWeapon(const conf::EquipRecord& e) {
  return e.Attribute.contains("PhyAtt") || e.Attribute.contains("MagAtt");
}

// The class's six items, worn where the hero's level allows. The line-up's refined items go
// round the heroes in line-up order, each hero's weapon first, then its list order: the k-th
// refined item is the (k / heroes)-th pick of hero k % heroes.
std::vector<EquipSlot> wornGear(int heroId, int place, const Progress& p) {
  std::vector<EquipSlot> out;
  const auto* rec = conf::HeroES::record(heroId);
  const auto* items = rec ? rec->equipOfClass(p.totalClass) : nullptr;
  if (!items) return out;
  const int heroes = std::max(1, p.heroes);
  const int picks = p.refined / heroes + (place < p.refined % heroes ? 1 : 0);
  std::vector<size_t> order;
  for (bool weapons : {true, false})
    for (size_t i = 0; i < items->size(); ++i) {
      const auto* e = conf::Equip::record((*items)[i]);
      if (e && isWeapon(*e) == weapons) order.push_back(i);
    }
  for (int id : *items) {
    const auto* e = conf::Equip::record(id);
    EquipSlot s;
    s.Id = id;
    s.isEquip = e && e->NeedLevel <= p.level;
    if (s.isEquip) s.EnchantLv = 0, s.EnchantExp = 0;
    out.push_back(s);
  }
  int left = picks;
  for (size_t i : order) {
    if (left == 0) break;
    const auto* e = conf::Equip::record(out[i].Id);
    if (!out[i].isEquip || conf::Enchant::refineCap(e->Color) < 1) continue;
    out[i].EnchantLv = 1;
    --left;
  }
  return out;
}

}  // namespace

Progress progressAt(int chapter) {
  Progress p = kProgress.at(static_cast<size_t>(std::clamp(chapter, 1, 8) - 1));
  p.heroes = slotsAt(p.level);
  return p;
}

Progress nightmareProgressAt(int chapter) {
  Progress p = progressAt(chapter);
  p.level = std::max(p.level, openLevel(kNightmare));
  p.heroes = slotsAt(p.level);
  return p;
}

std::vector<HeroPro> lineUp(const Progress& p) {
  std::vector<HeroPro> out;
  for (int i = 0; i < p.heroes && i < static_cast<int>(kStarters.size()); ++i) {
    int id = kStarters[static_cast<size_t>(i)];
    HeroProCount::UnitDesc d;
    d.Id = id;
    d.Star = p.star;
    d.Lv = p.level;
    d.TotalClass = p.totalClass;
    d.Quality = CardInfo::getCardQuality(p.totalClass);
    d.SkillLv = skillLevels(p);
    d.EquipList = wornGear(id, i, p);
    out.push_back(HeroProCount::getAllPro(id, d));
  }
  std::stable_sort(out.begin(), out.end(), [](const HeroPro& a, const HeroPro& b) {
    if (a.HPosition != b.HPosition) return a.HPosition < b.HPosition;
    if (a.HType != b.HType) return a.HType < b.HType;
    return a.Id < b.Id;
  });
  return out;
}

std::string describe(const Progress& p) {
  auto s = skillLevels(p);
  return "level " + std::to_string(p.level) + ", " + std::to_string(p.heroes) + " heroes, star " +
         std::to_string(p.star) + ", class " + std::to_string(p.totalClass) + ", skills " +
         std::to_string(s[0]) + "/" + std::to_string(s[1]) + "/" + std::to_string(s[2]) + ", " +
         std::to_string(p.refined) + (p.refined == 1 ? " item" : " items") + " at refine 1";
}

}  // namespace balance
