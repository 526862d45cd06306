// Reading the logged-in account's stored rows beside the running gameserver.
#include "tests/e2e/support/StoredRecord.h"

#include <gtest/gtest.h>

#include "common/PlayerMgr.h"
#include "lib/Data.h"
#include "tests/server/support/DbPeek.h"

namespace e2e {

// Keys each query by the client's own UId, so the database rows and the client's state belong to
// one account; the client must be logged in before either reader runs.
std::string clientUid() { return std::to_string(Data::userInt("UId")); }

std::int64_t storedAccount(const std::string& dbPath, const std::string& column) {
  auto rows = gstest::peekColumn(dbPath, "SELECT " + column + " FROM accounts WHERE uid = ?", {clientUid()});
  return rows.empty() ? -1 : std::stoll(rows.at(0));
}

void expectBagAgrees(const std::string& dbPath) {
  for (const std::string& row :
       gstest::peekColumn(dbPath, "SELECT item_id || ':' || count FROM bag WHERE uid = ?", {clientUid()})) {
    // A row "200201:3" splits at the colon into id 200201 and count 3. Items the client holds
    // without a stored row are not compared.
    const int id = std::stoi(row.substr(0, row.find(':')));
    EXPECT_EQ(PlayerMgr::getInstance().getItemNum(id), std::stoll(row.substr(row.find(':') + 1))) << id;
  }
}

}  // namespace e2e
