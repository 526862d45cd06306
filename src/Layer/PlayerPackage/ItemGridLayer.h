// The item grid that the bag and the piece screen share: five cells a row, at least four rows,
// one row appended and filled every 0.1 s with the cells of later rows rippling in, the selected
// cell's focus, the tabs and the rebuild on a reload or on "Refresh_Package"; the sale and return
// buttons and the head of the info panel. Each screen supplies its own lists (resetData),
// selection rule (adjustCurSelItemId) and the rest of its info panel (showItemInfo).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/PackageItem.h"
#include "engine/node/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Widget.h"

namespace eng::ui {
class Button;
class ListView;
}  // namespace eng::ui

class ItemGridLayer : public eng::Layer {
 public:
  static constexpr int kCellsPerRow = 5;
  static constexpr int kMinRows = 4;
  static constexpr double kRowSeconds = 0.1;
  static constexpr double kCellStaggerSeconds = 0.01;
  static constexpr double kReloadDelaySeconds = 0.001;
  static constexpr int kSellZ = 1000;

  // ---- the grid ----
  // resetData, then the row timer.
  void init();
  // max(ceil(items / 5), 4).
  int getCellNum() const;
  // Appends a clone of the row model; returns it.
  eng::ui::Widget* pushCustomCell();
  // Fills row r (from 1): cell i after 0.01 x i x (r - 1) s.
  void reloadCellAtIdx(int row);
  // Cancels the timer and the pending fills, empties the grid and runs init 0.001 s later.
  void reload();
  void setItemFocus(eng::ui::Widget* cell, bool on);
  // The focus rule on its own, for screens with a grid of their own (the talisman package): the
  // image "Focus_Img_<d>" beside the cell "Item_Node_<d>" shows or hides; on makes the cell the
  // selected one and its tag the selected index. A missing cell is ignored.
  static void setItemFocus(eng::ui::Widget* cell, bool on, int& selIdx, eng::ui::Widget*& selNode);
  void cellOnTouched(eng::ui::Widget* cell);
  // The sale popup for the selected item, on the running scene.
  void sellBtnOnTouched();

  // ---- the screen's own ----
  virtual void resetData() = 0;
  virtual void adjustCurSelItemId() = 0;
  virtual void showItemInfo() = 0;

  // The item at a grid index (from 1), or null.
  PackageItem* itemAt(int index) const;
  // The selected item's record, or null.
  PackageItem* selectedItem() const;

  eng::Ptr<eng::ui::Widget> m_widget;
  std::vector<PackageItem*> m_itemTable;
  std::vector<PackageItem*> m_itemsToDisplay;
  int m_curType = 1;
  eng::ui::Button* m_curSelBtn = nullptr;
  std::optional<int> m_curSelItemId;
  int m_curSelIdx = 0;
  eng::ui::Widget* m_curSelItemNode = nullptr;
  eng::ui::ListView* m_itemList = nullptr;
  eng::Ptr<eng::ui::Widget> m_cellModel;
  int m_curItemNum = 0;
  eng::TimerId m_entryID = 0;

 protected:
  // Finds the grid and its row model in the layout (the model leaves the layout) and wires
  // "Sell_Btn" and "Return_Btn"; the screen's preloads (a LoadAsync id) go when it leaves.
  void loadGrid(const char* layoutFile, const char* screenName, int preloads);
  // Tab buttons with their filter values; the first is current. Touches make the sound when asked.
  void initTabs(const std::vector<std::pair<const char*, int>>& tabs, bool sound);
  // The bag records held now (count above 0), ascending id.
  static std::vector<PackageItem*> ownedItems();
  // The selection's index in the shown list, after the screen's own drop rule.
  void findSelection();
  // After the screen's lists: its selection rule, then its info panel, hidden with no selection.
  void showSelection();
  // The info panel with what both screens show of the selected item (the name's colour, icon,
  // count, description and price), or null with the panel hidden; the screen writes the name.
  eng::ui::Widget* showItemHead();
  // "Refresh_Package" rebuilds the grid.
  virtual void onPackageRefreshed() { reload(); }
  void stopGrid();
  void onEnter() override;
  void onExit() override;

 private:
  void tick();
  void fillCell(eng::ui::Widget* cell, int index);
  void tabTouched(eng::ui::Button* tab, int filter, int type, bool sound);

  int m_preloads = 0;
};
