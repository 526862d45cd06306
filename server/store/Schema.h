// The database schema as numbered migrations. At start the missing ones are applied in order, each
// in its own transaction with the version it reaches; a database newer than this build is refused.
#pragma once

namespace gs {

class Database;

int latestSchemaVersion();
// Applies what is missing; returns the version the database is at afterwards.
int migrate(Database& db);

}  // namespace gs
