// The level gate, the dead count and the gains of a won stage battle, shared by every stage kind.
#include "server/features/StageWin.h"

#include <string>

#include "conf/OpenLevel.h"
#include "server/features/StageBattleRules.h"
#include "server/protocol/Reply.h"
#include "server/rewards/RewardGrant.h"
#include "server/rules/GameRules.h"

namespace gs::stagebattle {

// Helpers that stage handlers call around a fight. Before it, the level gate and the start reply
// run; after it, the dead count is checked and a win is paid out. A failed check ends the command
// through refuse. startReply writes the rolled silver into the battle it is given, and grantWin
// takes its silver total from the caller instead of rolling again.
void malformed() { refuse(ReplyText::BadRequest, ReplyCode::BadRequest); }

bool levelReached(const Account& a, int openLevelRow) {
  const conf::OpenLevelRow* row = conf::OpenLevel::row(openLevelRow);
  // A row number that OpenLevel lacks counts as open, here and in checkOpenLevel.
  return !row || a.level >= row->Level;
}

void checkOpenLevel(const Account& a, int openLevelRow) {
  const conf::OpenLevelRow* row = conf::OpenLevel::row(openLevelRow);
  if (row && a.level < row->Level) refuse(row->Name + "将在" + std::to_string(row->Level) + "级开启");
}

void checkDead(std::int64_t dead, std::size_t teamSize, bool won) {
  const auto size = static_cast<std::int64_t>(teamSize);
  // With a team of 5, a loss may report 5 dead but a win at most 4.
  if (dead > size || (won && dead >= size)) malformed();
}

nlohmann::json startReply(PendingBattle& battle, const conf::StageCommon& row, GameRandom& random) {
  nlohmann::json reply = {{"Things", battle.things}, {"Type", battle.stage.kind}};
  for (std::size_t w = 0; w < row.waves.size(); ++w) {
    nlohmann::json silver = rollWaveSilver(row.waves[w], random);
    // Summed before the move below, which empties `silver`.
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
  // Read after the grant, so a change of level made there counts towards the cap.
  const std::int64_t cap = rules::heroLevelCap(a.level);
  // Ids with no stored hero are skipped and get no exp.
  for (std::int64_t heroId : team)
    if (auto hero = store.hero(a.uid, heroId)) {
      Level h = addHeroExp({hero->level, hero->exp}, row.HeroExp, cap);
      store.saveHero(a.uid, heroId, {h.level, h.exp});
    }
}

}  // namespace gs::stagebattle
