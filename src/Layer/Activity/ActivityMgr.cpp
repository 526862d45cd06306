// The activity manager (the activity screens are empty layers of their names for now).
#include "Layer/Activity/ActivityMgr.h"

#include <memory>

#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/director/Director.h"

namespace {
std::unique_ptr<ActivityMgr> g_instance;
}

ActivityMgr& ActivityMgr::getInstance() {
  if (!g_instance) g_instance = std::make_unique<ActivityMgr>();
  return *g_instance;
}

void ActivityMgr::destroyInstance() { g_instance.reset(); }

void ActivityMgr::openActivityLayer(const nlohmann::json& reply) {
  m_eventInfo = DataParser::parseActivity(reply);
  if (m_eventInfo.empty()) {
    UIHelper::showAlertBar(Document::ActivityEmpty);
    return;
  }
  auto* director = eng::Director::getInstance();
  eng::Scene* scene = director ? director->getRunningScene() : nullptr;
  if (!scene) return;
  m_curIdx = 0;
  m_curEventLayer = eng::Layer::create();
  m_curEventLayer->setName(m_eventInfo.front().Type == Constant::ActivityType::UpLv ? "ActivityUpLv"
                                                                                    : "ActivityContinueSign");
  scene->addChild(m_curEventLayer, kLayerZ);
}
