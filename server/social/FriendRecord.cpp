// Friend records.
#include "server/social/FriendRecord.h"

#include "server/social/TeamCapacity.h"

namespace gs {

// The team's power is worked out from the database on each call; the other fields are copied from
// the account.
nlohmann::json friendRecord(Database& db, const Account& a) {
  return {{"a", a.uid}, {"b", a.level}, {"c", a.name}, {"d", teamCapacity(db, a.uid)}, {"e", a.headId}};
}

}  // namespace gs
