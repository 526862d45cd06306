// The talisman picker of the workshop and the hero detail: the listed talismans five to a row,
// one row added every 0.03 s; a worn one can be chosen only where the caller allows it;
// confirming raises "Refresh_Enchant" with the chosen unique key and closes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Layer/Refine/CellFocus.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace eng::ui {
class Button;
class ListView;
}  // namespace eng::ui

class RefineSelTalisman : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "RefineSelTalisman.json";
  static constexpr int kCellsPerRow = 5;
  static constexpr double kRowSeconds = 0.03;

  // The opening screen adds it as its own child.
  static eng::Ptr<RefineSelTalisman> create(const std::string& title, bool wornSelectable,
                                            std::vector<std::string> uks);

  RefineSelTalisman();
  void close();
  void onExit() override;
  int rowsShown() const;

  eng::Ptr<eng::ui::Widget> m_widget;
  std::vector<std::string> m_list;
  bool m_wornSelectable = false;
  std::optional<std::string> m_curUK;
  eng::ui::Widget* m_curSelNode = nullptr;
  eng::ui::Button* m_confirmBtn = nullptr;
  eng::ui::ListView* m_listView = nullptr;
  CellFocus::RowFeed m_entryId;  // the row timer

 private:
  void init(const std::string& title);
  void fillRow(eng::ui::Widget* row, int rowIndex);
  void stopRows();
  void select(eng::ui::Widget* cell, const std::string& uk);
  eng::Ptr<eng::ui::Widget> m_model;
};
