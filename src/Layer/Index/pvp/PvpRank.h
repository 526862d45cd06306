// The arena's ranking: the top of the ranking row by row, and any entrant's detail with its
// wins, fights and defence heroes.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class PvpRank : public eng::Layer {
 public:
  static constexpr const char* kName = "PvpRank";
  static constexpr const char* kLayoutFile = "pvp_rank.json";
  static constexpr const char* kDetailFile = "pvp_rank_detail.json";
  static constexpr const char* kDetailName = "PvpRankDetail";
  static constexpr int kDetailZ = 5;
  static constexpr double kRowSeconds = 0.01;  // row k is built k times this after opening
  static constexpr double kHeadScale = 0.8;
  static constexpr double kDetailHeadScale = 1.1;
  static constexpr double kHeroScale = 0.64;
  static constexpr double kHeroGap = 5;

  // Lays the ranking onto the arena layout at z 2 from a reply of the ranking request (a list in
  // rank order); without a list the view stays empty.
  static PvpRank* updateData(eng::Node* arenaLayout, const nlohmann::json& reply);
  // The detail of ranking position (from 1) from a reply of the detail request, laid onto the
  // ranking's layout at z 5.
  void createDataDetail(int position, const nlohmann::json& reply);

  eng::Ptr<eng::ui::Widget> m_widget;
  nlohmann::json m_list = nlohmann::json::array();

 private:
  void createRow(int position);
  void askDetail(int position);
};
