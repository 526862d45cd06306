// Bag records from catalogue copies.
#include "common/PackageItem.h"

PackageItem PackageItem::fromCard(CardConfig card) {
  PackageItem item{std::move(card), std::nullopt};
  if (const auto* piece = item.card.view().piece()) item.Num = piece->Num;
  return item;
}
