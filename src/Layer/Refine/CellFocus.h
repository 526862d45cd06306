// What the workshop and talisman screens share of their grids and tabs: a cell's highlight is the
// sibling named like the cell with its non-digit part replaced by "Focus_Img_"; a tab rises while
// a finger is on it; rows of a grid are added one at a time on a timer.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {
class ListView;
}

namespace CellFocus {

// "Item_Node_3" -> "Focus_Img_3".
std::string focusNameOf(const std::string& cellName);
// The cell's highlight widget (a sibling), or null.
eng::ui::Widget* focusOf(eng::ui::Widget* cell);
void setFocus(eng::ui::Widget* cell, bool on);

// A tab's touch: "interface_switching" and z 3 on begin, z 0 on cancel, onEnd when it ends.
eng::ui::Widget::TouchHandler tabTouch(std::function<void(eng::ui::Widget*)> onEnd);

// The row count of a grid of n entries: max(ceil(n / perRow), atLeast).
int rowsFor(int n, int perRow, int atLeast);

// A grid built one row at a time on its owner's timer: the list is emptied, then every `seconds`
// a copy of the row model is filled and appended until `rows` rows are in. A restart or stop
// ends a build still running; the owner stops it when it leaves the screen.
class RowFeed {
 public:
  using Fill = std::function<void(eng::ui::Widget* row, int rowIndex)>;
  void start(eng::Node* owner, eng::ui::ListView* list, eng::Ptr<eng::ui::Widget> model, int rows, double seconds,
             Fill fill);
  void stop();
  int added() const { return m_added; }
  eng::TimerId timer() const { return m_id; }

 private:
  void addRow();
  eng::Node* m_owner = nullptr;
  eng::ui::ListView* m_list = nullptr;
  eng::Ptr<eng::ui::Widget> m_model;
  Fill m_fill;
  int m_rows = 0;
  int m_added = 0;
  eng::TimerId m_id = 0;
};

}  // namespace CellFocus
