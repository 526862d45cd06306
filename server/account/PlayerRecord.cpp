// User record assembly; derived keys (caps, prices, countdowns) come from the tables.
#include "server/account/PlayerRecord.h"

#include <algorithm>

#include "server/account/Regen.h"
#include "server/account/StartingValues.h"
#include "server/rules/GameRules.h"

namespace gs {

// Builds the client's player record in one pass: purchaseKeys() lays down the money and stamina
// keys, and userRecord() adds the rest. Both need an account that settle() has brought to the same
// `now`, because the countdowns subtract the anchors from it without clamping.
nlohmann::json userRecord(const Account& a, std::int64_t now) {
  nlohmann::json u = purchaseKeys(a);
  u["UId"] = a.uid;
  u["Name"] = a.name;
  u["HeadId"] = a.headId;
  u["Level"] = a.level;
  u["Exp"] = a.exp;
  u["TotalExp"] = a.exp + rules::totalExpBefore(a.level);
  u["HLevel_max"] = rules::heroLevelCap(a.level);
  u["MaxPower"] = rules::staminaCap(a.level);
  u["PowerTime"] = staminaSecondsToNext(a, now);
  u["Vip"] = a.vip;
  // An expired card shows 0: with vipCardUntil 1000 and now 1300, the -300 is clamped.
  u["VipT"] = std::max<std::int64_t>(0, a.vipCardUntil - now);
  u["VipA"] = a.vipCardKind;
  u["RMB"] = a.rmb;
  u["SkillPoint"] = a.skillPoint;
  u["SkillTime"] = skillSecondsToNext(a, now);
  u["SkillCost"] = StartingValues::SkillCost;
  u["MaxIns"] = a.maxIns;
  u["MaxClass"] = a.maxClass;
  u["MaxJIns"] = a.maxJIns;
  u["MaxJClass"] = a.maxJClass;
  return u;
}

// PowerCost follows powerNum, which settle() clears on a new day.
nlohmann::json purchaseKeys(const Account& a) {
  return {{"Gold", a.gold},         {"GoldNum", a.goldNum},
          {"YB", a.yb},             {"Power", a.power},
          {"PowerNum", a.powerNum}, {"PowerCost", rules::staminaPurchase(a.powerNum).cost}};
}

}  // namespace gs
