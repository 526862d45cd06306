// Enchanting worn equipment (21): bag materials turned into refine exp on one worn slot, priced in
// silver at the slot's current refine level. All or nothing; every listed unit is used.
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "conf/Constant.h"
#include "conf/Document.h"
#include "conf/Equip.h"
#include "conf/HeroES.h"
#include "conf/Tool.h"
#include "formula/Refining.h"
#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/codec/Json.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/features/HeroAccess.h"
#include "server/inventory/HeroStore.h"
#include "server/protocol/Envelope.h"
#include "server/protocol/Reply.h"
#include "server/rules/RulesFile.h"
#include "server/tasks/TaskCounter.h"

namespace gs {

namespace {

// Turns bag materials into refine exp on one worn slot, for silver. materials() reads and bounds
// the request's `Use` list, unitExp() prices one unit of each id in exp, and enchant() ties them
// to the hero, the bag and the account. All refusals in enchant() come before its first write, so
// the writes at its end run with the materials, the slot and the silver already checked. The item
// in a slot is not stored with the hero: it follows from hero id, class and slot number.
constexpr std::int64_t kMaxId = 2000000000;
constexpr std::string_view kNotAMaterial = "该材料不能用于精炼";
constexpr std::int64_t kFirstStone = 200200, kPastStones = 200299;
constexpr std::int64_t kPieceIds = 10000000;  // an equipment piece is its item's id x 100

[[noreturn]] void malformed() { refuse(ReplyText::BadRequest, ReplyCode::BadRequest); }

// Item id to units from `Use`: an object of decimal-text ids to whole units 1 to the rules' most.
std::map<std::int64_t, std::int64_t> materials(const CommandContext& ctx) {
  // `Use` is read from the raw envelope because the command's ParamSpec names just `Id` and
  // `Index`; its shape and limits are therefore checked here.
  const nlohmann::json& p = ctx.envelope.params;
  auto it = p.find("Use");
  const auto maxEntries = static_cast<std::size_t>(rules::number("workshop", "enchantMaxEntries"));
  const std::int64_t maxUnits = rules::number("workshop", "enchantMaxUnits");
  if (it == p.end() || !it->is_object() || it->empty() || it->size() > maxEntries) malformed();
  std::map<std::int64_t, std::int64_t> out;
  for (auto e = it->begin(); e != it->end(); ++e) {
    const std::string& key = e.key();
    // Ten digits at most keep std::stoll within 64 bits, so it cannot throw; the id's own bound is
    // tested after the conversion.
    if (key.empty() || key.size() > 10 || key.find_first_not_of("0123456789") != std::string::npos) malformed();
    const std::int64_t id = std::stoll(key);
    auto units = wholeNumber(e.value());
    if (id <= 0 || id > kMaxId || !units || *units < 1 || *units > maxUnits) malformed();
    // Keys are compared as numbers from here on: "7" and "07" share one entry, which holds the
    // units of the one visited last, not their sum.
    out[id] = *units;
  }
  return out;
}

// Refine exp of one unit: an item's EncExp, a piece's 3, a refine stone's Effect; none otherwise.
std::optional<std::int64_t> unitExp(std::int64_t id) {
  // The table lookups take an int, so the size is tested before the cast.
  if (id > std::numeric_limits<int>::max()) return std::nullopt;
  const int n = static_cast<int>(id);
  if (const conf::EquipRecord* e = conf::Equip::record(n)) return e->EncExp;
  // A piece id is its item's id with two zeros added: 10010200 belongs to item 100102. Ids not
  // divisible by 100 are no pieces, and the item itself must exist.
  if (id >= kPieceIds && id % 100 == 0 && conf::Equip::record(n / 100)) return Constant::PieceEnchExp;
  // The upper bound is exclusive, so the stones are 200200 to 200298. A tool row without an Effect
  // falls through to "none".
  if (id >= kFirstStone && id < kPastStones)
    if (const conf::ToolRow* t = conf::Tool::row(n); t && t->Effect) return *t->Effect;
  return std::nullopt;
}

nlohmann::json enchant(CommandContext& ctx) {
  std::map<std::int64_t, std::int64_t> use = materials(ctx);
  Account a = playerOf(ctx);
  HeroStore store(ctx.services.db);
  Hero h = ownedHero(store, a.uid, ctx.params.integer("Id"));
  const std::int64_t slot = ctx.params.integer("Index");
  // `worn` points into h.equips, so a change through it is what saveHero() later stores. The
  // vector must not grow or shrink in between.
  WornEquip* worn = nullptr;
  for (WornEquip& e : h.equips)
    if (e.slot == slot) worn = &e;
  const conf::HeroExtrasRecord* extras = conf::HeroES::record(static_cast<int>(h.heroId));
  const std::array<int, 6>* items = extras ? extras->equipOfClass(static_cast<int>(h.heroClass)) : nullptr;
  // Slots count from 1 and the class's list from 0. ParamSpec holds `Index` to 1 to 6, which keeps
  // the access inside the six entries.
  const conf::EquipRecord* item =
      items ? conf::Equip::record((*items)[static_cast<std::size_t>(slot - 1)]) : nullptr;
  if (!worn || !item) refuse(Document::EnchNoSelEquip);
  const int level = static_cast<int>(worn->enchantLevel);
  // A negative need marks a level that cannot be refined further, so no material is taken at the
  // limit.
  if (formula::enchantNeed(item->Color, level) < 0) refuse(Document::EnchantLvLimitDesc);

  std::int64_t exp = 0;
  // This pass only checks and sums. Each id occurs once in the map, so comparing its units with
  // the bag count is enough, and a refusal at the last id leaves the earlier ones untouched.
  for (const auto& [id, units] : use) {
    std::optional<std::int64_t> each = unitExp(id);
    if (!each) refuse(kNotAMaterial);
    if (store.bagCount(a.uid, id) < units) refuse(Document::CommonMsg::ItemShortage);
    exp += *each * units;
  }
  formula::EnchantResult after = formula::getNewEnchantInfo(item->Color, level, worn->enchantExp, exp);
  // The price uses the level before the refine and the exp that the formula reports as really
  // added, which need not equal the sum offered. A negative cost is refused too, so it can never
  // add silver.
  const std::int64_t cost = formula::getEnchantCost(level, item->Color, after.RealAddExp);
  if (cost < 0 || a.gold < cost) refuse(Document::CommonMsg::SilverShortage);

  for (const auto& [id, units] : use) store.setBagCount(a.uid, id, store.bagCount(a.uid, id) - units);
  worn->enchantLevel = after.EnchantLv;
  worn->enchantExp = after.EnchantExp;
  store.saveHero(a.uid, h);
  a.gold -= cost;
  AccountStore(ctx.services.db).save(a);
  tasks::count(ctx.services.db, a.uid, tasks::kEnchant, 1, ctx.now);
  return {{"hero", store.record(a.uid, h)}, {"User", userRecord(a, ctx.now)}};
}

}  // namespace

void addEquipEnchantCommands(CommandTable& table) {
  table.add(Command{21, "EquipEnchant", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Id", 1, kMaxId).integer("Index", 1, 6), enchant});
}

}  // namespace gs
