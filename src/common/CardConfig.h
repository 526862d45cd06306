// One catalogue row: a hero or monster star row, an equipment or prop record, a talisman colour
// row or a piece card. CardRow is the shared, read-only form the catalogue hands out; CardConfig
// is the caller's own copy. An empty row stands for an id or star the catalogue lacks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "common/PieceCard.h"
#include "conf/Equip.h"
#include "conf/FaBao.h"
#include "conf/FighterStats.h"
#include "conf/Tool.h"
#include "conf/hero.h"
#include "conf/monster.h"

class CardConfig;

class CardRow {
 public:
  // nullptr: an empty row.
  using Ref = std::variant<std::nullptr_t, const conf::HeroStarRow*, const conf::MonsterStarRow*,
                           const conf::EquipRecord*, const conf::ToolRow*, const conf::FaBaoRow*,
                           const PieceCard*>;

  CardRow() = default;
  CardRow(Ref ref) : ref_(ref) {}

  bool empty() const { return std::holds_alternative<std::nullptr_t>(ref_); }
  const conf::HeroStarRow* hero() const { return get<const conf::HeroStarRow*>(); }
  const conf::MonsterStarRow* monster() const { return get<const conf::MonsterStarRow*>(); }
  // The attribute fields of a hero or monster row.
  const conf::FighterStats* fighter() const;
  const conf::EquipRecord* equip() const { return get<const conf::EquipRecord*>(); }
  const conf::ToolRow* prop() const { return get<const conf::ToolRow*>(); }
  const conf::FaBaoRow* talisman() const { return get<const conf::FaBaoRow*>(); }
  const PieceCard* piece() const { return get<const PieceCard*>(); }

  std::optional<int> Id() const;
  std::optional<std::string> Name() const;
  std::optional<std::string> ShortName() const;
  std::optional<std::string> Des() const;
  std::optional<int> Color() const;
  std::optional<int> Gold() const;

  // A deep copy the caller may keep and change.
  CardConfig copy() const;

 private:
  template <class T>
  T get() const {
    const T* p = std::get_if<T>(&ref_);
    return p ? *p : nullptr;
  }
  Ref ref_ = nullptr;
};

class CardConfig {
 public:
  using Row = std::variant<std::monostate, conf::HeroStarRow, conf::MonsterStarRow,
                           conf::EquipRecord, conf::ToolRow, conf::FaBaoRow, PieceCard>;

  CardConfig() = default;
  explicit CardConfig(Row row) : row_(std::move(row)) {}

  // The row seen through the shared form (valid while this copy lives).
  CardRow view() const;
  bool empty() const { return view().empty(); }
  std::optional<int> Id() const { return view().Id(); }
  std::optional<std::string> Name() const { return view().Name(); }
  std::optional<std::string> Des() const { return view().Des(); }
  std::optional<int> Color() const { return view().Color(); }
  std::optional<int> Gold() const { return view().Gold(); }

  Row& row() { return row_; }
  const Row& row() const { return row_; }

 private:
  Row row_;
};
