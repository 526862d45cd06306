// The line-up check and the gains of a won stage battle, shared by every stage kind.
#include "server/features/StageWin.h"

#include <set>
#include <string>
#include <string_view>

#include "conf/OpenLevel.h"
#include "server/codec/Json.h"
#include "server/features/StageBattleRules.h"
#include "server/protocol/Envelope.h"
#include "server/protocol/Reply.h"
#include "server/rewards/RewardGrant.h"
#include "server/rules/GameRules.h"

namespace gs::stagebattle {

namespace {
constexpr std::string_view kNoHero = "英雄不存在";
}

void malformed() { refuse(ReplyText::BadRequest, ReplyCode::BadRequest); }

std::vector<std::int64_t> teamOf(const CommandContext& ctx) {
  const nlohmann::json& p = ctx.envelope.params;
  auto it = p.find("Team");
  if (it == p.end() || !it->is_array() || it->empty() || it->size() > kMaxTeam) malformed();
  std::vector<std::int64_t> team;
  std::set<std::int64_t> seen;
  for (const auto& v : *it) {
    auto id = wholeNumber(v);
    if (!id || *id <= 0 || !seen.insert(*id).second) malformed();
    team.push_back(*id);
  }
  return team;
}

void checkOwned(StageBattleStore& store, std::int64_t uid, const std::vector<std::int64_t>& team) {
  for (std::int64_t heroId : team)
    if (!store.hero(uid, heroId)) refuse(kNoHero);
}

bool levelReached(const Account& a, int openLevelRow) {
  const conf::OpenLevelRow* row = conf::OpenLevel::row(openLevelRow);
  return !row || a.level >= row->Level;
}

void checkOpenLevel(const Account& a, int openLevelRow) {
  const conf::OpenLevelRow* row = conf::OpenLevel::row(openLevelRow);
  if (row && a.level < row->Level) refuse(row->Name + "将在" + std::to_string(row->Level) + "级开启");
}

void checkDead(std::int64_t dead, std::size_t teamSize, bool won) {
  const auto size = static_cast<std::int64_t>(teamSize);
  if (dead > size || (won && dead >= size)) malformed();
}

nlohmann::json startReply(PendingBattle& battle, const conf::StageCommon& row, GameRandom& random) {
  nlohmann::json reply = {{"Things", battle.things}, {"Type", battle.stage.kind}};
  for (std::size_t w = 0; w < row.waves.size(); ++w) {
    nlohmann::json silver = rollWaveSilver(row.waves[w], random);
    for (const auto& [index, value] : silver.items()) battle.silver += value.get<std::int64_t>();
    reply["Gold" + std::to_string(w + 1)] = std::move(silver);
  }
  return reply;
}

void grantWin(Database& db, Account& a, const conf::StageCommon& row, std::int64_t silver,
              const nlohmann::json& things, const std::vector<std::int64_t>& team) {
  a.power -= row.Power;
  std::vector<Reward> gains = {{kSilverId, silver}, {kPlayerExpId, row.TeamExp}};
  for (const Reward& drop : RewardGrant::fromDrops(things)) gains.push_back(drop);
  RewardGrant(db).grant(a, gains);

  StageBattleStore store(db);
  const std::int64_t cap = rules::heroLevelCap(a.level);
  for (std::int64_t heroId : team)
    if (auto hero = store.hero(a.uid, heroId)) {
      Level h = addHeroExp({hero->level, hero->exp}, row.HeroExp, cap);
      store.saveHero(a.uid, heroId, {h.level, h.exp});
    }
}

}  // namespace gs::stagebattle
