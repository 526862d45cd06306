// The talisman package: the player's talismans and talisman pieces in a grid with three tabs,
// and a panel for the selected entry whose two buttons lead to merge and refine for a talisman,
// to synthesis and robbing for a piece.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Layer/Refine/CellFocus.h"
#include "common/PackageItem.h"
#include "common/TalismanData.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace eng::ui {
class Button;
class ListView;
}  // namespace eng::ui

class TalismanPackage : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "TalismanPackage.json";  // under res/resource/
  static constexpr int kCellsPerRow = 5;
  static constexpr int kMinRows = 4;
  static constexpr double kRowSeconds = 0.03;

  // One grid entry: a talisman or a piece stack.
  struct Entry {
    TalismanData* talisman = nullptr;
    const PackageItem* piece = nullptr;
    int cardId() const;
    std::string key() const;  // the talisman's UK or the piece's id
  };

  // Opened by the talisman manager, which adds it at z 10.
  static eng::Ptr<TalismanPackage> create();

  TalismanPackage();
  void init();
  void reload();
  void onEnter() override;
  void onExit() override;

  void switchTab(eng::ui::Widget* tab, int type);
  void selectCell(eng::ui::Widget* cell, int position);
  void synthBtnTouched();
  void refineBtnTouched();
  void close();
  int rowsShown() const { return m_entryID.added(); }
  const Entry* selected() const;

  eng::Ptr<eng::ui::Widget> m_widget;
  std::vector<TalismanData*> m_itemTab;
  std::vector<const PackageItem*> m_pieceTab;
  int m_curType = 1;
  eng::ui::Widget* m_curSelBtn = nullptr;
  std::vector<Entry> m_itemsToDisplay;
  std::optional<int> m_curSelItemId;
  std::string m_itemKeyField = "Id";
  std::optional<std::string> m_curItemKey;
  std::optional<int> m_curSelIdx;
  eng::ui::Widget* m_curSelItemNode = nullptr;
  CellFocus::RowFeed m_entryID;  // the row timer, with the rows added so far

 private:
  void loadLists();
  void settleSelection();
  void showInfo();
  void buildAttrPanel(const TalismanData& t);
  void startGrid();
  void fillRow(eng::ui::Widget* row, int rowIndex);
  void stopRows();
  void setItemFocus(eng::ui::Widget* cell, bool on);

  eng::Ptr<eng::ui::Widget> m_rowModel;
  eng::ui::ListView* m_listView = nullptr;
};
