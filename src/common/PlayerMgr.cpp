// The player model singleton: player record, bag, rewards, heroes, talismans and the skill-point
// regeneration timer.
#include "common/PlayerMgr.h"

#include <algorithm>
#include <cinttypes>
#include <memory>

#include "common/CardFactory.h"
#include "common/DataParser.h"
#include "common/ToolFuncs/Calculator.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/CardPicker.h"
#include "common/Tools.h"
#include "conf/Constant.h"
#include "lib/Data.h"
#include "lib/print.h"

using nlohmann::json;

namespace {

// The singleton lives in a function-local static, so it is set up on first use, and the empty
// pointer doubles as the "no instance" state that getInstance and destroyInstance switch between.
std::unique_ptr<PlayerMgr>& instance() {
  static std::unique_ptr<PlayerMgr> mgr;
  return mgr;
}

// The count of an ItemCountRecord: c when present, else Num.
std::optional<int> countOf(const json& entry) {
  if (auto c = DataParser::intField(entry, "c")) return c;
  return DataParser::intField(entry, "Num");
}

// A missing key leaves the field as it was, which is what lets partial records be applied. The
// value is read as 64 bits and then narrowed to the field's own type.
template <class T>
void take(const json& record, const char* key, T& field) {
  if (auto v = DataParser::int64Field(record, key)) field = static_cast<T>(*v);
}

}  // namespace

// Creates the model on first use and starts its timer. After destroyInstance the next call builds
// a blank model, so references obtained before that must not be kept.
PlayerMgr& PlayerMgr::getInstance() {
  auto& mgr = instance();
  if (!mgr) {
    mgr = std::make_unique<PlayerMgr>();
    mgr->startTimer();
  }
  return *mgr;
}

void PlayerMgr::destroyInstance() { instance().reset(); }

// Schedules refreshSkillPoint once a second. The callback captures this, so the entry must not
// outlive the object; the destructor removes it through the id and director saved here.
void PlayerMgr::startTimer() {
  auto* director = eng::Director::getInstance();
  if (!director) return;  // no frame loop yet: regeneration starts with the next instance
  m_scheduleNode = eng::Node::create();
  m_timerDirector = director;
  m_scheduleEntryID = director->scheduler().schedule(
      m_scheduleNode.get(), [this](double) { refreshSkillPoint(); }, eng::toMicros(1.0));
}

PlayerMgr::~PlayerMgr() {
  // The saved director is dereferenced only if it is still the current one. If it was torn down or
  // replaced first, the saved pointer may dangle and there is nothing left to unschedule from.
  if (m_scheduleEntryID && m_timerDirector && m_timerDirector == eng::Director::getInstance())
    m_timerDirector->scheduler().unschedule(m_scheduleEntryID);
  m_scheduleNode = nullptr;
}

// ---- player record ----

void PlayerMgr::setPlayerInfo(const Json& user) {
  if (!user.is_object()) return;
  take(user, "Exp", m_exp);
  take(user, "Level", m_lv);
  take(user, "Vip", m_VIPLv);
  take(user, "RMB", m_totalRecharge);
  take(user, "Gold", m_silver);
  take(user, "YB", m_gold);
  take(user, "SkillCost", m_skillCost);
  take(user, "MaxIns", m_maxChapter);
  take(user, "MaxClass", m_maxLevel);
  take(user, "MaxJIns", m_maxHChapter);
  take(user, "MaxJClass", m_maxHLevel);
  // m_UId stays empty until some record carries a UId, so "not known yet" can be told apart from
  // an id of 0.
  if (auto uid = DataParser::int64Field(user, "UId")) m_UId = uid;
}

void PlayerMgr::setSkillPointInfo(const Json& record) {
  take(record, "SkillPoint", m_skillPoint);
  take(record, "SkillTime", m_skillRestoreTime);
}

PlayerMgr::InstanceProgress PlayerMgr::getMaxInstanceInfo(bool elite) const {
  return elite ? InstanceProgress{m_maxHChapter, m_maxHLevel}
               : InstanceProgress{m_maxChapter, m_maxLevel};
}

