// Migrations. Append new ones; never edit one that has shipped.
#include "server/store/Schema.h"

#include <string>
#include <string_view>
#include <vector>

#include "server/store/ArenaMigration.h"
#include "server/store/ArenaShopMigration.h"
#include "server/store/Database.h"
#include "server/store/RewardsMigration.h"
#include "server/store/RobMigration.h"
#include "server/store/ShopMigration.h"
#include "server/store/SocialMigration.h"
#include "server/store/SideDungeonMigration.h"
#include "server/store/StageBattleMigration.h"

namespace gs {

namespace {

struct Migration {
  int version;
  std::string_view sql;
};

const std::vector<Migration>& migrations() {
  static const std::vector<Migration> list = {
      {1, R"sql(
CREATE TABLE accounts (
  uid INTEGER PRIMARY KEY AUTOINCREMENT,
  mac TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL DEFAULT '',
  head_id INTEGER NOT NULL,
  level INTEGER NOT NULL,
  exp INTEGER NOT NULL,
  power INTEGER NOT NULL,
  power_anchor INTEGER NOT NULL,
  skill_point INTEGER NOT NULL,
  skill_anchor INTEGER NOT NULL,
  vip INTEGER NOT NULL,
  rmb INTEGER NOT NULL,
  vip_card_until INTEGER NOT NULL,
  vip_card_kind INTEGER NOT NULL,
  gold INTEGER NOT NULL,
  yb INTEGER NOT NULL,
  max_ins INTEGER NOT NULL,
  max_class INTEGER NOT NULL,
  max_jins INTEGER NOT NULL,
  max_jclass INTEGER NOT NULL,
  gold_num INTEGER NOT NULL,
  power_num INTEGER NOT NULL,
  counters_day INTEGER NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE UNIQUE INDEX accounts_name ON accounts(name) WHERE name <> '';
INSERT INTO sqlite_sequence(name, seq) VALUES ('accounts', 10000);

CREATE TABLE tokens (
  uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
  token_hash BLOB NOT NULL UNIQUE,
  expires_at INTEGER NOT NULL
);

CREATE TABLE replies (
  mac TEXT NOT NULL,
  seq INTEGER NOT NULL,
  digest BLOB NOT NULL,
  reply TEXT NOT NULL,
  stored_at INTEGER NOT NULL,
  PRIMARY KEY (mac, seq)
);
CREATE INDEX replies_age ON replies(stored_at);

CREATE TABLE guides (
  uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
  type INTEGER NOT NULL,
  done INTEGER NOT NULL,
  data TEXT NOT NULL
);

CREATE TABLE heroes (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  hero_id INTEGER NOT NULL,
  site INTEGER NOT NULL,
  star INTEGER NOT NULL,
  exp INTEGER NOT NULL,
  level INTEGER NOT NULL,
  skill1 INTEGER NOT NULL,
  skill2 INTEGER NOT NULL,
  skill3 INTEGER NOT NULL,
  class INTEGER NOT NULL,
  PRIMARY KEY (uid, hero_id)
);

CREATE TABLE hero_equips (
  uid INTEGER NOT NULL,
  hero_id INTEGER NOT NULL,
  slot INTEGER NOT NULL,
  enchant_level INTEGER NOT NULL,
  enchant_exp INTEGER NOT NULL,
  PRIMARY KEY (uid, hero_id, slot),
  FOREIGN KEY (uid, hero_id) REFERENCES heroes(uid, hero_id)
);

CREATE TABLE bag (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  item_id INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY (uid, item_id)
);

CREATE TABLE talismans (
  uq INTEGER PRIMARY KEY AUTOINCREMENT,
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  talisman_id INTEGER NOT NULL,
  hero_id INTEGER NOT NULL,
  level INTEGER NOT NULL,
  exp INTEGER NOT NULL,
  color INTEGER NOT NULL,
  add_value INTEGER NOT NULL,
  skill TEXT NOT NULL
);
CREATE INDEX talismans_owner ON talismans(uid);

CREATE TABLE talisman_pieces (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  piece_id INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY (uid, piece_id)
);

CREATE TABLE error_reports (
  id INTEGER PRIMARY KEY,
  uid INTEGER NOT NULL,
  mac TEXT NOT NULL,
  client_time INTEGER NOT NULL,
  received_at INTEGER NOT NULL,
  text TEXT NOT NULL
);
CREATE INDEX error_reports_sender ON error_reports(mac, received_at);
)sql"},
      // Stage battles: progress per stage and the battle started and not yet ended.
      {2, kStageBattleSchema},
      // Skill-point purchases of an account's current day.
      {3, R"sql(
CREATE TABLE skill_point_buys (
  uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
  day INTEGER NOT NULL,
  count INTEGER NOT NULL
);
)sql"},
      // The chat store (speaker, name, head, level, VIP, text, time, type) and the gift codes
      // each account has used.
      {4, R"sql(
CREATE TABLE chat_lines (
  id INTEGER PRIMARY KEY,
  uid INTEGER NOT NULL,
  name TEXT NOT NULL,
  head_id INTEGER NOT NULL,
  level INTEGER NOT NULL,
  vip INTEGER NOT NULL,
  text TEXT NOT NULL,
  sent_at INTEGER NOT NULL,
  type INTEGER NOT NULL
);
CREATE TABLE gift_codes_used (
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  code TEXT NOT NULL,
  used_at INTEGER NOT NULL,
  PRIMARY KEY (uid, code)
);
)sql"},
      // Stored replies of token commands are keyed by their account too, so another account
      // cannot take a device's (Mac, Seq) pairs; tokenless ones keep uid -1.
      {5, R"sql(
CREATE TABLE replies_by_account (
  uid INTEGER NOT NULL,
  mac TEXT NOT NULL,
  seq INTEGER NOT NULL,
  digest BLOB NOT NULL,
  reply TEXT NOT NULL,
  stored_at INTEGER NOT NULL,
  PRIMARY KEY (uid, mac, seq)
);
INSERT INTO replies_by_account (uid, mac, seq, digest, reply, stored_at)
  SELECT -1, mac, seq, digest, reply, stored_at FROM replies;
DROP TABLE replies;
ALTER TABLE replies_by_account RENAME TO replies;
CREATE INDEX replies_age ON replies(stored_at);
CREATE INDEX replies_account_age ON replies(uid, stored_at);
CREATE INDEX error_reports_account ON error_reports(uid, received_at);
)sql"},
      // The draw shops' free draws and the mystic shop's goods.
      {6, kShopSchema},
      // Elite stage resets of the day, counted with the day's wins.
      {7, R"sql(
ALTER TABLE stage_progress ADD COLUMN resets INTEGER NOT NULL DEFAULT 0;
)sql"},
      // The mailbox, friendships and friend requests.
      {8, kSocialSchema},
      // The arena: entrants by rank, the computer-held ones, each account's record, the fights.
      {9, kArenaSchema},
      // The arena's ranks at the server's midnight of the days they changed, and the last day
      // each account had its rank letter.
      {10, R"sql(
CREATE TABLE arena_midnight_days (
  day INTEGER PRIMARY KEY
);
CREATE TABLE arena_midnight_ranks (
  day INTEGER NOT NULL,
  uid INTEGER NOT NULL,
  rank INTEGER NOT NULL,
  PRIMARY KEY (day, uid)
);
CREATE TABLE arena_rank_mail (
  uid INTEGER PRIMARY KEY REFERENCES accounts(uid),
  day INTEGER NOT NULL
);
)sql"},
      // Sign-in, login runs, activities and tasks.
      {11, kRewardsSchema},
      // Talisman robbing: each account's robs and holders drawn, the rob records.
      {12, kRobSchema},
      // The treasure dungeon's attempts of the day and the four beasts' charges and dungeons.
      {13, kSideDungeonSchema},
      // The arena shop's goods, and every entrant's tally of fights and wins.
      {14, kArenaShopSchema},
  };
  return list;
}

int currentVersion(Database& db) {
  db.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  auto q = db.query("SELECT version FROM schema_version");
  return q.next() ? static_cast<int>(q.integer(0)) : 0;
}

}  // namespace

int latestSchemaVersion() { return migrations().back().version; }

int migrate(Database& db) {
  int version = currentVersion(db);
  if (version > latestSchemaVersion())
    throw DbError("the database has schema version " + std::to_string(version) +
                  ", newer than this gameserver's " + std::to_string(latestSchemaVersion()));
  for (const Migration& m : migrations()) {
    if (m.version <= version) continue;
    Transaction tx(db);
    db.exec(m.sql);
    db.query("DELETE FROM schema_version").run();
    db.query("INSERT INTO schema_version(version) VALUES (?)").bind(1, std::int64_t{m.version}).run();
    tx.commit();
    version = m.version;
  }
  return version;
}

}  // namespace gs
