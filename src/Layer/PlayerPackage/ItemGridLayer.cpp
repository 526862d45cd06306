// The shared item grid.
#include "Layer/PlayerPackage/ItemGridLayer.h"

#include <algorithm>
#include <cctype>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/PlayerPackage/ItemSellLayer.h"
#include "common/DelayCall.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/LoadAsync.h"

namespace {
// Builds a grid of items row by row and keeps track of the selected one. loadGrid must come first,
// since it supplies the row model; init then has the screen fill its lists and starts a timer
// whose ticks append and fill rows until getCellNum is reached. A cell's tag carries its grid
// index, which leads a touch back to its item. The selection is held as an item id, so it outlives
// the cells when reload clears the grid and runs init again.
constexpr const char* kCellPrefix = "Item_Node_";
constexpr const char* kFocusPrefix = "Focus_Img_";
}  // namespace

void ItemGridLayer::loadGrid(const char* layoutFile, const char* screenName, int preloads) {
  setName(screenName);
  m_preloads = preloads;
  m_widget = AlertLayout::load(layoutFile);
  addChild(m_widget);
  m_itemList = m_widget->find<eng::ui::ListView>("Item_ListView");
  // The member takes hold of the model before it is detached, so it stays alive for pushCustomCell
  // to clone.
  m_cellModel = eng::Ptr<eng::ui::Widget>(m_widget->find("Item_Cell_Model"));
  m_cellModel->removeFromParent(false);
  m_widget->find("Sell_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { sellBtnOnTouched(); }));
  m_widget->find("Return_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { removeFromParent(); }));
}

std::vector<PackageItem*> ItemGridLayer::ownedItems() {
  std::vector<PackageItem*> out;
  PlayerMgr& model = PlayerMgr::getInstance();
  // The owned list hands out const records, so each one is looked up again by id to get a mutable
  // pointer. The vector only points at the player model's records.
  for (const PackageItem* item : model.getOwnItemArr()) out.push_back(&model.getPackageItem(item->Id().value_or(0)));
  return out;
}

// Indices past the list are normal here: with 7 items the minimum four rows have 20 cells, and
// cells 8 to 20 get null.
PackageItem* ItemGridLayer::itemAt(int index) const {
  if (index < 1 || index > static_cast<int>(m_itemsToDisplay.size())) return nullptr;
  return m_itemsToDisplay[static_cast<std::size_t>(index - 1)];
}

// Looked up by id on each call instead of being cached, so callers get the model's present record.
PackageItem* ItemGridLayer::selectedItem() const {
  if (!m_curSelItemId) return nullptr;
  return &PlayerMgr::getInstance().getPackageItem(*m_curSelItemId);
}

// Defaults to the first item only when nothing is selected. With ids 11, 14 and 20 shown and 14
// selected, the index becomes 2; a selected id that is not in the list keeps its id but gets index
// 0.
void ItemGridLayer::findSelection() {
  if (!m_curSelItemId && !m_itemsToDisplay.empty()) m_curSelItemId = m_itemsToDisplay.front()->Id();
  m_curSelIdx = 0;
  if (!m_curSelItemId) return;
  for (std::size_t i = 0; i < m_itemsToDisplay.size(); ++i)
    if (m_itemsToDisplay[i]->Id() == m_curSelItemId) m_curSelIdx = static_cast<int>(i) + 1;
}

void ItemGridLayer::showSelection() {
  adjustCurSelItemId();
  if (m_curSelItemId) {
    showItemInfo();
  } else {
    m_widget->find("Item_Info_Layout")->setVisible(false);
  }
}

eng::ui::Widget* ItemGridLayer::showItemHead() {
  PackageItem* item = selectedItem();
  auto* panel = m_widget->find("Item_Info_Layout");
  if (!item) {
    panel->setVisible(false);
    return nullptr;
  }
  panel->setVisible(true);
  const int id = item->Id().value_or(0);
  panel->find<eng::ui::Text>("Item_Name_Label")
      ->setTextColor(UIHelper::textColor(CardInfo::getTextColorByQuality(item->card.Color().value_or(1))));
  auto* frame = panel->find<eng::ui::ImageView>("Item_Frame_Img");
  UIHelper::loadItemIcon(frame, frame->findOptional<eng::ui::ImageView>("Item_Icon_Img"), id);
  panel->find<eng::ui::Text>("Own_Num_Label")->setString(std::to_string(item->count()));
  panel->find<eng::ui::Text>("Desc_Label")->setString(item->card.Des().value_or(""));
  panel->find<eng::ui::Text>("Price_Label")->setString(std::to_string(item->card.Gold().value_or(0)));
  return panel;
}

void ItemGridLayer::sellBtnOnTouched() {
  PackageItem* item = selectedItem();
  if (!item) return;
  if (auto* d = eng::Director::getInstance())
    if (eng::Scene* scene = d->getRunningScene()) scene->addChild(ItemSellLayer::create(*item), kSellZ);
}

// resetData runs first because the number of rows the timer aims for depends on the list it fills.
// A timer still running is cancelled, or two would append rows to the same grid.
void ItemGridLayer::init() {
  resetData();
  if (m_entryID) unschedule(m_entryID);
  m_entryID = schedule([this](double) { tick(); }, kRowSeconds);
}

// Counts rows, not cells. 23 items give (23 + 4) / 5 = 5 rows; 7 items give 2, raised to 4.
int ItemGridLayer::getCellNum() const {
  const int items = static_cast<int>(m_itemsToDisplay.size());
  return std::max((items + kCellsPerRow - 1) / kCellsPerRow, kMinRows);
}

// With four rows due, ticks 1 to 4 each append and fill one, and the fifth cancels the timer and
// fills row 4 once more.
void ItemGridLayer::tick() {
  if (m_curItemNum >= getCellNum()) {
    unschedule(m_entryID);
    m_entryID = 0;
    reloadCellAtIdx(m_curItemNum);
    return;
  }
  // This raises m_curItemNum, so the fill after it addresses the row just added.
  pushCustomCell();
  reloadCellAtIdx(m_curItemNum);
}

eng::ui::Widget* ItemGridLayer::pushCustomCell() {
  eng::Ptr<eng::ui::Widget> row = m_cellModel->clone();
  for (int i = 1; i <= kCellsPerRow; ++i) {
    auto* cell = row->findOptional<eng::ui::Widget>(kCellPrefix + std::to_string(i));
    if (!cell) continue;
    cell->setTouchEnabled(true);
    cell->addTouchEventListener(
        [this](eng::ui::Widget* sender, eng::ui::TouchEventType type) {
          if (type == eng::ui::TouchEventType::Ended) cellOnTouched(sender);
        });
  }
  m_itemList->pushBackCustomItem(row);
  ++m_curItemNum;
  return row.get();
}

void ItemGridLayer::reloadCellAtIdx(int row) {
  eng::ui::Widget* rowWidget = m_itemList->getItem(static_cast<std::size_t>(row - 1));
  if (!rowWidget) return;
  for (int i = 1; i <= kCellsPerRow; ++i) {
    auto* cell = rowWidget->findOptional<eng::ui::Widget>(kCellPrefix + std::to_string(i));
    if (!cell) continue;
    // Row 3, cell 2 is index 2 x 5 + 2 = 12 and waits 0.01 x 2 x 2 = 0.04 s. In row 1 the factor
    // is 0, so its cells are filled at once.
    const int index = (row - 1) * kCellsPerRow + i;
    const double delay = kCellStaggerSeconds * i * (row - 1);
    if (delay <= 0) {
      fillCell(cell, index);
    } else {
      // Carried by the row, so that a reload that removes it drops the fill too.
      DelayCall::after(rowWidget, delay, [this, cell, index] { fillCell(cell, index); });
    }
  }
}

void ItemGridLayer::fillCell(eng::ui::Widget* cell, int index) {
  cell->setTag(index);
  auto* frame = cell->find<eng::ui::ImageView>("Item_Frame");
  PackageItem* item = itemAt(index);
  if (!item) {
    frame->setVisible(false);
    setItemFocus(cell, false);
    return;
  }
  frame->setVisible(true);
  UIHelper::loadItemIcon(frame, frame->findOptional<eng::ui::ImageView>("Item_Icon_Img"), item->Id().value_or(0));
  cell->find<eng::ui::Text>("Num_Label")->setString(std::to_string(item->count()));
  // Comparing ids restores the focus after a rebuild: the selected item's new cell becomes
  // m_curSelItemNode again.
  setItemFocus(cell, item->Id() == m_curSelItemId);
}

// The timer stops before the rows go, so no tick adds to a cleared grid. m_curSelItemNode is a raw
// pointer into those rows and has to be cleared with them; the selected id is kept for the next
// build.
void ItemGridLayer::stopGrid() {
  if (m_entryID) unschedule(m_entryID);
  m_entryID = 0;
  if (m_itemList) m_itemList->removeAllItems();
  m_curItemNum = 0;
  m_curSelItemNode = nullptr;
}

void ItemGridLayer::reload() {
  stopGrid();
  // The wait is carried by the layer, because the rows have just been removed.
  DelayCall::after(this, kReloadDelaySeconds, [this] { init(); });
}

// Applies the static rule to this grid's own selection fields.
void ItemGridLayer::setItemFocus(eng::ui::Widget* cell, bool on) { setItemFocus(cell, on, m_curSelIdx, m_curSelItemNode); }

void ItemGridLayer::setItemFocus(eng::ui::Widget* cell, bool on, int& selIdx, eng::ui::Widget*& selNode) {
  if (!cell || !cell->getParent()) return;
  const std::string& name = cell->getName();
  // Walks back over the trailing digits: "Item_Node_3" stops at position 10, leaving "3" and so
  // the sibling "Focus_Img_3".
  std::size_t digits = name.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
  if (auto* focus = cell->getParent()->getChildByName(kFocusPrefix + name.substr(digits))) focus->setVisible(on);
  // Turning a focus off leaves the selection fields as they are; they change only when another
  // cell is turned on.
  if (on) {
    selNode = cell;
    selIdx = cell->getTag();
  }
}

void ItemGridLayer::cellOnTouched(eng::ui::Widget* cell) {
  PackageItem* item = itemAt(cell->getTag());
  if (!item) return;
  m_curSelItemId = item->Id();
  // The old cell has to lose its focus first, since turning the new one on overwrites
  // m_curSelItemNode.
  if (m_curSelItemNode && m_curSelItemNode != cell) setItemFocus(m_curSelItemNode, false);
  setItemFocus(cell, true);
  showItemInfo();
}

void ItemGridLayer::initTabs(const std::vector<std::pair<const char*, int>>& tabs, bool sound) {
  for (std::size_t k = 0; k < tabs.size(); ++k) {
    auto* tab = m_widget->find<eng::ui::Button>(tabs[k].first);
    // Copied out of the list because the listener runs long after this call, when the caller's
    // vector may be gone.
    const int filter = tabs[k].second;
    if (k == 0) {
      m_curSelBtn = tab;
      m_curType = filter;
      UIHelper::setUIBtnEnabled(tab, false);
    }
    // The first tab gets a listener too, as it must respond once another tab has become current.
    tab->addTouchEventListener([this, tab, filter, sound](eng::ui::Widget*, eng::ui::TouchEventType type) {
      tabTouched(tab, filter, static_cast<int>(type), sound);
    });
  }
}

void ItemGridLayer::tabTouched(eng::ui::Button* tab, int filter, int type, bool sound) {
  if (tab == m_curSelBtn) return;
  if (sound) AudioMgr::playEffect("interface_switching");
  switch (static_cast<eng::ui::TouchEventType>(type)) {
    case eng::ui::TouchEventType::Began:
      tab->setLocalZOrder(Constant::ACTIVE_TAG_ZORDER);
      break;
    case eng::ui::TouchEventType::Canceled:
      tab->setLocalZOrder(Constant::INACTIVE_TAG_ZORDER);
      break;
    case eng::ui::TouchEventType::Ended:
      // The previous tab is lowered and enabled again before m_curSelBtn is overwritten, otherwise
      // it could not be chosen any more.
      if (m_curSelBtn) {
        m_curSelBtn->setLocalZOrder(Constant::INACTIVE_TAG_ZORDER);
        UIHelper::setUIBtnEnabled(m_curSelBtn, true);
      }
      m_curSelBtn = tab;
      UIHelper::setUIBtnEnabled(tab, false);
      // Set before reload, so that resetData sees the new filter when the grid is rebuilt.
      m_curType = filter;
      reload();
      break;
    default:
      break;
  }
}

void ItemGridLayer::onEnter() {
  eng::Layer::onEnter();
  // Registered under this layer as owner, which is the key onExit uses to remove it.
  if (auto* d = eng::Director::getInstance())
    d->eventDispatcher().addCustomListener(std::string(Constant::EventName::RefreshPackage), this,
                                           [this](const eng::CustomEvent&) { onPackageRefreshed(); });
}

void ItemGridLayer::onExit() {
  // Once the listener is gone, a refresh event no longer reaches a screen that has left.
  if (auto* d = eng::Director::getInstance()) d->eventDispatcher().removeCustomListenersFor(this);
  LoadAsync::release(m_preloads);
  if (m_entryID) unschedule(m_entryID);
  m_entryID = 0;
  eng::Layer::onExit();
}