// Progress only moves forward, comparing the chapter first and the stage second. From chapter 3
// stage 5, a call with 4 and 1 is taken, while 3 and 5 or 2 and 9 change nothing.
void PlayerMgr::setMaxInstanceInfo(int chapter, int stage, bool elite) {
  InstanceProgress cur = getMaxInstanceInfo(elite);
  bool later = chapter > cur.Chapter || (chapter == cur.Chapter && stage > cur.Lv);
  if (!later) return;
  (elite ? m_maxHChapter : m_maxChapter) = chapter;
  (elite ? m_maxHLevel : m_maxLevel) = stage;
  // The new progress is also written to the user record in Data, under the same keys that
  // setPlayerInfo reads, so both copies agree.
  if (elite)
    Data::setUserList({{"MaxJIns", chapter}, {"MaxJClass", stage}});
  else
    Data::setUserList({{"MaxIns", chapter}, {"MaxClass", stage}});
}

// ---- bag ----

void PlayerMgr::initPackage() {
  // Each catalogue item gets a record with count 0, so being in the map does not mean being owned.
  // The map is replaced as a whole, which invalidates references to earlier records.
  Package bag;
  for (auto& [id, card] : CardFactory::getInstance().getAllItemList())
    bag.emplace(id, PackageItem{std::move(card), 0});
  m_package = std::move(bag);
}

// Zeroes the counts in place instead of clearing the map, so pointers and references to the
// records stay valid across a reload.
void PlayerMgr::resetPackage() {
  if (!m_package) return;
  for (auto& [id, item] : *m_package) item.Num = 0;
}

// The list replaces all counts: an item held before but absent from the list ends at 0. A reply
// that is neither array nor object changes no count, and an empty list empties the bag. If an id
// appears twice, the later count stands.
PlayerMgr::Package& PlayerMgr::setPackage(const Json& list) {
  if (!list.is_array() && !list.is_object()) {
    print("bag reply is not a list; the bag is kept: " + list.dump());
    if (!m_package) initPackage();
    return *m_package;
  }
  if (!m_package)
    initPackage();
  else
    resetPackage();
  for (const json* entry : DataParser::listOf(list)) {
    auto id = DataParser::intField(*entry, "Id");
    if (!id) {
      print("bag entry without an id: " + entry->dump());
      continue;
    }
    PackageItem& item = getPackageItem(*id);
    // An entry without a count does not stop the load; a record already in the bag then keeps the
    // 0 from the reset.
    if (auto n = countOf(*entry)) item.Num = *n;
  }
  return *m_package;
}

PlayerMgr::Package* PlayerMgr::getPackage() { return m_package ? &*m_package : nullptr; }

// The pointers lead into the bag itself. They stay good while counts change or items are added,
// but not past initPackage or destroyInstance.
std::vector<const PackageItem*> PlayerMgr::getOwnItemArr() const {
  std::vector<const PackageItem*> out;
  if (!m_package) return out;
  for (const auto& [id, item] : *m_package)  // the map is in id order
    if (item.count() > 0) out.push_back(&item);
  return out;
}

// Looking up an unknown id adds a record for it, so this is not a pure read; getItemNum is. The
// returned reference survives later insertions because std::map does not move its nodes.
PackageItem& PlayerMgr::getPackageItem(int id) {
  if (!m_package) initPackage();
  auto it = m_package->find(id);
  if (it == m_package->end())
    it = m_package
             ->emplace(id, PackageItem::fromCard(CardFactory::getInstance().getCardInfoById(id)))
             .first;
  return it->second;
}

// A lookup that creates no record. The order matters: currency-like ids are answered from their
// own balances and talisman pieces from their own map, before the bag is consulted.
std::int64_t PlayerMgr::getItemNum(int id) const {
  // Each currency and exp id answers its own balance; hero exp has no balance to hold.
  switch (id) {
    case 299993:
      return 0;
    case 299994:
      return DataParser::int64Field(Data::PvpShopList, "DFB").value_or(0);
    case 299995:
      return Data::userInt("Power");
    case 299996:
      return m_exp;
    default:
      break;
  }
  if (Constant::GOLD_IDS.contains(id)) return m_gold;
  if (Constant::SILVER_IDS.contains(id)) return m_silver;
  if (CardInfo::getCardSubType(id) == Constant::CardSubType::TalismanPiece)
    return getTalismanPieceNum(id);
  if (!m_package) return 0;
  auto it = m_package->find(id);
  return it == m_package->end() ? 0 : it->second.count();
}

