// Saying a chat line (73): a player's own text, paid in ingots, stored with the speaker as they
// are now; the chat store keeps the newest lines only.
#include "conf/Constant.h"
#include "conf/Document.h"
#include "server/account/AccountStore.h"
#include "server/account/PlayerRecord.h"
#include "server/chat/ChatStore.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/rules/RulesFile.h"
#include "server/social/SocialText.h"

namespace gs {

namespace {

constexpr std::int64_t kPlayerLine = 0;

nlohmann::json chatSend(CommandContext& ctx) {
  std::string text = acceptedText(ctx.params.text("s"), rules::number("social", "textChars"));
  Account a = playerOf(ctx);
  if (a.yb < Constant::ChatPrice) refuse(Document::CommonMsg::GoldShortage);
  a.yb -= Constant::ChatPrice;
  AccountStore(ctx.services.db).save(a);
  ChatStore chat(ctx.services.db);
  chat.append({a.uid, a.name, a.headId, a.level, a.vip, text, ctx.now, kPlayerLine});
  chat.keepLast(rules::number("chat", "kept"));
  return {{"a", chatList(ctx.services.db)}, {"User", userRecord(a, ctx.now)}};
}

}  // namespace

void addChatCommands(CommandTable& table) {
  table.add(Command{73, "ChatSend", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().text("s", static_cast<std::size_t>(rules::number("social", "textMaxBytes"))),
                    chatSend});
}

}  // namespace gs
