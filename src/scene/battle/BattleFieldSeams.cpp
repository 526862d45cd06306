// The battle's calls into neighbouring modules, each with the behaviour available today.
// Stat blocks follow the attribute formulas exactly, in whole thousandths.
#include "scene/battle/BattleFieldSeams.h"

#include "Utils/ShaderEffects.h"
#include "conf/hero.h"
#include "conf/monster.h"
#include "conf/monsterS.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/sprite/Sprite.h"
#include "lib/Data.h"

namespace BattleFieldSeams {

namespace {

// A function-local static is built on first use, so a source can be set even during static
// initialisation. It is empty until then.
std::function<std::optional<BattleHeroPro>(int64_t, std::optional<int>)>& ownSource() {
  static std::function<std::optional<BattleHeroPro>(int64_t, std::optional<int>)> f;
  return f;
}

// floor(n / d) for d > 0.
int64_t floorDiv(int64_t n, int64_t d) { return n / d - ((n % d != 0) && ((n < 0) != (d < 0))); }

// The star row a unit fights with: its hero or monster row, else the default monster.
const conf::FighterStats* rowOf(int64_t id, int star) {
  if (const auto* h = conf::hero::row(static_cast<int>(id), star)) return h;
  if (const auto* m = conf::monster::row(static_cast<int>(id), star)) return m;
  // The fallback is not chosen here: null tells getAllPro to pick it.
  return nullptr;
}

void applyMode(BattleHeroPro& p, std::optional<int> mode) {
  if (mode == BattleType::Arena) {
    // Life is multiplied after it was computed, so blood has to be raised with it: 1200 becomes
    // 6000 for both. In a guide battle the three skill levels follow the unit's level instead.
    p.Lives *= 5;
    p.blood = p.Lives;
  } else if (mode == BattleType::Guide) {
    p.SkillLv = std::array<int, 3>{p.Lv, p.Lv, p.Lv};
  }
}

}  // namespace

BattleHeroPro getAllPro(const UnitDescription& desc, std::optional<int> mode) {
  int64_t id = desc.Id;
  // A monsterS record can redirect to another row through Gid. Only the local id changes; the
  // result keeps desc.Id.
  if (const auto* s = conf::monsterS::record(static_cast<int>(id), 0); s && s->Gid) id = *s->Gid;
  int star = desc.Star;
  const conf::FighterStats* row = rowOf(id, star);
  if (!row) {
    eng::log::warn("battle: no row for unit " + std::to_string(id) + " at star " +
                   std::to_string(star) + "; it fights as 150301");
    id = 150301;
    // A star from 1 to 5 is kept for the fallback row, any other becomes 1.
    row = rowOf(id, star >= 1 && star <= 5 ? star : 1);
  }
  BattleHeroPro p;
  p.Id = desc.Id;
  p.Lv = desc.Lv;
  p.Star = desc.Star;
  p.TotalClass = desc.TotalClass;
  p.Quality = desc.Quality.value_or(getCardQuality(desc.TotalClass));
  p.SkillLv = desc.SkillLv;
  // Identity, level and skills are already filled, so a unit without any row still comes back with
  // those, but without computed stats.
  if (!row) return p;
  p.Name = row->Name;
  p.HStar = row->HStar;
  p.HPosition = row->HPosition;
  p.HType = row->HType;
  // Level 1 adds no growth. A strength of 20.5 growing by 1.25 is 20.5 + 11.25 = 31.75 at level
  // 10, floored to 31 before other stats use it.
  const int64_t up = desc.Lv - 1;
  // Primaries at the level: floor(value + (Lv - 1) x grow).
  int64_t str = (row->Strength + row->SValue * up).floor();
  int64_t body = (row->BodyStep + row->BValue * up).floor();
  int64_t vit = (row->Vitality + row->VValue * up).floor();
  p.Strengths = str;
  p.BodySteps = body;
  p.Vitalitys = vit;
  p.Lives = (row->Live + conf::Milli::whole(str * 18)).floor();
  p.blood = p.Lives;
  p.PhyAtts = conf::Milli::whole(
      floorDiv(row->PhyAtt.thousandths + str * 1000 + body * 600, 1000));
  // Base + strength / 6 + body / 12 over one denominator, so rounding happens once: base 10,
  // strength 35 and body 23 give 213000 / 12000 = 17, where flooring each part would give 16.
  p.PhyDefs = conf::Milli::whole(
      floorDiv(row->PhyDef.thousandths * 12 + str * 2000 + body * 1000, 12000));
  p.MagAtts = conf::Milli::whole(floorDiv(row->MagAtt.thousandths + vit * 2600, 1000));
  p.MagDefs = conf::Milli::whole(floorDiv(row->MagDef.thousandths + vit * 200, 1000));
  // Whole hundreds count: primaries summing to 250 give 52.
  p.PowerRegs = 50 + floorDiv(vit + body + str, 100);
  p.LifeRegs = 50 + floorDiv((vit + str) * 6, 100);
  p.Dodges = row->Dodge.floor();
  p.Speeds = row->Speed;
  // Comes last because the arena multiplies the finished Lives.
  applyMode(p, mode);
  return p;
}

void setOwnHeroSource(std::function<std::optional<BattleHeroPro>(int64_t, std::optional<int>)> f) {
  ownSource() = std::move(f);
}

std::optional<BattleHeroPro> getOwnHeroPro(int64_t heroId, std::optional<int> mode) {
  // A set source has the final word, even when it returns nothing; the warning is only for having
  // no source.
  if (ownSource()) return ownSource()(heroId, mode);
  eng::log::warn("battle: the player model holds no hero " + std::to_string(heroId));
  return std::nullopt;
}

int getCardQuality(int totalClass) {
  // Tested from the top down: 0 and 1 give 1, 2 and 3 give 2, 4 to 6 give 3, and 7 upward gives 4.
  if (totalClass >= 7) return 4;
  if (totalClass >= 4) return 3;
  if (totalClass >= 2) return 2;
  return 1;
}

std::string getItemIconFrame(int64_t) { return "res/resource/images/ui/common/icon_frame_1.png"; }

std::string getCardIconName(int64_t itemId) { return "s_" + std::to_string(itemId) + ".png"; }

void createPieceCorner(eng::Node*) {}

void setGreyEffect(eng::Node* node) {
  if (node) ShaderEffects::setGreyEffect(node);
}

eng::Scene* hubScene() { return nullptr; }

void openGuideStep(int step, eng::Node*) {
  eng::log::info("battle: tutorial step " + std::to_string(step) + " would open here");
}

void closeGuideStep(eng::Node* hint) {
  if (hint) hint->removeFromParent();
}

void saveGuideHintCount(int count) {
  // Indexing creates a missing Guide as null, which the next test then turns away.
  auto& guide = Data::GuideList["Guide"];
  if (!guide.is_object()) return;
  guide["data"]["detail"]["85"] = count;
}

}  // namespace BattleFieldSeams
