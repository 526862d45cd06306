// The continuous-login screen: the current day found from the entries' states, its cell and the
// next day's, and the list of every day's rewards.
#include "Layer/Activity/ActivityContinueSign.h"

#include <string>

#include "Layer/Activity/SignRewardListAlert.h"
#include "Layer/Alert/AlertLayout.h"
#include "common/DelayCall.h"
#include "conf/Constant.h"
#include "engine/ui/ListView.h"

// Shows at most two cells, the current day's and the next one's. The base init calls reload, which
// finds m_curDay from the entry states and adds the cells through two delayed calls. After a
// claim, reloadAfterReceive uses m_curDay again to turn the entry index into a list position, so
// the cells must stay in day order from that day on.
eng::Ptr<ActivityContinueSign> ActivityContinueSign::create(std::vector<DataParser::ActivityStep>* entries) {
  auto layer = eng::make<ActivityContinueSign>();
  layer->init(entries);
  return layer;
}

ActivityContinueSign::ActivityContinueSign()
    : ActivityLayer(kLayoutFile, Constant::ActivityType::ContinueSign) {
  setName("ActivityContinueSign");
  m_widget->find("Reward_List_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    if (m_eventInfo) addChild(SignRewardListAlert::create(*m_eventInfo), kPopupZ);
  }));
}

void ActivityContinueSign::reload() { reloadSubRewardList(); }

void ActivityContinueSign::reloadSubRewardList() {
  auto* list = m_widget->find<eng::ui::ListView>("Reward_List");
  list->removeAllItems();
  m_curDay = 1;
  if (!m_eventInfo) return;
  // The first ready entry wins; without one, the highest claimed day does. Days 1 to 4 with states
  // 2, 2, 1, 0 give day 3, and states 2, 2, 0, 0 give day 2. If nothing is ready or claimed it
  // stays 1.
  for (const DataParser::ActivityStep& e : *m_eventInfo) {
    const int day = e.Day.value_or(0);
    if (e.State == kReady) {
      m_curDay = day;
      break;
    }
    if (e.State == kClaimed && day > m_curDay) m_curDay = day;
  }
  // Entry k is day k: the current day's cell, then the next day's when there is one.
  const int first = m_curDay;
  DelayCall::after(this, 0, [this, first] {
    // entry gives null for an index outside the list, and also once onExit has cleared the
    // entries, so a late call adds nothing.
    if (!entry(first)) return;
    auto cell = m_modelCell->clone();
    reloadRewardCell(cell.get(), first);
    m_widget->find<eng::ui::ListView>("Reward_List")->pushBackCustomItem(cell);
  });
  DelayCall::after(this, kSecondCellSeconds, [this, first] {
    if (!entry(first) || !entry(first + 1)) return;
    auto cell = m_modelCell->clone();
    reloadRewardCell(cell.get(), first + 1);
    m_widget->find<eng::ui::ListView>("Reward_List")->pushBackCustomItem(cell);
  });
}

void ActivityContinueSign::reloadRewardCell(eng::ui::Widget* cell, int entryIndex) {
  const DataParser::ActivityStep* e = entry(entryIndex);
  if (!e) return;
  fillCell(cell, entryIndex, std::to_string(e->Day.value_or(entryIndex)), kTomorrowImage, false);
}

void ActivityContinueSign::reloadAfterReceive(const nlohmann::json&) {
  auto* list = m_widget->find<eng::ui::ListView>("Reward_List");
  // The first cell is m_curDay, so with m_curDay 3 a claim of entry 3 refreshes item 0 and a claim
  // of entry 4 item 1.
  const int item = m_curEventIdx - m_curDay;
  if (item < 0) return;
  if (eng::ui::Widget* cell = list->getItem(static_cast<size_t>(item))) reloadRewardCell(cell, m_curEventIdx);
}
