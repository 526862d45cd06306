// The activity manager: the decoded activity list, the index of the activity shown and its
// screen; it swaps the screen when another activity is picked.
#pragma once

#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/DataParser.h"
#include "engine/node/Scene.h"

class ActivityLayer;

class ActivityMgr {
 public:
  static constexpr int kLayerZ = 5;

  static ActivityMgr& getInstance();
  // Removes the current screen and drops the manager.
  static void destroyInstance();
  // The manager while it lives, or null (replies arriving after the screen closed).
  static ActivityMgr* existing();

  // Decodes the activity list reply; with no activity the toast that none runs, else the first
  // activity's screen.
  void openActivityLayer(const nlohmann::json& reply);
  // Shows the activity at that index (from 1): its kind's screen on the running scene at z 5
  // in place of the previous one.
  void toggle2Event(size_t index = 1);
  // Every activity's state: 1 while an entry is ready to claim.
  void reloadEventState();

  std::vector<DataParser::ActivityInfo> m_eventInfo;
  size_t m_curIdx = 0;  // from 1
  eng::Ptr<ActivityLayer> m_curEventLayer;

  ActivityMgr() = default;
  ActivityMgr(const ActivityMgr&) = delete;
  ActivityMgr& operator=(const ActivityMgr&) = delete;
};
