// The friend screens' shared parts.
#include "Layer/Social/FriendScreen.h"

#include <any>
#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Social/FriendListLayer.h"
#include "Layer/Social/FriendMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

// Loads a friend screen's layout, wires its tabs and close button, and manages list rows cloned
// from one hidden template. addRow stores the player's id in the row as user data, and rowOf and
// removeRowOf find the row again by that id, so a removal does not depend on positions that shift.
FriendScreen::FriendScreen(std::string_view name, std::string_view layoutFile) {
  setName(std::string(name));
  m_widget = AlertLayout::load(layoutFile);
  addChild(m_widget);
  m_modelCell = eng::Ptr<eng::ui::Widget>(m_widget->find("Model_Cell"));
  m_modelCell->setVisible(false);
  FriendMgr::addTagBtnEvent(this, m_widget.get());
  m_widget->find<eng::ui::Button>("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { close(); }));
}

void FriendScreen::close() {
  // Keeps the screen alive past removeFromParent, as this runs from its own button's handler.
  eng::Ptr<FriendScreen> keep(this);
  removeFromParent();
}

eng::ui::Widget* FriendScreen::addRow(const DataParser::FriendRecord& record) {
  eng::Ptr<eng::ui::Widget> row = m_modelCell->clone();
  row->setVisible(true);
  // The id must be stored as std::int64_t: the any_cast in rowOf matches the exact type only and
  // would pass over a row holding another integer type.
  row->setUserData(record.UId.value_or(0));
  FriendListLayer::reloadFriendCell(row.get(), record);
  m_widget->find<eng::ui::ListView>(kListName)->pushBackCustomItem(row);
  return row.get();
}

eng::ui::Widget* FriendScreen::rowOf(std::int64_t uid) const {
  auto* list = m_widget->findOptional<eng::ui::ListView>(kListName);
  if (!list) return nullptr;
  for (const auto& item : list->getItems())
    if (const auto* id = std::any_cast<std::int64_t>(&item->getUserData()); id && *id == uid) return item.get();
  return nullptr;
}

void FriendScreen::removeRowOf(std::int64_t uid) {
  auto* list = m_widget->find<eng::ui::ListView>(kListName);
  if (eng::ui::Widget* row = rowOf(uid)) {
    long index = list->getIndex(row);
    if (index >= 0) list->removeItem(static_cast<std::size_t>(index));
  }
}

void FriendScreen::showCount(std::size_t count, int max) {
  m_widget->find<eng::ui::Text>("Friend_Num_Label")->setString(std::to_string(count) + "/" + std::to_string(max));
}
