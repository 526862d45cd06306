// Command 13, the advance: with all six slots of the class worn and below the top class, the hero
// rises one class, the worn items are used up, the skill of a newly reached green or blue opens,
// and part of the refine exp the six held comes back as refine stones (rules file, "heroes").
#include <string_view>
#include <vector>

#include "conf/Document.h"
#include "conf/Equip.h"
#include "conf/HeroES.h"
#include "conf/Tool.h"
#include "formula/HeroGrowth.h"
#include "server/account/AccountStore.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/HeroAccess.h"
#include "server/inventory/HeroStore.h"
#include "server/rewards/RewardGrant.h"
#include "server/rules/RulesFile.h"

namespace gs {

namespace {

constexpr std::int64_t kMaxId = 2000000000;
constexpr std::int64_t kTopClass = 9;
constexpr std::int64_t kSlots = 6;
constexpr std::string_view kTopClassReached = "已进阶到最高";

// The colour of a class (1 white, 2 green from class 2, 3 blue from 4, 4 purple from 7).
std::int64_t qualityOf(std::int64_t heroClass) { return heroClass < 2 ? 1 : heroClass < 4 ? 2 : heroClass < 7 ? 3 : 4; }

// The refund of refine exp as stones, largest first, each worth its Effect in refine exp.
std::vector<Reward> refundStones(std::int64_t exp) {
  std::vector<Reward> out;
  for (std::int64_t stone : rules::numbers("heroes", "advanceRefundStones")) {
    const conf::ToolRow* row = conf::Tool::row(static_cast<int>(stone));
    const std::int64_t worth = row ? row->Effect.value_or(0) : 0;
    if (worth <= 0 || exp < worth) continue;
    out.push_back(Reward{stone, exp / worth});
    exp %= worth;
  }
  return out;
}

nlohmann::json advance(CommandContext& ctx) {
  Account a = playerOf(ctx);
  HeroStore store(ctx.services.db);
  Hero h = ownedHero(store, a.uid, ctx.params.integer("Id"));
  if (static_cast<std::int64_t>(h.equips.size()) < kSlots) refuse(Document::UpGradeNeedEquip);
  if (h.heroClass >= kTopClass) refuse(kTopClassReached);

  const conf::HeroExtrasRecord* extras = conf::HeroES::record(static_cast<int>(h.heroId));
  const std::array<int, 6>* items = extras ? extras->equipOfClass(static_cast<int>(h.heroClass)) : nullptr;
  std::int64_t spent = 0;
  for (const WornEquip& e : h.equips) {
    const int itemId = items && e.slot >= 1 && e.slot <= kSlots ? (*items)[static_cast<std::size_t>(e.slot - 1)] : 0;
    const conf::EquipRecord* item = conf::Equip::record(itemId);
    if (item) spent += formula::refineExpSpent(item->Color, e.enchantLevel, e.enchantExp);
  }
  const std::int64_t refund = spent * rules::number("heroes", "advanceRefundPerMille") / 1000;

  const std::int64_t before = qualityOf(h.heroClass);
  h.heroClass += 1;
  const std::int64_t after = qualityOf(h.heroClass);
  // Skill 2 opens at green, skill 3 at blue.
  for (std::int64_t skill : {2, 3})
    if (after >= skill && before < skill && h.skills[static_cast<std::size_t>(skill - 1)] == 0)
      h.skills[static_cast<std::size_t>(skill - 1)] = 1;
  h.equips.clear();
  store.saveHero(a.uid, h);

  std::vector<Reward> stones = refundStones(refund);
  RewardGrant(ctx.services.db).grant(a, stones);
  AccountStore(ctx.services.db).save(a);
  nlohmann::json b = nlohmann::json::array();
  for (const Reward& r : stones) b.push_back({{"Id", r.id}, {"Num", r.count}});
  return {{"a", store.record(a.uid, h)}, {"b", std::move(b)}};
}

}  // namespace

void addHeroAdvanceCommands(CommandTable& table) {
  table.add(Command{13, "HeroGradeUp", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Id", 1, kMaxId), advance});
}

}  // namespace gs
