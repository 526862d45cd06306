// Account rows: one column per field of Account, read and written in the same order.
#include "server/account/AccountStore.h"

#include "server/account/StartingValues.h"
#include "server/clock/Clock.h"
#include "server/mail/MailStore.h"
#include "server/rules/GameRules.h"
#include "server/store/Database.h"
#include "server/tutorial/GuideStore.h"

namespace gs {

namespace {

// Maps Account structs to rows of the accounts table and back. The three lookups select this
// column list and read takes the values by position, so a new field must go in at the same place
// in both; create binds in this order too, while save carries its own list. Lookups return a
// detached copy, so changes to it reach the table only through save.
constexpr std::string_view kColumns =
    "uid, mac, name, head_id, level, exp, power, power_anchor, skill_point, skill_anchor, vip, rmb, "
    "vip_card_until, vip_card_kind, gold, yb, max_ins, max_class, max_jins, max_jclass, gold_num, "
    "power_num, counters_day, created_at";

Account read(const Query& q) {
  Account a;
  int i = 0;
  a.uid = q.integer(i++);
  a.mac = q.text(i++);
  a.name = q.text(i++);
  // Columns 3 to 23, all integers, in the order of kColumns; two fields swapped here would load
  // wrong values without an error.
  for (std::int64_t* field :
       {&a.headId, &a.level, &a.exp, &a.power, &a.powerAnchor, &a.skillPoint, &a.skillAnchor, &a.vip,
        &a.rmb, &a.vipCardUntil, &a.vipCardKind, &a.gold, &a.yb, &a.maxIns, &a.maxClass, &a.maxJIns,
        &a.maxJClass, &a.goldNum, &a.powerNum, &a.countersDay, &a.createdAt})
    *field = q.integer(i++);
  return a;
}

// Owns the query while the first row is read; no row becomes nullopt.
std::optional<Account> one(Query q) {
  if (!q.next()) return std::nullopt;
  return read(q);
}

}  // namespace

std::optional<Account> AccountStore::byMac(std::string_view mac) {
  static const std::string sql = "SELECT " + std::string(kColumns) + " FROM accounts WHERE mac = ?";
  auto q = db_.query(sql);
  q.bind(1, mac);
  return one(std::move(q));
}

std::optional<Account> AccountStore::byUid(std::int64_t uid) {
  static const std::string sql = "SELECT " + std::string(kColumns) + " FROM accounts WHERE uid = ?";
  auto q = db_.query(sql);
  q.bind(1, uid);
  return one(std::move(q));
}

std::optional<Account> AccountStore::byName(std::string_view name) {
  // New accounts are stored with an empty name, so without the second condition "" would find one
  // of them.
  static const std::string sql =
      "SELECT " + std::string(kColumns) + " FROM accounts WHERE name = ? AND name <> ''";
  auto q = db_.query(sql);
  q.bind(1, name);
  return one(std::move(q));
}

Account AccountStore::create(std::string_view mac, std::int64_t now) {
  Account a;
  a.mac = std::string(mac);
  a.headId = StartingValues::HeadId;
  a.level = StartingValues::Level;
  // The cap depends on the level, so the level is set first. Stamina and skill points start full,
  // with both anchors at now.
  a.power = rules::staminaCap(a.level);
  a.powerAnchor = now;
  a.skillPoint = rules::maxSkillPoints();
  a.skillAnchor = now;
  a.vipCardKind = StartingValues::VipCardKind;
  a.gold = StartingValues::Gold;
  a.yb = StartingValues::YB;
  a.maxIns = StartingValues::MaxIns;
  a.maxClass = StartingValues::MaxClass;
  a.maxJIns = StartingValues::MaxJIns;
  a.maxJClass = StartingValues::MaxJClass;
  a.countersDay = Clock::localDay(now);
  a.createdAt = now;
  // substr(5) drops "uid, " because the database assigns the uid; the 23 columns left must match
  // the 23 placeholders and binds.
  db_.query("INSERT INTO accounts (" + std::string(kColumns.substr(5)) +
            ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(1, a.mac)
      .bind(2, a.name)
      .bind(3, a.headId)
      .bind(4, a.level)
      .bind(5, a.exp)
      .bind(6, a.power)
      .bind(7, a.powerAnchor)
      .bind(8, a.skillPoint)
      .bind(9, a.skillAnchor)
      .bind(10, a.vip)
      .bind(11, a.rmb)
      .bind(12, a.vipCardUntil)
      .bind(13, a.vipCardKind)
      .bind(14, a.gold)
      .bind(15, a.yb)
      .bind(16, a.maxIns)
      .bind(17, a.maxClass)
      .bind(18, a.maxJIns)
      .bind(19, a.maxJClass)
      .bind(20, a.goldNum)
      .bind(21, a.powerNum)
      .bind(22, a.countersDay)
      .bind(23, a.createdAt)
      .run();
  // Read before anything else is inserted, as another insert could replace the value. The tutorial
  // record and the letter need this uid, so they follow.
  a.uid = db_.lastInsertId();
  GuideStore(db_).save(a.uid, Guide{StartingValues::GuideType, StartingValues::GuideDone,
                                    std::string(StartingValues::GuideData)});
  sendWelcomeLetter(db_, a.uid, now);
  return a;
}

// Writes nearly the whole row, so a copy loaded earlier overwrites what was saved in between. mac
// and created_at are left out and keep their values from create; a uid with no row changes
// nothing.
void AccountStore::save(const Account& a) {
  db_.query(
         "UPDATE accounts SET name = ?, head_id = ?, level = ?, exp = ?, power = ?, power_anchor = ?, "
         "skill_point = ?, skill_anchor = ?, vip = ?, rmb = ?, vip_card_until = ?, vip_card_kind = ?, "
         "gold = ?, yb = ?, max_ins = ?, max_class = ?, max_jins = ?, max_jclass = ?, gold_num = ?, "
         "power_num = ?, counters_day = ? WHERE uid = ?")
      .bind(1, a.name)
      .bind(2, a.headId)
      .bind(3, a.level)
      .bind(4, a.exp)
      .bind(5, a.power)
      .bind(6, a.powerAnchor)
      .bind(7, a.skillPoint)
      .bind(8, a.skillAnchor)
      .bind(9, a.vip)
      .bind(10, a.rmb)
      .bind(11, a.vipCardUntil)
      .bind(12, a.vipCardKind)
      .bind(13, a.gold)
      .bind(14, a.yb)
      .bind(15, a.maxIns)
      .bind(16, a.maxClass)
      .bind(17, a.maxJIns)
      .bind(18, a.maxJClass)
      .bind(19, a.goldNum)
      .bind(20, a.powerNum)
      .bind(21, a.countersDay)
      .bind(22, a.uid)
      .run();
}

// exceptUid leaves the player's own row out, so keeping the present name is no clash.
bool AccountStore::nameTaken(std::string_view name, std::int64_t exceptUid) {
  auto q = db_.query("SELECT 1 FROM accounts WHERE name = ? AND uid <> ?");
  q.bind(1, name).bind(2, exceptUid);
  return q.next();
}

}  // namespace gs
