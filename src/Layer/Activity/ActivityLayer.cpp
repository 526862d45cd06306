// The activity screens' shared list, cells and claim.
#include "Layer/Activity/ActivityLayer.h"

#include <string>

#include "Layer/Activity/ActivityMgr.h"
#include "Layer/Alert/AlertLayout.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "scene/IndexScene.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {
using nlohmann::json;
}  // namespace

// Provides the frame that the activity screens fill in. The constructor takes the two template
// cells out of the layout, init stores the entries and calls the subclass's reload, and the
// subclass clones m_modelCell and passes each clone to fillCell. A tap on a claim button goes
// through receiveBtnOnTouched to the server, and onClaimed then marks the entry, rebuilds the
// activity list and lets the subclass refresh its cell through reloadAfterReceive.
ActivityLayer::ActivityLayer(const char* widgetPath, int type) : m_eventType(type), WIDGET_PATH(widgetPath) {
  m_widget = AlertLayout::load(WIDGET_PATH);
  addChild(m_widget);
  m_eventCell = m_widget->find("Event_Cell");
  m_modelCell = m_widget->find("Model_Cell");
  // The templates leave the layout so that they are not shown themselves; the members keep them
  // alive as the source for clones.
  m_eventCell->removeFromParent();
  m_modelCell->removeFromParent();
  m_eventCell->setVisible(true);
  m_modelCell->setVisible(true);
  m_widget->find("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([] { ActivityMgr::destroyInstance(); }));
}

// Kept apart from the constructor because reload is pure virtual and can reach the subclass only
// once the whole object is built. The entries are not copied, so they must stay in place while the
// screen is up.
void ActivityLayer::init(std::vector<DataParser::ActivityStep>* entries) {
  m_eventInfo = entries;
  reloadEventList();
  reload();
}

void ActivityLayer::onExit() {
  // The entries belong to the manager, which may go before this screen's last reference.
  m_eventInfo = nullptr;
  eng::Layer::onExit();
}

// Indexes count from 1, so entry(1) is element 0. Zero, a negative index, one past the end or a
// cleared list gives null, which callers must check.
const DataParser::ActivityStep* ActivityLayer::entry(int entryIndex) const {
  if (!m_eventInfo || entryIndex < 1 || entryIndex > static_cast<int>(m_eventInfo->size())) return nullptr;
  return &(*m_eventInfo)[static_cast<size_t>(entryIndex - 1)];
}

void ActivityLayer::reloadEventList() {
  ActivityMgr* mgr = ActivityMgr::existing();
  auto* list = m_widget->find<eng::ui::ListView>("Event_List");
  list->removeAllItems();
  if (!mgr) return;
  // The marks are worked out from the entries again before the rows are built, so a row's
  // State_Mark follows a claim made just before.
  mgr->reloadEventState();
  for (size_t i = 1; i <= mgr->m_eventInfo.size(); ++i) {
    const DataParser::ActivityInfo& a = mgr->m_eventInfo[i - 1];
    auto cell = m_eventCell->clone();
    const bool current = i == mgr->m_curIdx;
    cell->find<eng::ui::ImageView>("Event_Icon_Bg")
        ->loadTexture(std::string(current ? Constant::ResName::EVENT_ICON_BG_H : Constant::ResName::EVENT_ICON_BG_N));
    const int type = a.Type.value_or(0);
    if (const std::string_view* icon = Constant::ActivityIcon.find(type))
      cell->find<eng::ui::ImageView>("Event_Icon")->loadTexture(std::string(*icon));
    cell->find("State_Mark")->setVisible(a.State);
    cell->find<eng::ui::Text>("Event_Name_Label")->setString(a.Name.value_or(""));
    cell->setTag(static_cast<int>(i));
    cell->setTouchEnabled(true);
    cell->setEnabled(!current);
    // The listener is stored in the cell, so it takes a plain pointer rather than a reference that
    // would keep the cell alive through itself. The tag carries the row's index, from 1, to
    // toggle2Event.
    eng::ui::Widget* raw = cell.get();
    cell->addTouchEventListener(AlertLayout::onEnded([raw] {
      if (ActivityMgr* m = ActivityMgr::existing()) m->toggle2Event(static_cast<size_t>(raw->getTag()));
    }));
    list->pushBackCustomItem(cell);
  }
}

void ActivityLayer::fillCell(eng::ui::Widget* cell, int entryIndex, const std::string& condition,
                             const char* unableImage, bool levelStyleCount) {
  const DataParser::ActivityStep* e = entry(entryIndex);
  if (!e) return;
  cell->find<eng::ui::Text>("Cond_Label")->setString(condition);
  std::vector<const json*> rewards = DataParser::listOf(e->Reward);
  for (int k = 1; k <= kRewardSlots; ++k) {
    auto* slot = cell->find("Reward_Bg_" + std::to_string(k));
    // With two rewards, slots 3 and 4 are hidden; a fifth reward would have no slot and is not
    // shown.
    const json* r = k <= static_cast<int>(rewards.size()) ? rewards[static_cast<size_t>(k - 1)] : nullptr;
    slot->setVisible(r != nullptr);
    if (!r) continue;
    const int id = DataParser::intField(*r, "Id").value_or(0);
    const int num = DataParser::intField(*r, "Num").value_or(0);
    UIHelper::loadItemIcon(slot->find<eng::ui::ImageView>("Item_Frame"), slot->find<eng::ui::ImageView>("Item_Icon"), id);
    slot->setTag(id);
    slot->setTouchEnabled(true);
    slot->addTouchEventListener(AlertLayout::onEnded([this, slot] { rewardOnTouched(slot); }));
    auto* label = slot->find<eng::ui::Text>("Num_Label");
    // In this style a single item shows no count background, while the other style writes x1 as
    // well.
    if (levelStyleCount) {
      auto* bg = slot->find("Num_Bg");
      bg->setVisible(num != 1);
      if (num != 1) label->setString("x" + std::to_string(num));
    } else {
      label->setString("x" + std::to_string(num));
    }
  }
  auto* button = cell->find<eng::ui::Button>("Receive_Btn");
  auto* tip = cell->find<eng::ui::ImageView>("Unable_Tip_Label");
  // An entry without a state counts as not due. Button and tip exclude each other: the button
  // shows only when ready, otherwise the tip says claimed or shows the caller's unableImage.
  const int state = e->State.value_or(kNotDue);
  button->setVisible(state == kReady);
  tip->setVisible(state != kReady);
  if (state == kReady) {
    // The button carries two numbers: the tag is the eid sent to the server, the user data is the
    // position in the local list that onClaimed needs.
    button->setTag(e->eid.value_or(0));
    button->setUserData(entryIndex);
    button->addTouchEventListener(AlertLayout::onEnded([this, button] { receiveBtnOnTouched(button); }));
  } else {
    tip->loadTexture(state == kClaimed ? kReceivedImage : unableImage);
  }
}

void ActivityLayer::rewardOnTouched(eng::ui::Widget* slot) {
  auto* director = eng::Director::getInstance();
  eng::Scene* scene = director ? director->getRunningScene() : nullptr;
  if (!scene) return;
  // The brief is added to the scene, not to this layer, so its z order counts among the scene's
  // children.
  if (auto brief = UIHelper::createRewardBrief(slot->getTag())) scene->addChild(brief, kBriefZ);
}

void ActivityLayer::receiveBtnOnTouched(eng::ui::Widget* button) {
  // The pointer form of any_cast gives null instead of throwing when the user data is empty or
  // holds another type.
  const int* index = std::any_cast<int>(&button->getUserData());
  if (!index) return;
  const int entryIndex = *index;
  // The reply handler holds the layer, so it still exists when the reply comes, even if the screen
  // was closed meanwhile; onClaimed therefore checks isRunning.
  eng::Ptr<ActivityLayer> self(this);
  socketInit::new_({{"c", Command::ActivityClaim}, {"p", {{"t", m_eventType}, {"a", button->getTag()}}}},
                   [self, entryIndex](const json& reply) { self->onClaimed(entryIndex, reply); });
}

void ActivityLayer::onClaimed(int entryIndex, const json& reply) {
  // A reply without Things is treated as an empty reward list.
  const json things = reply.contains("Things") ? reply["Things"] : json::array();
  PlayerMgr::getInstance().acquireReward(things);
  IndexScene::updateInfo();
  // A reply after the screen closed gives its rewards and touches no widget.
  if (!isRunning() || !m_eventInfo) return;
  m_curEventIdx = entryIndex;
  // entry returns a const pointer into a list that is not itself const, so the cast may write to
  // it. The state must change before reloadEventList, which reads it for the marks, and before
  // reloadAfterReceive, which redraws the cell from it.
  if (auto* e = const_cast<DataParser::ActivityStep*>(entry(entryIndex))) e->State = kClaimed;
  reloadEventList();
  if (auto alert = UIHelper::createRewardAlert(things)) addChild(alert);
  reloadAfterReceive(reply);
}

void ActivityLayer::reloadAfterReceive(const json&) {}
