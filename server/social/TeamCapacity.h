// The fighting power of an account's team (the heroes on its line-up sites), as the arena counts
// it.
#pragma once

#include <cstdint>

namespace gs {

class Database;

std::int64_t teamCapacity(Database& db, std::int64_t uid);

}  // namespace gs
