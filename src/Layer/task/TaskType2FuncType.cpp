// Jumps 1-10 in order: silver exchange, card draw, normal and elite stages, arena, hero list,
// enchant, treasure dungeon, four beasts, robbing.
#include "Layer/task/TaskType2FuncType.h"

#include <array>

#include "common/FuncType.h"

namespace TaskType2FuncType {

std::optional<int> funcOf(std::optional<int> jump) {
  static constexpr std::array<int, 10> kFuncs = {FuncType::ExchangeGold, FuncType::DrawCard, FuncType::Raid,
                                                 FuncType::HeroicRaid,   FuncType::Arena,    FuncType::HeroList,
                                                 FuncType::Enchant,      FuncType::Treasure, FuncType::FourBeast,
                                                 FuncType::RobTalismanPiece};
  if (!jump || *jump < 1 || *jump > static_cast<int>(kFuncs.size())) return std::nullopt;
  return kFuncs[static_cast<size_t>(*jump - 1)];
}

}  // namespace TaskType2FuncType
