// The card catalogue singleton: merging the tables, row lookups, piece cache and seed lists.
#include "common/CardFactory.h"

#include <algorithm>
#include <memory>

#include "common/Tools.h"
#include "conf/Constant.h"

namespace {

// Builds one map from card id to table rows on the first getInstance call and answers lookups from
// it until destroyInstance drops it. Hero rows are copied into the map; the other entries point at
// the tables' own rows, so those tables must outlive the catalogue. Piece ids are recognised by
// their kind and answered from a separate cache. The seed lists walk the same map in id order, and
// the defaults and exp prop ids are remembered until loadConfig runs again.
std::unique_ptr<CardFactory>& instance() {
  static std::unique_ptr<CardFactory> factory;
  return factory;
}

int kindOf(int id) { return Tools::getCardTypeById(static_cast<int64_t>(id)); }

// Stars count from 1 and rows from 0: with five rows, star 5 reads index 4, and stars 0 and 6 give
// null. The test for star below 1 is needed because star 0 would pass the size test and then wrap
// to a huge index.
template <class Row>
const Row* starOf(const std::vector<Row>& rows, int star) {
  if (star < 1 || static_cast<std::size_t>(star) > rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(star) - 1];
}

}  // namespace

CardFactory& CardFactory::getInstance() {
  auto& f = instance();
  if (!f) {
    f = std::make_unique<CardFactory>();
    f->loadConfig();
  }
  return *f;
}

// Ends the life of the references and pointers into the catalogue, such as cached piece cards; the
// next getInstance builds and loads a new one.
void CardFactory::destroyInstance() { instance().reset(); }

void CardFactory::loadConfig() {
  // Merge order: hero (copied), Equip, monster, Tool, FaBao; a later table wins on an equal id.
  m_cardConfig.clear();
  for (const auto& [id, rows] : conf::hero::all()) m_cardConfig.insert_or_assign(id, rows);
  for (const auto& [id, rec] : conf::Equip::all()) m_cardConfig.insert_or_assign(id, &rec);
  for (const auto& [id, rows] : conf::monster::all()) m_cardConfig.insert_or_assign(id, &rows);
  for (const auto& [id, rec] : conf::Tool::rows()) m_cardConfig.insert_or_assign(id, &rec);
  for (const auto& [id, rows] : conf::FaBao::talismans()) m_cardConfig.insert_or_assign(id, &rows);
  m_monsterConfig = &conf::monster::all();
  m_heroEquip = &conf::HeroES::all();
  m_userExp = &conf::Exp::rows();
  // These values were derived from the old map, so they go with it and are rebuilt on the next
  // request. References from getPieceInfo and getExpPropIds do not survive this.
  m_pieceConfig.clear();
  m_defaultTalisman.reset();
  m_defaultTalismanPiece.reset();
  m_expPropIds.reset();
}

CardRow CardFactory::getCardRawInfo(int id, int star) {
  if (kindOf(id) == Constant::CardType::Piece) return CardRow(&getPieceInfo(id));
  auto it = m_cardConfig.find(id);
  if (it == m_cardConfig.end()) return {};
  const Entry& e = it->second;
  if (const auto* heroes = std::get_if<std::vector<conf::HeroStarRow>>(&e)) {
    const auto* row = starOf(*heroes, star);
    return row ? CardRow(row) : CardRow();
  }
  // The variant holds a pointer here, not the rows themselves, so get_if gives a pointer to a
  // pointer and needs two dereferences; the hero case above needs one.
  if (const auto* monsters = std::get_if<const std::vector<conf::MonsterStarRow>*>(&e)) {
    const auto* row = starOf(**monsters, star);
    return row ? CardRow(row) : CardRow();
  }
  if (const auto* talismans = std::get_if<const std::vector<conf::FaBaoRow>*>(&e)) {
    const auto* row = starOf(**talismans, star);
    return row ? CardRow(row) : CardRow();
  }
  if (const auto* equip = std::get_if<const conf::EquipRecord*>(&e)) return CardRow(*equip);
  return CardRow(std::get<const conf::ToolRow*>(e));
}

CardConfig CardFactory::getCardInfoById(int id, int star) {
  return getCardRawInfo(id, star).copy();
}

// Returned references stay valid while other pieces are added, because std::map does not move its
// nodes.
const PieceCard& CardFactory::getPieceInfo(int pieceId) {
  auto it = m_pieceConfig.find(pieceId);
  if (it == m_pieceConfig.end())
    it = m_pieceConfig.emplace(pieceId, PieceCard::new_(pieceId)).first;
  return it->second;
}

