// What the three friend screens share: their layout with the tabs and the closing button, the
// row template "Model_Cell" and rows that remember the player they stand for.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/DataParser.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class FriendScreen : public eng::Layer {
 public:
  static constexpr const char* kListName = "Friend_List_View";

  eng::Ptr<eng::ui::Widget> m_widget;
  eng::Ptr<eng::ui::Widget> m_modelCell;

  // The row of the list standing for that player, or null.
  eng::ui::Widget* rowOf(std::int64_t uid) const;

 protected:
  FriendScreen(std::string_view name, std::string_view layoutFile);
  // A filled copy of the template appended to the list; it remembers the record's player.
  eng::ui::Widget* addRow(const DataParser::FriendRecord& record);
  void removeRowOf(std::int64_t uid);
  // "%d/%d" of a count and the most.
  void showCount(std::size_t count, int max);
  virtual void close();
};
