// The mailbox: list (35, after the day's arena rank letter), read (50) and claim (43). A claim gives the letter's attachments in
// its transaction: items and currencies through the reward grant, a hero not owned as a new hero
// at the letter's star, an owned one as its summon souls.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/HeroGrowth.h"
#include "server/account/AccountStore.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"
#include "server/inventory/HeroStore.h"
#include "server/inventory/Inventory.h"
#include "server/log/Logger.h"
#include "server/mail/ArenaRankMail.h"
#include "server/mail/MailStore.h"
#include "server/rewards/HeroReward.h"
#include "server/rewards/RewardGrant.h"

namespace gs {

namespace {

constexpr std::string_view kNoLetter = "邮件不存在";
constexpr std::string_view kClaimed = "附件已领取";
// The kind whose second field is a hero entry "id-star"; an entry of another whole-number kind
// takes the item path.
constexpr std::int64_t kHeroKind = 2;
// Hero id to soul item id: hero 100001 has the souls 10000100. ItemSell's unitPrice divides by the
// same 100 to get back to the hero.
constexpr std::int64_t kSoulIdFactor = 100;
constexpr std::int64_t kMaxTime = std::int64_t{1} << 40;

// Gives at least one piece, so callers may read element 0 unchecked: "" yields one empty piece and
// "a,,b" yields "a", "" and "b". The pieces are views into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  while (true) {
    std::size_t at = text.find(sep);
    out.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return out;
    text.remove_prefix(at + 1);
  }
}

// The text must be a number from end to end: "", "12x", "+5" and a value too large for 64 bits
// give nullopt. "-5" passes, so callers check the sign themselves.
std::optional<std::int64_t> whole(std::string_view s) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

nlohmann::json mailList(CommandContext& ctx) {
  Account a = playerOf(ctx);
  // Runs before the list is read, so that a letter delivered by this call is already in the reply.
  sendArenaRankMail(ctx.services.db, a.uid, ctx.now);
  nlohmann::json list = nlohmann::json::array();
  for (const Letter& l : MailStore(ctx.services.db).list(a.uid)) list.push_back(letterRecord(l));
  return list;
}

nlohmann::json mailRead(CommandContext& ctx) {
  Account a = playerOf(ctx);
  MailStore store(ctx.services.db);
  std::int64_t ct = ctx.params.integer("Ct");
  // The lookup is by player and `Ct` together, so a `Ct` that matches none of this player's
  // letters is refused before anything is marked.
  if (!store.letter(a.uid, ct)) refuse(kNoLetter);
  store.markRead(a.uid, ct);
  return nlohmann::json::object();
}

// One hero entry "id-star": a new hero at that star, or the summon souls of one owned.
std::optional<nlohmann::json> giveHeroEntry(CommandContext& ctx, RewardGrant& grant, Account& a,
                                            std::string_view field) {
  // "7-3" asks for hero 7 at star 3; a plain "7" takes the star that summonStar gives for hero 7.
  std::vector<std::string_view> parts = split(field, '-');
  std::optional<std::int64_t> id = whole(parts[0]);
  // A summon star of 0 or less rules the id out as a hero here, so the entry counts as malformed
  // and nothing is given.
  if (!id || formula::summonStar(*id) <= 0) return std::nullopt;
  std::optional<std::int64_t> star = parts.size() > 1 ? whole(parts[1]) : formula::summonStar(*id);
  if (!star || *star < 1 || *star > 5) return std::nullopt;
  // Ownership is looked up afresh for each entry, so a letter naming the same new hero twice gives
  // the hero first and souls for the second entry. The entry's star plays no part in the souls.
  if (HeroStore(ctx.services.db).hero(a.uid, *id)) {
    nlohmann::json souls = ownedHeroToSouls(grant, a, *id);
    return nlohmann::json{{"Id", *id * kSoulIdFactor}, {"Num", souls.value("Soul", 0)}};
  }
  Hero h = newHero(*id);
  h.star = *star;
  InventoryStore(ctx.services.db).addHero(a.uid, h);
  return nlohmann::json{{"Id", *id}, {"Num", 1}};
}

nlohmann::json mailClaim(CommandContext& ctx) {
  Account a = playerOf(ctx);
  Database& db = ctx.services.db;
  MailStore store(db);
  std::int64_t ct = ctx.params.integer("Ct");
  std::optional<Letter> letter = store.letter(a.uid, ct);
  if (!letter) refuse(kNoLetter);
  // A letter of type 0 and one without attachments get the same refusal. Past this line `rewards`
  // holds text for split to work on.
  if (letter->type == 0 || letter->rewards.empty()) refuse(kClaimed);

  RewardGrant grant(db);
  nlohmann::json given = nlohmann::json::array();
  // An entry is "kind|id|x|count", and the third field is not read: "1|500|0|20" grants 20 of item
  // 500. With fewer than four fields `got` stays empty and the entry is skipped.
  for (std::string_view entry : split(letter->rewards, ',')) {
    std::vector<std::string_view> fields = split(entry, '|');
    std::optional<nlohmann::json> got;
    if (fields.size() >= 4) {
      std::optional<std::int64_t> kind = whole(fields[0]);
      std::optional<std::int64_t> count = whole(fields[3]);
      // An unreadable kind is an empty optional, which equals no number, so it falls to the branch
      // below and fails there on `kind`.
      if (kind == kHeroKind) {
        got = giveHeroEntry(ctx, grant, a, fields[1]);
      } else if (std::optional<std::int64_t> id = whole(fields[1]); kind && id && count && *id > 0 && *count > 0) {
        grant.grant(a, {{*id, *count}});
        got = nlohmann::json{{"Id", *id}, {"Num", *count}};
      }
    }
    // A malformed entry costs only itself: the loop goes on with the others, and the letter is
    // still marked claimed afterwards.
    if (got)
      given.push_back(*got);
    else
      ctx.services.log.warn("mail " + std::to_string(ct) + " of " + std::to_string(a.uid) +
                            ": attachment skipped, malformed: " + std::string(entry));
  }
  store.markClaimed(a.uid, ct);
  // The grants of all entries work on the one `a`, so it is saved once, after the last of them.
  AccountStore(db).save(a);
  return given;
}

}  // namespace

void addMailCommands(CommandTable& table) {
  // The list delivers the day's arena rank letter first, so it writes; a resend lists afresh.
  table.add(Command{35, "MailList", Access::Token, Effect::Writes, Resend::Skip, ParamSpec(), mailList});
  table.add(Command{50, "MailRead", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Ct", 0, kMaxTime), mailRead});
  table.add(Command{43, "MailClaim", Access::Token, Effect::Writes, Resend::Store,
                    ParamSpec().integer("Ct", 0, kMaxTime), mailClaim});
}

}  // namespace gs
