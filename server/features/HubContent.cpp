// What the hub asks for besides its flags: the bag (18), the chat list (72), the scrolling
// notices (86), the announcement (99) and gift codes (91), whose rewards go through the grant.
#include <string>
#include <string_view>

#include "server/account/AccountStore.h"
#include "server/chat/ChatStore.h"
#include "server/commands/PlayerAccess.h"
#include "server/content/ContentFile.h"
#include "server/features/Features.h"
#include "server/inventory/Inventory.h"
#include "server/rewards/RewardGrant.h"
#include "server/rules/RulesFile.h"
#include "server/store/Database.h"

namespace gs {

namespace {

// Serves the hub's content: four commands only read and return a list or text, while the fifth
// redeems a gift code. Redeeming trims and looks up the code, checks that the account has not used
// it, grants the rewards, saves the account and records the use. That record, kept by account and
// code, is what usedBy finds on a second try.
constexpr std::string_view kCodeInvalid = "兑换码无效";
constexpr std::string_view kCodeUsed = "兑换码已使用";

nlohmann::json bag(CommandContext& ctx) {
  Account a = playerOf(ctx);
  return InventoryStore(ctx.services.db).packRecords(a.uid);
}

nlohmann::json chatMessages(CommandContext& ctx) {
  playerOf(ctx);
  // Built without the account, as are the notices and the announcement: the answer does not depend
  // on who asks.
  return chatList(ctx.services.db);
}

nlohmann::json newNotices(CommandContext& ctx) {
  playerOf(ctx);
  nlohmann::json list = nlohmann::json::array();
  for (const content::Notice& n : content::notices()) list.push_back({{"id", n.id}, {"content", n.content}});
  return list;
}

nlohmann::json announcement(CommandContext& ctx) {
  playerOf(ctx);
  return {{"c", content::announcement()}};
}

// Strips spaces, tabs and line ends from both ends and leaves inner ones; text of blanks alone
// becomes empty.
std::string trimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Matches uid and code together, so one player's use does not block the code for another.
bool usedBy(Database& db, std::int64_t uid, const std::string& code) {
  auto q = db.query("SELECT 1 FROM gift_codes_used WHERE uid = ? AND code = ?");
  q.bind(1, uid).bind(2, code);
  return q.next();
}

nlohmann::json redeemCode(CommandContext& ctx) {
  std::string code = trimmed(ctx.params.text("c"));
  // A code empty after trimming is refused without a lookup.
  const content::GiftCode* gift = code.empty() ? nullptr : content::giftCode(code);
  if (!gift) refuse(kCodeInvalid);
  Account a = playerOf(ctx);
  Database& db = ctx.services.db;
  if (usedBy(db, a.uid, code)) refuse(kCodeUsed);

  std::vector<Reward> rewards;
  std::string text;
  for (const content::CodeReward& r : gift->rewards) {
    rewards.push_back({r.id, r.count});
    if (!text.empty()) text += ",";
    // Each reward is written as 1|id|0|count, joined by commas: 5 of item 1200 and 2 of item 30
    // give "1|1200|0|5,1|30|0|2".
    text += "1|" + std::to_string(r.id) + "|0|" + std::to_string(r.count);
  }
  // The grant works on `a`, so the save has to follow it; saving first would lose what it changed
  // there.
  RewardGrant(db).grant(a, rewards);
  AccountStore(db).save(a);
  // Stores the trimmed code, the same form usedBy compares, so added blanks do not make it a new
  // code.
  db.query("INSERT INTO gift_codes_used (uid, code, used_at) VALUES (?, ?, ?)")
      .bind(1, a.uid)
      .bind(2, code)
      .bind(3, ctx.now)
      .run();
  // No player record: the game adds the rewards to its own record itself.
  return {{"rewards", text}};
}

}  // namespace

void addHubContentCommands(CommandTable& table) {
  table.add(Command{18, "Package", Access::Token, Effect::Reads, Resend::Skip, ParamSpec(), bag});
  table.add(Command{72, "ChatMessages", Access::Token, Effect::Reads, Resend::Skip, ParamSpec(), chatMessages});
  table.add(Command{86, "NewNotices", Access::Token, Effect::Reads, Resend::Skip, ParamSpec(), newNotices});
  table.add(Command{99, "NoticeText", Access::Token, Effect::Reads, Resend::Skip, ParamSpec(), announcement});
  // The only command here that writes; its length limit is read from the rules once, at
  // registration.
  table.add(Command{91, "RedeemCode", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().text("c", static_cast<std::size_t>(rules::number("giftCode", "maxBytes"))),
                    redeemCode});
}

}  // namespace gs
