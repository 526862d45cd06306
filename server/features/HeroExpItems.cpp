// Exp items used on a hero (19 with `HId`): every unit must find the hero still taking exp under
// the player's hero level cap; the exp climbs the hero curve and stops at the cap level's need.
#include <string_view>

#include "conf/Document.h"
#include "conf/Tool.h"
#include "formula/HeroGrowth.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/HeroAccess.h"
#include "server/inventory/HeroStore.h"
#include "server/rules/GameRules.h"

namespace gs {

namespace {
constexpr std::string_view kNotUsable = "该道具不能使用";
}

nlohmann::json useExpItems(CommandContext& ctx) {
  Account a = playerOf(ctx);
  HeroStore store(ctx.services.db);
  const std::int64_t itemId = ctx.params.integer("TId");
  const std::int64_t units = ctx.params.integer("Num");
  const conf::ToolRow* item = conf::Tool::row(static_cast<int>(itemId));
  if (!item || item->CanUse.value_or(0) != 1 || item->Effect.value_or(0) <= 0) refuse(kNotUsable);
  const std::int64_t held = store.bagCount(a.uid, itemId);
  if (held < units) refuse(Document::CommonMsg::ItemShortage);
  Hero h = ownedHero(store, a.uid, ctx.params.integer("HId"));
  const std::int64_t cap = rules::heroLevelCap(a.level);
  formula::HeroLevel level{h.level, h.exp};
  for (std::int64_t k = 0; k < units; ++k) {
    if (!formula::canTakeItemExp(level, cap)) refuse(Document::HeroLvLimit);
    level = formula::addItemExp(level, *item->Effect, cap);
  }
  h.level = level.level;
  h.exp = level.exp;
  store.saveHero(a.uid, h);
  store.setBagCount(a.uid, itemId, held - units);
  return store.record(a.uid, h);
}

}  // namespace gs
