// The owned hero a hero command acts on, or the refusal that the player does not own it.
#pragma once

#include <cstdint>
#include <string_view>

#include "server/commands/Command.h"
#include "server/inventory/HeroStore.h"

namespace gs {

inline constexpr std::string_view kHeroNotOwned = "还没有这个英雄";

inline Hero ownedHero(HeroStore& store, std::int64_t uid, std::int64_t heroId) {
  std::optional<Hero> h = store.hero(uid, heroId);
  if (!h) refuse(kHeroNotOwned);
  return *h;
}

}  // namespace gs
