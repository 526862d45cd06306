// Negative reply codes: the client treats -10 and -8 itself and shows `d` for every other one.
#pragma once

namespace gs {

enum class ReplyCode : int {
  BadRequest = -1,      // not base64, not JSON, missing or wrong-typed keys, bad parameters
  BadSignature = -2,    // s is not MD5(u|c|t|key)
  StaleTime = -3,       // t is outside the skew window
  UnknownCommand = -4,  // no handler for c
  Refused = -5,         // a game rule said no (shortage, daily limit, name taken, ...)
  SeqConflict = -6,     // (Mac, Seq) already answered for a different envelope
  PlatformLogin = -7,   // platform accounts cannot be verified here
  ForcedRelogin = -8,   // token missing or of another account: `error` "请重新登录"
  ServerFault = -9,     // storage or internal failure; nothing was changed
  TokenExpired = -10,   // the token's lifetime ran out: renew it with command 3
};

}  // namespace gs
