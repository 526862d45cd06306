// The four-beasts screen: its building, the explore mode and request, the charges and their
// timer, the charge purchase, the dungeon slots with their expiry timers and the picker.
#include "Layer/Index/FourBeastLayer.h"

#include <string>

#include "Layer/Index/fourBeast/FourBeastSelectLayer.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/QiYu.h"
#include "conf/QiYuName.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "lib/Data.h"
#include "lib/UiHelper.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleWidgets.h"
#include "scene/index/IndexHelper.h"
#include "socket/Command.h"
#include "socket/socketInit.h"
#include "Layer/Index/point/PointsHelper.h"

namespace {

using nlohmann::json;
using BattleWidgets::find;
using BattleWidgets::findOptional;
using BattleWidgets::setText;
using PointsHelper::onTap;

constexpr const char* kLayout = "res/resource/four_beast.json";
constexpr const char* kPictures = "res/resource/images/ui/fourBeast/";
constexpr const char* kVipNeeded = "Vip5才可以使用";
constexpr const char* kNoCharge = "探索次数不足";
constexpr const char* kDayUsedUp = "探索次数达到上限";
constexpr const char* kHeadName = "fb_boss_head";

// The screen built last is held by reference, so it is still a valid object after its scene lets
// go of it. That is why current() also asks for a parent before it hands the pointer out.
struct State {
  eng::Ptr<FourBeastLayer> live;
};
State& state() {
  static State s;
  return s;
}

// A record that is not an object, a missing key and a value that does not read as a number all
// give the fallback, so a half-filled record reads as zeros.
int64_t field(const json& record, const char* key, int64_t fallback = 0) {
  return DataParser::toInt64(record.is_object() ? record.value(key, json()) : json()).value_or(fallback);
}

// Puts an empty object or list in place of a record or "fb" entry of another type before handing
// the list out. The reference points into the kept record, so it ends when the record or its list
// is replaced.
json& fbList() {
  json& kept = FourBeastLayer::keptRecord();
  if (!kept.is_object()) kept = json::object();
  if (!kept["fb"].is_array()) kept["fb"] = json::array();
  return kept["fb"];
}

// An Id without a row gives an empty name, which blanks the slot's label.
std::string beastName(int64_t beast) {
  const conf::ChapterNameRow* row = conf::QiYuName::row(static_cast<int>(beast));
  return row ? row->InstanceName : std::string();
}

// Reply keys of 67 and 70 under the record's names.
void takeCounters(const json& reply) {
  json& kept = FourBeastLayer::keptRecord();
  if (!kept.is_object()) kept = json::object();
  const std::pair<const char*, const char*> names[] = {{"un", "use_times"}, {"an", "all_times"}, {"n", "find_times"},
                                                       {"t", "last_time"}, {"bn", "buy_times"}, {"cost", "cost"}};
  // Only counters that the reply carries as numbers are written. A reply with un 3 and n 0 sets
  // use_times to 3 and find_times to 0 and leaves last_time alone: the optional is tested, not the
  // number, so a zero counts.
  for (auto [from, to] : names)
    if (reply.is_object() && reply.contains(from) && DataParser::toInt64(reply[from])) kept[to] = *DataParser::toInt64(reply[from]);
}

}  // namespace

json& FourBeastLayer::keptRecord() {
  static json kept;
  return kept;
}

FourBeastLayer* FourBeastLayer::current() {
  FourBeastLayer* live = state().live.get();
  return live && live->getParent() ? live : nullptr;
}

void FourBeastLayer::new_(std::optional<json> record, bool onTop) {
  if (record) keptRecord() = *record;
  // A given record has been stored by now, so it is kept even when there is no scene to show it
  // on.
  if (!Data::mScene || keptRecord().is_null()) return;
  State& s = state();
  // The old screen goes first because its charge timer lowers the same kept last_time; two screens
  // on the scene would count it down twice as fast.
  if (s.live) s.live->removeFromParent();
  auto layer = eng::make<FourBeastLayer>();
  layer->setName("FourBeastLayer");
  s.live = layer;
  Data::mScene->addChild(layer, onTop ? kOnTopZ : 0);
  layer->createHome();
}

