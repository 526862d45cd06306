// The rob records screen: two tabs asking 61, rows copied from the template.
#include "Layer/Talisman/TalismanRobRecord.h"

#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "common/DataParser.h"
#include "common/GameMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "conf/Constant.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;

// Builds one list of rob records and refills it in place. The constructor loads the layout, takes
// a row template from it and wires the buttons. Both the first reply, through create, and the
// replies to ask end in init, which replaces all rows. m_cleanedUp links the two ends of its life:
// once cleanup has run, a late reply is dropped.
constexpr const char* kWinFlag = "res/resource/images/ui/common/win_flag.png";
constexpr const char* kLoseFlag = "res/resource/images/ui/common/lose_flag.png";
constexpr int kLimit = 20;

// A JSON string is taken without its quotes, which dump would keep; a number such as 12 becomes
// "12", and null becomes an empty text.
std::string textOf(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  return v.dump();
}

}  // namespace

eng::Ptr<TalismanRobRecord> TalismanRobRecord::create(const json& reply) {
  auto layer = eng::make<TalismanRobRecord>();
  layer->init(reply);
  return layer;
}

TalismanRobRecord::TalismanRobRecord() {
  setName("TalismanRobRecord");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  if (auto* model = m_widget->findOptional("Model_Cell")) {
    // Rows are cloned from this copy, so it is made visible while the layout's own cell is hidden.
    m_model = model->clone();
    m_model->setVisible(true);
    model->setVisible(false);
  }
  if (auto* close = m_widget->findOptional("Close_Btn"))
    close->addTouchEventListener(AlertLayout::onEnded([this] {
      // Removal may drop the parent's last reference, so this one keeps the layer alive until the
      // callback ends.
      eng::Ptr<TalismanRobRecord> keep(this);
      removeFromParent();
    }));
  for (const auto& [name, ty] : {std::pair{"Rob_Record_Btn", kOwnRobs}, std::pair{"Defence_Record_Btn", kRobsAgainst}})
    if (auto* tab = m_widget->findOptional(name)) {
      const int kind = ty;
      tab->setTag(kind);
      tab->addTouchEventListener(AlertLayout::onEnded([this, kind] { ask(kind); }));
    }
}

void TalismanRobRecord::ask(int ty) {
  eng::Ptr<TalismanRobRecord> self(this);
  socketInit::new_({{"c", Command::RobRecords}, {"p", {{"limit", kLimit}, {"skip", 1}, {"ty", ty}}}},
                   [self](const json& reply) {
                     // self keeps the layer alive until the reply comes, even after closing, so
                     // the flag decides whether it may still be filled.
                     if (!self->m_cleanedUp) self->init(reply);
                   });
}

// Returns false only without the list or the template. A reply that is not an array leaves the
// list empty, and entries that are not objects are skipped.
bool TalismanRobRecord::init(const json& reply) {
  auto* list = m_widget->findOptional<eng::ui::ListView>("Record_List");
  if (!list || !m_model) return false;
  list->removeAllItems();
  if (!reply.is_array()) return true;
  for (const json& record : reply) {
    if (!record.is_object()) continue;
    auto row = m_model->clone();
    // The default covers only a missing key. An rd that is present but null or of another type
    // comes through unchanged, and value() would throw on it, hence the is_object tests below.
    const json rd = record.value("rd", json::object());
    const bool won = DataParser::toInt(record.value("res", json())) == 1;
    if (auto* flag = row->findOptional<eng::ui::ImageView>("Result_Flag")) flag->loadTexture(won ? kWinFlag : kLoseFlag);
    if (auto* t = row->findOptional<eng::ui::Text>("Lv_Label")) t->setString(textOf(rd.is_object() ? rd.value("l", json()) : json()));
    if (auto* t = row->findOptional<eng::ui::Text>("Name_Label")) t->setString(textOf(rd.is_object() ? rd.value("n", json()) : json()));
    if (auto* t = row->findOptional<eng::ui::Text>("Time_Label")) t->setString(textOf(record.value("ct", json())));
    if (auto* counter = row->findOptional("Counter_Attack_Btn")) {
      // A counter-attack is not offered yet: the button only keeps the record's id and player.
      counter->setVisible(DataParser::toInt(record.value("isfc", json())) == 1);
      counter->setUserData(json{{"id", record.value("id", json())}, {"r", record.value("r", json())}});
    }
    if (auto* head = row->findOptional("Head_Bg")) {
      head->removeAllChildren();
      const int headId = rd.is_object() ? DataParser::toInt(rd.value("i", json())).value_or(0) : 0;
      auto icon = eng::ui::ImageView::create(CardInfo::getCardIconName(headId));
      icon->ignoreContentAdaptWithSize(false);
      icon->setContentSize(head->getContentSize());
      icon->setPosition(head->getContentSize().width / 2, head->getContentSize().height / 2);
      head->addChild(icon);
    }
    list->pushBackCustomItem(row);
  }
  return true;
}

void TalismanRobRecord::cleanup() {
  if (!m_cleanedUp) {
    // Set before the event goes out, so a repeated cleanup does not send it again.
    m_cleanedUp = true;
    GameMgr::getInstance().dispatchCustomEvent(std::string(Constant::EventName::Global_Refresh));
  }
  eng::Layer::cleanup();
}
