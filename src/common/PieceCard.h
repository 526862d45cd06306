// A piece card: a hero soul, an equipment piece or a talisman piece, built from its whole card
// (the pieces have no table of their own). Absent texts stay absent for a piece of no known kind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class PieceCard {
 public:
  int Id = 0;
  int Num = 0;
  std::optional<std::string> Name;
  std::optional<std::string> ShortName;
  std::optional<std::string> Des;
  std::optional<int> Gold;  // silver for one piece
  int Color = 1;

  // Builds the card of a piece id from the tables of its whole card.
  static PieceCard new_(int pieceId);

  // Name shortening, cut only between UTF-8 characters: rule A keeps a name of at most 12 bytes,
  // else its first and last 6 bytes' worth of whole characters; rule B keeps at most 9 bytes.
  static std::string shortenA(std::string_view name);
  static std::string shortenB(std::string_view name);
};
