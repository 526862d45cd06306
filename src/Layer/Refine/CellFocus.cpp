// Grid cell highlights and tab touches.
#include "Layer/Refine/CellFocus.h"

#include <algorithm>
#include <cctype>

#include "common/ToolFuncs/AudioMgr.h"
#include "conf/Constant.h"
#include "engine/ui/ListView.h"

namespace CellFocus {

// Finds and toggles a cell's highlight by name, builds the touch handler of a tab, and fills a
// grid row by row on a timer. setFocus goes through focusOf and focusNameOf, and a cell without a
// highlight is passed over silently. RowFeed keeps plain pointers to its owner and list, so both
// must outlive a running build.
std::string focusNameOf(const std::string& cellName) {
  std::string digits;
  for (char c : cellName)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  return "Focus_Img_" + digits;
}

eng::ui::Widget* focusOf(eng::ui::Widget* cell) {
  if (!cell || !cell->getParent()) return nullptr;
  const std::string name = focusNameOf(cell->getName());
  for (const auto& sibling : cell->getParent()->getChildren())
    if (sibling->getName() == name) return dynamic_cast<eng::ui::Widget*>(sibling.get());
  return nullptr;
}

void setFocus(eng::ui::Widget* cell, bool on) {
  if (auto* focus = focusOf(cell)) focus->setVisible(on);
}

eng::ui::Widget::TouchHandler tabTouch(std::function<void(eng::ui::Widget*)> onEnd) {
  return [onEnd = std::move(onEnd)](eng::ui::Widget* tab, eng::ui::TouchEventType type) {
    switch (type) {
      case eng::ui::TouchEventType::Began:
        AudioMgr::playEffect("interface_switching");
        tab->setLocalZOrder(Constant::ACTIVE_TAG_ZORDER);
        break;
      case eng::ui::TouchEventType::Canceled:
        tab->setLocalZOrder(Constant::INACTIVE_TAG_ZORDER);
        break;
      case eng::ui::TouchEventType::Ended:
        if (onEnd) onEnd(tab);
        break;
      default:
        break;
    }
  };
}

// Integer rounding up: 9 entries at 4 per row give (9 + 3) / 4 = 3 rows, and perRow must not be 0.
int rowsFor(int n, int perRow, int atLeast) { return std::max((n + perRow - 1) / perRow, atLeast); }

void RowFeed::start(eng::Node* owner, eng::ui::ListView* list, eng::Ptr<eng::ui::Widget> model, int rows, double seconds,
                    Fill fill) {
  // Must come before m_owner is replaced, since the old timer is cancelled on the old owner.
  stop();
  m_owner = owner;
  m_list = list;
  m_model = std::move(model);
  m_fill = std::move(fill);
  m_rows = rows;
  m_added = 0;
  m_list->removeAllItems();
  if (m_rows > 0) m_id = m_owner->schedule([this](double) { addRow(); }, seconds);
}

void RowFeed::stop() {
  if (m_id && m_owner) m_owner->unschedule(m_id);
  m_id = 0;
}

void RowFeed::addRow() {
  if (m_added >= m_rows) {
    stop();
    return;
  }
  eng::Ptr<eng::ui::Widget> row = m_model->clone();
  m_fill(row.get(), m_added);
  m_list->pushBackCustomItem(row);
  // Ends the timer with the last row instead of one tick later: with 3 rows, the third call raises
  // m_added to 3 and stops.
  if (++m_added >= m_rows) stop();
}

}  // namespace CellFocus