// Ids that isNoDisplayProp accepts are skipped, so no bag record is made for them. A negative n is
// stored as 0.
void PlayerMgr::setPackageItemNum(int id, int n) {
  if (CardInfo::isNoDisplayProp(id)) return;
  getPackageItem(id).Num = std::max(n, 0);
}

// Routes a gain to where it is counted: talisman pieces go to their own map, everything else
// displayable goes to the bag, and hero pieces also raise the soul count of their hero.
void PlayerMgr::addPackageItemNum(int id, int n) {
  if (CardInfo::isNoDisplayProp(id)) return;
  int sub = CardInfo::getCardSubType(id);
  if (sub == Constant::CardSubType::TalismanPiece) {
    addTalismanPieceNum(id, n);
    return;
  }
  PackageItem& item = getPackageItem(id);
  // The sum is made in 64 bits so that it cannot overflow before it is cut to StackLimit.
  item.Num = static_cast<int>(
      std::min<std::int64_t>(static_cast<std::int64_t>(item.count()) + n, Constant::StackLimit));
  if (sub == Constant::CardSubType::HeroPiece) {
    // The hero's CurSoulNum is a copy of the bag count and has to be raised with it. If the hero
    // list is not built yet nothing is lost, since initHeroList reads the count from the bag.
    int hero = CardInfo::getWholeCardId(id);
    if (getHeroData(hero)) addHeroSoul(hero, n);
  }
}

void PlayerMgr::subPackageItemNum(int id, int n) {
  if (!m_package) return;
  PackageItem& item = getPackageItem(id);
  if (item.count() < n) print_format("using %d of %d, but cur num only %d", n, id, item.count());
  item.Num = item.count() - n;
}

// Stores n exactly as given, without the lower bound or the id filter of setPackageItemNum, and
// does nothing while there is no bag.
void PlayerMgr::resetPackageItemNum(int id, int n) {
  if (!m_package) return;
  getPackageItem(id).Num = n;
}

// ---- rewards ----

void PlayerMgr::acquireReward(const Json& list) {
  for (const json* e : DataParser::listOf(list)) {
    if (!e->is_object()) continue;
    // Works on a copy, so the caller's list stays as it was whatever happens to the entry below.
    json entry = *e;
    Data::setMoneyDetailById(entry);
    // An entry without t counts as an item, so plain {Id, Num} rewards need no kind.
    int t = DataParser::intField(entry, "t").value_or(Constant::RewardType::Item);
    switch (t) {
      case Constant::RewardType::Item:
        acquireItem(entry);
        break;
      case Constant::RewardType::Hero:
        acquireHero(entry);
        break;
      case Constant::RewardType::Hero2Soul:
        acquireHero2Soul(entry);
        break;
      default:
        print("reward of unknown kind " + std::to_string(t) + ": " + entry.dump());
        break;
    }
  }
}

// Num wins over c here, the reverse of countOf: {"Num": 2, "c": 5} adds 2. Without an id or a
// count nothing is added.
void PlayerMgr::acquireItem(const Json& entry) {
  auto id = DataParser::intField(entry, "Id");
  auto n = DataParser::intField(entry, "Num");
  if (!n) n = DataParser::intField(entry, "c");
  if (id && n) addPackageItemNum(*id, *n);
}

void PlayerMgr::acquireHero(const Json& entry) { setHeroData(entry); }

// The Id is the hero's own id, not that of its piece, so it goes to addHeroSoul directly.
void PlayerMgr::acquireHero2Soul(const Json& entry) {
  auto id = DataParser::intField(entry, "Id");
  auto souls = DataParser::intField(entry, "Soul");
  if (id && souls) addHeroSoul(*id, *souls);
}

