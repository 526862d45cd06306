// The data store: fields, setters with their rules, the two login commands and the tick.
#include "lib/Data.h"

#include <algorithm>
#include <cmath>

#include "common/DataParser.h"
#include "common/GameMgr.h"
#include "common/Openers.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/DocHelper.h"
#include "common/common.h"
#include "conf/Exp.h"
#include "conf/HLevelMax.h"
#include "conf/Instance.h"
#include "conf/InstanceJ.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

using nlohmann::json;

namespace Data {

// Keeps the client's login, player, stage and arena state in namespace-wide variables and turns
// server replies into them. The setters rename short wire keys to stored names and then apply the
// rules that depend on them. setUserList is the centre: money gains, regained stamina and the
// token-renewal reply pass through it, so level, exp, hero cap and stamina are settled together
// before PlayerMgr is told. load starts a one-second tick that counts down the VIP and stamina
// timers in userList, and destroyInstance empties the account's data.
int ServerId = 1;
std::string Version;
std::string Tocken;
std::string Device = "PC";
std::string Mac = "00:00:00:00:00:00";
int status = kStatusEntry;
// Highest chapter number that capChapter lets stand in the player record.
int MaxAllIns = 8;
eng::Ptr<eng::Scene> mScene;
eng::Ptr<eng::Node> mLayer;
json GuideList = json::object();
json LoadLoginList = json::object();
json sdkList = json::object();
json startList = json::object();
json userList = json::object();
json ServerList = json::array();
json HeroList = json::object();
json PlayHeroList = json::array();
json EPlayHeroList = json::array();
std::array<ChapterList, kFamilies> AllPointsList;
json GoPointsList = json::object();
json PvpList = json::object();
json PvpHeroList = json::object();
json PvpShopList = json::object();
json PvpStartList = json::object();
StateFlags State;
json mailboxList;
eng::Ptr<eng::Node> TalismanRobLayer;

namespace {

// load compares these two to see whether the tick already runs; the scheduler pointer is compared,
// not followed.
eng::TimerId tickId = 0;
const eng::Scheduler* tickScheduler = nullptr;

bool isNumber(const json& j) { return j.is_number(); }

int64_t asInt(const json& j, int64_t fallback = 0) {
  if (j.is_number_integer()) return j.get<int64_t>();
  // Floors rather than truncates: 5.9 gives 5, -0.5 gives -1. Text, null and booleans fall through
  // to the fallback.
  if (j.is_number_float()) return static_cast<int64_t>(std::floor(j.get<double>()));
  return fallback;
}

// A whole number of a reply (5 or 5.0), or nothing.
std::optional<int> wholeOrNone(const json& j) { return DataParser::toInt(j); }

// Entry k of a reply part keyed by stage number as text (or a list in stage order).
const json* entryOf(const json& part, int k) {
  // The pointer handed back looks into the caller's part, so it is good no longer than that json
  // is.
  if (part.is_object()) {
    auto it = part.find(std::to_string(k));
    return it == part.end() ? nullptr : &*it;
  }
  if (part.is_array() && k >= 1 && static_cast<size_t>(k) <= part.size()) return &part[k - 1];
  return nullptr;
}

// The stage numbers of a reply's stage list in rising order: every key that is a number k
// written as text (a list counts from 1), gaps and all.
std::vector<int> stageNumbers(const json& part) {
  std::vector<int> out;
  if (part.is_array()) {
    for (size_t k = 1; k <= part.size(); ++k) out.push_back(static_cast<int>(k));
  } else if (part.is_object()) {
    for (const auto& [key, value] : part.items()) {
      // Six digits at most keeps std::stoi in range. A leading zero is refused because entryOf
      // looks the number up again as plain text: "07" would become 7 and then miss.
      if (key.empty() || key.size() > 6 || key[0] == '0' ||
          key.find_first_not_of("0123456789") != std::string::npos)
        continue;
      out.push_back(std::stoi(key));
    }
    // A json object walks its keys in text order, "10" before "2", so the numbers need sorting.
    std::sort(out.begin(), out.end());
  }
  return out;
}

bool hubExists() { return static_cast<bool>(GameMgr::getInstance().m_mainScene); }

// T(k): the cumulative exp at the end of level k; T(0) = 0. The top row holds -1.
int64_t totalAt(int level) {
  if (level <= 0) return 0;
  const auto* row = conf::Exp::row(level);
  return row ? row->Total : -1;
}

int topLevel() {
  const auto& rows = conf::Exp::rows();
  // Relies on the table being in level order, with the top level in its last row.
  return rows.empty() ? 1 : rows.back().Level;
}

// Level and exp from the exp within the held level. A gain that passes several levels lands on
// the first level whose end lies beyond the total; past the last row it is the top level.
void applyExp() {
  int level = static_cast<int>(asInt(userList.value("Level", json()), 0));
  int top = topLevel();
  // With a level outside the table or an Exp that is no number, nothing is recalculated.
  if (level < 1 || level > top || !isNumber(userList["Exp"])) return;
  // With T(1) = 100, T(2) = 250, T(3) = 450, T(4) = 700 and a higher top, level 2 with Exp 400
  // makes a total of 500: the walk passes 250 and 450, stops at level 4 and leaves Exp 50.
  int64_t total = asInt(userList["Exp"]) + totalAt(level - 1);
  int64_t end = totalAt(level);
  // The top row's end is -1, which a normal total would exceed, so both this test and the loop
  // stop short of comparing against it.
  if (level < top && total >= end) {
    int k = level + 1;
    while (k < top && total >= totalAt(k)) ++k;
    level = k;
  }
  userList["Level"] = level;
  userList["Exp"] = total - totalAt(level - 1);
  userList["TotalExp"] = total;
}

void applyHeroLevelCap() {
  int level = static_cast<int>(asInt(userList.value("Level", json()), 0));
  const auto* row = conf::HLevelMax::row(level);
  if (!row) return;
  int64_t held = asInt(userList.value("HLevel_max", json()), 0);
  // The cap can rise but not fall: a larger value already held wins over the table's.
  userList["HLevel_max"] = std::max<int64_t>(held, row->HLevel_max);
}

void applyPower() {
  int64_t power = std::max<int64_t>(asInt(userList["Power"]), 0);
  userList["Power"] = power;
  // A countdown at or below 0 has stopped, as happens when it runs out with stamina full. Spending
  // stamina below the cap starts it again here; one still running is left alone, so spending
  // doesn't lengthen the wait.
  if (userList.contains("MaxPower") && userList.contains("PowerTime") &&
      power < asInt(userList["MaxPower"]) && asInt(userList["PowerTime"]) <= 0)
    userList["PowerTime"] = kPowerSeconds;
}

void storeKey(const std::string& key, const json& value) {
  userList[key] = value;
  // Must come before the hero cap, since applyExp may raise Level and the cap is looked up by the
  // resulting level.
  if (key == "Exp") applyExp();
  if (key == "Level" || key == "Exp") applyHeroLevelCap();
  if (key == "Power") applyPower();
}

// The level-up stamina bonus for the old level l0 and the new level.
int64_t levelUpBonus(int64_t l0, int64_t level) {
  // The new level picks the band, the old level sets the amount: 20 to 21 gives 20 + 20 = 40, 40
  // to 41 gives 40 + 30 = 70.
  if (level <= 20) return static_cast<int64_t>(math_rounding(5.0 * std::pow(double(l0), 0.21)));
  if (level <= 40) return l0 + 20;
  return l0 + 30;
}

// A chapter beyond the last is the last chapter, at its last stage.
template <class Chapters>
void capChapter(const char* insKey, const char* classKey, const Chapters& chapters) {
  if (!userList.contains(insKey) || asInt(userList[insKey]) <= MaxAllIns) return;
  userList[insKey] = MaxAllIns;
  size_t last = static_cast<size_t>(MaxAllIns);
  // Chapter numbers start at 1, so chapter 8 sits at index 7. The stage becomes 0 if the table has
  // fewer chapters than MaxAllIns.
  userList[classKey] = last >= 1 && last <= chapters.size() ? chapters[last - 1].size() : 0;
}

// Every other key copied as it comes.
json decodeUnit(const json& wire) {
  static const std::pair<const char*, const char*> kUnitKeys[] = {
      {"a", "Id"},      {"b", "HPosition"}, {"c", "step"},    {"d", "HType"},
      {"e", "HurtPer"}, {"f", "HStar"},     {"h", "Level"},   {"i", "Lives"},
      {"j", "Speed"},   {"k", "Strength"},  {"l", "Vitality"}, {"m", "BodyStep"},
      {"n", "PhyAtt"},  {"o", "MagAtt"},    {"p", "PhyDef"},  {"q", "MagDef"},
      {"r", "Crit"},    {"s", "Dodge"},     {"t", "Capa"}};
  static const std::pair<const char*, const char*> kReportKeys[] = {
      {"a", "Time"},  {"b", "Id"},   {"c", "step"},   {"d", "IsHit"},
      {"e", "IsCrit"}, {"f", "Hurt"}, {"g", "SkillId"}};
  json unit = json::object();
  // A key absent from the wire stays absent from the unit, so readers must allow for missing
  // fields.
  for (auto [from, to] : kUnitKeys)
    if (auto it = wire.find(from); it != wire.end()) unit[to] = *it;
  auto decodeReport = [&](const json& r) {
    json out = json::object();
    if (!r.is_object()) return out;
    for (auto [from, to] : kReportKeys)
      if (auto it = r.find(from); it != r.end()) out[to] = *it;
    return out;
  };
  // The report comes as a list or as a single record, and the stored form keeps that shape. An
  // entry that is no object turns into an empty one, so the others keep their places.
  if (auto it = wire.find("u"); it != wire.end()) {
    if (it->is_array()) {
      json list = json::array();
      for (const auto& r : *it) list.push_back(decodeReport(r));
      unit["Report"] = list;
    } else {
      unit["Report"] = decodeReport(*it);
    }
  }
  return unit;
}

}  // namespace

ChapterList& pointsOf(int family) {
  // An out-of-range family is pulled to the nearest end, 0 to family 1 and 9 to family 5. Callers
  // that must refuse a bad family have to test it first, as stageOf and setPointsList do.
  return AllPointsList.at(static_cast<size_t>(std::clamp(family, 1, kFamilies) - 1));
}

StageRecordPtr stageOf(int family, int chapter, int stage) {
  if (family < 1 || family > kFamilies) return nullptr;
  const ChapterList& chapters = pointsOf(family);
  auto it = chapters.find(chapter);
  if (it == chapters.end() || stage < 1) return nullptr;
  // A reply with a gap in its stage numbers leaves the list shorter than its last number: the
  // stage is the record of its row's number, else the one at its place.
  for (const StageRecordPtr& record : it->second.Detail)
    if (const conf::StageCommon* row = record->common(); row && row->ClassIndex == stage) return record;
  if (static_cast<size_t>(stage) > it->second.Detail.size()) return nullptr;
  const StageRecordPtr& atPlace = it->second.Detail[static_cast<size_t>(stage) - 1];
  // A record with a config row was already judged by its number above, so its place counts only
  // when it has no row. With stages 1, 2 and 4 held, asking for 3 finds the row of 4 in third
  // place and gives null.
  return atPlace->common() ? nullptr : atPlace;
}

bool userHas(const char* key) { return userList.is_object() && userList.contains(key); }

int64_t userInt(const char* key, int64_t fallback) {
  if (!userHas(key)) return fallback;
  return asInt(userList[key], fallback);
}

// Merges the record into userList: keys it doesn't carry keep their values.
void setUserList(const json& record) {
  if (!record.is_object()) return;
  if (!userList.is_object()) userList = json::object();
  // Level and stamina must be read before anything is stored, since the level-up check and the
  // TeamUp call need the old figures.
  bool hadLevel = userHas("Level") && isNumber(userList["Level"]);
  int64_t l0 = userInt("Level");
  int64_t p0 = userInt("Power");

  // Level before Exp, and Power once the record's cap and countdown are in.
  if (auto it = record.find("Level"); it != record.end()) storeKey("Level", *it);
  for (auto it = record.begin(); it != record.end(); ++it)
    if (it.key() != "Level" && it.key() != "Power") storeKey(it.key(), it.value());
  // Stored earlier, Power would be measured against the old MaxPower, and a PowerTime in the same
  // record could overwrite a countdown just restarted.
  if (auto it = record.find("Power"); it != record.end()) storeKey("Power", *it);

  capChapter("MaxIns", "MaxClass", conf::Instance::chapters());
  capChapter("MaxJIns", "MaxJClass", conf::InstanceJ::chapters());

  int64_t level = userInt("Level");
  // Without hadLevel, the first record after a login would look like a rise from level 0 and earn
  // a bonus.
  if (hadLevel && userHas("Level") && isNumber(userList["Level"]) && l0 < level) {
    AudioMgr::playEffect("team_up");
    // Written straight to userList, past applyPower, and not limited by MaxPower.
    userList["Power"] = levelUpBonus(l0, level) + userInt("Power");
    int oldLevel = static_cast<int>(l0), oldPower = static_cast<int>(p0);
    // The old figures are captured by value, because userList already holds the new ones when the
    // call runs.
    DelayCall::after(mScene.get(), 0.01, [oldLevel, oldPower] { Openers::call(Openers::TeamUp, oldLevel, oldPower); });
  }
  // PlayerMgr gets the whole merged record here, but just the incoming part for the skill points.
  PlayerMgr::getInstance().setPlayerInfo(userList);
  PlayerMgr::getInstance().setSkillPointInfo(record);
}

void setMoneyDetailById(json& item) {
  if (!item.is_object()) return;
  if (!item.contains("Id") && item.contains("b")) item["Id"] = item["b"];
  if (!item.contains("Num") && item.contains("c")) item["Num"] = item["c"];
  int64_t id = asInt(item.value("Id", json()), 0);
  int64_t num = asInt(item.value("Num", json()), 0);
  auto addTo = [&](const char* key, Openers::Key<void()> redraw) {
    // The new sum goes in as a one-key record, so a gain of exp can raise the level and bring its
    // stamina bonus like a server record would.
    setUserList({{key, userInt(key) + num}});
    if (hubExists()) Openers::call(redraw);
  };
  switch (id) {
    // This id is counted in PvpShopList instead of the player record, and asks for no redraw.
    case 299994:
      if (!PvpShopList.is_object()) PvpShopList = json::object();
      PvpShopList["DFB"] = asInt(PvpShopList.value("DFB", json()), 0) + num;
      break;
    case 299995: addTo("Power", Openers::HubUpdatePower); break;
    case 299996: addTo("Exp", Openers::HubUpdateExp); break;
    case 299997: addTo("Gold", Openers::HubUpdateSilver); break;
    case 299998: addTo("YB", Openers::HubUpdateGold); break;
    // Other ids change no balance, though the caller's item still has its Id and Num filled in.
    default: break;
  }
}

json storeServerRecord(const json& wire) {
  static const std::pair<const char*, const char*> kKeys[] = {
      {"n", "Name"}, {"ip", "Ip"}, {"p", "Port"}, {"r", "IsRole"}, {"s", "Stat"}, {"l", "IsLast"}};
  json stored = json::object();
  if (!wire.is_object()) return stored;
  for (auto it = wire.begin(); it != wire.end(); ++it) {
    std::string key = it.key();
    // A key without an entry keeps its own name, which is how "Id" reaches setLoadLogin. No long
    // name equals a short one, so going on after a match can't rename twice.
    for (auto [from, to] : kKeys)
      if (key == from) key = to;
    // The status names a picture file: only a whole number may go into that path.
    if (key == "Stat" && !it->is_number_integer()) {
      eng::log::warn("server record with a status that is not a whole number; ignored");
      continue;
    }
    stored[key] = it.value();
  }
  return stored;
}

void setLoadLogin(const json& reply) {
  if (!reply.is_object()) return;
  if (!LoadLoginList.is_object()) LoadLoginList = json::object();
  if (auto it = reply.find("v"); it != reply.end()) LoadLoginList["Version"] = *it;
  if (auto it = reply.find("s"); it != reply.end()) LoadLoginList["Stat"] = *it;
  if (auto it = reply.find("server"); it != reply.end()) {
    json server = storeServerRecord(*it);
    LoadLoginList["Server"] = server;
    // Without a whole-number Id the previous ServerId stays in force.
    if (server.contains("Id") && server["Id"].is_number_integer()) ServerId = server["Id"].get<int>();
  }
}

void setServerList(const json& list) {
  // The list is replaced, not merged, and a reply that is no list leaves it empty.
  ServerList = json::array();
  if (!list.is_array()) return;
  // A record that is no object is stored as an empty object, so list positions match the reply.
  for (const auto& record : list) ServerList.push_back(storeServerRecord(record));
}

void setSdkList(const json& record) {
  if (!record.is_object()) return;
  if (!sdkList.is_object()) sdkList = json::object();
  for (auto it = record.begin(); it != record.end(); ++it) sdkList[it.key()] = it.value();
}

std::optional<int64_t> guideDone() {
  if (!GuideList.is_object()) return std::nullopt;
  auto it = GuideList.find("Guide");
  if (it == GuideList.end() || !it->is_object()) return std::nullopt;
  return DataParser::toInt64(it->value("Done", json()));
}

void setGuide(const json& record) {
  if (!record.is_object()) return;
  if (!GuideList.is_object()) GuideList = json::object();
  if (!GuideList.contains("Guide") || !GuideList["Guide"].is_object()) GuideList["Guide"] = json::object();
  json& guide = GuideList["Guide"];
  auto take = [&](const char* shortKey, const char* longKey) {
    if (auto it = record.find(shortKey); it != record.end()) guide[longKey] = *it;
    // The long key is read second and wins when a record carries both forms.
    if (auto it = record.find(longKey); it != record.end()) guide[longKey] = *it;
  };
  take("done", "Done");
  take("ty", "Type");
  take("jy", "JYIns");
  // The data may arrive as an object or as JSON text. Text that can't be decoded counts as empty,
  // and a record without the key leaves the held data alone.
  if (auto it = record.find("data"); it != record.end()) {
    json data = json::object();
    if (it->is_object()) {
      data = *it;
    } else if (it->is_string()) {
      auto decoded = json_decode(it->get<std::string>());
      if (decoded && decoded->is_object()) data = *decoded;
    }
    // Guarantees that complete and detail are objects, so code reading stored guide data can look
    // keys up in them directly.
    if (!data.contains("complete") || !data["complete"].is_object()) data["complete"] = json::object();
    if (!data.contains("detail") || !data["detail"].is_object()) data["detail"] = json::object();
    guide["data"] = data;
  }
}

void setState(const json& record) {
  if (!record.is_object()) return;
  static const std::pair<const char*, int StateFlags::*> kFlags[] = {
      {"a", &StateFlags::GTaskState}, {"b", &StateFlags::DTaskState},
      {"c", &StateFlags::QdState},    {"d", &StateFlags::ZMState},
      {"e", &StateFlags::MailState},  {"f", &StateFlags::DTFDState},
      {"g", &StateFlags::DFTState},   {"h", &StateFlags::GNewsState},
      {"i", &StateFlags::ActState},   {"j", &StateFlags::FourBeastState},
      {"EquipState", &StateFlags::EquipState}};
  // A flag missing from the record, or of a type other than boolean or number, keeps its value, so
  // partial updates work.
  for (auto [key, field] : kFlags) {
    auto it = record.find(key);
    if (it == record.end()) continue;
    if (it->is_boolean())
      State.*field = it->get<bool>() ? 1 : 0;
    else if (it->is_number())
      State.*field = static_cast<int>(asInt(*it));
  }
}

void setPointsList(int family, const json& reply) {
  if (!reply.is_object() || family < 1 || family > kFamilies) return;
  const json& i = reply.value("i", json());
  // Strictly an integer: a chapter sent as 8.0 is refused and the held lists stay as they were.
  if (!i.is_number_integer()) return;
  int chapter = i.get<int>();
  // Gives missing parts something to refer to without copying. The contains tests are needed
  // because reading an absent key of a const json is undefined.
  const json empty = json::object();
  const json& a = reply.contains("a") ? reply["a"] : empty;
  const json& r = reply.contains("r") ? reply["r"] : empty;
  const json& t = reply.contains("t") ? reply["t"] : empty;
  bool hasBt = reply.contains("bt");
  const json& bt = hasBt ? reply["bt"] : empty;
  bool elite = family == 3;

  ChapterRecord record;
  // Part a decides which stages exist; r, t and bt merely add to them, so a star for a stage not
  // in a is dropped.
  for (int k : stageNumbers(a)) {
    // Can't be null, as stageNumbers yields just the numbers entryOf finds in the same part.
    const json* entry = entryOf(a, k);
    auto record_ = std::make_shared<StageRecord>();
    StageRecord& stage = *record_;
    stage.row = CardInfo::getInstanceInfo(chapter, k, elite, family);
    stage.takeRowNumbers();
    if (const json* star = entryOf(r, k)) stage.ClearanceStar = wholeOrNone(*star);
    // Family 1 takes its drops from the reply; the others take them from the config row, by the
    // row type found.
    if (family == 1) {
      if (entry->is_object() && entry->contains("r")) stage.DropGoods = (*entry)["r"];
    } else if (const auto* campaign = std::get_if<conf::CampaignStage>(&stage.row)) {
      for (int id : campaign->equIds) stage.DropGoods.push_back(id);
      for (int id : campaign->soulIds) stage.DropGoods.push_back(id);
    } else if (const auto* dungeon = std::get_if<conf::DongTianStage>(&stage.row)) {
      for (int id : dungeon->toolIds) stage.DropGoods.push_back(id);
    }
    // Here t holds attempts per stage, and a missing or unreadable entry counts as 0. For family 2
    // it is kept whole on the chapter below.
    if (family == 1 || family == 3) {
      const json* left = entryOf(t, k);
      stage.LastTimes = left ? wholeOrNone(*left).value_or(0) : 0;
    }
    // Without bt the purchases are known to be 0; with bt, a stage it leaves out keeps
    // StageRecord's default.
    if (hasBt) {
      if (const json* bought = entryOf(bt, k)) stage.BuyTimes = wholeOrNone(*bought);
    } else {
      stage.BuyTimes = 0;
    }
    record.Detail.push_back(std::move(record_));
  }
  if (family == 2) record.LastTimes = t;
  record.Open = reply.value("o", json());
  record.Name = DocHelper::getChapterName(chapter, elite, family);
  // Counts the records held, not the highest stage number: stages 1, 2 and 4 give 3.
  record.InstanceLen = static_cast<int>(record.Detail.size());
  // Replaces the whole chapter. A StageRecordPtr taken from stageOf before this still points at
  // the old record.
  pointsOf(family)[chapter] = std::move(record);
}

void setPvpStartList(const json& reply) {
  if (!reply.is_object()) return;
  PvpStartList = {{"Result", reply.value("a", json())}, {"Detail", json::object()}};
  auto it = reply.find("b");
  // Without a list of units the result is still renewed, but PvpHeroList keeps its previous
  // content.
  if (it == reply.end() || !it->is_array()) return;
  PvpHeroList = json::object();
  for (const auto& wire : *it) {
    if (!wire.is_object()) continue;
    // Units are grouped by c, which decodeUnit also stores as step: c values 1, 1, 2 give two
    // units under "1" and one under "2". A unit without it goes under "0".
    std::string group = std::to_string(asInt(wire.value("c", json()), 0));
    if (!PvpHeroList.contains(group)) PvpHeroList[group] = json::array();
    PvpHeroList[group].push_back(decodeUnit(wire));
  }
}

void sendLoginHttp() {
  if (!sdkList.is_object()) sdkList = json::object();
  // The default is written back to sdkList, so a later sendGameHttp sends the same channel.
  if (!sdkList.contains("channel") || sdkList["channel"].is_null()) sdkList["channel"] = 1;
  json p = json::object();
  if (sdkList.contains("puid")) p["ptid"] = sdkList["puid"];
  p["chan"] = sdkList["channel"];
  if (sdkList.contains("token")) p["toc"] = sdkList["token"];
  socketInit::new_({{"c", Command::AccountLogin}, {"p", p}}, [](const json& reply) {
    // Stored before the scene opens, so that the scene can read the new LoadLoginList.
    setLoadLogin(reply);
    Openers::call(Openers::LoginScene);
  });
}

void sendGameHttp(int mode) {
  GameMgr::getInstance().showWaitingLayer(true);
  if (!sdkList.is_object()) sdkList = json::object();
  json p = json::object();
  if (sdkList.contains("channel")) p["chan"] = sdkList["channel"];
  if (sdkList.contains("puid")) p["ptid"] = sdkList["puid"];
  p["dev"] = Device;
  p["ty"] = asInt(sdkList.value("isLogin", json()), 0) == 1 ? 2 : 1;
  socketInit::new_({{"c", Command::GameLogin}, {"p", p}}, [mode](const json& reply) {
    if (auto it = reply.find("Tk"); it != reply.end() && it->is_string()) Tocken = it->get<std::string>();
    // A renewal refreshes the token and the player record and stops here, leaving the current
    // scene in place.
    if (mode == 2) {
      if (auto it = reply.find("User"); it != reply.end()) setUserList(*it);
      return;
    }
    // The delayed call outlives this callback's reply reference, so it needs its own copy.
    json whole = reply;
    DelayCall::after(mScene.get(), 0.01, [whole] { Openers::call(Openers::LoadingScene, whole); });
  });
}

void UpdateVipDown() {
  if (!userHas("VipT") || userInt("VipT") <= 0) return;
  int64_t left = userInt("VipT") - 1;
  userList["VipT"] = left;
  // Fires once: the tick that takes VipT from 1 to 0 calls it, and the next one returns at the
  // first test.
  if (left <= 0 && hubExists()) Openers::call(Openers::HubSetVipDown);
}

void UpdateCountDown() {
  // A negative PowerTime means the countdown is stopped.
  if (!userHas("PowerTime") || !isNumber(userList["PowerTime"]) || userInt("PowerTime") < 0) return;
  int64_t p = userInt("PowerTime");
  userList["PowerTime"] = p - 1;
  // p is the value before the decrement, so the point comes on the tick that finds 0, not the one
  // that reaches it. With stamina full, PowerTime drops to -1 and rests there until applyPower
  // restarts it.
  if (p == 0 && userInt("Power") < userInt("MaxPower")) {
    setUserList({{"Power", userInt("Power") + 1}});
    GameMgr::getInstance().setPower(static_cast<int>(userInt("Power")));
    // applyPower restarts the countdown while stamina is below the cap; this also does so when the
    // new point filled it.
    userList["PowerTime"] = kPowerSeconds;
  }
}

void load(eng::Director& director) {
  auto& sched = director.scheduler();
  // Calling load again with the same scheduler is harmless; a second tick would make both timers
  // run at double speed.
  if (tickScheduler == &sched && sched.isScheduled(tickId)) return;
  tickScheduler = &sched;
  tickId = sched.schedule(nullptr, [](double) {
    UpdateVipDown();
    UpdateCountDown();
  }, eng::toMicros(1.0));
}

void destroyInstance() {
  GuideList = json::object();
  LoadLoginList = json::object();
  sdkList = json::object();
  startList = json::object();
  // The tick stays scheduled, but finds neither VipT nor PowerTime in an empty record and does
  // nothing.
  userList = json::object();
  ServerList = json::array();
  HeroList = json::object();
  PlayHeroList = json::array();
  EPlayHeroList = json::array();
  for (auto& family : AllPointsList) family.clear();
  GoPointsList = json::object();
  PvpList = json::object();
  PvpHeroList = json::object();
  PvpShopList = json::object();
  PvpStartList = json::object();
  State = StateFlags{};
  mailboxList = json();
  // ServerId, Version, Device, Mac, status and MaxAllIns are not reset and outlast the account.
  Tocken.clear();
  mLayer = nullptr;
  TalismanRobLayer = nullptr;
  auto* director = eng::Director::getInstance();
  // Points at the running scene again, since the delayed calls above are tied to mScene.
  mScene = director ? director->getRunningScene() : nullptr;
}

}  // namespace Data
