// The enchant screen's hero picker: the owned heroes five to a row; confirming raises
// "Refresh_Enchant" with the chosen hero's id and closes. It changes nothing itself.
#pragma once

#include <optional>
#include <vector>

#include "common/HeroData.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

namespace eng::ui {
class Button;
class ListView;
}  // namespace eng::ui

class RefineSelHeroLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "RefineSelHero.json";
  static constexpr int kCellsPerRow = 5;

  // The opening screen adds it as its own child.
  static eng::Ptr<RefineSelHeroLayer> create();

  RefineSelHeroLayer();
  void close();

  eng::Ptr<eng::ui::Widget> m_widget;
  std::vector<HeroData*> m_heroList;
  std::optional<int> m_curHeroId;
  eng::ui::Widget* m_curSelNode = nullptr;
  eng::ui::Button* m_confirmBtn = nullptr;
  eng::ui::ListView* m_listView = nullptr;

 private:
  void build();
  void select(eng::ui::Widget* cell, int heroId);
  eng::Ptr<eng::ui::Widget> m_model;
};
