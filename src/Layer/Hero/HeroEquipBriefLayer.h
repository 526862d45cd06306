// The worn-item popup of the hero detail: the item's icon with its refine stars, refine text,
// name, copies held, level needed, description and attribute rows at its refine level.
#pragma once

#include "common/HeroData.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class HeroEquipBriefLayer : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "HeroEquipBrief.json";
  static constexpr int kAttrRows = 6;

  static eng::Ptr<HeroEquipBriefLayer> create();

  HeroEquipBriefLayer();
  // Fills it for the worn slot {Id, isEquip, EnchantLv, EnchantExp}.
  bool init(const EquipSlot& slot);
  void onEnter() override;

  eng::Ptr<eng::ui::Widget> m_widget;
  bool m_exited = false;

 private:
  eng::ui::Widget* m_bg = nullptr;
};
