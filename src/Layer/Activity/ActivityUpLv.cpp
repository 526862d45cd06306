// The level-reward screen's cells and its scroll to the first open entry.
#include "Layer/Activity/ActivityUpLv.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/DelayCall.h"
#include "conf/Constant.h"
#include "engine/ui/ListView.h"

// Shows a cell for every level entry and scrolls to the first one still open. reload fills the
// list in entry order, so entry k is item k - 1, and reloadAfterReceive depends on that to redraw
// a single cell. Both then call adjustListOffset, which schedules the scroll that
// listOffsetPercent works out.
eng::Ptr<ActivityUpLv> ActivityUpLv::create(std::vector<DataParser::ActivityStep>* entries) {
  auto layer = eng::make<ActivityUpLv>();
  layer->init(entries);
  return layer;
}

ActivityUpLv::ActivityUpLv() : ActivityLayer(kLayoutFile, Constant::ActivityType::UpLv) { setName("ActivityUpLv"); }

void ActivityUpLv::reload() { reloadRewardList(); }

void ActivityUpLv::reloadRewardList() {
  auto* list = m_widget->find<eng::ui::ListView>("Reward_List");
  list->removeAllItems();
  if (!m_eventInfo) return;
  for (int i = 1; i <= static_cast<int>(m_eventInfo->size()); ++i) {
    auto cell = m_modelCell->clone();
    reloadRewardCell(cell.get(), i);
    list->pushBackCustomItem(cell);
  }
  adjustListOffset();
}

void ActivityUpLv::reloadRewardCell(eng::ui::Widget* cell, int entryIndex) {
  const DataParser::ActivityStep* e = entry(entryIndex);
  if (!e) return;
  fillCell(cell, entryIndex, std::to_string(e->Lv.value_or(0)), kLvUnfitImage, true);
}

std::optional<double> ActivityUpLv::listOffsetPercent() const {
  if (!m_eventInfo) return std::nullopt;
  // Zero means that no open entry was found, since indexes start at 1. An entry without a state
  // counts as not due and therefore as open.
  int index = 0;
  for (int i = 1; i <= static_cast<int>(m_eventInfo->size()); ++i) {
    const int state = (*m_eventInfo)[static_cast<size_t>(i - 1)].State.value_or(kNotDue);
    if (state == kNotDue || state == kReady) {
      index = i;
      break;
    }
  }
  if (index == 0) return std::nullopt;
  auto* list = m_widget->find<eng::ui::ListView>("Reward_List");
  // The view is refreshed before its sizes are read, so that cells just added are counted.
  list->refreshView();
  const double range = std::abs(list->getContentSize().height - list->getInnerContainerSize().height);
  // A list that fits its view has nothing to scroll.
  if (range <= 0 || list->getInnerContainerSize().height <= list->getContentSize().height) return std::nullopt;
  const double step = m_modelCell->getContentSize().height + list->getItemsMargin();
  // The cells above the target, as a share of the distance the list can scroll. With a step of 110
  // and a range of 500, entry 3 gives 2 * 110 / 500 = 44 percent; entry 8 would give 154 and is
  // held at 100.
  return std::min(100.0, (index - 1) * step / range * 100);
}

void ActivityUpLv::adjustListOffset() {
  std::optional<double> percent = listOffsetPercent();
  if (!percent) return;
  stopAllActions();
  const double target = *percent;
  DelayCall::after(this, kScrollDelaySeconds, [this, target] {
    m_widget->find<eng::ui::ListView>("Reward_List")->scrollToPercentVertical(target, kScrollSeconds);
  });
}

void ActivityUpLv::reloadAfterReceive(const nlohmann::json&) {
  auto* list = m_widget->find<eng::ui::ListView>("Reward_List");
  // Only the claimed cell is redrawn: a claim of entry 3 refills item 2. The scroll then moves on
  // to the next open entry.
  if (m_curEventIdx >= 1)
    if (eng::ui::Widget* cell = list->getItem(static_cast<size_t>(m_curEventIdx - 1))) reloadRewardCell(cell, m_curEventIdx);
  adjustListOffset();
}