std::vector<int> CardFactory::getHeroEquip(int heroId, int totalClass) const {
  if (!m_heroEquip) return {};
  auto it = m_heroEquip->find(heroId);
  if (it == m_heroEquip->end()) return {};
  const auto* slots = it->second.equipOfClass(totalClass);
  if (!slots) return {};
  return std::vector<int>(slots->begin(), slots->end());
}

std::string CardFactory::getCardName(int id) {
  CardRow row = getCardRawInfo(id);
  if (auto s = row.ShortName()) return *s;
  return row.Name().value_or("");
}

std::string CardFactory::getCardDesc(int id) {
  switch (kindOf(id)) {
    case Constant::CardType::Piece:
      return getPieceInfo(id).Des.value_or("");
    case Constant::CardType::Hero: {
      if (!m_heroEquip) return "";
      auto it = m_heroEquip->find(id);
      return it == m_heroEquip->end() ? "" : it->second.Des;
    }
    case Constant::CardType::Monster:
      return "";
    default:
      return getCardRawInfo(id).Des().value_or("");
  }
}

std::map<int, CardConfig> CardFactory::getAllItemList() const {
  std::map<int, CardConfig> out;
  for (const auto& [id, e] : m_cardConfig) {
    int kind = kindOf(id);
    // The kind is derived from the id, while the entry type shows which table supplied the row; an
    // id of the right kind that holds any other sort of entry is left out.
    if (kind != Constant::CardType::Equip && kind != Constant::CardType::Props) continue;
    if (const auto* equip = std::get_if<const conf::EquipRecord*>(&e))
      out.emplace(id, CardRow(*equip).copy());
    else if (const auto* prop = std::get_if<const conf::ToolRow*>(&e))
      out.emplace(id, CardRow(*prop).copy());
  }
  return out;
}

std::vector<conf::FaBaoRow> CardFactory::getAllTalisman() const {
  std::vector<conf::FaBaoRow> out;  // the map is ordered by id already
  for (const auto& [id, e] : m_cardConfig)
    if (const auto* rows = std::get_if<const std::vector<conf::FaBaoRow>*>(&e))
      if (!(*rows)->empty()) out.push_back((*rows)->front());
  return out;
}

// Piece ids are the talisman's id times ten plus 1 to 4, so Id 301 gives 3011 to 3014. Asking for
// them also fills the piece cache.
std::vector<PieceCard> CardFactory::getAllTalismanPiece() {
  std::vector<PieceCard> out;
  for (const auto& t : getAllTalisman())
    for (int k = 1; k <= 4; ++k) out.push_back(getPieceInfo(t.Id * 10 + k));
  std::sort(out.begin(), out.end(),
            [](const PieceCard& a, const PieceCard& b) { return a.Id < b.Id; });
  return out;
}

// An empty list leaves the default unset, so the next call looks again; once found, the copy stays
// at the same address until loadConfig resets it.
const conf::FaBaoRow* CardFactory::getDefaultTalisman() {
  if (!m_defaultTalisman) {
    auto all = getAllTalisman();
    if (all.empty()) return nullptr;
    m_defaultTalisman = all.front();
  }
  return &*m_defaultTalisman;
}

const PieceCard* CardFactory::getDefaultTalismanPiece() {
  if (!m_defaultTalismanPiece) {
    auto all = getAllTalismanPiece();
    if (all.empty()) return nullptr;
    m_defaultTalismanPiece = all.front();
  }
  return &*m_defaultTalismanPiece;
}

std::map<int, conf::HeroStarRow> CardFactory::getAllheroList() const {
  std::map<int, conf::HeroStarRow> out;
  for (const auto& [id, e] : m_cardConfig) {
    const auto* rows = std::get_if<std::vector<conf::HeroStarRow>>(&e);
    if (!rows || rows->empty()) continue;
    const conf::HeroStarRow& first = rows->front();
    if (first.HOpen == 1 || first.IsBoss.value_or(0) == 1) out.emplace(id, first);
  }
  return out;
}

// The optional tells "not yet collected" from "collected but empty", so a catalogue without such
// props is searched once per load.
const std::vector<int>& CardFactory::getExpPropIds() {
  if (!m_expPropIds) {
    std::vector<int> ids;
    for (const auto& [id, e] : m_cardConfig)
      if (const auto* prop = std::get_if<const conf::ToolRow*>(&e))
        if ((*prop)->CanUse) ids.push_back(id);
    m_expPropIds = std::move(ids);
  }
  return *m_expPropIds;
}