// Takes every entry as an item: t is not looked at, and an entry without Num adds nothing to the
// bag, though its money details are still passed on.
void PlayerMgr::addReward(const Json& list) {
  for (const json* e : DataParser::listOf(list)) {
    if (!e->is_object()) continue;
    json entry = *e;
    Data::setMoneyDetailById(entry);
    auto id = DataParser::intField(entry, "Id");
    auto n = DataParser::intField(entry, "Num");
    if (id && n) addPackageItemNum(*id, *n);
  }
}

// ---- heroes ----

int PlayerMgr::soulsInBag(int heroId) const {
  // Heroes copy this number when they are built or parsed, so the bag has to be loaded before
  // them; otherwise they start with 0 souls.
  if (!m_package) return 0;
  auto it = m_package->find(CardInfo::getPieceId(heroId));
  return it != m_package->end() ? it->second.count() : 0;
}

// Fills the list with every hero of the catalogue as not summoned. Server records are merged on
// top later, which is why a hero missing here cannot be stored at all. Calling it again discards
// merged data and invalidates HeroData pointers.
void PlayerMgr::initHeroList() {
  HeroMap heroes;
  for (const auto& [id, row] : CardFactory::getInstance().getAllheroList()) {
    HeroData h = HeroData::fromRow(row);
    h.IsSummon = false;
    // The souls the bag already holds (the server describes owned heroes only, so an unowned
    // hero's souls would otherwise stay hidden until more arrive).
    h.CurSoulNum = soulsInBag(id);
    h.NeedSoulNum = CardInfo::getSummonNeedSoul(id);
    heroes.emplace(id, std::move(h));
  }
  m_heroList = std::move(heroes);
}

// Builds the list on demand. getHeroData and getHeroList do not, so they can still report that no
// heroes are loaded.
PlayerMgr::HeroMap& PlayerMgr::heroMap() {
  if (!m_heroList) initHeroList();
  return *m_heroList;
}

