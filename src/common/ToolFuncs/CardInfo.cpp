// Card facts and rules over the catalogue, the tables and the player model.
#include "common/ToolFuncs/CardInfo.h"

#include <algorithm>
#include <set>

#include "common/CardFactory.h"
#include "common/DataParser.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/Tools.h"
#include "conf/Document.h"
#include "conf/Enchant.h"
#include "conf/Exp.h"
#include "conf/FBExp.h"
#include "conf/HExp.h"
#include "conf/HLevelMax.h"
#include "conf/HeroES.h"
#include "conf/HeroS.h"
#include "conf/HeroSoul.h"
#include "conf/OpenLevel.h"
#include "conf/TextFormat.h"
#include "engine/director/Director.h"
#include "formula/HeroGrowth.h"
#include "engine/texture/SpriteFrameCache.h"
#include "lib/Data.h"
#include "lib/config.h"
#include "lib/print.h"

namespace CardInfo {

namespace {

// Answers questions about cards: pictures, ids, quality, skills, bonds, level needs, recipes,
// drops and unlocks. Many answers start from the kind that kindOf reads out of the id, and pieces
// are led back to the card they build through getWholeCardId. Fixed facts come from the tables,
// CardFactory and ConfigReader, while bag, heroes and progress come from PlayerMgr, so the same
// question can get a new answer as the player advances. Recipes take two steps: synthTree lays out
// the materials, then synthEnable tries them against the bag and keeps count of what is already
// claimed.
constexpr std::string_view kCommon = "res/resource/images/ui/common/";

int kindOf(int id) { return Tools::getCardTypeById(static_cast<int64_t>(id)); }

std::string numbered(std::string_view prefix, int n, std::string_view suffix = ".png") {
  return std::string(prefix) + std::to_string(n) + std::string(suffix);
}

// Without a Director a file counts as missing, so the picture getters take their fallback.
bool fileExists(const std::string& path) {
  auto* d = eng::Director::getInstance();
  return d && d->fileUtils().isFileExist(path);
}

bool frameExists(const std::string& name) {
  return eng::SpriteFrameCache::getInstance().spriteFrameExists(name);
}

// Scans the line-up anew on each call, so a changed line-up shows at once in the bond states.
bool inLineUp(int heroId) {
  for (const auto* v : DataParser::listOf(Data::PlayHeroList))
    if (DataParser::toInt(*v) == heroId) return true;
  return false;
}

std::int64_t bagCount(int id) { return PlayerMgr::getInstance().getPackageItem(id).count(); }

// The small icon path of a whole card by its type.
std::string candidateIcon(int id) {
  constexpr std::string_view small = "res/resource/images/small/";
  switch (kindOf(id)) {
    case Constant::CardType::Equip:
      return numbered(std::string(small) + "equip/s_", id);
    case Constant::CardType::Hero:
    case Constant::CardType::Monster:
      return numbered(std::string(small) + "role/s_", id);
    case Constant::CardType::Props:
      return numbered(std::string(small) + "prop/s_", id);
    case Constant::CardType::Talisman:
      return numbered(std::string(small) + "talisman/s_", id);
    default:
      // Pieces would end here too, which is why both callers turn a piece into its whole card
      // first.
      return std::string(Constant::ResName::LOCKED_ICON);
  }
}

// Builds the tree by calling itself for each material. path holds the ids between the root and
// this node, not all ids seen, so a material used in two branches is laid out in both.
SynthTree synthTree(int id, int count, std::set<int>& path) {
  // Starts as a leaf: an absent Material means that the item cannot be made from others.
  SynthTree tree{count, std::nullopt};
  PackageItem& item = PlayerMgr::getInstance().getPackageItem(id);
  const conf::EquipRecord* e = item.card.view().equip();
  if (!e || (!e->Esp && !e->Synthesis)) return tree;
  if (path.count(id)) {
    print("synthesis of " + std::to_string(id) + " comes back to itself; taken as a leaf");
    return tree;
  }
  path.insert(id);
  // Counts by id, so a recipe listing 5, 5 and 7 becomes two of 5 and one of 7.
  std::map<int, int> units;
  // Esp goes before Synthesis: the item is then made from that many of its own pieces. Id 203010
  // with Esp 20 needs 20 of 20301000.
  if (e->Esp)
    units[getPieceId(id)] = *e->Esp;
  else
    for (int m : *e->Synthesis) ++units[m];
  std::map<int, SynthTree> materials;
  // n is the amount for one unit of the parent; count is not multiplied in, as synthEnable scales
  // the amounts itself.
  for (const auto& [m, n] : units) materials.emplace(m, synthTree(m, n, path));
  // Removed on the way out so that a sibling branch may use the same id without being taken for a
  // loop.
  path.erase(id);
  tree.Material = std::move(materials);
  return tree;
}

// Checks whether times units can be made. Each material is taken from the bag first and only the
// shortfall is made from its own recipe. Claims are entered in reserved as the walk goes on, and
// those made before a failure stay there, so the map describes a full plan only after true.
bool synthEnable(int id, const SynthTree& tree, std::int64_t times, Reservation& reserved,
                 std::set<int>& path) {
  // An item without a recipe cannot be made, even if the bag holds some; the caller takes bag
  // stock into account before coming here.
  if (!tree.Material) return false;
  if (path.count(id)) return false;  // a recipe that needs itself cannot be made
  path.insert(id);
  bool ok = true;
  for (const auto& [m, sub] : *tree.Material) {
    // Stock claimed by other branches is taken off, or it would be counted twice. With 3 in the
    // bag and two branches needing 2 each, the first claims 2 and the second finds 1.
    std::int64_t available = bagCount(m) - reserved[m];
    // Num is per unit of the parent. It is widened before the multiplication so that a large times
    // does not overflow an int.
    std::int64_t need = static_cast<std::int64_t>(sub.Num) * times;
    if (need <= available) {
      reserved[m] += need;
      continue;
    }
    // Too few in the bag and no recipe to make more: the whole attempt fails.
    if (!sub.Material) {
      ok = false;
      break;
    }
    // Claims made beforehand may exceed the stock, so a negative rest counts as nothing to take.
    std::int64_t have = std::max<std::int64_t>(available, 0);
    reserved[m] += have;
    // Only the missing part is made. Needing 5 with 2 at hand claims the 2 and asks for 3, so the
    // materials below are scaled by 3.
    if (!synthEnable(m, sub, need - have, reserved, path)) {
      ok = false;
      break;
    }
  }
  path.erase(id);
  return ok;
}

}  // namespace

// ---- names, descriptions and pictures ----

std::string getCardName(int id) { return CardFactory::getInstance().getCardName(id); }
std::string getCardDesc(int id) { return CardFactory::getInstance().getCardDesc(id); }
std::string getHeroDesc(int heroId) { return ConfigReader::getHeroDesc(heroId); }

std::string getCardIconName(int id) {
  // A piece shows the icon of the card it builds.
  if (kindOf(id) == Constant::CardType::Piece) return getCardIconName(getWholeCardId(id));
  std::string candidate = candidateIcon(id);
  // In this mode the loaded frame with the short name goes before the file, and the fallback is a
  // frame name instead of the LOCKED_ICON used below.
  if (config::SET_MODE == 2) {
    std::string frame = numbered("s_", id);
    if (frameExists(frame)) return frame;
    if (fileExists(candidate)) return candidate;
    return "locked.png";
  }
  // The same path is tried as a file and as a frame name; either will do.
  if (fileExists(candidate) || frameExists(candidate)) return candidate;
  return std::string(Constant::ResName::LOCKED_ICON);
}

std::string getCardIconNames(int id) {
  std::string name;
  int kind = kindOf(id);
  if (kind == Constant::CardType::Equip)
    name = numbered("s_", id);
  else if (kind == Constant::CardType::Piece)
    name = getCardIconName(getWholeCardId(id));
  else
    name = candidateIcon(id);
  // Only loaded frames count here: a picture that exists merely as a file still gives the locked
  // frame, unlike in getCardIconName.
  return frameExists(name) ? name : "locked.png";
}

std::string getItemIconFrame(int id) {
  int colour = 1;
  switch (getCardSubType(id)) {
    case Constant::CardSubType::Hero:
      return std::string(Constant::ResName::HeroIconBg);
    case Constant::CardSubType::EquipPiece:
      // The colour is that of the finished item, not of the piece's own id.
      colour = CardFactory::getInstance().getCardRawInfo(getWholeCardId(id)).Color().value_or(1);
      break;
    case Constant::CardSubType::HeroPiece:
      // Hero pieces share one fixed frame colour, so no row is read.
      colour = 4;
      break;
    default:
      // Talisman pieces come here as well and are looked up by their own id. A card without a
      // colour gets frame 1.
      colour = CardFactory::getInstance().getCardRawInfo(id).Color().value_or(1);
      break;
  }
  return getTalismanFrame(colour);
}

std::string getTalismanFrame(int colour) {
  return numbered(std::string(kCommon) + "icon_frame_", colour);
}

std::optional<std::string> getPieceCorner(int pieceId) {
  if (kindOf(pieceId) != Constant::CardType::Piece) return std::nullopt;
  int whole = getWholeCardId(pieceId);
  switch (kindOf(whole)) {
    case Constant::CardType::Equip:
      return numbered(std::string(kCommon) + "piece_corner_",
                      CardFactory::getInstance().getCardRawInfo(whole).Color().value_or(1));
    case Constant::CardType::Hero:
      return std::string(kCommon) + "soul_corner_4.png";
    case Constant::CardType::Talisman:
      // Talisman corners differ by the last digit of the piece id, not by colour.
      return numbered(std::string(kCommon) + "talisman_piece_corner_",
                      getTalismanPieceIdx(pieceId));
    default:
      return std::nullopt;
  }
}

std::string getHeroIconFrame(int totalClass) {
  return numbered(std::string(kCommon) + "hero_icon_frame_", totalClass);
}

std::string getHeroNameFrame(std::optional<int> totalClass) {
  // An absent class and one below 1 both use frame 1.
  return numbered(std::string(kCommon) + "hero_name_frame_", std::max(totalClass.value_or(1), 1));
}

std::string getHeroIconLightBg(std::optional<int> quality) {
  return numbered(std::string(kCommon) + "icon_light_bg_", quality.value_or(1));
}

std::string getHeroTypePic(int heroType) {
  return numbered(std::string(kCommon) + "hero_type_", heroType);
}

Constant::Rgb getTextColorByQuality(int quality) {
  // A quality missing from the table is shown in white.
  return Constant::Quality2TextColor.get(quality, Constant::COLOR::WHITE);
}

std::string getCardWholePicName(int id) {
  std::string path = numbered("res/resource/images/whole/w_", id);
  // A card without a picture file gets one fixed picture, so the result is never empty.
  return fileExists(path) ? path : "res/resource/images/whole/w_103020.png";
}

std::optional<std::string> getCardBigPicName(int id) {
  // Only talismans have a path here. Whether the file exists is not checked.
  if (kindOf(id) != Constant::CardType::Talisman) return std::nullopt;
  return numbered("res/resource/images/big/talisman/s_", id);
}

std::string getSkillPicByIdx(int heroId, int skillIdx) {
  return "s_" + std::to_string(heroId) + "_" + std::to_string(skillIdx) + ".png";
}

std::string getHeroActDataName(int heroId) {
  return numbered("battle/act/", heroId, "/skeleton.json");
}
std::string getHeroActAtlasFileName(int heroId) {
  return numbered("battle/act/", heroId, "/skeleton.atlas");
}

SynthParticle getTalismanSynthParticle(int talismanId) {
  return {numbered("res/resource/images/particle/", talismanId, "_float_star.plist"),
          numbered("res/resource/images/particle/", talismanId, "_particle_bg.plist")};
}

std::string getTaskIcon(std::string_view icon) { return std::string(icon) + ".png"; }

// ---- ids ----

int getCardSubType(int id) {
  int kind = kindOf(id);
  // For a whole card the type number itself is returned as the subtype. Callers compare it with
  // CardSubType values such as Hero, so the two sets of numbers must agree there.
  if (kind != Constant::CardType::Piece) return kind;
  switch (kindOf(getWholeCardId(id))) {
    case Constant::CardType::Hero:
      return Constant::CardSubType::HeroPiece;
    case Constant::CardType::Equip:
      return Constant::CardSubType::EquipPiece;
    case Constant::CardType::Talisman:
      return Constant::CardSubType::TalismanPiece;
    default:
      return Constant::CardSubType::Error;
  }
}

int getWholeCardId(int pieceId) {
  // Piece ids come in two lengths. From 10000000 up the last two digits are dropped, so 20301000
  // gives 203010; a shorter id loses one digit, so 4010123 gives 401012.
  if (pieceId >= 10000000) return pieceId / 100;
  // floor, also below zero
  return pieceId >= 0 ? pieceId / 10 : -((-pieceId + 9) / 10);
}

// getWholeCardId leads back to id only from 100000 up, where the result reaches the range that
// drops two digits. Above 21474836 the product no longer fits a 32-bit int.
int getPieceId(int id) { return id * 100; }

// The remainder of a negative number is negative in C++; adding 10 brings it back to 0-9, so -3
// gives 7.
int getTalismanPieceIdx(int pieceId) { return ((pieceId % 10) + 10) % 10; }

// ---- ladder ----

int getCardQuality(std::optional<int> totalClass) {
  int c = totalClass.value_or(1);
  // Class 1 and below is WHITE, 2-3 GREEN, 4-6 BULE, and 7 and above PURPLE. getCardRealClass
  // repeats these bounds, so both must change together.
  if (c < 2) return Constant::Quality::WHITE;
  if (c < 4) return Constant::Quality::GREEN;
  if (c < 7) return Constant::Quality::BULE;
  return Constant::Quality::PURPLE;
}

int getCardRealClass(std::optional<int> totalClass) {
  // Gives the step within the quality, counted from 0: class 5 is BULE at step 1, class 9 PURPLE
  // at step 2. There is no upper bound.
  int c = totalClass.value_or(1);
  if (c < 2) return 0;
  if (c < 4) return c - 2;
  if (c < 7) return c - 4;
  return c - 7;
}

int getTotalClassByQuality(int quality) {
  // An unknown quality gets the basic class of WHITE. That fallback is looked up on every call, so
  // the table must contain WHITE.
  return Constant::QualityBasicClass.get(quality,
                                         Constant::QualityBasicClass.at(Constant::Quality::WHITE));
}

// ---- skills ----

int getSkillState(int skillIdx, int heroLv, int skillLv, std::optional<int> totalClass) {
  // Quality is tested first, so a locked skill never reports a level limit. A skill missing from
  // SkillUnlock needs no more than WHITE.
  if (getCardQuality(totalClass) < Constant::SkillUnlock.get(skillIdx, Constant::Quality::WHITE))
    return Constant::SkillState::Locked;
  if (formula::skillAtLevelLimit(skillIdx, heroLv, skillLv)) return Constant::SkillState::LvLimit;
  return Constant::SkillState::Normal;
}

std::string getSkillName(int heroId, int skillIdx) {
  const auto* a = conf::HeroS::attack(heroId, skillIdx);
  // A skill without a row gives an empty name.
  return a ? a->Sname : std::string();
}

// ---- bonds ----

std::vector<RelationEntry> getRelationInfo(int heroId, std::optional<int> totalClass) {
  std::vector<RelationEntry> out;
  // The lock depends on this hero's quality alone, so it is worked out once. It hides whether the
  // partners are in the line-up.
  bool locked = getCardQuality(totalClass) < Constant::RelationUnlockCond;
  for (auto& r : ConfigReader::getRelationInfo(heroId, getCardRealClass(totalClass))) {
    int state = locked ? Constant::RelationState::Locked
                       : (inLineUp(r.Rid) ? Constant::RelationState::Active
                                          : Constant::RelationState::Inactive);
    out.push_back({r.Rid, std::move(r.Des), std::move(r.AttrField), r.Value, state});
  }
  return out;
}

RelateWithInfo getRelateWithInfo(int heroId, std::optional<int> totalClass, int partnerId) {
  DocHelper::RelateWith doc = DocHelper::getRelateWithInfo(heroId, partnerId);
  // Starts as Locked and stays so until the quality reaches RelationUnlockCond; the partner is
  // looked up only after that.
  RelateWithInfo info{doc.Rid, std::move(doc.Des), Constant::RelationState::Locked, ""};
  if (getCardQuality(totalClass) >= Constant::RelationUnlockCond) {
    const HeroData* partner = PlayerMgr::getInstance().getHeroData(partnerId);
    // A partner who is in the model but not summoned counts as not owned.
    if (!partner || !partner->IsSummon)
      info.State = Constant::RelationState::UnOwn;
    else
      info.State =
          inLineUp(partnerId) ? Constant::RelationState::Active : Constant::RelationState::Inactive;
  }
  const Document::Segment* text = Document::RelationStateDesc.find(info.State);
  // A state without an entry leaves the text empty.
  if (text) info.StateDes = Document::format(text->Str, getCardName(partnerId));
  return info;
}

// ---- souls ----

int getHeroBaseStar(int heroId) { return static_cast<int>(formula::summonStar(heroId)); }

int getNeedSoulNum(std::optional<int> star, bool summon) {
  int s = star.value_or(1);
  // Summoning and raising a star have separate needs for the same star, so the flag picks the
  // formula and not just a different row.
  return static_cast<int>(summon ? formula::summonSoulNeed(s) : formula::starUpSoulNeed(s));
}

int getSummonNeedSoul(int heroId) {
  int base = getHeroBaseStar(heroId);
  // A base star of 0 or less gives -1, which callers must test before comparing it with a number
  // of souls.
  if (base <= 0) return -1;
  return getNeedSoulNum(base, true);
}

std::optional<int> getPiecePrice() {
  return CardFactory::getInstance().getCardRawInfo(Constant::PieceIdInProp).Gold();
}

// ---- levels and caps ----

int upLvExp(int heroLv) { return static_cast<int>(formula::heroExpNeed(heroLv)); }

// The cap follows the player's current level, and getheroExpLimit moves with it.
int getHeroLvLimit() { return static_cast<int>(formula::heroLevelCap(PlayerMgr::getInstance().m_lv)); }

int getheroExpLimit() { return upLvExp(getHeroLvLimit()); }

int upPlayerLvExp(int playerLv) {
  const auto* r = conf::Exp::row(playerLv);
  // A level without a row gives -1, which must not be read as an amount of exp.
  return r ? r->Total : -1;
}

int upEnchantLvExp(int colour, int refineLv) {
  const auto* s = conf::Enchant::step(refineLv, colour);
  return s ? s->Exp : -1;
}

int upTalismanLvExp(int talismanLv) {
  const auto* r = conf::FBExp::row(talismanLv);
  // Past the table the answer is LvLimitExp, where the player and refine versions give -1.
  return r ? r->FBExp_Total : Constant::LvLimitExp;
}

int getMaxVIPLv() { return conf::VIP::maxLevel(); }

// ---- equipment ----

SynthTree getSynthesisMaterial(int id, int count) {
  std::set<int> path;
  // count is only noted on the root. The amounts below stay per unit, whatever count is.
  return synthTree(id, count, path);
}

bool isSynthesisEnable(int id, std::int64_t times, Reservation* reserved) {
  Reservation own;
  std::set<int> path;
  SynthTree tree = getSynthesisMaterial(id);
  // A caller's reservation table lets several checks share one bag: what one claims, the next no
  // longer sees. Without a table the claims are dropped on return.
  return synthEnable(id, tree, times, reserved ? *reserved : own, path);
}

int getEquipState(int equipId, int heroLv) {
  PackageItem& item = PlayerMgr::getInstance().getPackageItem(equipId);
  const conf::EquipRecord* e = item.card.view().equip();
  // An item in the bag is judged by level alone, and a hero exactly at NeedLevel can wear it.
  // Crafting is considered only when there is none.
  if (item.count() > 0)
    return (e && heroLv < e->NeedLevel) ? Constant::EquipState::UnEquip
                                        : Constant::EquipState::CanEquip;
  if (!e) return Constant::EquipState::UnOwn;
  // Items made of pieces need a single bag count; only recipes call for the tree.
  if (e->Esp)
    return bagCount(getPieceId(equipId)) >= *e->Esp ? Constant::EquipState::ToSynthesis
                                                    : Constant::EquipState::UnOwn;
  if (!e->Synthesis) return Constant::EquipState::UnOwn;
  return isSynthesisEnable(equipId) ? Constant::EquipState::ToSynthesis
                                    : Constant::EquipState::UnOwn;
}

std::optional<int> getEquipPieceSynthRequire(int pieceId) {
  const conf::EquipRecord* e =
      CardFactory::getInstance().getCardRawInfo(getWholeCardId(pieceId)).equip();
  return e ? e->Esp : std::nullopt;
}

int getEquipPieceTypeByName(std::string_view name) {
  // Decided by the name alone: the word may stand anywhere in it.
  return name.find("图纸") != std::string_view::npos ? Constant::EquipPieceType::BlueprintPiece
                                                     : Constant::EquipPieceType::EquipPiece;
}

// The source of the exp depends on the kind: a table field for props, equipment and talismans, one
// fixed value for pieces. colour matters only for talismans, and other kinds or missing rows give
// 0.
int getMaterailEnchExp(int id, int colour) {
  auto& factory = CardFactory::getInstance();
  switch (kindOf(id)) {
    case Constant::CardType::Props: {
      const auto* t = factory.getCardRawInfo(id).prop();
      return t ? t->Effect.value_or(0) : 0;
    }
    case Constant::CardType::Equip: {
      const auto* e = factory.getCardRawInfo(id).equip();
      return e ? e->EncExp : 0;
    }
    case Constant::CardType::Piece:
      return Constant::PieceEnchExp;
    case Constant::CardType::Talisman: {
      const auto* f = factory.getCardRawInfo(id, colour).talisman();
      return f ? f->EncExp : 0;
    }
    default:
      return 0;
  }
}

std::vector<AttrComponent> getEquipAttrComponent(int equipId, int refineLv) {
  // Level 0 is the unrefined item, and the gain of refining is the difference: 100 at level 0 and
  // 130 at refineLv give Base 100 and Extra 30.
  Calculator::AttrMap base = Calculator::getEquipAttribute(equipId, 0);
  Calculator::AttrMap cur = Calculator::getEquipAttribute(equipId, refineLv);
  std::vector<AttrComponent> out;
  for (const auto& line : getSortedAttrList(cur)) {
    auto it = base.find(line.AttrField);
    // An attribute that appears only through refining has Base zero and all of its value as Extra.
    Calculator::Milli b = it == base.end() ? Calculator::Milli{} : it->second;
    AttrComponent c{line.AttrField, b, std::nullopt};
    if (line.Value > b) c.Extra = line.Value - b;
    out.push_back(std::move(c));
  }
  return out;
}

// Puts the primary attributes in front and keeps the map's order within both groups, the same
// order as the hero attribute list in Calculator.
std::vector<AttrValue> getSortedAttrList(const Calculator::AttrMap& attrs) {
  std::vector<AttrValue> primary, others;
  for (const auto& [k, v] : attrs)
    (Constant::PrimaryAttr.contains(k) ? primary : others).push_back({k, v});
  primary.insert(primary.end(), others.begin(), others.end());
  return primary;
}

// ---- stages and drops ----

std::optional<ConfigReader::ItemDetailInfo> getItemDetailInfo(int id) {
  return ConfigReader::getItemDetailInfo(id);
}

AcquireChannel getEquipAcquireChannel(int id) {
  AcquireChannel out;
  auto info = getItemDetailInfo(id);
  // An unknown item gives empty lists instead of an error.
  if (!info) return out;
  // Flattens chapter -> levels into single entries. Whether a stage is open is fixed at this
  // moment, so the list has to be fetched again after progress.
  auto add = [&](const std::map<int, std::vector<int>>& stages, bool elite) {
    for (const auto& [chapter, levels] : stages)
      for (int level : levels)
        out.Acquire.push_back({chapter, level, elite, isInstanceAvaliable(chapter, level, elite)});
  };
  add(info->normal, false);
  add(info->elite, true);
  // Open stages come first, then normal before elite, then by chapter and level. An open elite
  // stage 2-3 thus stands before a closed normal stage 5-1.
  std::stable_sort(out.Acquire.begin(), out.Acquire.end(),
                   [](const AcquireEntry& a, const AcquireEntry& b) {
                     if (a.isAvailable != b.isAvailable) return a.isAvailable;
                     if (a.isElite != b.isElite) return !a.isElite;
                     if (a.Chapter != b.Chapter) return a.Chapter < b.Chapter;
                     return a.Level < b.Level;
                   });
  out.Special = std::move(info->special);
  out.Adventure = std::move(info->Adventure);
  return out;
}

bool isInstanceAvaliable(int chapter, int level, bool elite) {
  // Normal and elite progress are kept apart, so elite picks the record to compare with.
  auto furthest = PlayerMgr::getInstance().getMaxInstanceInfo(elite);
  if (chapter > furthest.Chapter) return false;
  if (chapter < furthest.Chapter) return true;
  // The stage after the furthest one is open too: with 3-5 reached, 3-6 is available and 3-7 is
  // not. Chapter 4 stays closed until the record itself moves there.
  return level <= furthest.Lv + 1;
}

InstanceInfo getInstanceInfo(int chapter, int stage, bool elite, int family) {
  return ConfigReader::getInstanceInfo(chapter, stage, elite, family);
}

// ---- talismans ----

std::vector<TalismanAttrLine> getTalismanBasicAttr(const TalismanData& t, std::optional<int> lv) {
  std::vector<TalismanAttrLine> out;
  if (!t.Id) return out;
  const conf::FaBaoRow* row =
      CardFactory::getInstance().getCardRawInfo(*t.Id, t.Color.value_or(1)).talisman();
  if (!row) return out;
  // A given lv goes before the talisman's own, so another level can be previewed without changing
  // the model. If both are absent, getTalismanAttr counts level 1.
  std::optional<int> level = lv ? lv : t.Lv;
  for (const auto& [key, value] : row->Attr) {
    // Growth keys are rates and get no line of their own; each is used with its base key, as
    // BodyGrow with Body.
    if (key.find("Grow") != std::string::npos) continue;
    std::optional<conf::Milli> grow;
    if (auto g = row->Attr.find(key + "Grow"); g != row->Attr.end()) grow = g->second;
    out.push_back({key, Calculator::getTalismanAttr(value, grow, level)});
  }
  return out;
}

std::vector<TalismanExtraLine> getTalismanExtraAttrDesc(const TalismanData& t,
                                                        std::optional<int> lv) {
  std::vector<TalismanExtraLine> out;
  if (!t.Id) return out;
  const conf::FaBaoRow* row =
      CardFactory::getInstance().getCardRawInfo(*t.Id, t.Color.value_or(1)).talisman();
  if (!row) return out;
  int level = lv ? *lv : t.Lv.value_or(1);
  // The shorter list sets the number of lines, so neither index can run past its end.
  std::size_t n = std::min(row->ExtraDesc.size(), Constant::TalismanExtraAttrLvLimit.size());
  for (std::size_t i = 0; i < n; ++i) {
    int limit = Constant::TalismanExtraAttrLvLimit[i];
    std::string text = row->ExtraDesc[i];
    // Once a skill has been merged in, the last line names that hero's skill in place of the table
    // text.
    if (i + 1 == n && t.Skill.HeroId) {
      int hero = *t.Skill.HeroId;
      text = Document::format(Document::TalismanUpSkillLvDesc, getCardName(hero),
                              getSkillName(hero, t.Skill.SkillIdx.value_or(0)));
    }
    // With a limit of 10 the line is still locked at level 9 and open at 10.
    out.push_back({level < limit,
                   Document::format("%s:%s", Document::format(Document::LvDesc, limit), text)});
  }
  return out;
}

// ---- other ----

std::optional<conf::TaskRow> getTaskInfo(int taskId, bool daily) {
  auto row = ConfigReader::getTaskInfo(taskId, daily);
  if (!row) {
    print("wrong task id, can't find correspond config" + std::to_string(taskId));
    return std::nullopt;
  }
  // Changed on the local copy, so the extension is added once per call and does not pile up in the
  // table.
  row->Icon = getTaskIcon(row->Icon);
  return row;
}

std::vector<conf::VipPrivilege> getVIPPrivilege(int vipLv) {
  const conf::VipRow* row = conf::VIP::row(vipLv);
  return row ? row->privilege : std::vector<conf::VipPrivilege>{};
}

bool isFuncAvailable(int openId) {
  const auto* row = conf::OpenLevel::row(openId);
  // An id without a row counts as level 0, so such a function is open from the start.
  return (row ? row->Level : 0) <= PlayerMgr::getInstance().m_lv;
}

bool isNoDisplayProp(int id) {
  if (kindOf(id) != Constant::CardType::Props) return false;
  const conf::ToolRow* row = CardFactory::getInstance().getCardRawInfo(id).prop();
  // A prop without a row is hidden as well; ids of other kinds are never hidden here.
  return !row || !row->Show;
}

int getSoulQuality(int heroId) {
  const HeroData* hero = PlayerMgr::getInstance().getHeroData(heroId);
  // The hero must be in the model, summoned and have a quality; if one of these fails, the soul is
  // shown as WHITE.
  if (hero && hero->IsSummon && hero->Quality) return *hero->Quality;
  return Constant::Quality::WHITE;
}

}  // namespace CardInfo
