// Selling bag items for silver (14): `List` of {Id, c}; each held at least c times and priced by
// its table's `Gold` (props, equipment). All or nothing; the reply's `User` carries the silver.
#include <limits>
#include <map>
#include <string_view>

#include "conf/Document.h"
#include "conf/Equip.h"
#include "conf/Tool.h"
#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/codec/Json.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/inventory/HeroStore.h"
#include "server/protocol/Envelope.h"
#include "server/protocol/Reply.h"

namespace gs {

namespace {

constexpr std::string_view kNotForSale = "该物品不能出售";
constexpr std::size_t kMaxEntries = 200;
constexpr std::int64_t kMaxCount = 100000;

[[noreturn]] void malformed() { refuse(ReplyText::BadRequest, ReplyCode::BadRequest); }

// Id to count, repeated ids added up; anything but a short list of positive whole numbers is -1.
std::map<std::int64_t, std::int64_t> sellList(const CommandContext& ctx) {
  const nlohmann::json& p = ctx.envelope.params;
  auto it = p.find("List");
  if (it == p.end() || !it->is_array() || it->empty() || it->size() > kMaxEntries) malformed();
  std::map<std::int64_t, std::int64_t> out;
  for (const auto& e : *it) {
    if (!e.is_object()) malformed();
    auto id = wholeNumber(e.value("Id", nlohmann::json()));
    auto count = wholeNumber(e.value("c", nlohmann::json()));
    if (!id || !count || *id <= 0 || *count <= 0 || *count > kMaxCount) malformed();
    out[*id] += *count;
  }
  return out;
}

std::int64_t unitPrice(std::int64_t id) {
  if (id > std::numeric_limits<int>::max()) refuse(kNotForSale);
  if (const conf::ToolRow* prop = conf::Tool::row(static_cast<int>(id)); prop && prop->Gold) return *prop->Gold;
  if (const conf::EquipRecord* equip = conf::Equip::record(static_cast<int>(id))) return equip->Gold;
  refuse(kNotForSale);
}

nlohmann::json itemSell(CommandContext& ctx) {
  std::map<std::int64_t, std::int64_t> list = sellList(ctx);
  Account a = playerOf(ctx);
  HeroStore bag(ctx.services.db);
  for (const auto& [id, count] : list) {
    std::int64_t held = bag.bagCount(a.uid, id);
    if (held < count) refuse(Document::CommonMsg::ItemShortage);
    a.gold += unitPrice(id) * count;
    bag.setBagCount(a.uid, id, held - count);
  }
  AccountStore(ctx.services.db).save(a);
  return {{"User", userRecord(a, ctx.now)}};
}

}  // namespace

void addItemSellCommands(CommandTable& table) {
  table.add(Command{14, "ItemSell", Access::Token, Effect::Writes, Resend::Store, ParamSpec(), itemSell});
}

}  // namespace gs