// Turns a server record with one-letter keys into a complete hero, without storing it. Missing
// fields get defaults, such as star 1, level 1 and class 1. It reads the bag for souls and
// equipment, and may raise EquipState in Data as a side effect.
std::optional<HeroData> PlayerMgr::parseHeroData(const Json& r) {
  if (!r.is_object()) return std::nullopt;
  auto id = DataParser::intField(r, "Id");
  if (!id) return std::nullopt;
  int star = DataParser::intField(r, "b").value_or(1);
  auto& factory = CardFactory::getInstance();

  HeroData h;
  // The base stats come from the first source that has them: the row for this star, the hero
  // already held, or the star 1 row. With none of them the hero keeps its default values.
  if (const auto* row = factory.getCardRawInfo(*id, star).hero()) {
    h = HeroData::fromRow(*row);
  } else if (const HeroData* stored = getHeroData(*id)) {
    // No star row (a star 0 hero not yet summoned): the row fields held so far stay.
    static_cast<conf::FighterStats&>(h) = *stored;
    h.HOpen = stored->HOpen;
    h.IsBoss = stored->IsBoss;
  } else if (const auto* first = factory.getCardRawInfo(*id, 1).hero()) {
    h = HeroData::fromRow(*first);
  }
  // The record's fields go in after the base, because fromRow replaces the whole hero and would
  // wipe anything set earlier.
  h.Id = *id;
  h.Exp = DataParser::intField(r, "c").value_or(0);
  h.HStar = star;
  h.Star = star;
  h.Lv = DataParser::intField(r, "d").value_or(1);
  h.Site = DataParser::intField(r, "a").value_or(0);
  if (auto it = r.find("l"); it != r.end() && it->is_object()) h.Talisman = parseTalismanData(*it);

  // Skill levels come either as an object keyed by slot or as a list. {"2": 5} gives 0, 5, 0 and
  // [4, 2] gives 4, 2, 0. Slots outside 1 to 3 and values that are not numbers are ignored.
  std::array<int, 3> skills{0, 0, 0};
  if (auto it = r.find("e"); it != r.end()) {
    auto put = [&](std::optional<int> k, const json& v) {
      auto lv = DataParser::toInt(v);
      if (k && *k >= 1 && *k <= 3 && lv) skills[static_cast<std::size_t>(*k - 1)] = *lv;
    };
    if (it->is_object())
      for (auto s = it->begin(); s != it->end(); ++s) put(DataParser::parseInt(s.key()), *s);
    else if (it->is_array())
      for (std::size_t i = 0; i < it->size(); ++i) put(static_cast<int>(i + 1), (*it)[i]);
  }
  h.SkillLv = skills;

  int totalClass = DataParser::intField(r, "g").value_or(1);
  h.TotalClass = totalClass;
  h.RealClass = CardInfo::getCardRealClass(totalClass);
  h.Quality = CardInfo::getCardQuality(totalClass);
  // A missing i compares unequal to 1, so such a hero counts as not summoned.
  h.IsSummon = DataParser::intField(r, "i") == 1;

  h.CurSoulNum = soulsInBag(*id);
  // At star 0 the target is the price of summoning; from star 1 on it depends on the star reached.
  h.NeedSoulNum =
      h.HStar <= 0 ? CardInfo::getSummonNeedSoul(*id) : CardInfo::getNeedSoulNum(h.HStar, false);

  // Worn slots: f keyed "1" to "6" (or a list of six).
  const json* worn = nullptr;
  if (auto it = r.find("f"); it != r.end() && it->is_structured()) worn = &*it;
  // Finds the record of a slot counted from 1, or null if the slot is empty. Slot 3 is key "3" in
  // an object but index 2 in a list; an explicit null also means empty.
  auto slotRecord = [&](int slot) -> const json* {
    if (!worn) return nullptr;
    if (worn->is_object()) {
      auto s = worn->find(std::to_string(slot));
      return s == worn->end() || s->is_null() ? nullptr : &*s;
    }
    auto i = static_cast<std::size_t>(slot - 1);
    return i < worn->size() && !(*worn)[i].is_null() ? &(*worn)[i] : nullptr;
  };
  std::vector<EquipSlot> slots;
  // The position in this list is the slot number: items[0] belongs to slot 1. The items depend on
  // the hero's total class.
  std::vector<int> items = factory.getHeroEquip(*id, totalClass);
  for (std::size_t i = 0; i < items.size(); ++i) {
    EquipSlot slot{items[i], false, std::nullopt, std::nullopt};
    if (const json* s = slotRecord(static_cast<int>(i + 1))) {
      slot.isEquip = true;
      slot.EnchantLv = DataParser::intField(*s, "L");
      slot.EnchantExp = DataParser::intField(*s, "E");
    } else if (m_package) {
      auto it = m_package->find(slot.Id);
      const conf::EquipRecord* e =
          it == m_package->end() ? nullptr : it->second.card.view().equip();
      // Signals that an empty slot could be filled: the bag holds the item and the hero's level is
      // high enough. Lv can be dereferenced because it was given a value above.
      if (e && it->second.count() > 0 && e->NeedLevel <= *h.Lv) Data::setState({{"EquipState", 1}});
    }
    slots.push_back(slot);
  }
  h.EquipList = std::move(slots);

  // The calculator takes the hero itself, so this and the attribute totals come after level,
  // skills, class and slots are filled in.
  if (h.IsSummon) h.Capacity = static_cast<int>(Calculator::getHeroCapacity(h));

  Calculator::AttrMap total = Calculator::getHeroTotalAttr(h);
  // Two ways to read a total: at turns a missing attribute into zero, while opt leaves the field
  // empty so that "not present" is kept apart from zero.
  auto at = [&](const char* k) { return total.count(k) ? total.at(k) : conf::Milli{}; };
  auto opt = [&](const char* k) -> std::optional<conf::Milli> {
    if (auto it = total.find(k); it != total.end()) return it->second;
    return std::nullopt;
  };
  h.Strength = at("Strength");
  h.Vitality = at("Vitality");
  h.Live = at("Live");
  h.PhyDef = at("PhyDef");
  h.MagDef = at("MagDef");
  h.Dodge = at("Dodge");
  h.Speed = at("Speed");
  h.Body = opt("Body");
  h.PhyAtk = opt("PhyAtk");
  h.MagAtk = opt("MagAtk");
  h.PowerReg = opt("PowerReg");
  h.LifeReg = opt("LifeReg");
  h.Crit = opt("Crit");
  h.UpCrue = opt("UpCrue");
  return h;
}

