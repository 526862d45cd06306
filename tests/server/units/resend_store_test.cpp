// The resend store's own bounds: replies of tokenless requests are bounded in total (the
// oldest go first) while account replies are not, and pruning follows the keeping time.
#include <gtest/gtest.h>

#include "server/resend/ResendStore.h"
#include "server/store/Database.h"
#include "server/store/Schema.h"
#include "tests/server/support/TempDir.h"

using namespace gs;

TEST(ResendStore, TokenlessRepliesAreBoundedInTotalOldestFirst) {
  gstest::TempDir dir;
  Database db(dir.file("r.db"));
  migrate(db);
  ResendStore store(db, 50);
  Transaction tx(db);
  for (int i = 0; i < 80; ++i) {
    store.store(ResendStore::kNoAccount, "dev-" + std::to_string(i), 1, "d", "{}", 1000 + i);
    store.store(42, "dev-" + std::to_string(i), 1, "d", "{}", 1000 + i);
  }
  EXPECT_FALSE(store.find(ResendStore::kNoAccount, "dev-29", 1));
  EXPECT_TRUE(store.find(ResendStore::kNoAccount, "dev-30", 1));
  EXPECT_TRUE(store.find(ResendStore::kNoAccount, "dev-79", 1));
  EXPECT_TRUE(store.find(42, "dev-0", 1)) << "an account's replies are not the tokenless bound's";
  EXPECT_EQ(store.prune(1000 + 80, 40), 40 + 10);
}

TEST(ResendStore, RepliesAreKeptAtLeastTwiceTheSkew) {
  EXPECT_EQ(ResendStore::keepSeconds(300), 24 * 3600);
  EXPECT_GE(ResendStore::keepSeconds(7 * 24 * 3600), 14 * 24 * 3600);
}
