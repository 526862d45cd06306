// Piece cards from their whole cards: names, short names, descriptions and sell prices.
#include "common/PieceCard.h"

#include "common/ToolFuncs/CardInfo.h"
#include "common/Tools.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "conf/Equip.h"
#include "conf/FaBao.h"
#include "conf/HeroES.h"
#include "conf/TextFormat.h"
#include "lib/print.h"

namespace {

// Builds the card of a piece from the card it is a piece of. new_ turns the piece id into the
// whole card's id, chooses a table by the type of that id, and fills in the names, description and
// price from the row. Short names are cut by byte length without splitting a UTF-8 character. When
// the type or the row is unknown, the result carries only its Id and a line is logged.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The longest run of whole characters from the start that fits in maxBytes.
std::string_view headChars(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  // s[end] is the first byte left out; if it continues a character, the cut moves back to that
  // character's start. Two 3-byte characters with a limit of 4 move from 4 to 3, keeping one.
  std::size_t end = maxBytes;
  while (end > 0 && isContinuation(static_cast<unsigned char>(s[end]))) --end;
  return s.substr(0, end);
}

// The longest run of whole characters at the end that fits in maxBytes.
std::string_view tailChars(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  // Here the cut moves forward, dropping a character it would split: three 3-byte characters with
  // a limit of 4 go from 5 to 6, keeping the last.
  std::size_t start = s.size() - maxBytes;
  while (start < s.size() && isContinuation(static_cast<unsigned char>(s[start]))) ++start;
  return s.substr(start);
}

}  // namespace

std::string PieceCard::shortenA(std::string_view name) {
  // Twelve bytes hold four 3-byte characters. Five of them (15 bytes) become the first two and
  // last two; the halves cannot overlap, as the name is longer than both together.
  if (name.size() <= 12) return std::string(name);
  return std::string(headChars(name, 6)) + std::string(tailChars(name, 6));
}

std::string PieceCard::shortenB(std::string_view name) { return std::string(headChars(name, 9)); }

PieceCard PieceCard::new_(int pieceId) {
  PieceCard card;
  card.Id = pieceId;
  int whole = CardInfo::getWholeCardId(pieceId);
  switch (Tools::getCardTypeById(static_cast<int64_t>(whole))) {
    case Constant::CardType::Hero: {
      const conf::HeroExtrasRecord* hero = conf::HeroES::record(whole);
      // Leaving the switch leads to the log line and the card with only its Id.
      if (!hero) break;
      card.Name = Document::format(Document::PieceName::Hero, hero->Name);
      card.ShortName = Document::format(Document::PieceName::Hero, shortenA(hero->Name));
      card.Des = hero->SoulDes;
      card.Gold = CardInfo::getPiecePrice();
      return card;
    }
    case Constant::CardType::Equip: {
      const conf::EquipRecord* equip = conf::Equip::record(whole);
      if (!equip) break;
      card.Name = Document::format(Document::PieceName::Equip, equip->Name);
      card.ShortName = Document::format(Document::PieceName::Equip, shortenA(equip->Name));
      card.Des = Document::fillTemplate(Document::EquipPieceDesc, {{"NAME", equip->Name}});
      card.Gold = Constant::EquipPiecePrice;
      // Only equipment pieces take a colour from the whole card; the other kinds keep the default.
      card.Color = equip->Color;
      return card;
    }
    case Constant::CardType::Talisman: {
      const conf::FaBaoRow* talisman = conf::FaBao::row(whole, 1);
      if (!talisman) break;
      std::string_view idx =
          Document::TalismanPieceIdx2Desc.get(CardInfo::getTalismanPieceIdx(pieceId), "");
      card.Name = Document::format(Document::PieceName::Talisman, talisman->Name, idx);
      // Talisman names keep only their first 9 bytes, such as three 3-byte characters, and not
      // both ends as the other kinds do.
      card.ShortName =
          Document::format(Document::PieceName::Talisman, shortenB(talisman->Name), idx);
      card.Des = Document::fillTemplate(Document::TalismanPieceDesc,
                                        {{"NAME", talisman->Name}, {"IDX_NAME", idx}});
      card.Gold = Constant::TalismanPiecePrice;
      return card;
    }
    default:
      print("unknow piece type");
      return card;
  }
  // A piece-bearing kind whose whole card is missing from its table: only the id is known.
  print("piece " + std::to_string(pieceId) + " has no whole card in the tables");
  return card;
}
