// The login road: account login (1), server list (2) and game login (3, also the token renewal).
// Accounts are visitor accounts found by the device identifier p.Mac; platform logins are refused
// because nothing here can verify a platform token.
#include <string>

#include "server/account/AccountStore.h"
#include "server/account/LoginStreak.h"
#include "server/account/PlayerRecord.h"
#include "server/account/Regen.h"
#include "server/account/TokenStore.h"
#include "server/features/Features.h"
#include "server/hub/HubFlags.h"
#include "server/account/StartingValues.h"
#include "server/inventory/HeroStore.h"
#include "server/inventory/Inventory.h"
#include "server/mail/ArenaRankMail.h"
#include "server/protocol/Envelope.h"
#include "server/protocol/Reply.h"
#include "server/settings/Settings.h"
#include "server/tutorial/GuideStore.h"

namespace gs {

namespace {

constexpr std::int64_t kServerId = 1;
constexpr std::string_view kServerName = "本地服务器";
constexpr std::string_view kVersion = "1.0";
constexpr std::int64_t kServerSmooth = 1;  // status image 1 of 3
constexpr std::int64_t kVisitorLoginShown = 0;  // `s` 1 would hide the visitor button

const std::string& deviceOf(const CommandContext& ctx) {
  if (!ctx.envelope.mac) refuse(ReplyText::NoDevice, ReplyCode::BadRequest);
  return *ctx.envelope.mac;
}

bool hasPlatformId(const Params& p) {
  return p.has("ptid") && !p.text("ptid").empty() && p.text("ptid") != "0";
}

nlohmann::json serverRecord(const CommandContext& ctx, bool hasRole) {
  const Settings& s = ctx.services.settings;
  return {{"n", kServerName}, {"ip", s.bind},         {"p", s.port},   {"r", hasRole ? 1 : 0},
          {"s", kServerSmooth}, {"l", 1},             {"Id", kServerId}};
}

bool hasRole(CommandContext& ctx) {
  return AccountStore(ctx.services.db).byMac(deviceOf(ctx)).has_value();
}

ParamSpec platformParams() {
  return ParamSpec()
      .textOrNumber("ptid", 128)
      .textOrNumber("chan", 64)
      .text("toc", 1024, ParamSpec::Need::Optional);
}

nlohmann::json accountLogin(CommandContext& ctx) {
  if (hasPlatformId(ctx.params)) refuse(ReplyText::PlatformLogin, ReplyCode::PlatformLogin);
  return {{"v", kVersion}, {"s", kVisitorLoginShown}, {"server", serverRecord(ctx, hasRole(ctx))}};
}

nlohmann::json serverList(CommandContext& ctx) {
  return nlohmann::json::array({serverRecord(ctx, hasRole(ctx))});
}

// A new device's account with the tutorial's heroes, in the login's own transaction.
Account newAccount(Database& db, const std::string& mac, std::int64_t now) {
  Account account = AccountStore(db).create(mac, now);
  InventoryStore inventory(db);
  std::int64_t site = 0;
  for (std::int64_t heroId : StartingValues::Heroes) {
    Hero hero = newHero(heroId);
    hero.site = ++site;
    inventory.addHero(account.uid, hero);
  }
  return account;
}

nlohmann::json gameLogin(CommandContext& ctx) {
  if (ctx.params.integer("ty") == 2) refuse(ReplyText::PlatformLogin, ReplyCode::PlatformLogin);
  Database& db = ctx.services.db;
  AccountStore accounts(db);
  const std::string& mac = deviceOf(ctx);
  auto found = accounts.byMac(mac);
  Account account = found ? *found : newAccount(db, mac, ctx.now);
  settle(account, ctx.now);
  sendArenaRankMail(db, account.uid, ctx.now);
  LoginStreak(db).recordLogin(account.uid, ctx.now);

  std::string token = TokenStore(db).issue(account.uid, ctx.now + ctx.services.settings.tokenTtl);
  InventoryStore inventory(db);
  std::int64_t jyIns = account.maxIns > 1 && account.maxJClass == 0 ? 1 : 0;
  return {{"Tk", token},
          {"Name", account.name},
          {"Guide", guideRecord(GuideStore(db).load(account.uid), jyIns)},
          {"Pack", inventory.packRecords(account.uid)},
          {"Heros", inventory.heroRecords(account.uid)},
          {"FaBaos", inventory.faBaoRecords(account.uid)},
          {"User", userRecord(account, ctx.now)},
          {"State", hubFlags(db, account, ctx.now, 0)}};
}

}  // namespace

void addLoginCommands(CommandTable& table) {
  table.add(Command{1, "AccountLogin", Access::Open, Effect::Reads, Resend::Skip, platformParams(), accountLogin});
  table.add(Command{2, "ServerList", Access::Open, Effect::Reads, Resend::Skip, platformParams(), serverList});
  // The game login's reply carries the new token, so it is never kept: a resend simply issues a
  // fresh token, which replaces the one the lost reply held.
  table.add(Command{3, "GameLogin", Access::Open, Effect::Writes, Resend::Skip,
                    platformParams().text("dev", 128, ParamSpec::Need::Optional).integer("ty", 1, 2),
                    gameLogin});
}

}  // namespace gs
