// The records view and replaying a record. The fight text comes from the server and is checked
// whole before any of it reaches the battle, so a damaged record is a toast, never a broken fight.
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
#include "Layer/Alert/AlertLayout.h"
#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/pvp/PvpView.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "lib/UiHelper.h"
#include "scene/BattleFieldScene.h"

namespace {

// Two jobs share the record list here. The view side builds a layer, schedules its rows one after
// another and clones a template widget for each; a tap on a row's replay button leads to
// StartPlayBack with that row's position. The replay side runs the fight text through decode,
// which refuses the whole fight on the first entry that fails soundEntry, then leaves the two
// line-ups in Data::PvpHeroList and starts the replay step. unitOf turns one entry into a stat
// block and repeats none of the range checks, so entries must pass decode first.
constexpr int kWornItem = 301010;

// The JSON library keeps unsigned and signed integers apart. Unsigned values are compared as
// unsigned first, because 18446744073709551615 read straight as int64_t would become -1 and could
// slip under hi. The test hi >= 0 keeps a negative bound from turning into a huge one in the cast.
// Fractions, strings and booleans fail.
bool intIn(const nlohmann::json& v, int64_t lo, int64_t hi) {
  if (v.is_number_unsigned()) return hi >= 0 && v.get<uint64_t>() <= static_cast<uint64_t>(hi) &&
                                     static_cast<int64_t>(v.get<uint64_t>()) >= lo;
  return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

// An optional key: absent, or a whole number in range.
bool optionalIn(const nlohmann::json& entry, const char* key, int64_t lo, int64_t hi) {
  // A key that is present but null counts as present, and so fails.
  auto it = entry.find(key);
  return it == entry.end() || intIn(*it, lo, hi);
}

// One roll list: an array (or an empty object) of factors 90-110 for list 1, true/false (or
// 0/1) for the others.
bool soundList(const nlohmann::json& list, bool factors) {
  if (list.is_object()) return list.empty();
  if (!list.is_array()) return false;
  for (const auto& v : list) {
    // The flag picks the test for each value: as factors, 95 passes while 89 and true fail;
    // otherwise true and 1 pass while 2 fails.
    if (factors ? !intIn(v, 90, 110) : !(v.is_boolean() || intIn(v, 0, 1))) return false;
  }
  return true;
}

// Accepts two shapes, told apart by the first element. [95, 110] is one flat factor list; [[95],
// [true, 0]] is up to six lists, the one at index 0 holding factors and the rest flags. An empty
// array or empty object means no rolls.
bool soundRolls(const nlohmann::json& rolls) {
  if (rolls.is_object()) return rolls.empty();
  if (!rolls.is_array()) return false;
  if (!rolls.empty() && rolls.front().is_number()) return soundList(rolls, true);  // older flat form
  if (rolls.size() > 6) return false;
  for (size_t k = 0; k < rolls.size(); ++k)
    if (!soundList(rolls[k], k == 0)) return false;
  return true;
}

// Iterating a JSON object visits its values, so h may be keyed by slot or be a plain array. Values
// that are not objects are passed over here and again in unitOf, so both see the same worn pieces.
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
  // The upper bound is the int32 maximum, so the get<int> below cannot cut the id short.
  if (c == e.end() || !intIn(*c, 1, std::numeric_limits<int32_t>::max())) return false;
  const int id = c->get<int>();
  // A missing star counts as 1 for the table lookup. A star too large for int would be cut short
  // here, but the range test on d runs first in the next condition and rejects the entry before
  // the lookup uses it.
  const int star = e.contains("d") && e["d"].is_number_integer() ? e["d"].get<int>() : 1;
  if (!optionalIn(e, "d", 1, 5) || !(conf::hero::row(id, star) || conf::monster::row(id, star)))
    return false;
  if (!optionalIn(e, "f", 1, 999) || !optionalIn(e, "i", 1, 99) || !optionalIn(e, "b", 0, 99))
    return false;
  // At most three skill levels, matching the fixed array of three that unitOf fills.
  if (auto g = e.find("g"); g != e.end()) {
    if (!g->is_array() || g->size() > 3) return false;
    for (const auto& lv : *g)
      if (!intIn(lv, 0, 999)) return false;
  }
  if (auto h = e.find("h"); h != e.end() && !soundWorn(*h)) return false;
  if (auto r = e.find("randTable"); r != e.end() && !soundRolls(*r)) return false;
  return true;
}

// Does no range check: the value has to fit an int already, which soundEntry ensures for the keys
// unitOf reads.
std::optional<int> intAt(const nlohmann::json& e, const char* key) {
  auto it = e.find(key);
  if (it == e.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

}  // namespace

std::optional<nlohmann::json> PvpRecord::decode(const nlohmann::json& d) {
  if (!d.is_string()) return std::nullopt;
  const std::string& text = d.get_ref<const std::string&>();
  // "ssss" is well-formed base64, so without this test it would get as far as the JSON parser and
  // log a warning; here it counts quietly as no fight.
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
  // The order of the tests matters: type and size are settled before either side is indexed, and
  // each side is known to be an array before it is asked whether it is empty.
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

// Star, level, class and b are handed on as empty optionals when absent, not as 0; the id alone
// falls back to 0.
HeroPro PvpRecord::unitOf(const nlohmann::json& entry) {
  HeroProCount::UnitDesc d;
  d.Id = intAt(entry, "c").value_or(0);
  d.Star = intAt(entry, "d");
  d.Lv = intAt(entry, "f");
  d.TotalClass = intAt(entry, "i");
  d.Quality = CardInfo::getCardQuality(intAt(entry, "b"));
  if (auto g = entry.find("g"); g != entry.end() && g->is_array()) {
    // A short list is padded with zeros, so [5, 3] gives {5, 3, 0}. Without g the skill levels are
    // not set at all.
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

bool PvpRecord::StartPlayBack(const nlohmann::json& records, int position) {
  const nlohmann::json* record = nullptr;
  // Positions count from 1, and the lower bound is tested before the cast, which would turn a
  // negative position into a huge index. Position 3 of two records leaves record null and ends in
  // the toast.
  if (records.is_array() && position >= 1 && static_cast<size_t>(position) <= records.size())
    record = &records[static_cast<size_t>(position) - 1];
  std::optional<nlohmann::json> fight;
  if (record && record->is_object() && record->contains("d")) fight = decode((*record)["d"]);
  if (!fight) {
    UIHelper::showAlertBar(kBadRecord);
    return false;
  }
  // Written after the whole check, so a refused record leaves the line-ups held before untouched.
  // A decoded fight also implies that record was found, which the dereference on the next line
  // relies on.
  Data::PvpHeroList = std::move(*fight);
  PointsLayer::createPvpSendData(2, nullptr, *record);
  return true;
}


// The list must be stored before createHome, which counts it to schedule the rows. The local
// reference ends on return, so the raw pointer is good for as long as something else holds the
// view.
PvpRecord* PvpRecord::updateData(eng::Node* arenaLayout, const nlohmann::json& reply) {
  auto view = eng::make<PvpRecord>();
  view->setName(kName);
  view->m_widget = PvpView::lay(arenaLayout, view.get(), kLayoutFile, "Button_record_close");
  if (reply.is_array()) view->m_list = reply;
  view->createHome();
  return view.get();
}

void PvpRecord::createHome() {
  // The delays grow with the position, 0.01 s for row 1 and 0.2 s for row 20, which spreads the
  // cloning out and keeps the rows in list order.
  for (size_t k = 1; k <= m_list.size(); ++k) {
    const int position = static_cast<int>(k);
    DelayCall::after(this, kRowSeconds * position, [this, position] { createRow(position); });
  }
}

// Whole-number division rounds down: 59 gives 59秒前, 90 gives 1分前, 7199 gives 1小时前 and 86400 gives
// 1天前.
std::string PvpRecord::ageText(std::int64_t e) {
  e = std::max<std::int64_t>(e, 0);
  if (e < 60) return std::to_string(e) + "秒前";
  if (e < 3600) return std::to_string(e / 60) + "分前";
  if (e < 86400) return std::to_string(e / 3600) + "小时前";
  return std::to_string(e / 86400) + "天前";
}

void PvpRecord::createRow(int position) {
  auto* templ = m_widget->findOptional("Image_record_bg1");
  auto* list = m_widget->findOptional<eng::ui::ListView>("ListView_record");
  if (!templ || !list) return;
  const nlohmann::json& record = m_list[static_cast<size_t>(position) - 1];
  // A named local, so that rd can refer either to the record's own object or to this one without a
  // copy, and stays valid to the end of the method.
  const nlohmann::json empty = nlohmann::json::object();
  const nlohmann::json& rd = record.is_object() && record.contains("rd") && record["rd"].is_object() ? record["rd"] : empty;
  eng::Ptr<eng::ui::Widget> row = templ->clone();
  row->setVisible(true);
  // A res other than 1, or none, shows the losing flag.
  const bool won = record.is_object() && DataParser::intField(record, "res").value_or(0) == 1;
  if (auto* flag = row->findOptional<eng::ui::ImageView>("Image_record_icon_result"))
    flag->loadTexture(won ? kWinFlag : kLoseFlag);
  if (auto* level = row->findOptional<eng::ui::Text>("Label_record_level"))
    level->setString(std::to_string(DataParser::intField(rd, "l").value_or(0)));
  if (auto* name = row->findOptional<eng::ui::Text>("Label_record_name"))
    name->setString(DataParser::textField(rd, "n").value_or(""));
  PvpView::centreIn(row->findOptional("Image_record_head_bg"),
                    UiHelper::getHeadPath(DataParser::intField(rd, "i").value_or(0)).sprite, kHeadScale);

  // The sign of isr is shown by the arrow and its size by the number: -3 gives "3" with the down
  // arrow, and 0 hides both.
  const std::int64_t change = record.is_object() ? DataParser::int64Field(record, "isr").value_or(0) : 0;
  auto* number = row->findOptional<eng::ui::TextAtlas>("AtlasLabel_record_rank");
  auto* arrow = row->findOptional<eng::ui::ImageView>("Image_record_updown");
  if (number) {
    number->setString(std::to_string(change < 0 ? -change : change));
    number->setVisible(change != 0);
  }
  // A positive change leaves the arrow as the template has it.
  if (arrow) {
    if (change == 0) arrow->setVisible(false);
    if (change < 0) {
      arrow->loadTexture(kDownArrow);
      arrow->setVisible(true);
    }
  }

  // The age is worked out once, as the row is built.
  if (auto* age = row->findOptional<eng::ui::Text>("Label_record_time")) {
    std::optional<std::int64_t> at = record.is_object() ? DataParser::int64Field(record, "ct") : std::nullopt;
    const auto* d = eng::Director::getInstance();
    age->setString(at && d ? ageText(d->clock().wallSeconds() - *at) : "");
  }
  // The listener keeps the position and reads m_list when tapped, so the list must keep its order
  // while rows are shown.
  if (auto* replay = row->findOptional<eng::ui::Button>("Button_playback"))
    replay->addTouchEventListener(AlertLayout::onEnded([this, position] { StartPlayBack(m_list, position); }));
  list->pushBackCustomItem(row);
}
