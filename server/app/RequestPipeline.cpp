// The request pipeline and its log line (command, player, outcome; never a key, token or
// signature).
#include "server/app/RequestPipeline.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "server/account/TokenStore.h"
#include "server/codec/Base64.h"
#include "server/codec/Digest.h"
#include "server/codec/Json.h"
#include "server/log/Logger.h"
#include "server/protocol/Envelope.h"
#include "server/protocol/Reply.h"
#include "server/protocol/Signature.h"
#include "server/resend/ResendStore.h"
#include "server/settings/Settings.h"
#include "server/store/ConnectionPool.h"
#include "server/store/Database.h"

namespace gs {

namespace {
constexpr std::string_view kApiPrefix = "/api/";
constexpr std::int64_t kServerId = 1;
constexpr std::int64_t kMaintenanceSeconds = 600;
constexpr std::int64_t kExtensionWaitMillis = 50;

// Token expiry is written only when it moves by this much, so a stream of reads does not turn
// into a stream of disk writes.
std::int64_t expiryStep(std::int64_t ttl) { return std::max<std::int64_t>(1, std::min<std::int64_t>(60, ttl / 4)); }

std::string who(const Envelope& e) {
  if (e.user) return "u=" + std::to_string(*e.user);
  if (e.mac) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string h = sha256(*e.mac);
    std::string tag = "dev=";
    for (int i = 0; i < 4; ++i) {
      tag.push_back(kHex[static_cast<unsigned char>(h[i]) >> 4]);
      tag.push_back(kHex[static_cast<unsigned char>(h[i]) & 0xF]);
    }
    return tag;
  }
  return "u=-1";
}
}  // namespace

struct RequestPipeline::Outcome {
  std::string body;  // base64 of the reply
  std::string note;  // the log line's tail
  LogLevel level = LogLevel::Info;
  bool commit = false;  // only a command that ran to its end keeps what it wrote
  // A reading command's token extension, written after its read transaction.
  std::optional<std::pair<std::int64_t, std::int64_t>> extendToken;  // account, new expiry
};

namespace {
RequestPipeline::Outcome fail(ReplyCode code, std::string_view text, std::string note) {
  return {encodeReply(errorReply(code, text)), std::move(note)};
}
}  // namespace

std::string RequestPipeline::handle(const HttpRequest& request) {
  auto start = std::chrono::steady_clock::now();
  Outcome out;
  try {
    out = process(request);
  } catch (const std::exception& e) {
    out = fail(ReplyCode::ServerFault, ReplyText::ServerFault, std::string("fault: ") + e.what());
    out.level = LogLevel::Error;
  }
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - start).count();
  if (services_.log.enabled(out.level))
    services_.log.log(out.level, out.note + " (" + std::to_string(micros) + " us)");
  return out.body;
}

RequestPipeline::Outcome RequestPipeline::process(const HttpRequest& request) {
  if (request.path.substr(0, kApiPrefix.size()) != kApiPrefix)
    return fail(ReplyCode::BadRequest, ReplyText::BadRequest, "not an /api/ path");
  if (request.method != "POST")
    return fail(ReplyCode::BadRequest, ReplyText::BadRequest, "method is not POST");
  std::string_view text = request.path.substr(kApiPrefix.size());
  if (text.size() > kMaxEnvelopeText)
    return fail(ReplyCode::BadRequest, ReplyText::TooLong,
                "envelope of " + std::to_string(text.size()) + " bytes is over the bound");
  EnvelopeOutcome decoded = decodeEnvelope(text);
  if (!decoded.envelope) return fail(ReplyCode::BadRequest, ReplyText::BadRequest, decoded.error);
  const Envelope& e = *decoded.envelope;

  Services services{connections_.local(), services_.random, services_.settings, services_.log};
  std::int64_t now = clock_.now();
  maintain(services.db, now);
  // One transaction for everything the request reads and writes: the stored reply, the token,
  // the command's changes and its reply kept for resends. Writers take the write lock at BEGIN,
  // so a writer never reads a snapshot another writer has moved past.
  const Command* command = commands_.find(e.command);
  const bool writes = command && command->effect == Effect::Writes;
  Outcome out;
  {
    Transaction tx(services.db, writes ? Transaction::Mode::Write : Transaction::Mode::Read);
    out = answer(services, e, text, command, now);
    if (out.commit) tx.commit();
  }
  if (out.commit && out.extendToken) {
    // A reader's snapshot cannot be turned into a write once another writer has committed, so
    // its token moves forward in a write of its own; the update never moves an expiry back.
    // A read never waits long behind a writer for it: the answer stands and a later request
    // extends the token instead.
    services.db.setBusyMillis(static_cast<int>(std::min<std::int64_t>(kExtensionWaitMillis, services.settings.busyMillis)));
    try {
      Transaction tx(services.db, Transaction::Mode::Write);
      TokenStore(services.db).setExpiry(out.extendToken->first, out.extendToken->second);
      tx.commit();
    } catch (const DbError& err) {
      out.note += std::string("; token not extended: ") + err.what();
      out.level = LogLevel::Warn;
    }
    services.db.setBusyMillis(static_cast<int>(services.settings.busyMillis));
  }
  return out;
}

