// The activity manager's list, switching and states.
#include "Layer/Activity/ActivityMgr.h"

#include <memory>

#include "Layer/Activity/ActivityContinueSign.h"
#include "Layer/Activity/ActivityUpLv.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/director/Director.h"

namespace {
// Holds the one manager, created on first use, which owns the activity list and the screen on
// show. openActivityLayer decodes the reply and opens the first activity; toggle2Event builds the
// screen for a given index and hands it a pointer into m_eventInfo. destroyInstance ends both,
// after which existing returns null.
std::unique_ptr<ActivityMgr> g_instance;
constexpr int kReady = 1;
}  // namespace

ActivityMgr& ActivityMgr::getInstance() {
  if (!g_instance) g_instance = std::make_unique<ActivityMgr>();
  return *g_instance;
}

ActivityMgr* ActivityMgr::existing() { return g_instance.get(); }

void ActivityMgr::destroyInstance() {
  if (!g_instance) return;
  // The screen goes first so that its onExit can clear its pointer to the entries before reset
  // frees them.
  if (auto layer = g_instance->m_curEventLayer) layer->removeFromParent();
  g_instance.reset();
}

void ActivityMgr::openActivityLayer(const nlohmann::json& reply) {
  m_eventInfo = DataParser::parseActivity(reply);
  if (m_eventInfo.empty()) {
    UIHelper::showAlertBar(Document::ActivityEmpty);
    return;
  }
  toggle2Event(1);
}

void ActivityMgr::toggle2Event(size_t index) {
  // Both early returns come before any change, so a bad index or a missing scene leaves the
  // present screen and m_curIdx alone.
  if (index < 1 || index > m_eventInfo.size()) return;
  auto* director = eng::Director::getInstance();
  eng::Scene* scene = director ? director->getRunningScene() : nullptr;
  if (!scene) return;
  // Set before the screen is created, because its init already builds the activity rows and
  // highlights the one at m_curIdx.
  m_curIdx = index;
  DataParser::ActivityInfo& activity = m_eventInfo[index - 1];
  // Only the two kinds have screens; any other shows the continuous-login screen with no entries.
  eng::Ptr<ActivityLayer> layer;
  if (activity.Type == Constant::ActivityType::UpLv)
    layer = ActivityUpLv::create(&activity.Content);
  else
    layer = ActivityContinueSign::create(&activity.Content);
  if (m_curEventLayer) m_curEventLayer->removeFromParent();
  scene->addChild(layer, kLayerZ);
  m_curEventLayer = layer;
}

void ActivityMgr::reloadEventState() {
  for (DataParser::ActivityInfo& a : m_eventInfo) {
    // Cleared first, so the mark disappears once the last ready entry has been claimed.
    a.State = false;
    for (const DataParser::ActivityStep& e : a.Content)
      if (e.State == kReady) a.State = true;
  }
}
