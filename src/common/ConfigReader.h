// Typed, defaulted reads of the game data tables that the card rules need: skills, refine
// steps, bonds, item sources, stages, chapters, hero texts, VIP levels, tasks and level curves.
// A missing row gives the neutral answer named with each read, never a failure.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "conf/ChapterName.h"
#include "conf/DongTian.h"
#include "conf/Enchant.h"
#include "conf/Equip.h"
#include "conf/FBExp.h"
#include "conf/HExp.h"
#include "conf/HeroES.h"
#include "conf/HeroR.h"
#include "conf/HeroS.h"
#include "conf/Instance.h"
#include "conf/QiYu.h"
#include "conf/ItemDropWay.h"
#include "conf/TaskRow.h"
#include "conf/VIP.h"

namespace ConfigReader {

// A copy of one stage row: a normal or elite campaign stage, a treasure-dungeon difficulty or a
// four-beast difficulty; nothing when the chapter or stage is missing.
using InstanceInfo = std::variant<std::monostate, conf::CampaignStage, conf::DongTianStage, conf::QiYuStage>;

// One bond of a hero at a real class.
struct RelationInfo {
  int Rid = 0;
  std::string Des;
  std::string AttrField;
  std::optional<int> Value;  // absent when the bond lists no value for that class step
};

// An item's sources with its special codes turned into their texts.
struct ItemDetailInfo {
  std::string Name;
  std::map<int, std::vector<int>> normal;
  std::map<int, std::vector<int>> elite;
  std::vector<int> Mi;
  std::vector<conf::DropWayFit> FitOut;
  std::vector<std::string> special;
  std::vector<conf::DropWayAdventure> Adventure;
};

// index 0 the normal attack, 1-3 the skills; nothing without a row.
std::optional<conf::HeroAttackRecord> getSkillInfo(int heroId, int index);
// {Exp -1, Price -1} when the step is missing.
conf::EnchantStep getEnchantInfo(int enchantLv, int color);
const std::map<int, std::vector<conf::HeroBondRow>>& readRelationConfig();
std::vector<RelationInfo> getRelationInfo(int heroId, int realClass);
std::optional<ItemDetailInfo> getItemDetailInfo(int itemId);
// family 1 Instance, 2 DongTian, 3 InstanceJ; family 0: InstanceJ when elite, else Instance.
InstanceInfo getInstanceInfo(int chapter, int stage, bool elite, int family = 0);
std::optional<conf::ChapterNameRow> getChapterInfo(int chapter, bool elite, int family = 0);
// The shared HeroES row of the piece's whole card; null without one.
const conf::HeroExtrasRecord* getPieceInfo(int pieceId);
std::optional<conf::EquipRecord> getEquipInfo(int equipId);
std::string getHeroDesc(int heroId);
const std::map<int, conf::VipRow>& getVIPConfig();
// A copy of the DailyTask row (daily) or the GrowTask row; nothing without one.
std::optional<conf::TaskRow> getTaskInfo(int taskId, bool daily);
// The shared HExp row; null past the table.
const conf::HExpRow* getHeroExpInfo(int lv);
const std::vector<conf::FBExpRow>& getTalismanExpInfo();

}  // namespace ConfigReader
