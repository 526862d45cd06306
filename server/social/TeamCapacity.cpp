// Team fighting power: the arena's combat power of the team's hero records.
#include "server/social/TeamCapacity.h"

#include "server/arena/Entrants.h"
#include "server/features/StageBattleStore.h"

namespace gs {

std::int64_t teamCapacity(Database& db, std::int64_t uid) {
  return arena::capacityOf(arena::heroRecords(db, uid, StageBattleStore(db).team(uid)));
}

}  // namespace gs
