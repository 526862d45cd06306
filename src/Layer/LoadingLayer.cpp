// The loading screen.
#include "Layer/LoadingLayer.h"

#include "common/common.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/layout/LayoutCache.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/UserDefault.h"
#include "lib/config.h"

// Builds the loading screen and keeps it moving. init loads the layout, reads the tips, fills in
// the version and shows the first tip; onEnter starts the timer that swaps tips, and onProgress
// moves the bar, head and percentage together. m_curTipIdx counts from 1 and is what toggleTips
// compares with to avoid a repeat.
eng::Ptr<LoadingLayer> LoadingLayer::create() {
  auto layer = eng::make<LoadingLayer>();
  layer->init();
  return layer;
}

std::vector<std::string> LoadingLayer::readTips() {
  std::vector<std::string> tips;
  auto* director = eng::Director::getInstance();
  if (!director) return tips;
  auto text = director->fileUtils().getStringFromFile(kTipsFile);
  if (!text) {
    eng::log::warn(std::string("no loading tips: ") + kTipsFile + " is missing");
    return tips;
  }
  std::string why;
  auto doc = eng::parsePropertyList(*text, &why);
  // Stays null unless the document is an object with an array under the key, so malformed text and
  // a missing key end in the same warning, with the parser's reason added if it gave one.
  const nlohmann::json* list = nullptr;
  if (doc && doc->is_object())
    if (auto it = doc->find(kTipsKey); it != doc->end() && it->is_array()) list = &*it;
  if (!list) {
    eng::log::warn(std::string("no loading tips in ") + kTipsFile + (why.empty() ? "" : ": " + why));
    return tips;
  }
  for (const auto& tip : *list)
    if (tip.is_string()) tips.push_back(tip.get<std::string>());
  return tips;
}

void LoadingLayer::init() {
  m_widget = eng::layout::LayoutCache::getInstance().widgetFromFile(std::string(Constant::WidgetFilePath) +
                                                                     kLayoutFile);
  if (!m_widget) m_widget = eng::ui::Widget::create();  // the lookups below report what is missing
  addChild(m_widget);
  m_bar = m_widget->find<eng::ui::LoadingBar>("Loading_Pgr_Bar");
  m_head = m_widget->find<eng::ui::ImageView>("Loading_Pgr_Head");
  m_percent = m_widget->find<eng::ui::Text>("Percent_Label");
  m_tip = m_widget->find<eng::ui::Text>("Tip_Label");
  m_bar->setPercent(0);

  m_tipsDoc = readTips();
  auto* director = eng::Director::getInstance();
  // Has to come before toggleTips below, so that the first tip drawn can differ from one start to
  // the next.
  if (director) math_randomseed(static_cast<uint64_t>(director->clock().wallSeconds()));

  std::string version;
  if (director) version = eng::UserDefault(director->fileUtils()).getStringForKey(std::string(Constant::UserDefault::GameVerStr));
  if (version.empty()) version = config::SET_VERSION;  // as the start-up's Data.Version
  m_widget->find<eng::ui::Text>("Version_Label")->setString(Document::format(Document::VersionStr, version));

  toggleTips();
}

void LoadingLayer::onEnter() {
  eng::Layer::onEnter();
  // A layer can enter more than once; the flag keeps a second entry from adding a second timer.
  if (m_tipsRunning) return;
  m_tipsRunning = true;
  schedule([this](double) { toggleTips(); }, kTipSeconds);
}

void LoadingLayer::onProgress(int percent) {
  m_bar->setPercent(percent);
  m_percent->setString(Document::format("%d%%", percent));
  double barWidth = m_bar->getContentSize().width;
  double headWidth = m_head->getContentSize().width;
  // Follows the filled end of the bar: width 400 at 50 percent with a head 60 wide gives 200 - 30
  // + 20 = 190.
  m_head->setPositionX(barWidth * percent / 100 - headWidth / 2 + 20);
}

void LoadingLayer::toggleTips() {
  int n = static_cast<int>(m_tipsDoc.size());
  if (n == 0) return;
  if (n == 1) {
    showTip(1);
    return;
  }
  // Draws until the index changes, which can end only because n is at least 2 here. Before the
  // first tip the index is 0, so the first draw is taken.
  int next = m_curTipIdx;
  while (next == m_curTipIdx) next = math_random(1, n);
  showTip(next);
}

void LoadingLayer::showTip(int index) {
  m_curTipIdx = index;
  m_tip->setString(m_tipsDoc[static_cast<size_t>(index - 1)]);
}
