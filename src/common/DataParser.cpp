// Reply decoders and the tolerant wire readers.
#include "common/DataParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "conf/Constant.h"
#include "lib/print.h"

namespace DataParser {

namespace {

// Turns server JSON into typed records and tolerates bad input: the scalar readers give an absent
// optional, and listOf an empty list, for values they cannot read. The field readers fetch a
// member and pass it to those, and the decoders call the field readers on each record, so a faulty
// field need not cost the rest of its record. Lists travel as pointers into the reply, which must
// stay alive and unchanged while they are used. Besides the reply, parseTask looks up task rows
// and parseRewardIdNum reads the player model.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<std::int64_t> parseDigits(std::string_view s) {
  s = trim(s);
  // std::from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Both tests are needed: ec reports text without digits or a value beyond 64 bits, and end
  // catches leftovers, so "12" is read while "12a" is absent.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// The record entries of a list; entries that are not records are skipped.
std::vector<const Json*> recordsOf(const std::vector<const Json*>& entries) {
  std::vector<const Json*> out;
  for (const Json* e : entries)
    if (e->is_object()) out.push_back(e);
  return out;
}

}  // namespace

std::optional<std::int64_t> toInt64(const Json& v) {
  if (v.is_number_integer()) {
    // Unsigned values also count as integers here; one above the signed maximum, such as
    // 9223372036854775808, would turn negative if converted.
    if (v.is_number_unsigned() &&
        v.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return v.get<std::int64_t>();
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // Accepts 3.0 as 3 and refuses 3.5. The limit lies just under 2 to the power 53, about
    // 9.007e15, up to which a double holds each whole number exactly.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  if (v.is_string()) return parseDigits(v.get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<int> toInt(const Json& v) {
  auto n = toInt64(v);
  // Narrowing comes only after the range test, so 3000000000 is absent rather than wrapped to a
  // negative number.
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*n);
}

std::optional<int> parseInt(std::string_view text) {
  auto n = parseDigits(text);
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*n);
}

std::optional<std::string> toText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return v.dump();
  if (v.is_number_float()) {
    // A whole float loses its fraction, so 3.0 becomes "3", while 2.5 keeps the form dump gives
    // it.
    if (auto n = toInt64(v)) return std::to_string(*n);
    return v.dump();
  }
  return std::nullopt;
}

std::optional<int> intField(const Json& object, std::string_view key) {
  const Json* v = member(object, key);
  return v ? toInt(*v) : std::nullopt;
}

std::optional<std::int64_t> int64Field(const Json& object, std::string_view key) {
  const Json* v = member(object, key);
  return v ? toInt64(*v) : std::nullopt;
}

std::optional<std::string> textField(const Json& object, std::string_view key) {
  const Json* v = member(object, key);
  return v ? toText(*v) : std::nullopt;
}

std::vector<const Json*> listOf(const Json& value) {
  std::vector<const Json*> out;
  if (value.is_array()) {
    for (const auto& e : value) out.push_back(&e);
  } else if (value.is_object()) {
    // A list the sender wrote as an object keyed "1", "2", ...: taken in number order, other
    // keys after them in key order.
    std::vector<std::pair<std::int64_t, const Json*>> numbered;
    std::vector<const Json*> rest;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (auto n = parseDigits(it.key()))
        numbered.emplace_back(*n, &*it);
      else
        rest.push_back(&*it);
    }
    // Object keys iterate in text order, where "10" comes before "2"; sorting on the parsed
    // numbers restores the list order.
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [n, e] : numbered) out.push_back(e);
    out.insert(out.end(), rest.begin(), rest.end());
  }
  return out;
}

std::vector<const Json*> listField(const Json& object, std::string_view key) {
  const Json* v = member(object, key);
  return v ? listOf(*v) : std::vector<const Json*>{};
}

std::map<int, DrawShopInfo> parseCardShop(const Json& reply) {
  std::map<int, DrawShopInfo> out;
  for (const Json* e : recordsOf(listField(reply, "List"))) {
    auto type = intField(*e, "a");
    // The shop type is the map key, so an entry without one cannot be filed; a repeated type
    // replaces the earlier entry.
    if (!type) {
      print("card shop entry without a shop type: " + e->dump());
      continue;
    }
    DrawShopInfo s;
    s.Id = intField(*e, "Id");
    s.shopType = *type;
    s.freeTimes = intField(*e, "b");
    s.remainTime = int64Field(*e, "c");
    s.priceOne = intField(*e, "d");
    s.priceTen = intField(*e, "e");
    // An absent f compares unequal to 0, so the flag is set only when the server sends 0.
    s.isFirstTenDraw = intField(*e, "f") == 0;
    out.insert_or_assign(*type, s);
  }
  return out;
}

TaskListInfo parseTask(const Json& reply) {
  TaskListInfo info;
  info.Type = intField(reply, "Type");
  // An absent Type counts as not daily, so the lookups below then run with daily false.
  bool daily = info.Type == 2;
  auto add = [&](std::string_view key, bool complete) {
    for (const Json* e : recordsOf(listField(reply, key))) {
      TaskEntry t;
      // A task whose id cannot be read keeps its place in the list with row absent, so its
      // progress still reaches the caller.
      if (auto id = intField(*e, "a")) t.row = CardInfo::getTaskInfo(*id, daily);
      t.Progress = textField(*e, "d");
      t.isComplete = complete;
      info.TaskList.push_back(std::move(t));
    }
  };
  // The order of these two calls puts finished tasks ahead of running ones in TaskList.
  add("Complete", true);
  add("Doing", false);
  return info;
}

