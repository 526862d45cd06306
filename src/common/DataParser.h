// Decoders of the server's one-letter replies into records with named fields, and the wire
// readers every decoder of the model uses. Replies are outside input: a missing key, a value
// of the wrong type or a list that is not a list leaves the field absent (or the list empty),
// numbers sent as text are read as numbers, and nothing is invented.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conf/TaskRow.h"

namespace DataParser {

using Json = nlohmann::json;

// ---- wire readers ----
// A whole number: an integer, a float with no fraction, or a text of decimal digits (an optional
// sign, surrounding blanks allowed). Anything else is absent.
std::optional<std::int64_t> toInt64(const Json& value);
std::optional<int> toInt(const Json& value);  // also absent outside the int range
std::optional<int> parseInt(std::string_view text);
// A text, or a number written as text.
std::optional<std::string> toText(const Json& value);
// Field reads of an object; absent when the object is none or lacks the key.
std::optional<int> intField(const Json& object, std::string_view key);
std::optional<std::int64_t> int64Field(const Json& object, std::string_view key);
std::optional<std::string> textField(const Json& object, std::string_view key);
// The entries of a list field, or of an object standing for a list (its values in key order);
// none for anything else.
std::vector<const Json*> listField(const Json& object, std::string_view key);
std::vector<const Json*> listOf(const Json& value);

// ---- records ----
struct RewardItem {
  std::optional<int> Id;
  std::optional<int> Num;
  int Type = 1;
  std::optional<int> Star;
};

struct DrawShopInfo {
  std::optional<int> Id;
  int shopType = 0;  // the key it is filed under
  std::optional<int> freeTimes;
  std::optional<std::int64_t> remainTime;
  std::optional<int> priceOne;
  std::optional<int> priceTen;
  bool isFirstTenDraw = false;
};

struct TaskEntry {
  std::optional<conf::TaskRow> row;  // absent when the tables lack the task
  std::optional<std::string> Progress;  // shown as the server sends it ("3/10"; a number as text)
  bool isComplete = false;
};
struct TaskListInfo {
  std::optional<int> Type;
  std::vector<TaskEntry> TaskList;
};

struct SignDay {
  std::optional<int> State, Id, Day, Num, VipLimit;
};
struct SignInCalendar {
  std::optional<int> State;
  std::optional<int> Total;
  std::vector<SignDay> Reward;
};

struct ShopGoods {
  std::optional<int> Id, ItemId, Num, CostType, Price;
  std::optional<int> Type;  // 4: goods of the arena shop, paid in arena coins
  bool isSellOut = false;
  bool isNew = false;
};
struct MysteryShopInfo {
  std::optional<int> RefreshCost;
  std::optional<std::int64_t> remainTime;
  std::optional<int> tokenNum;
  std::vector<ShopGoods> Goods;
};

struct ChatMessage {
  std::optional<std::int64_t> UId;
  std::optional<std::string> Name;
  std::optional<int> HeadId;
  std::optional<int> Lv;
  std::optional<int> VIPLv;
  std::optional<std::string> MsgStr;
  std::optional<int> Type;
  std::optional<std::int64_t> dateline;
};

struct FriendRecord {
  std::optional<std::int64_t> UId;
  std::optional<std::string> Name;
  std::optional<int> Lv;
  std::optional<std::int64_t> Capacity;
  int HeadId = 0;
};
struct FriendListInfo {
  std::optional<int> MaxNum;
  std::vector<FriendRecord> FriendLst;
};
struct FriendRequestInfo {
  std::optional<int> MaxNum;
  std::vector<FriendRecord> RequestLst;
};

struct ActivityStep {
  std::optional<int> eid;
  std::optional<int> State;
  std::optional<int> Day;               // ContinueSign
  std::optional<int> Lv, VIP;           // UpLv
  std::optional<std::int64_t> VIPTime;  // UpLv
  Json Reward;                          // the reward list as sent (null when absent)
};
struct ActivityInfo {
  bool State = false;
  std::optional<int> Type;
  std::optional<std::string> Name;
  std::vector<ActivityStep> Content;
};

// ---- decoders ----
std::map<int, DrawShopInfo> parseCardShop(const Json& reply);
TaskListInfo parseTask(const Json& reply);
SignInCalendar parseSignIn(const Json& reply);
// Renames s to State and e to Reward in the reply itself and hands it back.
Json& parseSignRet(Json& reply);
MysteryShopInfo parseShopInfo(const Json& reply);
std::vector<ChatMessage> parseChatsInfo(const Json& reply);
FriendRecord parseFriendRecord(const Json& entry);
FriendListInfo parseFriendList(const Json& reply);
FriendRequestInfo parseFriendRequest(const Json& reply);
FriendRecord parseFriendSearch(const Json& reply);
std::vector<ActivityInfo> parseActivity(const Json& reply);
// Apply a reward list with PlayerMgr::acquireReward first: a new hero's star is read from the
// player model.
std::vector<RewardItem> parseRewardIdNum(const Json& list);

}  // namespace DataParser
