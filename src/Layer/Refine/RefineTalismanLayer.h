// The talisman refine screen: one owned talisman, other free talismans sacrificed for their
// refine exp; previews the level, attributes, extra attributes and silver, and sends the refine.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Layer/Refine/RefineScreen.h"
#include "common/TalismanData.h"
#include "common/ToolFuncs/Calculator.h"
#include "engine/ui/Widget.h"

class RefineTalismanLayer : public RefineScreen {
 public:
  static constexpr const char* kLayoutFile = "RefineTalisman.json";

  // The caller adds it (the package's refine jump at z 0, the synthesis screen as its child).
  static eng::Ptr<RefineTalismanLayer> create(std::optional<std::string> uk = std::nullopt);

  RefineTalismanLayer();
  void init(std::optional<std::string> uk);
  void onExit() override;

  void chooseMaterial(eng::ui::Widget* cell, const std::string& uk);
  void unchooseMaterial(eng::ui::Widget* subBtn, const std::string& uk);
  void refine();
  void switchTalisman(const std::string& uk);

  std::optional<std::string> m_curTalismanUK;
  TalismanData* m_talismanInfo = nullptr;
  std::vector<TalismanData*> m_materialList;
  std::set<std::string> m_curSelMaterial;
  std::int64_t m_curProvideExp = 0;
  Calculator::LevelUpResult m_newExpInfo;
  std::int64_t m_curPrice = 0;

 protected:
  void onPicked(const std::any& choice) override;

 private:
  void clearChoice();
  void recompute();
  void refreshPanel();
  void rebuildMaterials();
  void fillMaterialRow(eng::ui::Widget* row, int rowIndex);
  void onRefined(const nlohmann::json& reply, const std::vector<std::string>& used);
};
