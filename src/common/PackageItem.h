// A bag record: the caller's own copy of a catalogue row (an equipment or prop record, or the
// piece card of a soul or piece) and the count held. The count stays absent on a record made for
// an id the bag does not count until a count is set.
#pragma once

#include <optional>

#include "common/CardConfig.h"

struct PackageItem {
  CardConfig card;
  std::optional<int> Num;

  // A record over a copied row; a piece card brings its own count (0).
  static PackageItem fromCard(CardConfig card);

  std::optional<int> Id() const { return card.Id(); }
  int count() const { return Num.value_or(0); }
};
