// Accounts in SQLite: visitor accounts found by device identifier, created with the starting
// values, saved whole after a command changes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/account/Account.h"

namespace gs {

class Database;

class AccountStore {
 public:
  explicit AccountStore(Database& db) : db_(db) {}

  std::optional<Account> byMac(std::string_view mac);
  std::optional<Account> byUid(std::int64_t uid);
  // The account of that exact name (names are unique; "" names nobody).
  std::optional<Account> byName(std::string_view name);
  // A new account with the starting values, its tutorial record and welcome letter included.
  Account create(std::string_view mac, std::int64_t now);
  void save(const Account& account);
  bool nameTaken(std::string_view name, std::int64_t exceptUid);

 private:
  Database& db_;
};

}  // namespace gs