void FourBeastLayer::setBeastFbList(const json& update) {
  json& kept = keptRecord();
  if (!update.is_object() || !update.contains("Id") || !kept.is_object()) return;
  auto fb = kept.find("fb");
  if (fb == kept.end() || !fb->is_array()) return;
  for (auto& entry : *fb) {
    // Ids are compared as json values, so a number does not match the same digits in a string. The
    // loop goes on after a match and updates every entry with that Id. Nothing is redrawn here.
    if (!entry.is_object() || entry.value("Id", json()) != update["Id"]) continue;
    for (auto& [key, value] : update.items())
      if (entry.contains(key)) entry[key] = value;
  }
}

// Without the layout the layer stays on the scene empty, and UpdateUseTime, createFbDetail and
// FbLastTime return early on the null m_ui.
void FourBeastLayer::createHome() {
  m_ui = BattleWidgets::load(kLayout);
  if (!m_ui) return;
  addChild(m_ui);
  // Handlers of the screen's own widgets hold it by plain pointer: they go with it.
  onTap(find(m_ui.get(), "Button_close"), [this] { removeFromParent(); });
  if (eng::Node* panel = findOptional(m_ui.get(), "Panel_buy_times_bg")) panel->setVisible(false);
  createFbDetail();
  UpdateUseTime();

  if (auto* box = dynamic_cast<eng::ui::CheckBox*>(find(m_ui.get(), "checkBox"))) {
    box->setSelected(false);
    box->addEventListener([this](eng::ui::CheckBox* sender, eng::ui::CheckBox::EventType type) {
      // Below VIP 5 the box is unticked again and the mode put back to 1, so explore() sends a
      // single exploration.
      if (Data::userInt("Vip") < kExploreAllVip) {
        UIHelper::showAlertBar(kVipNeeded);
        sender->setSelected(false);
        m_mode = 1;
        return;
      }
      m_mode = type == eng::ui::CheckBox::EventType::Selected ? 2 : 1;
    });
  }
  onTap(find(m_ui.get(), "Button_buy_times"), [this] { createBuyTimes(); });
  onTap(find(m_ui.get(), "Button_start"), [this] { explore(); });
}

// Both limits are read from the kept record before anything is sent. Charges in hand are tested
// first, so a player who has run out of both sees the charge message.
void FourBeastLayer::explore() {
  const json& kept = keptRecord();
  if (field(kept, "find_times") == 0) {
    UIHelper::showAlertBar(kNoCharge);
    return;
  }
  if (field(kept, "use_times") >= field(kept, "all_times")) {
    UIHelper::showAlertBar(kDayUsedUp);
    return;
  }
  eng::Ptr<FourBeastLayer> self = this;
  // The mode is copied at the press because the box can change while the request is under way, and
  // the results must be handled in the mode they were asked for.
  const int mode = m_mode;
  socketInit::new_({{"c", Command::FourBeastExplore}, {"p", {{"ty", mode}}}}, [self, mode](const json& reply) {
    takeCounters(reply);
    const json results = reply.is_object() && reply.value("res", json()).is_array() ? reply["res"] : json::array();
    // The captured reference keeps the layer valid until the reply. A replaced screen counts as
    // gone too, since current() then returns its successor. In mode 1 only the first result is
    // stored, the same one the popup would have applied.
    if (current() != self.get()) {
      // The screen has gone: the gains are stored, nothing is drawn.
      if (mode == 1 && !results.empty()) applyResult(results[0], nullptr);
      if (mode != 1)
        for (const json& r : results) applyResult(r, nullptr);
      return;
    }
    self->UpdateUseTime();
    if (mode == 1)
      self->findGoodsResultSingle(results);
    else
      self->findGoodsResult(results);
  });
}

void FourBeastLayer::stopChargeTimer() {
  if (m_chargeTimer) unschedule(m_chargeTimer);
  m_chargeTimer = 0;
}

