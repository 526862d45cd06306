// The enchant screen: a hero chosen with the hero picker, one of its worn slots, bag materials
// that give refine exp; previews the refine level reached and its silver, and sends the enchant.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "Layer/Refine/RefineScreen.h"
#include "common/HeroData.h"
#include "common/PackageItem.h"
#include "common/ToolFuncs/Calculator.h"
#include "engine/ui/Widget.h"

class RefineLayer : public RefineScreen {
 public:
  static constexpr const char* kLayoutFile = "RefineEquip.json";

  // The chosen slot's item: its catalogue colour with the slot's own refine state.
  struct EquipInfo {
    int Id = 0;
    int Color = 1;
    int EnchantLv = 0;
    int EnchantExp = 0;
  };

  // Every opener passes no hero; the caller adds it.
  static eng::Ptr<RefineLayer> create(std::optional<int> heroId = std::nullopt);

  RefineLayer();
  void init(std::optional<int> heroId);
  void onExit() override;

  // Touch actions, also driven by tests through the widgets.
  void selectEquip(int slot);
  void addMaterial(eng::ui::Widget* cell, int itemId);
  void subMaterial(eng::ui::Widget* cell, int itemId);
  void refine();
  void switchHero(int heroId);
  std::int64_t shownPrice() const;

  HeroData* m_heroInfo = nullptr;
  std::optional<int> m_curEquipIdx;
  std::optional<EquipInfo> m_curEquipInfo;
  std::vector<PackageItem*> m_materialList;
  std::map<int, int> m_curSelMaterial;
  std::int64_t m_curProvideExp = 0;
  std::optional<Calculator::EnchantResult> m_newEnchantInfo;
  eng::ui::Widget* m_curSelEquipNode = nullptr;

 protected:
  void onPicked(const std::any& choice) override;

 private:
  void refreshHero();
  void refreshSlots();
  void refreshInfo();
  void rebuildMaterials();
  void fillMaterialRow(eng::ui::Widget* row, int rowIndex);
  void loadEquip(int slot);
  void resetSelection();
  void recompute();
  void onRefined(const nlohmann::json& reply);
  eng::ui::Widget* cellOf(int itemId);
};