// Updates the stored record in place rather than replacing it, so screens holding a pointer to it
// see the new values.
void PlayerMgr::mergeRecord(HeroData* stored, const HeroData* fresh) {
  if (!stored || !fresh) return;
  stored->merge(*fresh);
}

// Merges the records into the heroes held. Heroes the list does not mention keep their data, in
// contrast to setPackage, where missing items drop to 0. A record without a usable id, or for a
// hero outside the catalogue, is logged and skipped.
PlayerMgr::HeroMap& PlayerMgr::setHeroList(const Json& list) {
  if (!list.is_array() && !list.is_object()) return m_heroList ? *m_heroList : m_noHeroes;
  // The list must exist before the loop: getHeroData returns null without it, and every record
  // would be dropped.
  HeroMap& heroes = heroMap();
  for (const json* entry : DataParser::listOf(list)) {
    auto parsed = parseHeroData(*entry);
    HeroData* stored = parsed ? getHeroData(parsed->Id) : nullptr;
    if (!stored) {
      print("hero record dropped: " + entry->dump());
      continue;
    }
    mergeRecord(stored, &*parsed);
  }
  // Sorted once, after all merges, since the order in Data depends on which heroes are summoned
  // and where they stand.
  heroSort();
  return heroes;
}

void PlayerMgr::setHeroData(const Json& record) {
  heroMap();
  auto parsed = parseHeroData(record);
  HeroData* stored = parsed ? getHeroData(parsed->Id) : nullptr;
  if (!stored) {
    print("hero record dropped: " + record.dump());
    return;
  }
  mergeRecord(stored, &*parsed);
  heroSort();
}

PlayerMgr::HeroMap& PlayerMgr::addHero(const Json& record) {
  setHeroData(record);
  return heroMap();
}

// A light update of single fields. heroSort is not run, so a changed Site does not alter the lists
// in Data by itself.
void PlayerMgr::setHeroDataDetail(const Json& fields) {
  auto id = DataParser::intField(fields, "Id");
  HeroData* hero = id ? getHeroData(*id) : nullptr;
  if (!hero) return;
  if (auto v = DataParser::intField(fields, "Lv")) hero->Lv = v;
  if (auto v = DataParser::intField(fields, "Exp")) hero->Exp = v;
  if (auto v = DataParser::intField(fields, "Site")) hero->Site = v;
  if (auto v = DataParser::intField(fields, "CurSoulNum")) hero->CurSoulNum = *v;
  if (auto v = DataParser::intField(fields, "Capacity")) hero->Capacity = v;
}

HeroData* PlayerMgr::getHeroData(int id) {
  if (!m_heroList) return nullptr;
  auto it = m_heroList->find(id);
  return it == m_heroList->end() ? nullptr : &it->second;
}

// The const_cast only reuses the lookup above, which modifies nothing, and the result is const
// again.
const HeroData* PlayerMgr::getHeroData(int id) const {
  return const_cast<PlayerMgr*>(this)->getHeroData(id);
}

// Before the heroes are loaded this returns a shared empty map. It is cleared on each such call,
// so anything a caller put in it does not show up later.
PlayerMgr::HeroMap& PlayerMgr::getHeroList() {
  if (m_heroList) return *m_heroList;
  m_noHeroes.clear();
  return m_noHeroes;
}

// The map is new but its pointers lead to the stored heroes, so changes made through them are
// real.
std::map<int, HeroData*> PlayerMgr::getOwnHeroList() {
  std::map<int, HeroData*> out;
  if (!m_heroList) return out;
  for (auto& [id, h] : *m_heroList)
    if (h.IsSummon) out.emplace(id, &h);
  return out;
}

std::vector<HeroData*> PlayerMgr::getOwnHeroArray() {
  std::vector<HeroData*> out;
  for (auto& [id, h] : getOwnHeroList()) out.push_back(h);
  return CardPicker::sortHeroList(out);
}

std::vector<int> PlayerMgr::getOwnHeroIdList() {
  std::vector<int> out;
  for (HeroData* h : getOwnHeroArray()) out.push_back(h->Id);
  return out;
}

