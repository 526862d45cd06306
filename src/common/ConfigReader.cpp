// Table reads for the card rules, each with its default for a missing row.
#include "common/ConfigReader.h"

#include "common/ToolFuncs/CardInfo.h"
#include "conf/DailyTask.h"
#include "conf/Document.h"
#include "conf/DongTianName.h"
#include "conf/GrowTask.h"
#include "conf/InstanceJ.h"
#include "conf/InstanceJName.h"
#include "conf/InstanceName.h"
#include "lib/print.h"

namespace ConfigReader {

namespace {
// Looks up rows in the conf tables and turns a missing one into an empty optional, a null pointer
// or a neutral value. Some reads hand back copies the caller may keep, others pointers or
// references to the table's own data. Stage and chapter reads first settle a table family: an
// explicit family wins, and only family 0 lets the elite flag choose, giving 3 for elite and 1
// otherwise.
int familyOf(bool elite, int family) { return family == 0 ? (elite ? 3 : 1) : family; }
}  // namespace

std::optional<conf::HeroAttackRecord> getSkillInfo(int heroId, int index) {
  if (const auto* r = conf::HeroS::attack(heroId, index)) return *r;
  return std::nullopt;
}

conf::EnchantStep getEnchantInfo(int enchantLv, int color) {
  if (const auto* s = conf::Enchant::step(enchantLv, color)) return *s;
  return conf::EnchantStep{-1, -1};
}

const std::map<int, std::vector<conf::HeroBondRow>>& readRelationConfig() {
  return conf::HeroR::all();
}

std::vector<RelationInfo> getRelationInfo(int heroId, int realClass) {
  std::vector<RelationInfo> out;
  const auto* bonds = conf::HeroR::bonds(heroId);
  if (!bonds) return out;
  for (const auto& b : *bonds) {
    RelationInfo r{b.Rid, b.Des, b.AttrKey, std::nullopt};
    // A class outside the value list leaves Value absent but keeps the bond: with three values,
    // classes 0 to 2 read one and class 3 reads none.
    if (realClass >= 0 && static_cast<std::size_t>(realClass) < b.Values.size())
      r.Value = b.Values[static_cast<std::size_t>(realClass)];
    out.push_back(std::move(r));
  }
  return out;
}

std::optional<ItemDetailInfo> getItemDetailInfo(int itemId) {
  const auto* row = conf::ItemDropWay::row(itemId);
  if (!row) return std::nullopt;
  // The values are matched to ItemDetailInfo by position, so this order must follow its field
  // order; the empty braces stand for special, which the loop fills.
  ItemDetailInfo info{row->Name, row->normal, row->elite, row->Mi, row->FitOut, {}, row->Adventure};
  for (int code : row->special) {
    // A code without a text is logged and dropped, so special can be shorter than the row's list.
    if (const auto* text = Document::SpecailDropWayDes.find(code))
      info.special.emplace_back(*text);
    else
      print("item " + std::to_string(itemId) + " names an unknown special source " +
            std::to_string(code));
  }
  return info;
}

InstanceInfo getInstanceInfo(int chapter, int stage, bool elite, int family) {
  // With family 1 and elite true this still reads Instance; an unknown family, like a missing row,
  // ends in monostate.
  switch (familyOf(elite, family)) {
    case 1:
      if (const auto* row = conf::Instance::stage(chapter, stage)) return *row;
      break;
    case 2:
      if (const auto* row = conf::DongTian::stage(chapter, stage)) return *row;
      break;
    case 3:
      if (const auto* row = conf::InstanceJ::stage(chapter, stage)) return *row;
      break;
    default:
      break;
  }
  return std::monostate{};
}

std::optional<conf::ChapterNameRow> getChapterInfo(int chapter, bool elite, int family) {
  const conf::ChapterNameRow* row = nullptr;
  switch (familyOf(elite, family)) {
    case 1:
      row = conf::InstanceName::row(chapter);
      break;
    case 2:
      row = conf::DongTianName::row(chapter);
      break;
    case 3:
      row = conf::InstanceJName::row(chapter);
      break;
    default:
      break;
  }
  if (!row) return std::nullopt;
  return *row;
}

const conf::HeroExtrasRecord* getPieceInfo(int pieceId) {
  return conf::HeroES::record(CardInfo::getWholeCardId(pieceId));
}

std::optional<conf::EquipRecord> getEquipInfo(int equipId) {
  if (const auto* r = conf::Equip::record(equipId)) return *r;
  return std::nullopt;
}

std::string getHeroDesc(int heroId) {
  const auto* r = conf::HeroES::record(heroId);
  return r ? r->Des : std::string();
}

const std::map<int, conf::VipRow>& getVIPConfig() { return conf::VIP::levels(); }

std::optional<conf::TaskRow> getTaskInfo(int taskId, bool daily) {
  // The id alone does not pick the table, so a wrong daily flag looks in the other one and may
  // return a different task or none.
  const conf::TaskRow* r = daily ? conf::DailyTask::row(taskId) : conf::GrowTask::row(taskId);
  if (!r) return std::nullopt;
  return *r;
}

const conf::HExpRow* getHeroExpInfo(int lv) { return conf::HExp::row(lv); }

const std::vector<conf::FBExpRow>& getTalismanExpInfo() { return conf::FBExp::rows(); }

}  // namespace ConfigReader
