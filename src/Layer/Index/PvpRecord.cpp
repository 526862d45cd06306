// Replaying an arena record. The fight text comes from the server and is checked whole before
// any of it reaches the battle, so a damaged record is a toast, never a broken fight.
#include "Layer/Index/PvpRecord.h"

#include <algorithm>
#include <limits>

#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/HeroProCount.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/hero.h"
#include "conf/monster.h"
#include "engine/base/Log.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Json.h"
#include "lib/Data.h"
#include "Layer/Index/PointsLayer.h"
#include "scene/BattleFieldScene.h"

namespace PvpRecord {

namespace {

constexpr int kWornItem = 301010;

bool intIn(const nlohmann::json& v, int64_t lo, int64_t hi) {
  if (v.is_number_unsigned()) return hi >= 0 && v.get<uint64_t>() <= static_cast<uint64_t>(hi) &&
                                     static_cast<int64_t>(v.get<uint64_t>()) >= lo;
  return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

// An optional key: absent, or a whole number in range.
bool optionalIn(const nlohmann::json& entry, const char* key, int64_t lo, int64_t hi) {
  auto it = entry.find(key);
  return it == entry.end() || intIn(*it, lo, hi);
}

// One roll list: an array (or an empty object) of factors 90-110 for list 1, true/false (or
// 0/1) for the others.
bool soundList(const nlohmann::json& list, bool factors) {
  if (list.is_object()) return list.empty();
  if (!list.is_array()) return false;
  for (const auto& v : list) {
    if (factors ? !intIn(v, 90, 110) : !(v.is_boolean() || intIn(v, 0, 1))) return false;
  }
  return true;
}

bool soundRolls(const nlohmann::json& rolls) {
  if (rolls.is_object()) return rolls.empty();
  if (!rolls.is_array()) return false;
  if (!rolls.empty() && rolls.front().is_number()) return soundList(rolls, true);  // older flat form
  if (rolls.size() > 6) return false;
  for (size_t k = 0; k < rolls.size(); ++k)
    if (!soundList(rolls[k], k == 0)) return false;
  return true;
}

bool soundWorn(const nlohmann::json& h) {
  if (!h.is_object() && !h.is_array()) return false;
  for (const auto& slot : h) {
    if (!slot.is_object()) continue;  // only table values are worn
    if (!optionalIn(slot, "L", 0, 1000000) || !optionalIn(slot, "E", 0, 1000000000)) return false;
  }
  return true;
}

bool soundEntry(const nlohmann::json& e) {
  if (!e.is_object()) return false;
  auto c = e.find("c");
  if (c == e.end() || !intIn(*c, 1, std::numeric_limits<int32_t>::max())) return false;
  const int id = c->get<int>();
  const int star = e.contains("d") && e["d"].is_number_integer() ? e["d"].get<int>() : 1;
  if (!optionalIn(e, "d", 1, 5) || !(conf::hero::row(id, star) || conf::monster::row(id, star)))
    return false;
  if (!optionalIn(e, "f", 1, 999) || !optionalIn(e, "i", 1, 99) || !optionalIn(e, "b", 0, 99))
    return false;
  if (auto g = e.find("g"); g != e.end()) {
    if (!g->is_array() || g->size() > 3) return false;
    for (const auto& lv : *g)
      if (!intIn(lv, 0, 999)) return false;
  }
  if (auto h = e.find("h"); h != e.end() && !soundWorn(*h)) return false;
  if (auto r = e.find("randTable"); r != e.end() && !soundRolls(*r)) return false;
  return true;
}

std::optional<int> intAt(const nlohmann::json& e, const char* key) {
  auto it = e.find(key);
  if (it == e.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

}  // namespace

std::optional<nlohmann::json> decode(const nlohmann::json& d) {
  if (!d.is_string()) return std::nullopt;
  const std::string& text = d.get_ref<const std::string&>();
  if (text.empty() || text == "ssss") return std::nullopt;
  std::optional<std::string> bytes = eng::base64Decode(text);
  if (!bytes) {
    eng::log::warn("arena record: the fight text is not base64");
    return std::nullopt;
  }
  std::string error;
  std::optional<nlohmann::json> value = eng::parseJson(*bytes, &error);
  if (!value) {
    eng::log::warn("arena record: the fight text is not JSON: " + error);
    return std::nullopt;
  }
  if (!value->is_array() || value->size() != 2 || !(*value)[0].is_array() ||
      !(*value)[1].is_array() || (*value)[0].empty() || (*value)[1].empty()) {
    eng::log::warn("arena record: the fight is not two line-ups");
    return std::nullopt;
  }
  for (const auto& side : *value)
    for (const auto& entry : side)
      if (!soundEntry(entry)) {
        eng::log::warn("arena record: a hero entry cannot be read: " + eng::dumpJson(entry));
        return std::nullopt;
      }
  return value;
}

HeroPro unitOf(const nlohmann::json& entry) {
  HeroProCount::UnitDesc d;
  d.Id = intAt(entry, "c").value_or(0);
  d.Star = intAt(entry, "d");
  d.Lv = intAt(entry, "f");
  d.TotalClass = intAt(entry, "i");
  d.Quality = CardInfo::getCardQuality(intAt(entry, "b"));
  if (auto g = entry.find("g"); g != entry.end() && g->is_array()) {
    std::array<int, 3> lv{0, 0, 0};
    for (size_t k = 0; k < g->size() && k < 3; ++k)
      if ((*g)[k].is_number_integer()) lv[k] = (*g)[k].get<int>();
    d.SkillLv = lv;
  }
  std::vector<EquipSlot> worn;
  if (auto h = entry.find("h"); h != entry.end())
    for (const auto& slot : *h)
      if (slot.is_object())
        worn.push_back({kWornItem, true, intAt(slot, "L").value_or(0), intAt(slot, "E").value_or(0)});
  d.EquipList = std::move(worn);
  if (auto r = entry.find("randTable"); r != entry.end()) d.extra["randTable"] = *r;
  return HeroProCount::getAllPro(d.Id, d);
}

bool StartPlayBack(const nlohmann::json& records, int position) {
  const nlohmann::json* record = nullptr;
  if (records.is_array() && position >= 1 && static_cast<size_t>(position) <= records.size())
    record = &records[static_cast<size_t>(position) - 1];
  std::optional<nlohmann::json> fight;
  if (record && record->is_object() && record->contains("d")) fight = decode((*record)["d"]);
  if (!fight) {
    UIHelper::showAlertBar(kBadRecord);
    return false;
  }
  Data::PvpHeroList = std::move(*fight);
  PointsLayer::createPvpSendData(2, nullptr, *record);
  return true;
}

}  // namespace PvpRecord
