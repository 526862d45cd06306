// The whole server: settings in, tables read, database opened and migrated, fixture applied,
// commands registered, HTTP listening. Destroying it stops listening before the database closes.
#pragma once

#include <memory>

#include "server/app/RequestPipeline.h"
#include "server/clock/Clock.h"
#include "server/commands/CommandTable.h"
#include "server/http/HttpServer.h"
#include "server/log/Logger.h"
#include "server/random/GameRandom.h"
#include "server/settings/Settings.h"
#include "server/store/ConnectionPool.h"
#include "server/store/Database.h"
#include "server/store/StartChecks.h"

namespace gs {

// The HTTP options gameserver runs with (also used by the benchmark's ceiling server).
HttpServer::Options httpOptionsFor(const Settings& settings);

class GameServer {
 public:
  // Throws std::runtime_error (or conf::TableError, DbError) with a message for the operator.
  GameServer(Settings settings, const Logger& log);
  ~GameServer();

  std::uint16_t port() const { return http_->port(); }

 private:
  Settings settings_;
  const Logger& log_;
  Clock clock_;
  DatabaseLock lock_;  // one server per database
  Database db_;  // start-up work: checks, migrations, the fixture
  ConnectionPool connections_;  // the request threads' own
  GameRandom random_;
  CommandTable commands_;
  Services services_;
  RequestPipeline pipeline_;
  std::unique_ptr<HttpServer> http_;  // last: stops first
};

}  // namespace gs
