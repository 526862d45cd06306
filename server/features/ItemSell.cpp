// Selling bag items for silver (14): `List` of {Id, c} with distinct ids, at most the rules file's
// number of entries; each held at least c times and priced: its Tool or Equip row's `Gold`, an
// equipment piece the game's piece price, a hero soul the `Gold` of the soul price row. All or
// nothing; the reply's `User` carries the silver.
#include <limits>
#include <optional>
#include <set>
#include <string_view>

#include "conf/Constant.h"
#include "conf/Document.h"
#include "conf/Equip.h"
#include "conf/HeroES.h"
#include "conf/Tool.h"
#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/inventory/HeroStore.h"
#include "server/protocol/Reply.h"
#include "server/rules/RulesFile.h"

namespace gs {

namespace {

constexpr std::string_view kNotForSale = "该物品无法出售";
// The shape's own bound; the rules file's limit is checked by the handler.
constexpr std::size_t kListBound = 1000;
constexpr std::int64_t kMaxId = 2000000000;
constexpr std::int64_t kMaxCount = 100000;
constexpr std::int64_t kPieceIdsFrom = 10000000;  // souls and equipment pieces: whole id x 100

[[noreturn]] void malformed() { refuse(ReplyText::BadRequest, ReplyCode::BadRequest); }

std::optional<std::int64_t> unitPrice(std::int64_t id) {
  if (id >= kPieceIdsFrom) {
    if (id % 100 != 0 || id / 100 > std::numeric_limits<int>::max()) return std::nullopt;
    const int whole = static_cast<int>(id / 100);
    if (conf::Equip::record(whole)) return Constant::EquipPiecePrice;
    if (conf::HeroES::record(whole))
      if (const conf::ToolRow* soul = conf::Tool::row(Constant::PieceIdInProp); soul && soul->Gold)
        return *soul->Gold;
    return std::nullopt;
  }
  if (const conf::ToolRow* prop = conf::Tool::row(static_cast<int>(id)); prop && prop->Gold) return *prop->Gold;
  if (const conf::EquipRecord* equip = conf::Equip::record(static_cast<int>(id))) return equip->Gold;
  return std::nullopt;
}

nlohmann::json itemSell(CommandContext& ctx) {
  const std::vector<Params>& list = ctx.params.records("List");
  if (static_cast<std::int64_t>(list.size()) > rules::number("itemSell", "maxEntries")) malformed();
  std::set<std::int64_t> seen;
  for (const Params& e : list)
    if (!seen.insert(e.integer("Id")).second) malformed();

  Account a = playerOf(ctx);
  HeroStore bag(ctx.services.db);
  for (const Params& e : list) {
    const std::int64_t id = e.integer("Id");
    const std::int64_t count = e.integer("c");
    std::optional<std::int64_t> price = unitPrice(id);
    if (!price) refuse(kNotForSale);
    const std::int64_t held = bag.bagCount(a.uid, id);
    if (held < count) refuse(Document::CommonMsg::ItemShortage);
    a.gold += *price * count;
    bag.setBagCount(a.uid, id, held - count);
  }
  AccountStore(ctx.services.db).save(a);
  return {{"User", userRecord(a, ctx.now)}};
}

}  // namespace

void addItemSellCommands(CommandTable& table) {
  table.add(Command{14, "ItemSell", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().recordList("List", {1, kListBound},
                                           ParamSpec().integer("Id", 1, kMaxId).integer("c", 1, kMaxCount)),
                    itemSell});
}

}  // namespace gs
