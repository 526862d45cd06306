// Card facts and rules: names, pictures and frames, the advancement ladder, skill slot states,
// bonds, soul needs, levels and caps, equipment synthesis and states, drop ways, talisman
// attributes and feature gates. Plain functions over the catalogue, the tables and the model.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ConfigReader.h"
#include "common/TalismanData.h"
#include "common/ToolFuncs/Calculator.h"
#include "conf/Constant.h"
#include "conf/TaskRow.h"
#include "conf/VIP.h"

namespace CardInfo {

using InstanceInfo = ConfigReader::InstanceInfo;

// ---- names, descriptions and pictures ----
std::string getCardName(int id);
std::string getCardDesc(int id);
std::string getHeroDesc(int heroId);
// A file path or a sprite-frame name (both load as pictures).
std::string getCardIconName(int id);
std::string getCardIconNames(int id);
std::string getItemIconFrame(int id);
std::string getTalismanFrame(int colour);
std::optional<std::string> getPieceCorner(int pieceId);  // none for a whole card
std::string getHeroIconFrame(int totalClass);
std::string getHeroNameFrame(std::optional<int> totalClass);
std::string getHeroIconLightBg(std::optional<int> quality);
std::string getHeroTypePic(int heroType);
Constant::Rgb getTextColorByQuality(int quality);
std::string getCardWholePicName(int id);
std::optional<std::string> getCardBigPicName(int id);  // talismans only
std::string getSkillPicByIdx(int heroId, int skillIdx);
std::string getHeroActDataName(int heroId);
std::string getHeroActAtlasFileName(int heroId);
struct SynthParticle {
  std::string FloatStar;
  std::string ParticeBg;
};
SynthParticle getTalismanSynthParticle(int talismanId);
std::string getTaskIcon(std::string_view icon);

// ---- ids ----
int getCardSubType(int id);
int getWholeCardId(int pieceId);
int getPieceId(int id);
int getTalismanPieceIdx(int pieceId);

// ---- the advancement ladder (a missing class counts as 1) ----
int getCardQuality(std::optional<int> totalClass);
int getCardRealClass(std::optional<int> totalClass);
int getTotalClassByQuality(int quality);

// ---- skills ----
int getSkillState(int skillIdx, int heroLv, int skillLv, std::optional<int> totalClass);
std::string getSkillName(int heroId, int skillIdx);

// ---- bonds ----
struct RelationEntry {
  int Rid = 0;
  std::string Des;
  std::string AttrField;
  std::optional<int> Value;
  int State = Constant::RelationState::Locked;
};
std::vector<RelationEntry> getRelationInfo(int heroId, std::optional<int> totalClass);
struct RelateWithInfo {
  int Rid = 0;
  std::vector<std::string> Des;
  int State = Constant::RelationState::Locked;
  std::string StateDes;
};
RelateWithInfo getRelateWithInfo(int heroId, std::optional<int> totalClass, int partnerId);

// ---- souls ----
int getHeroBaseStar(int heroId);
int getNeedSoulNum(std::optional<int> star, bool summon);
int getSummonNeedSoul(int heroId);
std::optional<int> getPiecePrice();

// ---- levels and caps (-1: no such level) ----
int upLvExp(int heroLv);
int getHeroLvLimit();
int getheroExpLimit();
int upPlayerLvExp(int playerLv);
int upEnchantLvExp(int colour, int refineLv);
int upTalismanLvExp(int talismanLv);
int getMaxVIPLv();

// ---- equipment ----
struct SynthTree {
  int Num = 0;
  std::optional<std::map<int, SynthTree>> Material;  // absent on a leaf
};
// The recipe tree; a material that reappears below itself is taken as a leaf.
SynthTree getSynthesisMaterial(int id, int count = 1);
using Reservation = std::map<int, std::int64_t>;
bool isSynthesisEnable(int id, std::int64_t times = 1, Reservation* reserved = nullptr);
int getEquipState(int equipId, int heroLv = 1);
std::optional<int> getEquipPieceSynthRequire(int pieceId);
int getEquipPieceTypeByName(std::string_view name);
int getMaterailEnchExp(int id, int colour);
struct AttrComponent {
  std::string AttrField;
  Calculator::Milli Base;
  std::optional<Calculator::Milli> Extra;  // absent unless positive
};
std::vector<AttrComponent> getEquipAttrComponent(int equipId, int refineLv = 0);
struct AttrValue {
  std::string AttrField;
  Calculator::Milli Value;
};
std::vector<AttrValue> getSortedAttrList(const Calculator::AttrMap& attrs);

// ---- stages and drops ----
std::optional<ConfigReader::ItemDetailInfo> getItemDetailInfo(int id);
struct AcquireEntry {
  int Chapter = 0;
  int Level = 0;
  bool isElite = false;
  bool isAvailable = false;
  friend bool operator==(const AcquireEntry&, const AcquireEntry&) = default;
};
struct AcquireChannel {
  std::vector<AcquireEntry> Acquire;
  std::vector<std::string> Special;
  std::vector<conf::DropWayAdventure> Adventure;
};
AcquireChannel getEquipAcquireChannel(int id);
bool isInstanceAvaliable(int chapter, int level, bool elite);
InstanceInfo getInstanceInfo(int chapter, int stage, bool elite, int family = 0);

// ---- talismans ----
struct TalismanAttrLine {
  std::string AttrField;
  std::int64_t Value = 0;
};
std::vector<TalismanAttrLine> getTalismanBasicAttr(const TalismanData& talisman,
                                                   std::optional<int> lv = std::nullopt);
struct TalismanExtraLine {
  bool isLocked = true;
  std::string Desc;
};
std::vector<TalismanExtraLine> getTalismanExtraAttrDesc(const TalismanData& talisman,
                                                        std::optional<int> lv = std::nullopt);

// ---- other ----
std::optional<conf::TaskRow> getTaskInfo(int taskId, bool daily);
std::vector<conf::VipPrivilege> getVIPPrivilege(int vipLv);
bool isFuncAvailable(int openId);
bool isNoDisplayProp(int id);
int getSoulQuality(int heroId);

}  // namespace CardInfo