void FourBeastLayer::UpdateUseTime() {
  if (!m_ui) return;
  const json& kept = keptRecord();
  setText(find(m_ui.get(), "Label_find_times"), std::to_string(field(kept, "find_times")) + "/" + std::to_string(kMaxCharges));
  setText(find(m_ui.get(), "Label_find_all_times"),
          std::to_string(field(kept, "use_times")) + "/" + std::to_string(field(kept, "all_times")));
  // Each reply that changes the counters comes back here, so the running timer is stopped first; a
  // second one beside it would take two seconds off per second.
  stopChargeTimer();
  m_chargeTimer = schedule(
      [this](double) {
        json& k = keptRecord();
        k["last_time"] = field(k, "last_time") - 1;
        stepCharge();
      },
      1.0);
  // The first step runs at once so the label does not wait a second. It comes after the id is
  // stored because it may stop the timer just started, for example with five charges in hand.
  stepCharge();
}

void FourBeastLayer::stepCharge() {
  json& kept = keptRecord();
  eng::Node* label = find(m_ui.get(), "Label_last_time");
  const int64_t left = field(kept, "last_time");
  if (left > 0) {
    setText(label, UiHelper::getTime(static_cast<double>(left), 1).value_or("00:00"));
    return;
  }
  // The countdown has reached zero. With 3 charges, 4 used and 10 for the day, the player gets a
  // fourth charge and last_time starts again at 360. With 4 charges the fifth is added, and the
  // code falls through to stop the timer.
  int64_t found = field(kept, "find_times");
  // Charges in hand plus those used may not pass the day's total: with 2 in hand, 8 used and 10 in
  // all, no charge is added and the timer stops.
  if (found + field(kept, "use_times") < field(kept, "all_times") && found < kMaxCharges) {
    kept["find_times"] = ++found;
    setText(find(m_ui.get(), "Label_find_times"), std::to_string(found) + "/" + std::to_string(kMaxCharges));
    if (found < kMaxCharges) {
      kept["last_time"] = kChargeSeconds;
      setText(label, UiHelper::getTime(kChargeSeconds, 1).value_or("00:00"));
      return;
    }
  }
  setText(label, "00:00");
  stopChargeTimer();
}

void FourBeastLayer::createBuyTimes() {
  eng::Node* panel = find(m_ui.get(), "Panel_buy_times_bg");
  if (!panel) return;
  panel->setVisible(true);
  // The price is fixed when the panel opens, and the same figure is later taken off, so the label
  // and the deduction agree.
  m_priceShown = field(keptRecord(), "cost");
  setText(find(panel, "Label_buy_gold"), std::to_string(m_priceShown) + "元宝");
  onTap(panel, [panel] { panel->setVisible(false); });
  onTap(find(panel, "Button_back"), [panel] { panel->setVisible(false); });
  onTap(find(panel, "Button_ok"), [this, panel] {
    eng::Ptr<FourBeastLayer> self = this;
    // The reply may come after the screen has closed; these references keep the layer and the
    // panel valid until then.
    eng::Ptr<eng::Node> keep = panel;
    const int64_t price = m_priceShown;
    socketInit::new_({{"c", Command::FourBeastBuyTimes}, {"p", json::object()}}, [self, keep, price](const json& reply) {
      takeCounters(reply);
      // The price shown when the panel opened; the next player record corrects a stale one.
      Data::setUserList({{"YB", Data::userInt("YB") - price}});
      IndexScene::updateInfo();
      if (current() != self.get()) return;
      keep->setVisible(false);
      self->UpdateUseTime();
    });
  });
}

