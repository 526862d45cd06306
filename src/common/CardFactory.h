// The card catalogue: one map from card id to the rows of its table (heroes, equipment,
// monsters, props, talismans), piece cards built on demand, and the lists seeded from it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/CardConfig.h"
#include "common/PieceCard.h"
#include "conf/Exp.h"
#include "conf/HeroES.h"

class CardFactory {
 public:
  // What the catalogue holds for an id: its own copy of the hero star rows, or the table's own
  // monster star rows, equipment record, prop record or talisman colour rows.
  using Entry = std::variant<std::vector<conf::HeroStarRow>,
                             const std::vector<conf::MonsterStarRow>*, const conf::EquipRecord*,
                             const conf::ToolRow*, const std::vector<conf::FaBaoRow>*>;
  using Map = std::map<int, Entry>;

  static CardFactory& getInstance();
  static void destroyInstance();

  // Rebuilds the map and the named fields; empties the piece cache.
  void loadConfig();

  // The shared row: star (a talisman's colour) of a hero, monster or talisman, the record of an
  // equipment item or prop (star ignored), the piece card of a piece; empty otherwise.
  CardRow getCardRawInfo(int id, int star = 1);
  // A copy of the shared row, for callers that keep or change it.
  CardConfig getCardInfoById(int id, int star = 1);
  // The cached piece card, built on first request.
  const PieceCard& getPieceInfo(int pieceId);
  // The six slot items of the hero at that advancement class; empty when any part is missing.
  std::vector<int> getHeroEquip(int heroId, int totalClass) const;
  // ShortName, else Name, of row 1 (the piece card for a piece); "" when there is none.
  std::string getCardName(int id);
  // The description by kind (piece card, talisman colour row 1, the hero's HeroES text,
  // equipment or prop record); "" for monsters and unknown ids.
  std::string getCardDesc(int id);

  // Copies of every equipment and prop entry (the bag's seed), keyed by id.
  std::map<int, CardConfig> getAllItemList() const;
  // Copies of colour row 1 of every talisman, by id ascending.
  std::vector<conf::FaBaoRow> getAllTalisman() const;
  // Copies of the four piece cards of every talisman, by id ascending.
  std::vector<PieceCard> getAllTalismanPiece();
  // The lowest-id entries of the two lists above, kept after the first call; null without any.
  const conf::FaBaoRow* getDefaultTalisman();
  const PieceCard* getDefaultTalismanPiece();
  // Copies of star row 1 of every hero open to the player (HOpen 1 or IsBoss 1), keyed by id.
  std::map<int, conf::HeroStarRow> getAllheroList() const;
  // Ids of the props that carry CanUse (the hero exp items), collected once.
  const std::vector<int>& getExpPropIds();

  Map m_cardConfig;
  // The very same map under the names other screens read.
  Map& m_heroConfig = m_cardConfig;
  Map& m_hero_monsterConfig = m_cardConfig;
  const std::map<int, std::vector<conf::MonsterStarRow>>* m_monsterConfig = nullptr;
  const std::map<int, conf::HeroExtrasRecord>* m_heroEquip = nullptr;
  const std::vector<conf::ExpRow>* m_userExp = nullptr;
  std::map<int, PieceCard> m_pieceConfig;
  std::optional<conf::FaBaoRow> m_defaultTalisman;
  std::optional<PieceCard> m_defaultTalismanPiece;
  std::optional<std::vector<int>> m_expPropIds;

  CardFactory() = default;
  CardFactory(const CardFactory&) = delete;
  CardFactory& operator=(const CardFactory&) = delete;
};
