// The talisman picker's rows on a timer, its highlight and confirmation.
#include "Layer/Refine/RefineSelTalisman.h"

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Refine/CellFocus.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

// Shows a list of talisman keys as rows that arrive on a timer and reports one confirmed key by
// event. The list and the worn rule are set first, then init() prepares the widgets and starts the
// row feed, which calls fillRow() for each row. A tap leads to select(), which stores the key that
// the confirm button sends before closing. The feed calls back into this layer, so both close()
// and onExit() stop it.
eng::Ptr<RefineSelTalisman> RefineSelTalisman::create(const std::string& title, bool wornSelectable,
                                                      std::vector<std::string> uks) {
  auto layer = eng::make<RefineSelTalisman>();
  layer->m_wornSelectable = wornSelectable;
  layer->m_list = std::move(uks);
  // init() works out the number of rows from m_list, so the list must already be in place.
  layer->init(title);
  return layer;
}

RefineSelTalisman::RefineSelTalisman() {
  setName("RefineSelTalisman");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
}

void RefineSelTalisman::init(const std::string& title) {
  m_widget->find<eng::ui::Text>("Title_Label")->setString(title);
  m_listView = m_widget->find<eng::ui::ListView>("Targets_List_View");
  m_model = eng::Ptr<eng::ui::Widget>(m_widget->find<eng::ui::Widget>("Model_Cell"));
  m_model->removeFromParent(false);
  m_confirmBtn = m_widget->find<eng::ui::Button>("Confirm_Btn");
  UIHelper::setUIBtnEnabled(m_confirmBtn, false);
  m_widget->find<eng::ui::Widget>("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { close(); }));
  m_confirmBtn->addTouchEventListener(AlertLayout::onEnded([this] {
    if (!m_curUK) return;
    const std::string chosen = *m_curUK;
    // A listener may drop the layer while the event is running; this reference keeps it valid for
    // the close() that follows.
    eng::Ptr<RefineSelTalisman> keep(this);
    if (auto* d = eng::Director::getInstance())
      d->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::RefreshEnchant), chosen);
    close();
  }));
  const int rows = CellFocus::rowsFor(static_cast<int>(m_list.size()), kCellsPerRow, 0);
  m_entryId.start(this, m_listView, m_model, rows, kRowSeconds, [this](eng::ui::Widget* row, int r) { fillRow(row, r); });
}

int RefineSelTalisman::rowsShown() const { return m_entryId.added(); }

void RefineSelTalisman::stopRows() { m_entryId.stop(); }

void RefineSelTalisman::close() {
  eng::Ptr<RefineSelTalisman> keep(this);
  stopRows();
  removeFromParent();
}

// Covers the layer leaving the scene by some way other than close(), for instance together with
// its parent.
void RefineSelTalisman::onExit() {
  stopRows();
  eng::Layer::onExit();
}

void RefineSelTalisman::fillRow(eng::ui::Widget* row, int rowIndex) {
  const int n = static_cast<int>(m_list.size());
  PlayerMgr& model = PlayerMgr::getInstance();
  for (int i = 1; i <= kCellsPerRow; ++i) {
    auto* cell = row->find<eng::ui::Widget>("Item_Node_" + std::to_string(i));
    CellFocus::setFocus(cell, false);
    const int index = rowIndex * kCellsPerRow + i - 1;
    // The key is looked up when the row is filled, not when the picker opens. With seven keys, row
    // 1 has indices 5 to 9: 5 and 6 are looked up, 7 to 9 give null. A key that no longer resolves
    // hides its cell in the same way.
    const TalismanData* t = index < n ? model.getTalismanInfo(m_list[static_cast<std::size_t>(index)]) : nullptr;
    if (!t) {
      cell->setVisible(false);
      continue;
    }
    UIHelper::loadItemIcon(cell->find<eng::ui::ImageView>("Item_Frame"), cell->find<eng::ui::ImageView>("Item_Icon_Img"),
                           t->Id.value_or(0), t->Color);
    cell->find<eng::ui::Text>("Lv_Label")->setString(std::to_string(t->Lv.value_or(1)));
    const bool worn = t->HId.has_value();
    cell->find<eng::ui::Widget>("Equiped_Tip")->setVisible(worn);
    const std::string uk = m_list[static_cast<std::size_t>(index)];
    cell->setTouchEnabled(true);
    cell->addTouchEventListener(AlertLayout::onEnded([this, cell, uk, worn] {
      // A worn talisman still shows its cell and tip, but where the caller forbids it the tap
      // changes neither highlight nor choice. The worn state is the one seen when the row was
      // filled.
      if (worn && !m_wornSelectable) return;
      select(cell, uk);
    }));
  }
}

// Clearing before setting keeps the cell lit when it is tapped twice. The confirm button stays
// enabled from the first choice on, as a choice can be replaced but not withdrawn.
void RefineSelTalisman::select(eng::ui::Widget* cell, const std::string& uk) {
  if (m_curSelNode) CellFocus::setFocus(m_curSelNode, false);
  CellFocus::setFocus(cell, true);
  m_curSelNode = cell;
  m_curUK = uk;
  UIHelper::setUIBtnEnabled(m_confirmBtn, true);
}
