// Friends: the lists (75), search (76), requests (77), accept (78), refuse (79), remove (80)
// and a message left in a friend's mailbox (81).
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "server/account/AccountStore.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/mail/MailStore.h"
#include "server/rules/RulesFile.h"
#include "server/social/FriendRecord.h"
#include "server/social/FriendStore.h"
#include "server/social/SocialText.h"
#include "server/store/Database.h"

namespace gs {

namespace {

// Answers the seven friend commands. Each handler loads the acting player, checks the other one
// against FriendStore or the accounts, and then either refuses with one of these texts or makes
// its change and answers in JSON. A request is stored under its receiver, who turns it into a
// friendship or drops it; removal and messages then need that friendship. The checks shared by
// several handlers sit in otherPlayer, requestWaiting and friendOf, which run before any change to
// the store.
constexpr std::string_view kNotFound = "没有找到该玩家";
constexpr std::string_view kSelf = "不能添加自己为好友";
constexpr std::string_view kAlready = "已经是好友";
constexpr std::string_view kFull = "好友数量已达上限";
constexpr std::string_view kNoRequest = "好友申请不存在";
constexpr std::string_view kNotFriend = "对方不是你的好友";
constexpr std::string_view kMessageTitle = "好友留言";
// 2 to the 53rd, 9007199254740992, the upper bound the parameter specs below put on `a`.
constexpr std::int64_t kMaxUid = std::int64_t{1} << 53;

// Callers refuse when a count is at or above this: with a cap of 50, a player with 49 friends can
// gain one more and a player with 50 cannot.
std::int64_t maxFriends() { return rules::number("friends", "max"); }

// A uid with no account is left out without an error, so the list can be shorter than `uids`; the
// order is kept.
nlohmann::json records(Database& db, const std::vector<std::int64_t>& uids) {
  nlohmann::json list = nlohmann::json::array();
  AccountStore accounts(db);
  for (std::int64_t uid : uids)
    if (std::optional<Account> a = accounts.byUid(uid)) list.push_back(friendRecord(db, *a));
  return list;
}

// `a` is the cap, `b` the friends and `c` the requests waiting for this player's answer.
nlohmann::json friendInfo(CommandContext& ctx) {
  Account me = playerOf(ctx);
  Database& db = ctx.services.db;
  FriendStore store(db);
  return {{"a", maxFriends()}, {"b", records(db, store.friends(me.uid))}, {"c", records(db, store.requests(me.uid))}};
}

// The whole text must be a number that fits 64 bits. "120" gives 120; "12a" stops early, an empty
// text has no digits and a too long number overflows, so all three give nullopt. A leading minus
// is read, a leading plus or space is not.
std::optional<std::int64_t> asWholeNumber(std::string_view s) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

nlohmann::json friendSearch(CommandContext& ctx) {
  playerOf(ctx);
  std::string text = acceptedText(ctx.params.text("a"), rules::number("social", "searchChars"));
  AccountStore accounts(ctx.services.db);
  std::optional<Account> found;
  // The uid is tried first, and the name only when no account has that uid. A player named "120"
  // is thus found by name unless an account with uid 120 exists, which wins.
  if (std::optional<std::int64_t> id = asWholeNumber(text)) found = accounts.byUid(*id);
  if (!found) found = accounts.byName(text);
  if (!found) refuse(kNotFound);
  return friendRecord(ctx.services.db, *found);
}

// The other player of a request: an existing account other than oneself.
Account otherPlayer(CommandContext& ctx, const Account& me) {
  std::int64_t uid = ctx.params.integer("a");
  if (uid == me.uid) refuse(kSelf);
  std::optional<Account> other = AccountStore(ctx.services.db).byUid(uid);
  // The dereference below relies on refuse not returning.
  if (!other) refuse(kNotFound);
  return *other;
}

// Only the sender's own room is counted here; the receiver's is counted in friendAccept, when the
// friendship is made.
nlohmann::json friendRequest(CommandContext& ctx) {
  Account me = playerOf(ctx);
  Account other = otherPlayer(ctx, me);
  FriendStore store(ctx.services.db);
  if (store.areFriends(me.uid, other.uid)) refuse(kAlready);
  if (store.friendCount(me.uid) >= maxFriends()) refuse(kFull);
  // Receiver first, sender second: the same order in which hasRequest and removeRequest are called
  // when the receiver answers.
  store.addRequest(other.uid, me.uid, ctx.now, rules::number("friends", "pending"));
  return {{"r", 1}};
}

// The acting player and the other one, `a`: a request from `a` must wait, or `a` must be a friend.
struct Pair {
  // Held whole, since friendLeaveMessage needs the name as well as the uid; the other player is
  // only a uid and is not loaded.
  Account me;
  std::int64_t other = 0;
};

// Looks for a request received by the acting player; one they sent themselves does not count.
Pair requestWaiting(CommandContext& ctx, FriendStore& store) {
  Pair p{playerOf(ctx), ctx.params.integer("a")};
  if (!store.hasRequest(p.me.uid, p.other)) refuse(kNoRequest);
  return p;
}

Pair friendOf(CommandContext& ctx, FriendStore& store) {
  Pair p{playerOf(ctx), ctx.params.integer("a")};
  if (!store.areFriends(p.me.uid, p.other)) refuse(kNotFriend);
  return p;
}

nlohmann::json friendAccept(CommandContext& ctx) {
  FriendStore store(ctx.services.db);
  Pair p = requestWaiting(ctx, store);
  // Both lists need room, as either may have filled up since the request was made. A refusal here
  // leaves the request waiting.
  if (store.friendCount(p.me.uid) >= maxFriends() || store.friendCount(p.other) >= maxFriends()) refuse(kFull);
  store.befriend(p.me.uid, p.other, ctx.now);
  store.removeRequest(p.me.uid, p.other);
  // If both players had asked each other, the opposite request would otherwise stay waiting
  // between two friends.
  store.removeRequest(p.other, p.me.uid);
  return nlohmann::json::object();
}

nlohmann::json friendRefuse(CommandContext& ctx) {
  FriendStore store(ctx.services.db);
  Pair p = requestWaiting(ctx, store);
  store.removeRequest(p.me.uid, p.other);
  return nlohmann::json::object();
}

nlohmann::json friendRemove(CommandContext& ctx) {
  FriendStore store(ctx.services.db);
  Pair p = friendOf(ctx, store);
  store.unfriend(p.me.uid, p.other);
  return nlohmann::json::object();
}

nlohmann::json friendLeaveMessage(CommandContext& ctx) {
  FriendStore store(ctx.services.db);
  Pair p = friendOf(ctx, store);
  // A second limit on the message, textChars, after the textMaxBytes one set in its parameter
  // spec.
  std::string text = acceptedText(ctx.params.text("m"), rules::number("social", "textChars"));
  MailStore(ctx.services.db).send(p.other, Letter{ctx.now, std::string(kMessageTitle), p.me.name, text, 0, 0, ""});
  return nlohmann::json::object();
}

}  // namespace

void addFriendCommands(CommandTable& table) {
  // Read once, at registration, while the limits inside the handlers are read at each call.
  const auto textBytes = static_cast<std::size_t>(rules::number("social", "textMaxBytes"));
  // Makes a new spec at each call, so command 81 can add `m` to its own without changing the
  // others.
  auto uid = [] { return ParamSpec().integer("a", 0, kMaxUid); };
  table.add(Command{75, "FriendInfo", Access::Token, Effect::Reads, Resend::Skip, ParamSpec(), friendInfo});
  table.add(Command{76, "FriendSearch", Access::Token, Effect::Reads, Resend::Skip,
                    ParamSpec().textOrNumber("a", textBytes, ParamSpec::Need::Required), friendSearch});
  table.add(Command{77, "FriendRequest", Access::Token, Effect::Writes, Resend::Store, uid(), friendRequest});
  table.add(Command{78, "FriendAccept", Access::Token, Effect::Writes, Resend::Store, uid(), friendAccept});
  table.add(Command{79, "FriendRefuse", Access::Token, Effect::Writes, Resend::Store, uid(), friendRefuse});
  table.add(Command{80, "FriendRemove", Access::Token, Effect::Writes, Resend::Store, uid(), friendRemove});
  table.add(Command{81, "FriendLeaveMessage", Access::Token, Effect::Writes, Resend::Store,
                    uid().text("m", textBytes), friendLeaveMessage});
}

}  // namespace gs
