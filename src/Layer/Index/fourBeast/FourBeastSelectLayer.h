// The four beasts' difficulty picker: one beast's four difficulties with its rule, recommended
// power and drops; a pick builds the beast's stage list once and opens the pre-battle screen.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"

class FourBeastSelectLayer : public eng::Layer {
 public:
  static constexpr double kNoRuleLabelX = 437.5;

  // A layer the caller adds; null when the beast has no rows.
  static eng::Ptr<FourBeastSelectLayer> new_(int beast, const nlohmann::json& record);
  // AllPointsList[5][beast]: the beast's QiYu rows as stage records, each with its drops and
  // ClearanceStar 0; built when first asked for, then kept for the run.
  static void buildStageList(int beast);

  int beast() const { return m_beast; }
  eng::Node* uiLayer() const { return m_ui.get(); }

 private:
  void createHome();
  void drawDifficulty(int difficulty);

  int m_beast = 0;
  nlohmann::json m_record;
  eng::Ptr<eng::Node> m_ui;
};
