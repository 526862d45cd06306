// The auto-sell popup: rows of two items, the total, selling and closing.
#include "Layer/Shop/AutoSellAlert.h"

#include <string>
#include <utility>

#include "Layer/Alert/AlertLayout.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

// Offers a batch of bag items for sale in one popup. The items handed to creation become the
// popup's own m_items, and the rows, the total and the sale request are all worked out from that
// list. Confirming sends one request, and the bag is changed and the popup removed only once the
// reply arrives; closing sends nothing.
eng::Ptr<AutoSellAlert> AutoSellAlert::create(std::vector<PackageItem> items) {
  auto alert = eng::make<AutoSellAlert>();
  alert->init(std::move(items));
  return alert;
}

AutoSellAlert::AutoSellAlert() {
  setName("AutoSellAlert");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_bg = m_widget->find("Auto_Sell_Bg");
}

bool AutoSellAlert::init(std::vector<PackageItem> items) {
  m_items = std::move(items);
  auto* list = m_widget->find<eng::ui::ListView>("Item_List_View");
  auto* model = m_widget->find("Model_Cell");
  // Five items start rows at 0, 2 and 4, so the last row is half filled and fillRow drops its
  // spare frame. An empty list makes no rows.
  for (size_t first = 0; first < m_items.size(); first += kColumns) {
    auto row = model->clone();
    row->setVisible(true);
    fillRow(row.get(), first);
    list->pushBackCustomItem(row);
  }
  m_widget->find<eng::ui::Text>("Price_Label")->setString(std::to_string(totalPrice()));
  m_widget->find<eng::ui::Button>("Confirm_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { sell(); }));
  m_widget->find<eng::ui::Button>("Close_Btn")->addTouchEventListener(
      AlertLayout::onEnded([this] { UIHelper::playAlertExitAct(this, m_bg); }));
  return true;
}

void AutoSellAlert::fillRow(eng::ui::Widget* row, size_t first) {
  for (int column = 1; column <= kColumns; ++column) {
    auto* frame = row->find<eng::ui::ImageView>("Item_Frame_" + std::to_string(column));
    size_t index = first + static_cast<size_t>(column - 1);
    if (index >= m_items.size()) {
      frame->removeFromParent();
      continue;
    }
    const PackageItem& item = m_items[index];
    UIHelper::loadItemIcon(frame, frame->find<eng::ui::ImageView>("Item_Icon"), item.Id().value_or(0));
    auto* name = frame->find<eng::ui::Text>("Item_Name_Label");
    name->setString(item.card.Name().value_or(""));
    auto* num = frame->find<eng::ui::Text>("Num_Label");
    num->setString("x" + std::to_string(item.count()));
    // The count sits just behind the name, so the name's text must be set before its width is
    // read.
    num->setPosition(name->getContentSize().width + kNumGap, num->getContentSize().height / 2);
  }
}

long long AutoSellAlert::totalPrice() const {
  long long total = 0;
  // Widening the count before multiplying keeps large stacks exact: 100000 items at 50000 silver
  // make 5000000000, beyond a 32-bit int.
  for (const PackageItem& item : m_items) total += static_cast<long long>(item.count()) * item.card.Gold().value_or(0);
  return total;
}

void AutoSellAlert::onEnter() {
  eng::Layer::onEnter();
  UIHelper::playAlertEnterAct(m_bg);
}

void AutoSellAlert::sell() {
  nlohmann::json list = nlohmann::json::array();
  std::vector<int> ids;
  for (const PackageItem& item : m_items) {
    int id = item.Id().value_or(0);
    list.push_back({{"Id", id}, {"c", item.count()}});
    // The ids are kept apart so that the reply can empty exactly the stacks that were sent.
    ids.push_back(id);
  }
  // The reply may come after the popup has left the screen; this reference keeps it alive until
  // then.
  eng::Ptr<AutoSellAlert> self(this);
  socketInit::new_({{"c", Command::ItemSell}, {"p", {{"List", list}}}}, [self, ids](const nlohmann::json&) {
    for (int id : ids) PlayerMgr::getInstance().setPackageItemNum(id, 0);
    self->removeFromParent();
  });
}