RequestPipeline::Outcome RequestPipeline::answer(Services& services, const Envelope& e,
                                                 std::string_view text, const Command* command,
                                                 std::int64_t now) {
  Database& db = services.db;
  const Settings& settings = services.settings;
  std::string head = "c=" + std::to_string(e.command) + " " +
                     (command ? std::string(command->name) + " " : std::string()) + who(e) + " -> ";

  // A resend first: the same envelope gets the reply it got before, whatever else changed.
  const bool resendable = e.mac && e.seq;
  const std::int64_t replyAccount =
      command && command->access == Access::Token ? e.user.value_or(ResendStore::kNoAccount)
                                                  : ResendStore::kNoAccount;
  std::string digest = resendable ? sha256(text) : std::string();
  if (resendable) {
    if (auto stored = ResendStore(db).find(replyAccount, *e.mac, *e.seq)) {
      if (stored->digest != digest)
        return fail(ReplyCode::SeqConflict, ReplyText::SeqConflict, head + "Seq already used");
      return Outcome{base64Encode(stored->reply), head + "resend answered from store"};
    }
  }

  if (!signatureMatches(e, settings.key))
    return fail(ReplyCode::BadSignature, ReplyText::BadSignature, head + "bad signature");
  if (std::llabs(now - e.time) > settings.skew)
    return fail(ReplyCode::StaleTime, ReplyText::StaleTime, head + "t outside the skew window");
  if (!command) return fail(ReplyCode::UnknownCommand, ReplyText::UnknownCommand, head + "unknown");
  if (e.serverId && *e.serverId != kServerId)
    return fail(ReplyCode::BadRequest, ReplyText::NoSuchServer, head + "unknown server id");
  ParamsOutcome params = command->params.check(e.params);
  if (!params.params) return fail(ReplyCode::BadRequest, ReplyText::BadRequest, head + params.error);

  std::optional<std::int64_t> uid;
  std::optional<std::pair<std::int64_t, std::int64_t>> extendToken;
  if (command->access != Access::Open) {
    TokenStore tokens(db);
    auto owner = tokens.find(e.token);
    bool ownsU = owner && e.user && owner->uid == *e.user;
    bool live = ownsU && now < owner->expiresAt;
    if (command->access == Access::Token) {
      if (!ownsU) return fail(ReplyCode::ForcedRelogin, ReplyText::Relogin, head + "no token of u");
      if (!live) return fail(ReplyCode::TokenExpired, ReplyText::TokenExpired, head + "token expired");
    }
    if (live) {
      uid = owner->uid;
      std::int64_t extended = now + settings.tokenTtl;
      if (extended - owner->expiresAt >= expiryStep(settings.tokenTtl)) {
        if (command->effect == Effect::Writes)
          tokens.setExpiry(owner->uid, extended);
        else
          extendToken.emplace(owner->uid, extended);
      }
    }
  }

  CommandContext ctx{services, e, *params.params, uid, now};
  nlohmann::json reply;
  try {
    reply = command->run(ctx);
  } catch (const Refusal& r) {
    return fail(r.code, r.what(), head + "refused: " + r.what());  // rolled back whole
  }
  if (command->resend == Resend::Store && resendable)
    ResendStore(db).store(replyAccount, *e.mac, *e.seq, digest, dumpJson(reply), now);
  Outcome ok{encodeReply(reply), head + "ok"};
  ok.commit = true;
  ok.extendToken = extendToken;
  return ok;
}

void RequestPipeline::maintain(Database& db, std::int64_t now) {
  std::int64_t last = lastMaintenance_.load();
  if (now - last < kMaintenanceSeconds && now >= last) return;
  if (!lastMaintenance_.compare_exchange_strong(last, now)) return;  // another thread has it
  int dropped = ResendStore(db).prune(now, ResendStore::keepSeconds(services_.settings.skew));
  if (dropped > 0) services_.log.debug("dropped " + std::to_string(dropped) + " old stored replies");
}

}  // namespace gs