// Does nothing for an unknown hero. As in the bag, the sum is made in 64 bits and capped at
// StackLimit.
void PlayerMgr::addHeroSoul(int heroId, int n) {
  HeroData* hero = getHeroData(heroId);
  if (!hero) return;
  hero->CurSoulNum = static_cast<int>(std::min<std::int64_t>(
      static_cast<std::int64_t>(hero->CurSoulNum) + n, Constant::StackLimit));
}

// Rebuilds Data::HeroList from the summoned heroes, ordered by position 1 to 3, then type, then
// id. With hero 5 at position 2, and at position 1 hero 3 of type 2 and hero 9 of type 1, the
// result is 9, 3, 5.
void PlayerMgr::heroSort() {
  std::map<int, std::vector<const HeroData*>> byPosition;  // the map's id order is kept
  if (m_heroList)
    for (const auto& [id, h] : *m_heroList)
      if (h.IsSummon && h.Id > 0 && h.HPosition >= 1 && h.HPosition <= 3)
        byPosition[h.HPosition].push_back(&h);
  json order = json::array();
  std::vector<const HeroData*> lined;
  for (auto& [pos, heroes] : byPosition) {
    // Regrouped by type, ids ascending inside each group; the groups by ascending type.
    std::stable_sort(heroes.begin(), heroes.end(),
                     [](const HeroData* a, const HeroData* b) { return a->HType < b->HType; });
    for (const HeroData* h : heroes) {
      order.push_back(h->Id);
      if (h->Site.value_or(0) > 0) lined.push_back(h);
    }
  }
  Data::HeroList = order;
  // The line-up is derived from Site only while Data holds none, so a line-up already there is not
  // overwritten.
  if (DataParser::listOf(Data::PlayHeroList).empty()) {
    // Only heroes with a Site above 0 were collected, so the dereference in the comparison has a
    // value.
    std::stable_sort(lined.begin(), lined.end(),
                     [](const HeroData* a, const HeroData* b) { return *a->Site < *b->Site; });
    json lineUp = json::array();
    for (const HeroData* h : lined) lineUp.push_back(h->Id);
    Data::PlayHeroList = lineUp;
  }
}

// ---- talismans and their pieces ----

TalismanData PlayerMgr::parseTalismanData(const Json& record) {
  return TalismanData::fromRecord(record);
}

void PlayerMgr::setFaBaos(const Json& faBaos) {
  if (!faBaos.is_object()) {
    print("talisman reply is not a record: " + faBaos.dump());
    return;
  }
  // A missing key is passed on as null, which the setters reject, so the talismans or pieces held
  // are kept. An empty list is different: it clears them.
  setTalismanList(faBaos.contains("a") ? faBaos["a"] : json());
  setTalismanPieces(faBaos.contains("b") ? faBaos["b"] : json());
}

PlayerMgr::TalismanMap& PlayerMgr::setTalismanList(const Json& list) {
  if (!list.is_array() && !list.is_object()) {
    print("talisman list is not a list; the talismans are kept");
    return getTalismanList();
  }
  // The new map is completed before it replaces the old one, so talismans absent from the list are
  // gone and pointers to the former records become invalid. A repeated key keeps the later record.
  TalismanMap map;
  for (const json* entry : DataParser::listOf(list)) {
    TalismanData t = parseTalismanData(*entry);
    if (!t.UK) {
      print("talisman without a key dropped: " + entry->dump());
      continue;
    }
    // The key is copied first because t, which owns it, is moved from in the same call.
    std::string key = *t.UK;
    map.insert_or_assign(key, std::move(t));
  }
  m_talismanList = std::move(map);
  return *m_talismanList;
}

// Adds or overwrites a single talisman and leaves the others alone. An existing record is assigned
// in place, so pointers to it remain valid. Null means that the record had no key.
TalismanData* PlayerMgr::setTalismanData(const Json& record) {
  TalismanData t = parseTalismanData(record);
  if (!t.UK) {
    print("talisman without a key dropped: " + record.dump());
    return nullptr;
  }
  if (!m_talismanList) m_talismanList.emplace();
  std::string key = *t.UK;
  auto [it, inserted] = m_talismanList->insert_or_assign(key, std::move(t));
  return &it->second;
}

