// What the mail, chat and friend tests share: logged-in devices, refusal checks and direct writes
// into the server's database beside it.
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "tests/server/support/DbPeek.h"
#include "tests/server/support/GameClient.h"
#include "tests/server/support/ServerProcess.h"

namespace socialtest {

using nlohmann::json;

inline json account(const std::string& mac, json user, json extra = json::object()) {
  json a = {{"Mac", mac}, {"User", std::move(user)}};
  for (auto& [k, v] : extra.items()) a[k] = v;
  return a;
}

inline std::string fixture(const json& accounts) { return json{{"accounts", accounts}}.dump(); }

inline void exec(const gstest::ServerProcess& server, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(server.dbPath().c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 5000);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A refusal: -5 with the text.
inline void expectRefused(const json& reply, const std::string& text, const std::string& what = "") {
  EXPECT_EQ(reply.value("c", 0), -5) << what << " " << reply.dump();
  EXPECT_EQ(reply.value("d", std::string()), text) << what;
}

}  // namespace socialtest
