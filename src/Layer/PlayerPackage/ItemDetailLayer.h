// The item detail popup of the bag: what the item can be made into, which stages drop it and
// which heroes wear it, each a titled section of two-cell rows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace eng::ui {
class ListView;
}

class ItemDetailLayer : public eng::Layer {
 public:
  // Under the layout folder: "res/resource/ItemDetail.json".
  static constexpr const char* kLayoutFile = "ItemDetail.json";
  static constexpr int kCellsPerRow = 2;
  static constexpr double kBodyPadding = 20;

  static eng::Ptr<ItemDetailLayer> create(int itemId);
  ItemDetailLayer();
  bool init(int itemId);
  void onEnter() override;
  void close();

  eng::Ptr<eng::ui::Widget> m_widget;
  bool m_exited = false;

 private:
  using Rows = std::vector<eng::Ptr<eng::ui::Widget>>;
  void pushSection(const std::string& title, const Rows& rows);
  // Clones of the row model for n entries, two a row; fill(cell, k) fills entry k; the spare
  // cell of the last row is hidden.
  Rows rowsOf(eng::ui::Widget* model, const char* cellFormat, std::size_t n,
              const std::function<void(eng::ui::Widget*, std::size_t)>& fill);
  eng::ui::ListView* m_list = nullptr;
  eng::Ptr<eng::ui::Widget> m_titleModel, m_bodyModel, m_synthModel, m_acquireModel, m_equipModel;
};
