// The logged-in account's rows as the test's gameserver stored them, for checking them against
// what the client holds: a column of its account row and its bag.
#pragma once

#include <cstdint>
#include <string>

namespace e2e {

// The uid of the account the client is logged in as.
std::string clientUid();
// A column of the account's stored row; -1 when there is none.
std::int64_t storedAccount(const std::string& dbPath, const std::string& column);
// Every stored bag row of the account against the client's count of that item.
void expectBagAgrees(const std::string& dbPath);

}  // namespace e2e
