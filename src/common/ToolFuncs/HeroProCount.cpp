// Building battle stat blocks.
#include "common/ToolFuncs/HeroProCount.h"

#include "common/CardFactory.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/Calculator.h"
#include "common/ToolFuncs/CardInfo.h"
#include "conf/monsterS.h"

namespace HeroProCount {

namespace {

constexpr int kArena = 4;
constexpr int kGuide = -1;

// The block's record from a catalogue row; only the id when the catalogue has no such row.
HeroPro fromRow(int id, int star) {
  HeroPro block;
  CardRow row = CardFactory::getInstance().getCardRawInfo(id, star);
  if (const auto* h = row.hero()) {
    // Assigns just the HeroData part; the battle fields that HeroPro adds keep their defaults
    // until getAllPro sets them.
    static_cast<HeroData&>(block) = HeroData::fromRow(*h);
  } else if (const auto* m = row.monster()) {
    static_cast<HeroData&>(block) = HeroData::fromFighter(*m);
    block.Goal = m->Goal;
    block.Des = m->Des;
  } else {
    block.Id = id;
  }
  return block;
}

}  // namespace

HeroPro getAllPro(int heroId, const std::optional<UnitDesc>& desc, int mode) {
  HeroPro block;
  if (!desc) {
    // With no description the player's own record is copied; a hero the player lacks is built from
    // the catalogue at star 1.
    if (const HeroData* own = PlayerMgr::getInstance().getHeroData(heroId))
      static_cast<HeroData&>(block) = *own;
    else
      block = fromRow(heroId, 1);
  } else {
    int id = desc->Id;
    // A monster record with a Gid is built from the row of that Gid. With a description, heroId
    // itself is not used.
    if (const auto* attack = conf::monsterS::record(id, 0); attack && attack->Gid)
      id = *attack->Gid;
    block = fromRow(id, desc->Star.value_or(1));
    // Fields the description carries replace those of the row, absent ones leave it alone. This
    // must precede the attribute total, which is computed from the block.
    if (desc->Star) block.Star = desc->Star;
    if (desc->Lv) block.Lv = desc->Lv;
    if (desc->TotalClass) block.TotalClass = desc->TotalClass;
    if (desc->Quality) block.Quality = desc->Quality;
    if (desc->SkillLv) block.SkillLv = desc->SkillLv;
    if (desc->EquipList) block.EquipList = desc->EquipList;
    if (desc->extra.is_object()) block.extra = desc->extra;
    // HStar steps in when neither the row nor the description gave a star.
    if (!block.Star && block.HStar > 0) block.Star = block.HStar;
  }
  // The mode rules run after the totals. The skill levels set for mode -1 therefore do not enter
  // them.
  block.setBattleValues(Calculator::getHeroTotalAttr(block));
  return otherUpdate(block, mode);
}

HeroPro& otherUpdate(HeroPro& block, int mode) {
  if (mode == kArena) {
    // Works in place and is not repeatable: 1000 becomes 5000, a second call makes it 25000.
    // getAllPro has already applied it.
    block.Lives *= 5;
    // Current blood follows the raised maximum, so the unit starts the fight full.
    block.blood = block.Lives;
  } else if (mode == kGuide) {
    int lv = block.lvOr1();
    block.SkillLv = std::array<int, 3>{lv, lv, lv};
  }
  return block;
}

HeroPro fromEntry(const conf::FightEntry& e, int mode) {
  UnitDesc unit;
  unit.Id = e.Id;
  unit.Star = e.Star;
  unit.Lv = e.Lv;
  unit.TotalClass = e.TotalClass;
  unit.Quality = CardInfo::getCardQuality(e.TotalClass);
  return getAllPro(e.Id, unit, mode);
}

}  // namespace HeroProCount
