// Start-up order matters: tables and database problems stop the server before it listens.
#include "server/app/GameServer.h"

#include <algorithm>
#include <thread>

#include "conf/TableFiles.h"
#include "server/codec/SecureRandom.h"
#include "server/content/ContentFile.h"
#include "server/features/Features.h"
#include "server/fixture/Fixture.h"
#include "server/protocol/Envelope.h"
#include "server/rules/GameRules.h"
#include "server/rules/RulesFile.h"
#include "server/store/Schema.h"
#include "server/store/StartChecks.h"

namespace gs {

namespace {
// Installs the table reader before anything reads a table.
const Settings& withTables(const Settings& settings) {
  conf::setFileReader(conf::folderReader(settings.data));
  rules::loadAll();
  rules::loadRulesFile(settings.data + "/" + std::string(rules::kRulesFile));
  // An empty content setting falls back to the file in the data folder. The size bound is itself a
  // rule value, so this has to follow loadRulesFile().
  content::loadContentFile(
      settings.content.empty() ? settings.data + "/" + std::string(content::kContentFile) : settings.content,
      static_cast<std::size_t>(rules::number("giftCode", "maxBytes")));
  // Handing the settings back lets the constructor run these loads while it initializes settings_,
  // ahead of the other members.
  return settings;
}

Database openForStart(const Settings& settings) {
  // Has to come before the open, which may create the file the check is meant to look at.
  checkNotEmpty(settings.db, settings.init);
  return Database(settings.db, Database::Open::CreateIfMissing, static_cast<int>(settings.busyMillis));
}
}  // namespace

HttpServer::Options httpOptionsFor(const Settings& settings) {
  HttpServer::Options options;
  options.bind = settings.bind;
  options.port = settings.port;
  // The envelope bound and room for the request line and headers, so an envelope just over the
  // bound still reaches us and gets our own reply. Not more: libmicrohttpd clears a connection's
  // whole memory after every request.
  options.connectionMemory = kMaxEnvelopeText + 32 * 1024;
  // hardware_concurrency() may report 0, hence the floor of 1. A default on 64 cores is cut to 16,
  // while a thread count from the settings is used as given.
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  options.threads = settings.threads ? settings.threads : std::min(cores, 16u);
  // A request may wait busyMillis for a database lock, so the idle timeout is at least that wait
  // plus 10 s: 30000 ms gives 40 s. A longer default stays.
  options.idleTimeoutSeconds = std::max<unsigned>(options.idleTimeoutSeconds,
                                                  static_cast<unsigned>(settings.busyMillis / 1000) + 10);
  return options;
}

// Members are initialized in the order the header declares them, whatever the order here. The lock
// is taken before the database opens, and the objects that services_ and pipeline_ refer to come
// before them.
GameServer::GameServer(Settings settings, const Logger& log)
    : settings_(withTables(settings)),
      log_(log),
      clock_(settings_.clockOffset),
      lock_(settings_.db),
      db_(openForStart(settings_)),
      connections_(settings_.db, static_cast<int>(settings_.busyMillis)),
      random_(settings_.seed.value_or(secureRandomU64())),
      commands_(gameCommands()),
      services_{db_, random_, settings_, log_},
      pipeline_(services_, connections_, commands_, clock_) {
  // The database is checked before migrate() changes it, and the fixture waits for the migrated
  // schema. An exception here leaves the constructor before any request can arrive.
  checkUsable(db_, settings_.db);
  int version = migrate(db_);
  log_.info("database " + settings_.db + " at schema version " + std::to_string(version));
  if (settings_.clockOffset != 0)
    log_.warn("test setting: clock offset " + std::to_string(settings_.clockOffset) + " s");
  if (!settings_.fixture.empty()) {
    int created = applyFixture(db_, settings_.fixture, clock_.now());
    log_.warn("test setting: fixture " + settings_.fixture + " created " + std::to_string(created) +
              " account(s)");
  }
  // Comes after all other set-up, since requests may reach pipeline_ from other threads as soon as
  // this exists.
  http_ = std::make_unique<HttpServer>(
      httpOptionsFor(settings_), [this](const HttpRequest& r) { return pipeline_.handle(r); }, log_);
  log_.info("gameserver listening on " + settings_.bind + ":" + std::to_string(http_->port()) +
            " with " + std::to_string(httpOptionsFor(settings_).threads) + " request threads");
}

GameServer::~GameServer() {
  // Stopped by hand so that the log line below is written once the HTTP server is gone.
  http_.reset();
  log_.info("gameserver stopped");
}

}  // namespace gs
