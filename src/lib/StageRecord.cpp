// The stage record's reads of its table row.
#include "lib/StageRecord.h"

namespace Data {

// The result points into row, so it is valid only until row changes. Null means row holds none of
// these three kinds.
const conf::StageCommon* StageRecord::common() const {
  if (const auto* c = std::get_if<conf::CampaignStage>(&row)) return c;
  if (const auto* d = std::get_if<conf::DongTianStage>(&row)) return d;
  if (const auto* q = std::get_if<conf::QiYuStage>(&row)) return q;
  return nullptr;
}

void StageRecord::takeRowNumbers() {
  const conf::StageCommon* c = common();
  if (!c) return;
  TeamExp = c->TeamExp;
  HeroExp = c->HeroExp;
  Power = c->Power;
  // SBoss is copied from the concrete row types; a QiYuStage row leaves it as it was.
  if (const auto* s = std::get_if<conf::CampaignStage>(&row)) SBoss = s->SBoss;
  if (const auto* d = std::get_if<conf::DongTianStage>(&row)) SBoss = d->SBoss;
}

}  // namespace Data
