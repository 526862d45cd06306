// The refine screens' shared frame.
#include "Layer/Refine/RefineScreen.h"

#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Refine/RefineMgr.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/ui/ListView.h"

// Loads a screen's layout, wires its tabs and close button, and passes a picker's choice on to
// onPicked while the screen is shown. A derived screen calls takeMaterialList once before
// feedRows, which relies on the list and row model found there. onEnter adds the listener; onExit
// removes it and stops the row timer, so neither acts on a screen that has left.
RefineScreen::RefineScreen(const char* screenName, const char* layoutFile) {
  setName(screenName);
  m_widget = AlertLayout::load(layoutFile);
  addChild(m_widget);
  RefineMgr::addTagBtnEvent(this, m_widget.get());
  m_widget->find<eng::ui::Widget>("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    eng::Ptr<RefineScreen> keep(this);
    removeFromParent();
  }));
}

void RefineScreen::takeMaterialList() {
  m_listView = m_widget->find<eng::ui::ListView>("Item_ListView");
  // The owning pointer is taken before the model leaves its parent, which might otherwise free it.
  m_rowModel = eng::Ptr<eng::ui::Widget>(m_widget->find<eng::ui::Widget>("Item_Cell_Model"));
  m_rowModel->removeFromParent(false);
}

void RefineScreen::onEnter() {
  eng::Layer::onEnter();
  m_left = false;
  if (auto* d = eng::Director::getInstance())
    d->eventDispatcher().addCustomListener(std::string(Constant::EventName::RefreshEnchant), this,
                                           [this](const eng::CustomEvent& e) { onPicked(e.userData); });
}

void RefineScreen::onExit() {
  m_left = true;
  stopRows();
  if (auto* d = eng::Director::getInstance()) d->eventDispatcher().removeCustomListenersFor(this);
  eng::Layer::onExit();
}

void RefineScreen::feedRows(int items, CellFocus::RowFeed::Fill fill) {
  stopRows();
  // kMinRows keeps a grid of empty cells on screen even with 0 items.
  m_entryId.start(this, m_listView, m_rowModel, CellFocus::rowsFor(items, kCellsPerRow, kMinRows), kRowSeconds,
                  std::move(fill));
}
