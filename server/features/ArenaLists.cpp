// The arena's lists: a player's fight records (36), which it has then read; a page of the
// ranking (47); and an entrant's detail with its tallies and defence heroes (52).
#include <string>
#include <string_view>

#include "server/arena/ArenaAccount.h"
#include "server/arena/ArenaStore.h"
#include "server/arena/Entrants.h"
#include "server/commands/PlayerAccess.h"
#include "server/features/Features.h"

namespace gs {

namespace {

using namespace arena;

constexpr std::string_view kNoOpponent = "对手不存在";
constexpr std::int64_t kMaxPage = 1000000;
constexpr std::int64_t kMaxUid = std::int64_t{1} << 53;
constexpr std::int64_t kMaxLimit = 50;

Account arenaPlayer(CommandContext& ctx) {
  Account a = playerOf(ctx);
  if (a.level < openLevel()) refuse("斗法台将在" + std::to_string(openLevel()) + "级开启");
  return a;
}

std::int64_t offsetOf(const CommandContext& ctx) {
  return (ctx.params.integer("skip") - 1) * ctx.params.integer("limit");
}

nlohmann::json records(CommandContext& ctx) {
  Account a = arenaPlayer(ctx);
  ArenaStore store(ctx.services.db);
  nlohmann::json out = nlohmann::json::array();
  for (const FightRecord& r : store.records(a.uid, ctx.params.integer("limit"), offsetOf(ctx)))
    out.push_back({{"res", r.res},
                   {"rd", {{"l", r.otherLevel}, {"n", r.otherName}, {"i", r.otherHead}, {"a", r.otherUid}}},
                   {"isr", r.isr},
                   {"ct", r.ct},
                   {"d", r.d}});
  // Read in the same transaction, so the arena state's State agrees with what was listed.
  if (store.player(a.uid)) {
    PlayerRecord p = recordOf(store, a.uid, ctx.now);
    if (p.unread) {
      p.unread = false;
      store.savePlayer(p);
    }
  }
  return out;
}

nlohmann::json ranking(CommandContext& ctx) {
  arenaPlayer(ctx);
  Database& db = ctx.services.db;
  // The ladder is made by the arena's state (30), which the arena screen asks first; before that
  // the ranking is empty.
  const std::int64_t first = offsetOf(ctx) + 1;
  nlohmann::json out = nlohmann::json::array();
  ArenaStore store(db);
  for (RankedEntrant& e : store.rankedPage(first, first + ctx.params.integer("limit") - 1)) {
    // Most of a page is computer-held entrants, whose heroes never change: their power is
    // worked out by the first page that lists them and kept, so their row has all it shows.
    if (e.held) {
      if (!e.capa) {
        e.capa = capaOf(db, e.uid);
        store.keepHeldCapa(e.uid, *e.capa);
      }
      out.push_back({{"a", e.uid}, {"i", e.headId}, {"n", e.name}, {"l", e.level}, {"capa", *e.capa}});
      continue;
    }
    nlohmann::json who = identityOf(db, e.uid);
    out.push_back({{"a", e.uid}, {"i", who["i"]}, {"n", who["n"]}, {"l", who["l"]}, {"capa", capaOf(db, e.uid)}});
  }
  return out;
}

nlohmann::json detail(CommandContext& ctx) {
  arenaPlayer(ctx);
  Database& db = ctx.services.db;
  ArenaStore store(db);
  const std::int64_t uid = ctx.params.integer("UId");
  if (!store.rankOf(uid)) refuse(kNoOpponent);
  nlohmann::json heroes = nlohmann::json::array();
  for (const auto& h : defenceOf(db, uid))
    heroes.push_back({{"i", h.value("i", 1)}, {"c", h.value("c", 0)}, {"d", h.value("d", 1)}});
  const Tally t = store.tally(uid);
  return {{"c", t.wins}, {"b", t.fights}, {"d", std::move(heroes)}};
}

}  // namespace

void addArenaListCommands(CommandTable& table) {
  auto page = [] { return ParamSpec().integer("limit", 1, kMaxLimit).integer("skip", 1, kMaxPage); };
  // 36 marks the records read; a resend lists them afresh (its reply can hold fifty fights).
  table.add(Command{36, "ArenaRecords", Access::Token, Effect::Writes, Resend::Skip, page(), records});
  // 47 keeps the powers of the computer-held entrants it lists the first time.
  table.add(Command{47, "ArenaRanking", Access::Token, Effect::Writes, Resend::Skip, page(), ranking});
  table.add(Command{52, "ArenaPlayerDetail", Access::Token, Effect::Reads, Resend::Skip,
                    ParamSpec().integer("UId", 1, kMaxUid), detail});
}

}  // namespace gs