SignInCalendar parseSignIn(const Json& reply) {
  SignInCalendar c;
  c.State = intField(reply, "c");
  c.Total = intField(reply, "a");
  // Fields are filled by position: the keys s, id, d, c and v go to State, Id, Day, Num and
  // VipLimit, in the order SignDay declares them.
  for (const Json* e : recordsOf(listField(reply, "b")))
    c.Reward.push_back({intField(*e, "s"), intField(*e, "id"), intField(*e, "d"), intField(*e, "c"),
                        intField(*e, "v")});
  return c;
}

Json& parseSignRet(Json& reply) {
  if (!reply.is_object()) return reply;
  if (auto it = reply.find("s"); it != reply.end()) {
    // The value is copied out before erase, which destroys it; a State already in the reply is
    // overwritten.
    Json v = *it;
    reply.erase(it);
    reply["State"] = std::move(v);
  }
  if (auto it = reply.find("e"); it != reply.end()) {
    Json v = *it;
    reply.erase(it);
    reply["Reward"] = std::move(v);
  }
  return reply;
}

MysteryShopInfo parseShopInfo(const Json& reply) {
  MysteryShopInfo info;
  info.RefreshCost = intField(reply, "Cost");
  info.remainTime = int64Field(reply, "TimeLast");
  info.tokenNum = intField(reply, "RTNum");
  for (const Json* e : recordsOf(listField(reply, "List"))) {
    ShopGoods g;
    g.Id = intField(*e, "Id");
    g.ItemId = intField(*e, "a");
    g.Num = intField(*e, "b");
    g.CostType = intField(*e, "c");
    g.Price = intField(*e, "d");
    g.isSellOut = intField(*e, "e") == 1;
    g.isNew = intField(*e, "f") == 1;
    info.Goods.push_back(g);
  }
  return info;
}

std::vector<ChatMessage> parseChatsInfo(const Json& reply) {
  std::vector<ChatMessage> out;
  for (const Json* e : recordsOf(listOf(reply))) {
    ChatMessage m;
    m.UId = int64Field(*e, "b");
    m.Name = textField(*e, "c");
    m.HeadId = intField(*e, "h");
    m.Lv = intField(*e, "d");
    m.VIPLv = intField(*e, "e");
    m.MsgStr = textField(*e, "f");
    m.Type = intField(*e, "t");
    m.dateline = int64Field(*e, "a");
    out.push_back(std::move(m));
  }
  return out;
}

FriendRecord parseFriendRecord(const Json& entry) {
  FriendRecord f;
  f.UId = int64Field(entry, "a");
  f.Name = textField(entry, "c");
  f.Lv = intField(entry, "b");
  f.Capacity = int64Field(entry, "d");
  f.HeadId = intField(entry, "e").value_or(0);
  return f;
}

FriendListInfo parseFriendList(const Json& reply) {
  FriendListInfo info;
  info.MaxNum = intField(reply, "a");
  for (const Json* e : recordsOf(listField(reply, "b")))
    info.FriendLst.push_back(parseFriendRecord(*e));
  return info;
}

FriendRequestInfo parseFriendRequest(const Json& reply) {
  FriendRequestInfo info;
  info.MaxNum = intField(reply, "a");
  for (const Json* e : recordsOf(listField(reply, "c")))
    info.RequestLst.push_back(parseFriendRecord(*e));
  return info;
}

FriendRecord parseFriendSearch(const Json& reply) { return parseFriendRecord(reply); }

std::vector<ActivityInfo> parseActivity(const Json& reply) {
  std::vector<ActivityInfo> out;
  for (const Json* e : recordsOf(listOf(reply))) {
    ActivityInfo a;
    a.Type = intField(*e, "t");
    a.Name = textField(*e, "n");
    for (const Json* s : recordsOf(listField(*e, "d"))) {
      ActivityStep step;
      // The type decides which keys hold a step's condition. Steps of other types are skipped, yet
      // the activity itself is still added with an empty Content.
      if (a.Type == Constant::ActivityType::ContinueSign) {
        step.Day = intField(*s, "d");
      } else if (a.Type == Constant::ActivityType::UpLv) {
        step.Lv = intField(*s, "l");
        step.VIP = intField(*s, "v");
        step.VIPTime = int64Field(*s, "t");
      } else {
        continue;
      }
      step.eid = intField(*s, "aid");
      step.State = intField(*s, "s");
      if (s->is_object())
        if (auto it = s->find("i"); it != s->end()) step.Reward = *it;
      a.Content.push_back(std::move(step));
    }
    out.push_back(std::move(a));
  }
  return out;
}

std::vector<RewardItem> parseRewardIdNum(const Json& list) {
  std::vector<RewardItem> out;
  for (const Json* e : recordsOf(listOf(list))) {
    RewardItem r;
    r.Id = intField(*e, "Id");
    r.Num = intField(*e, "Num");
    // The count has a second key, c, which is used only when Num gives no readable number.
    if (!r.Num) r.Num = intField(*e, "c");
    r.Type = intField(*e, "t").value_or(Constant::RewardType::Item);
    r.Star = intField(*e, "Star");
    // For this type the count is taken from Soul even when Num was read, so a missing Soul leaves
    // Num absent.
    if (r.Type == Constant::RewardType::Hero2Soul) r.Num = intField(*e, "Soul");
    // The star in the player model replaces the one in the list; if the model has no such hero or
    // no star set for it, the list's value stands.
    if (r.Type == Constant::RewardType::Hero && r.Id)
      if (const HeroData* hero = PlayerMgr::getInstance().getHeroData(*r.Id))
        if (hero->Star) r.Star = hero->Star;
    out.push_back(r);
  }
  return out;
}

}  // namespace DataParser
