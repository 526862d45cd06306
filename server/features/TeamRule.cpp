// The line-up rule shared by the campaign start and the arena.
#include "server/features/TeamRule.h"

#include <set>
#include <string_view>

#include "server/codec/Json.h"
#include "server/features/StageBattleStore.h"
#include "server/protocol/Envelope.h"
#include "server/protocol/Reply.h"

namespace gs {

namespace {
// Checks a battle line-up in two steps: teamParam judges the request on its own, and
// requireOwnedTeam then looks each id up for the account. Either one refuses at the first entry
// that breaks a rule.
constexpr std::size_t kMaxTeam = 5;
constexpr std::string_view kNoHero = "英雄不存在";
}  // namespace

std::vector<std::int64_t> teamParam(const CommandContext& ctx) {
  const nlohmann::json& p = ctx.envelope.params;
  auto it = p.find("Team");
  if (it == p.end() || !it->is_array() || it->empty() || it->size() > kMaxTeam)
    refuse(ReplyText::BadRequest, ReplyCode::BadRequest);
  std::vector<std::int64_t> team;
  std::set<std::int64_t> seen;
  for (const auto& v : *it) {
    auto id = wholeNumber(v);
    // The order matters: *id is read only once id is known to hold a value. insert reports a
    // repeat, so [7, 9, 7] is refused at its third entry.
    if (!id || *id <= 0 || !seen.insert(*id).second) refuse(ReplyText::BadRequest, ReplyCode::BadRequest);
    team.push_back(*id);
  }
  return team;
}

void requireOwnedTeam(Database& db, std::int64_t uid, const std::vector<std::int64_t>& team) {
  StageBattleStore store(db);
  for (std::int64_t heroId : team)
    if (!store.hero(uid, heroId)) refuse(kNoHero);
}

}  // namespace gs
