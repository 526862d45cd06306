// The frame the three workshop screens share: their layout under the screen's name, the tab and
// close buttons and the pickers' "Refresh_Enchant" choice while the screen is on the scene; for
// the enchant and talisman refine screens, the material list of four cells a row fed one row
// every 0.03 s.
#pragma once

#include <any>

#include "Layer/Refine/CellFocus.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace eng::ui {
class ListView;
}

class RefineScreen : public eng::Layer {
 public:
  // The material list's.
  static constexpr int kCellsPerRow = 4;
  static constexpr int kMinRows = 4;
  static constexpr double kRowSeconds = 0.03;

  void onEnter() override;
  void onExit() override;
  int materialRows() const { return m_entryId.added(); }

  eng::Ptr<eng::ui::Widget> m_widget;
  CellFocus::RowFeed m_entryId;  // the material list's row timer

 protected:
  RefineScreen(const char* screenName, const char* layoutFile);
  // A picker's confirmed choice (a hero id or a talisman's unique key).
  virtual void onPicked(const std::any& choice) = 0;
  // Takes the layout's material list "Item_ListView" and its row model "Item_Cell_Model", which
  // leaves the layout.
  void takeMaterialList();
  // Empties the material list and feeds it the rows of `items` entries, at least four.
  void feedRows(int items, CellFocus::RowFeed::Fill fill);
  void stopRows() { m_entryId.stop(); }

  bool m_left = false;

 private:
  eng::Ptr<eng::ui::Widget> m_rowModel;
  eng::ui::ListView* m_listView = nullptr;
};
