// Equipment commands: 12 wears the item a hero's class calls for in an empty slot, taken from the
// bag; 20 makes one item from its pieces or its recipe for silver.
#include <string_view>

#include "conf/Document.h"
#include "conf/Equip.h"
#include "conf/HeroES.h"
#include "formula/EquipSynth.h"
#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/HeroAccess.h"
#include "server/inventory/HeroStore.h"
#include "server/inventory/Inventory.h"
#include "server/rewards/RewardGrant.h"

namespace gs {

namespace {

// Puts items on heroes and makes new ones, moving them between the bag and a hero's slots. Both
// handlers load the account, run their checks, and only then change the bag, so a refusal costs
// the player nothing. wear() derives the item from the hero's class and the slot instead of taking
// an id from the client; synthesize() pays with materials and silver and delivers the result as a
// reward.
constexpr std::int64_t kMaxId = 2000000000;
constexpr std::int64_t kSlots = 6;
constexpr std::string_view kSlotWorn = "该位置已穿戴";
constexpr std::string_view kNoItemForSlot = "该位置没有可穿戴的装备";
constexpr std::string_view kEquipShortage = "装备数量不足";
constexpr std::string_view kHeroLevelShort = "英雄等级不足";
constexpr std::string_view kCannotSynth = "该装备无法合成";

nlohmann::json wear(CommandContext& ctx) {
  Account a = playerOf(ctx);
  HeroStore store(ctx.services.db);
  Hero h = ownedHero(store, a.uid, ctx.params.integer("Id"));
  const std::int64_t slot = ctx.params.integer("Position");
  for (const WornEquip& e : h.equips)
    if (e.slot == slot) refuse(kSlotWorn);

  const conf::HeroExtrasRecord* extras = conf::HeroES::record(static_cast<int>(h.heroId));
  const std::array<int, 6>* items = extras ? extras->equipOfClass(static_cast<int>(h.heroClass)) : nullptr;
  // Slots count from 1, the list from 0; `Position` is held to 1 to 6 by ParamSpec. A hero without
  // a list for its class gets id 0 instead of a read through null.
  const int itemId = items ? (*items)[static_cast<std::size_t>(slot - 1)] : 0;
  const conf::EquipRecord* item = conf::Equip::record(itemId);
  if (!item) refuse(kNoItemForSlot);

  const std::int64_t held = store.bagCount(a.uid, itemId);
  if (held < 1) refuse(kEquipShortage);
  if (h.level < item->NeedLevel) refuse(kHeroLevelShort);

  store.setBagCount(a.uid, itemId, held - 1);
  // Only the slot is recorded, with both refine values at zero; which item it is can be worked out
  // again from hero and class.
  h.equips.push_back(WornEquip{slot, 0, 0});
  store.saveHero(a.uid, h);
  return store.record(a.uid, h);
}

nlohmann::json synthesize(CommandContext& ctx) {
  Account a = playerOf(ctx);
  HeroStore store(ctx.services.db);
  const std::int64_t id = ctx.params.integer("Id");
  const conf::EquipRecord* item = conf::Equip::record(static_cast<int>(id));
  // An item counts as makeable when the formula lists at least one material for it. An empty list
  // is refused, as the loops below would otherwise find nothing to check or take.
  const auto materials = formula::synthMaterials(static_cast<int>(id));
  if (!item || materials.empty()) refuse(kCannotSynth);

  // All materials are checked before the first is taken, so a shortage in a later one cannot leave
  // the bag half emptied.
  for (const auto& [material, need] : materials)
    if (store.bagCount(a.uid, material) < need) refuse(Document::SynthMaterialShortage);
  const std::int64_t price = formula::synthPrice(static_cast<int>(id));
  if (a.gold < price) refuse(Document::CommonMsg::SilverShortage);

  for (const auto& [material, need] : materials)
    store.setBagCount(a.uid, material, store.bagCount(a.uid, material) - need);
  a.gold -= price;
  // The grant works on the same account object, so the account is saved after it, and the bag is
  // read last so that the reply shows the new item.
  RewardGrant(ctx.services.db).grant(a, {Reward{id, 1}});
  AccountStore(ctx.services.db).save(a);
  return {{"Pack", InventoryStore(ctx.services.db).packRecords(a.uid)}, {"User", userRecord(a, ctx.now)}};
}

}  // namespace

void addEquipmentCommands(CommandTable& table) {
  table.add(Command{12, "EquipWear", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Id", 1, kMaxId).integer("Position", 1, kSlots), wear});
  table.add(Command{20, "EquipSynth", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Id", 1, kMaxId), synthesize});
}

}  // namespace gs
