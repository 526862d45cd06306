// The arena screen, as much as the battle's return needs: the screen under its name on the
// current scene, replaced when opened again, and its cool-down display counting down.
#include "Layer/Index/PvpLayer.h"

#include <algorithm>
#include <cstdio>

#include "common/DataParser.h"
#include "lib/Data.h"

namespace {

int arenaCooldown() {
  if (!Data::PvpList.is_object()) return 0;
  auto seconds = DataParser::toInt(Data::PvpList.value("Time", nlohmann::json()));
  return std::max(0, static_cast<int>(seconds.value_or(0)));
}

}  // namespace

void PvpLayer::new_() {
  if (!Data::mScene) return;
  while (eng::Node* old = Data::mScene->getChildByName(kName)) old->removeFromParent();
  auto layer = eng::make<PvpLayer>();
  layer->setName(kName);
  layer->m_cd = eng::ui::Text::create("", "res/resource/font/SimHei.ttf", 24);
  layer->m_cd->setName("Label_cd");
  layer->m_cd->setPosition(568, 80);
  layer->addChild(layer->m_cd);
  layer->startCd(arenaCooldown());
  Data::mScene->addChild(layer, kZ);
}

PvpLayer* PvpLayer::current() {
  if (!Data::mScene) return nullptr;
  return dynamic_cast<PvpLayer*>(Data::mScene->getChildByName(kName));
}

void PvpLayer::reloadCd() {
  if (PvpLayer* open = current()) open->startCd(arenaCooldown());
}

void PvpLayer::startCd(int seconds) {
  m_cdLeft = seconds;
  showCd();
  if (m_ticking) unschedule(m_cdTimer);
  m_ticking = m_cdLeft > 0;
  if (!m_ticking) return;
  m_cdTimer = schedule([this](double) {
    m_cdLeft = std::max(0, m_cdLeft - 1);
    showCd();
    if (m_cdLeft == 0) {
      unschedule(m_cdTimer);
      m_ticking = false;
    }
  }, 1.0);
}

void PvpLayer::showCd() {
  if (!m_cd) return;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", m_cdLeft / 60, m_cdLeft % 60);
  m_cd->setString(text);
  m_cd->setVisible(m_cdLeft > 0);
}