void FourBeastLayer::createFbDetail() {
  if (!m_ui) return;
  const json& fb = fbList();
  for (int j = 1; j <= kSlots; ++j) {
    auto* slot = dynamic_cast<eng::ui::Button*>(find(m_ui.get(), "Button_fb" + std::to_string(j)));
    if (!slot) continue;
    eng::Node* cover = findOptional(slot, "Button_close_fb");
    // Slots are filled in list order, and a slot without an entry shows its cover. Entries past
    // the fourth stay in the record without a slot.
    if (static_cast<size_t>(j) > fb.size()) {
      if (cover) cover->setVisible(true);
      setText(findOptional(slot, "Label_status"), "");
      continue;
    }
    // A pending tick is stopped before FbLastTime starts another, otherwise each redraw would add
    // one more countdown to the slot.
    if (FbLastTimeTab[j - 1]) stopAction(FbLastTimeTab[j - 1]);
    FbLastTimeTab[j - 1] = nullptr;
    // This runs before the status is read: an entry whose time has run out is turned to status 3
    // here and then drawn as expired. The true flag keeps FbLastTime from calling back into
    // createFbDetail.
    FbLastTime(j, true);
    const json& record = fb[static_cast<size_t>(j) - 1];
    const int64_t status = field(record, "status");
    const int64_t beast = field(record, "Id");
    // Status 1 and 2 both get the lit, enabled look, but the tap handler opens the picker for
    // status 1 alone.
    const bool usable = status == 1 || status == 2;
    const std::string picture = std::string(kPictures) + (usable ? "m_bg2.png" : "m_bg3.png");
    slot->loadTextures(picture, picture, "");
    if (eng::Node* light = findOptional(slot, "Image_light")) light->setVisible(usable);
    slot->setEnabled(usable);
    setText(findOptional(slot, "Label_hero_name"), beastName(beast));
    // The head of the previous drawing is removed by name, or each redraw would stack another on
    // the slot.
    slot->removeChildByName(kHeadName);
    const conf::QiYuStage* first = conf::QiYu::stage(static_cast<int>(beast), 1);
    if (auto head = IndexHelper::createHeroHead(first ? std::optional<int>(first->Sboss) : std::nullopt, status == 3)) {
      const eng::Size size = slot->getContentSize();
      head->setPosition(size.width / 2, size.height / 2 + 12);
      head->setScale(1.4);
      head->setName(kHeadName);
      slot->addChild(head);
    }
    onTap(slot, [this, j] {
      // The entry is looked up at the tap, not when the handler was set, because its status may
      // have changed since.
      const json& list = fbList();
      if (static_cast<size_t>(j) > list.size()) return;
      const json record = list[static_cast<size_t>(j) - 1];
      if (field(record, "status") != 1) return;
      auto picker = FourBeastSelectLayer::new_(static_cast<int>(field(record, "Id")), record);
      if (picker) addChild(picker, kPickerZ);
    });
    if (cover) cover->setVisible(false);
  }
}

void FourBeastLayer::FbLastTime(int j, bool noRedraw) {
  json& fb = fbList();
  if (j < 1 || static_cast<size_t>(j) > fb.size() || !m_ui) return;
  json& record = fb[static_cast<size_t>(j) - 1];
  eng::Node* slot = find(m_ui.get(), "Button_fb" + std::to_string(j));
  if (!slot) return;
  const int64_t status = field(record, "status");
  // Status 2 is treated as having no time left, so its name is shown instead of a countdown,
  // whatever "et" holds.
  const int64_t left = status == 2 ? 0 : field(record, "et");
  eng::Node* label = findOptional(slot, "Label_status");
  if (left > 0) {
    setText(label, UiHelper::getTime(static_cast<double>(left)).value_or(""));
    // An action of the screen: it stops with it, so it holds the screen by plain pointer.
    FbLastTimeTab[j - 1] = DelayCall::after(this, 1.0, [this, j, left] {
      // The action that is now firing is forgotten first, so that a redraw does not try to stop
      // it.
      FbLastTimeTab[j - 1] = nullptr;
      json& list = fbList();
      if (static_cast<size_t>(j) > list.size()) return;
      list[static_cast<size_t>(j) - 1]["et"] = left - 1;
      FbLastTime(j, false);
    });
  } else {
    if (status == 1) {
      // Only a dungeon of status 1 expires. With "et" at 1, the next tick writes 0, comes here,
      // sets status 3 and redraws the slots; that redraw passes noRedraw true, so the chain ends.
      record["status"] = 3;
      record["status_name"] = "已过期";
    }
    setText(label, record.value("status_name", std::string()));
    if (!noRedraw) createFbDetail();
  }
  if (eng::Node* mark = findOptional(slot, "Image_fb_clearance")) mark->setVisible(field(record, "status") == 2);
}