TalismanData* PlayerMgr::getTalismanInfo(const std::string& uk) {
  if (!m_talismanList) return nullptr;
  auto it = m_talismanList->find(uk);
  return it == m_talismanList->end() ? nullptr : &it->second;
}

// Erasing an unknown key is harmless, but a pointer to the removed talisman is invalid afterwards.
void PlayerMgr::removeTalisman(const std::string& uk) {
  if (m_talismanList) m_talismanList->erase(uk);
}

PlayerMgr::TalismanMap& PlayerMgr::getTalismanList() {
  if (m_talismanList) return *m_talismanList;
  m_noTalismans.clear();
  return m_noTalismans;
}

std::vector<TalismanData*> PlayerMgr::getTalismanArr() {
  std::vector<TalismanData*> out = CardPicker::valuesOf(getTalismanList());
  return CardPicker::sortTalisman(out);
}

void PlayerMgr::setTalismanPieces(const Json& list) {
  if (!list.is_array() && !list.is_object()) {
    print("talisman piece list is not a list; the pieces are kept");
    return;
  }
  std::map<int, PackageItem> pieces;
  auto& factory = CardFactory::getInstance();
  for (const json* entry : DataParser::listOf(list)) {
    auto id = DataParser::intField(*entry, "Id");
    if (!id) {
      print("talisman piece without an id: " + entry->dump());
      continue;
    }
    // A piece listed without a count is stored with 0, and a repeated id keeps the later entry.
    pieces.insert_or_assign(*id, PackageItem{CardConfig(CardConfig::Row(factory.getPieceInfo(*id))),
                                             countOf(*entry).value_or(0)});
  }
  m_talismanPieces = std::move(pieces);
}

// Leaves out pieces at 0, because using them up keeps their record in the map.
std::vector<const PackageItem*> PlayerMgr::getTalismanPieces() const {
  std::vector<const PackageItem*> out;
  if (!m_talismanPieces) return out;
  for (const auto& [id, piece] : *m_talismanPieces)
    if (piece.count() > 0) out.push_back(&piece);
  return out;
}

int PlayerMgr::getTalismanPieceNum(int pieceId) const {
  if (!m_talismanPieces) return 0;
  auto it = m_talismanPieces->find(pieceId);
  return it == m_talismanPieces->end() ? 0 : it->second.count();
}

// An absent n counts as 0 but still creates the record. The first gain looks up the piece's card;
// later ones only change the number.
void PlayerMgr::addTalismanPieceNum(int pieceId, std::optional<int> n) {
  if (!m_talismanPieces) m_talismanPieces.emplace();
  auto it = m_talismanPieces->find(pieceId);
  if (it == m_talismanPieces->end()) {
    m_talismanPieces->emplace(
        pieceId,
        PackageItem{CardConfig(CardConfig::Row(CardFactory::getInstance().getPieceInfo(pieceId))),
                    n.value_or(0)});
    return;
  }
  it->second.Num = it->second.count() + n.value_or(0);
}

// All or nothing: with 3 pieces held, a call for 5 logs and leaves the 3 in place.
void PlayerMgr::subTalismanPieceNum(int pieceId, int n) {
  PackageItem* piece = nullptr;
  if (m_talismanPieces)
    if (auto it = m_talismanPieces->find(pieceId); it != m_talismanPieces->end())
      piece = &it->second;
  if (!piece) {
    print("not such piece , error");
    return;
  }
  if (piece->count() < n) {
    print("error not so many piece");
    return;
  }
  piece->Num = piece->count() - n;
}

// ---- skill points ----

void PlayerMgr::refreshSkillPoint() {
  // At the maximum the countdown is held at its full length, so the first point spent afterwards
  // takes a whole interval to come back.
  if (m_skillPoint >= Constant::MaxSkillPoint) {
    m_skillRestoreTime = Constant::RestoreSkillTime;
    return;
  }
  // The tick that brings the countdown from 1 to 0 grants the point and restarts the interval at
  // once, so no second is lost between points.
  if (--m_skillRestoreTime <= 0) {
    m_skillRestoreTime = Constant::RestoreSkillTime;
    ++m_skillPoint;
  }
}
