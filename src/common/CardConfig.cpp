// Field reads over every kind of catalogue row, and the copy from the shared form.
#include "common/CardConfig.h"

#include <type_traits>

namespace {
// Reads common fields from whichever kind of catalogue row is held, and converts between the
// pointer form and the owned copy. Overload merges several lambdas into one visitor for
// std::visit, and a lambda for an exact type wins over a generic one. Fields that a kind lacks
// come back as nullopt, as does everything from an empty row.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
// Lets Overload{...} deduce its types from the lambdas, which C++17 does not do for aggregates on
// its own.
template <class... F>
Overload(F...) -> Overload<F...>;
}  // namespace

// A row holds one kind at a time, so at most one of the two tests succeeds.
const conf::FighterStats* CardRow::fighter() const {
  if (const auto* h = hero()) return h;
  if (const auto* m = monster()) return m;
  return nullptr;
}

std::optional<int> CardRow::Id() const {
  return std::visit(Overload{[](std::nullptr_t) -> std::optional<int> { return std::nullopt; },
                             [](const auto* row) -> std::optional<int> { return row->Id; }},
                    ref_);
}

std::optional<std::string> CardRow::Name() const {
  return std::visit(
      Overload{[](std::nullptr_t) -> std::optional<std::string> { return std::nullopt; },
               [](const PieceCard* p) { return p->Name; },
               [](const auto* row) -> std::optional<std::string> { return row->Name; }},
      ref_);
}

std::optional<std::string> CardRow::ShortName() const {
  if (const auto* p = piece()) return p->ShortName;
  return std::nullopt;
}

// The kinds are listed one by one with no generic fallback, so a kind added to Ref will not
// compile here until it is handled.
std::optional<std::string> CardRow::Des() const {
  return std::visit(
      Overload{[](std::nullptr_t) -> std::optional<std::string> { return std::nullopt; },
               [](const conf::HeroStarRow*) -> std::optional<std::string> { return std::nullopt; },
               [](const conf::MonsterStarRow* m) { return m->Des; },
               [](const conf::EquipRecord* e) -> std::optional<std::string> { return e->Des; },
               [](const conf::ToolRow* t) { return t->Des; },
               [](const conf::FaBaoRow* f) -> std::optional<std::string> { return f->Des; },
               [](const PieceCard* p) { return p->Des; }},
      ref_);
}

std::optional<int> CardRow::Color() const {
  return std::visit(
      Overload{[](std::nullptr_t) -> std::optional<int> { return std::nullopt; },
               [](const conf::HeroStarRow*) -> std::optional<int> { return std::nullopt; },
               [](const conf::MonsterStarRow*) -> std::optional<int> { return std::nullopt; },
               [](const auto* row) -> std::optional<int> { return row->Color; }},
      ref_);
}

// The generic lambda at the end answers for heroes, monsters and talismans. A kind added later
// would also land there and silently have no price.
std::optional<int> CardRow::Gold() const {
  return std::visit(
      Overload{[](std::nullptr_t) -> std::optional<int> { return std::nullopt; },
               [](const conf::EquipRecord* e) -> std::optional<int> { return e->Gold; },
               [](const conf::ToolRow* t) { return t->Gold; },
               [](const PieceCard* p) { return p->Gold; },
               [](const auto*) -> std::optional<int> { return std::nullopt; }},
      ref_);
}

// Copies the row itself, not the pointer, so changes to the result leave the catalogue alone.
CardConfig CardRow::copy() const {
  return std::visit(Overload{[](std::nullptr_t) { return CardConfig(); },
                             [](const auto* row) { return CardConfig(CardConfig::Row(*row)); }},
                    ref_);
}

// The pointer leads into row_, so assigning another kind through row() makes an earlier view
// invalid.
CardRow CardConfig::view() const {
  return std::visit(Overload{[](std::monostate) { return CardRow(); },
                             [](const auto& row) { return CardRow(CardRow::Ref(&row)); }},
                    row_);
}
