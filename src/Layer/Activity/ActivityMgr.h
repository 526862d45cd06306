// The activity manager: the decoded activity list and the activity screen shown; for now the
// screen is an empty layer named after its activity kind.
#pragma once

#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/DataParser.h"
#include "engine/node/Scene.h"

class ActivityMgr {
 public:
  static constexpr int kLayerZ = 5;

  static ActivityMgr& getInstance();
  static void destroyInstance();

  // Decodes the activity list reply; with no activity the toast that none runs, else the first
  // activity's screen on the running scene at z 5.
  void openActivityLayer(const nlohmann::json& reply);

  std::vector<DataParser::ActivityInfo> m_eventInfo;
  size_t m_curIdx = 0;
  eng::Ptr<eng::Layer> m_curEventLayer;

  ActivityMgr() = default;
  ActivityMgr(const ActivityMgr&) = delete;
  ActivityMgr& operator=(const ActivityMgr&) = delete;
};
