// The task list screen: the rows built one by one, claims, go buttons, the refetch and the
// tutorial hint.
#include "Layer/task/taskView.h"

#include <string>
#include <utility>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Alert/RewardAlert.h"
#include "Layer/Index/GuideLayer.h"
#include "Layer/task/TaskType2FuncType.h"
#include "common/DelayCall.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/director/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "lib/LoadAsync.h"
#include "lib/SendHelper.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;


// Turns a parsed task list into rows and carries out what a tap on them asks for. create() stores
// the tasks and, after a short delay, reloadTaskList() schedules one addRow() per task. A row
// keeps only its index into m_taskInfo.TaskList, as its tag, and touches look the task up again
// through it, so a change to the list must be followed by a reload. A claim erases its task and
// rebuilds the rows, while the Global_Refresh event replaces the whole list from the server. The
// tutorial state is read from Data::GuideList, where absent or mistyped fields count as not set.
const json& guide() {
  static const json none = json::object();
  auto g = Data::GuideList.is_object() ? Data::GuideList.find("Guide") : Data::GuideList.end();
  return g != Data::GuideList.end() && g->is_object() ? *g : none;
}

// A missing or non-integer field reads as 0, so a comparison of "Start" with kTaskTutorial (82)
// simply fails.
int guideInt(const char* key) {
  auto it = guide().find(key);
  return it != guide().end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Reads data.detail["75"], the number of times the daily hint was dismissed. A gap at any level
// gives 0, which leaves the hint still due.
int hintCount() {
  const json& g = guide();
  if (!g.contains("data") || !g["data"].is_object() || !g["data"].contains("detail")) return 0;
  const json& detail = g["data"]["detail"];
  auto it = detail.is_object() ? detail.find(std::to_string(TaskView::kHintStep)) : detail.end();
  return it != detail.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// The presence of the step's key is enough; its value is not looked at.
bool completed(int step) {
  const json& g = guide();
  if (!g.contains("data") || !g["data"].is_object() || !g["data"].contains("complete")) return false;
  const json& complete = g["data"]["complete"];
  return complete.is_object() && complete.contains(std::to_string(step));
}

}  // namespace

eng::Ptr<TaskView> TaskView::create(DataParser::TaskListInfo tasks) {
  auto layer = eng::make<TaskView>();
  layer->init(std::move(tasks));
  return layer;
}

TaskView::TaskView() {
  setName("TaskView");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_itemTemplate = m_widget->find("ListViewItem");
  // The template leaves the layout so that it is not itself shown as a row. m_itemTemplate holds
  // it from here on, and addRow() clones it.
  m_itemTemplate->removeFromParent();
  m_itemTemplate->setVisible(true);
  // A view shows only the kind it was opened with.
  m_widget->find("Task_Btn")->setVisible(false);
  m_widget->find("Daily_Task_Btn")->setVisible(false);
  m_widget->find("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { onClose(); }));
}

// The tasks are stored first because type() reads them, and both the title and createGuide()
// depend on it. Without a Type it falls back to 1, which gives the growth title.
bool TaskView::init(DataParser::TaskListInfo tasks) {
  m_taskInfo = std::move(tasks);
  auto* bg = m_widget->find("Bg");
  auto title = eng::Sprite::create(type() == kDailyType ? kDailyTitle : kGrowthTitle);
  title->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height - kTitleDrop);
  bg->addChild(title, kTitleZ);
  createGuide();
  DelayCall::after(this, kBuildSeconds, [this] { reloadTaskList(); });
  return true;
}

// The listener lives only while the view is on stage: it is registered here and removed in
// onExit(), so a refresh event never reaches a view that has left.
void TaskView::onEnter() {
  eng::Layer::onEnter();
  if (auto* d = eng::Director::getInstance())
    m_refresh = d->eventDispatcher().addCustomListener(std::string(Constant::EventName::Global_Refresh), this,
                                                       [this](const eng::CustomEvent&) { refetch(); });
}

void TaskView::onExit() {
  if (auto* d = eng::Director::getInstance()) d->eventDispatcher().removeListener(m_refresh);
  m_refresh = 0;
  LoadAsync::release(LoadAsync::FuncName::Task);
  eng::Layer::onExit();
}

void TaskView::refetch() {
  // The captured pointer keeps the view alive until the reply comes. The view may have left the
  // stage by then, hence the isRunning() check before anything is changed.
  eng::Ptr<TaskView> self(this);
  socketInit::new_({{"c", Command::TaskList}, {"p", {{"Type", type()}}}}, [self](const json& reply) {
    if (!self->isRunning()) return;
    DataParser::TaskListInfo info = DataParser::parseTask(reply);
    // The view keeps its kind and title whatever the reply says.
    info.Type = self->type();
    // The indexes in the old rows' tags no longer fit the new list, so the rows are rebuilt at
    // once.
    self->m_taskInfo = std::move(info);
    self->reloadTaskList();
  });
}

void TaskView::reloadTaskList() {
  auto* list = m_widget->find<eng::ui::ListView>("ListView");
  // The row calls of an earlier build hang on the list node. They are stopped before the items are
  // cleared, or leftovers could add rows a second time when two reloads follow closely.
  list->stopAllActions();
  list->removeAllItems();
  list->jumpToTop();
  // The delays grow with the index to keep the rows in task order: index 0 is due after 0.001 s,
  // index 9 after 0.010 s.
  for (size_t n = 0; n < m_taskInfo.TaskList.size(); ++n)
    DelayCall::after(list, kRowSeconds * static_cast<double>(n + 1), [this, n] { addRow(n); });
}

void TaskView::addRow(size_t index) {
  // A row whose task has gone meanwhile is skipped.
  if (index >= m_taskInfo.TaskList.size()) return;
  auto* list = m_widget->find<eng::ui::ListView>("ListView");
  const DataParser::TaskEntry& task = m_taskInfo.TaskList[index];
  auto row = m_itemTemplate->clone();
  // onItemTouch() reads this index back to find the task.
  row->setTag(static_cast<int>(index));
  // The count is taken before this row is pushed, so 0 means it is the top row, which has nothing
  // above to be split from.
  if (list->getItemCount() == 0) row->find("Split_Line")->setVisible(false);
  // Stands in for a task without a catalogue row, so the reads below need no null checks.
  const conf::TaskRow empty;
  const conf::TaskRow& r = task.row ? *task.row : empty;
  if (!r.Icon.empty()) row->find<eng::ui::ImageView>("Task_Icon")->loadTexture(r.Icon);
  row->find<eng::ui::Text>("Task_Title_Label")->setString(r.Name);
  row->find<eng::ui::Text>("Task_Desc_Label")->setString(r.Des);
  auto* go = row->find("Go_To_Btn");
  row->find("Task_Bg")->setVisible(task.isComplete);
  row->find("Receive_Able_Mask")->setVisible(task.isComplete);
  row->find("Progress_Label")->setVisible(!task.isComplete);
  if (task.isComplete) {
    go->setVisible(false);
  } else {
    row->find<eng::ui::Text>("Progress_Label")->setString(task.Progress.value_or(""));
    // Jump 3, for example, gives FuncType::Raid and shows the button; Jump 11 is out of range,
    // gives nothing and hides it.
    std::optional<int> func = TaskType2FuncType::funcOf(r.Jump);
    go->setVisible(func.has_value());
    if (func) {
      // The function id travels in the button's tag and is read back when the touch ends.
      go->setTag(*func);
      go->addTouchEventListener(AlertLayout::onEnded([this, go] { goTo(go->getTag()); }));
    }
  }
  auto* desc = row->find("Reward_Desc");
  if (auto rewards = createRewardNode(r)) {
    rewards->setName(kRewardNodeName);
    rewards->setAnchorPoint(UIHelper::ANCHOR_MIDDLE_LEFT);
    const eng::Vec2 anchor = desc->getAnchorPoint();
    const eng::Size size = desc->getContentSize();
    // Finds the middle of the description's right edge whatever its anchor is. With x 100, width
    // 80 and anchor 0.5 the rewards start at 100 + 0.5 * 80 = 140; with anchor y 0 and height 20
    // they sit 10 above the description's y.
    rewards->setPosition(desc->getPosition().x + (1 - anchor.x) * size.width,
                         desc->getPosition().y + (0.5 - anchor.y) * size.height);
    desc->getParent()->addChild(rewards);
  }
  row->setTouchEnabled(true);
  row->addTouchEventListener([this](eng::ui::Widget* sender, eng::ui::TouchEventType t) { onItemTouch(sender, t); });
  list->pushBackCustomItem(row);
}

// Pairs an icon with its count at the small gap, then lines the pairs up at the wider one. A task
// without rewards gives null, and addRow() then adds nothing.
eng::Ptr<eng::Node> TaskView::createRewardNode(const conf::TaskRow& row) {
  if (row.Reward.empty()) return nullptr;
  UIHelper::Nodes items;
  for (const conf::TaskReward& reward : row.Reward) {
    auto icon = UIHelper::createRewardIcon({kRewardIconSize, kRewardIconSize}, reward.Id);
    auto count = eng::Label::createWithTTF("x" + std::to_string(reward.Num), std::string(Constant::TEXT_CONFIG::FONT_NAME),
                                           kRewardFontSize);
    count->setColor({UIHelper::PanelText::Body.r, UIHelper::PanelText::Body.g, UIHelper::PanelText::Body.b});
    items.push_back(UIHelper::wrapLinerHorizonNodes(kRewardTextGap, UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER, {icon, count}));
  }
  return UIHelper::wrapLinerHorizonNodes(kRewardGap, UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER, items);
}

// Only the end of a touch counts. An open task gets a notice; a completed one passes its rewards
// to itemsRequireSafety() with claim() as the action to run.
void TaskView::onItemTouch(eng::ui::Widget* row, eng::ui::TouchEventType type) {
  if (type != eng::ui::TouchEventType::Ended) return;
  const auto index = static_cast<size_t>(row->getTag());
  if (index >= m_taskInfo.TaskList.size()) return;
  const DataParser::TaskEntry& task = m_taskInfo.TaskList[index];
  if (!task.isComplete) {
    UIHelper::showAlertBar(Document::TaskUnfinishedDesc);
    return;
  }
  AudioMgr::playEffect("complete_task");
  json rewards = json::array();
  if (task.row)
    for (const conf::TaskReward& r : task.row->Reward) rewards.push_back({{"Id", r.Id}, {"Num", r.Num}});
  // The action may run later, so it holds the view and an index rather than a reference into the
  // list, and claim() checks the range again.
  eng::Ptr<TaskView> self(this);
  UIHelper::itemsRequireSafety([self, index] { self->claim(index); }, rewards);
}

void TaskView::claim(size_t index) {
  if (index >= m_taskInfo.TaskList.size() || !m_taskInfo.TaskList[index].row) return;
  // A copy, because the list may be replaced or shortened before the reply arrives.
  const conf::TaskRow row = *m_taskInfo.TaskList[index].row;
  eng::Ptr<TaskView> self(this);
  socketInit::new_({{"c", Command::TaskClaim}, {"p", {{"Type", type()}, {"Id", row.Id}}}},
                   [self, row](const json& reply) {
                     // A reply without "Gets" counts as an empty list. The bag is updated before
                     // the isRunning() check, so the items are credited even if the view has
                     // closed.
                     const json gets = reply.contains("Gets") ? reply["Gets"] : json::array();
                     // The record in the reply holds the currencies; only bag items are added.
                     for (const json* g : DataParser::listOf(gets))
                       PlayerMgr::getInstance().addPackageItemNum(DataParser::intField(*g, "Id").value_or(0),
                                                                  DataParser::intField(*g, "Num").value_or(0));
                     // A reply after the view closed touches no widget.
                     if (!self->isRunning()) return;
                     self->addChild(RewardAlert::create(gets, Document::format(Document::TaskCompleteTitle, row.Name)),
                                    kRewardAlertZ);
                     self->removeGuideLayer();
                     auto& list = self->m_taskInfo.TaskList;
                     // The task is looked up by Id, since a refetch during the request may have
                     // moved it. The loop ends right after the erase, which invalidates the
                     // iterator.
                     for (auto it = list.begin(); it != list.end(); ++it)
                       if (it->row && it->row->Id == row.Id) {
                         list.erase(it);
                         break;
                       }
                     self->reloadTaskList();
                   });
}

// The silver exchange opens with this view left in place, and its callback raises Global_Refresh,
// which makes the view refetch. Other features replace the view. A jump to the hero list first
// starts tutorial 80 unless it is already marked complete.
void TaskView::goTo(int funcType) {
  if (funcType == FuncType::HeroList && !completed(kSkillTutorial)) SendHelper::createGuideStart(kSkillTutorial);
  // Closing drops the parent's reference while this method is still running, so a local one keeps
  // the view alive to the end.
  eng::Ptr<TaskView> keep(this);
  if (funcType == FuncType::ExchangeGold) {
    NavigationMgr::getInstance().jumpToLayer(funcType, std::function<void()>([] {
      if (auto* d = eng::Director::getInstance())
        d->eventDispatcher().dispatchCustomEvent(std::string(Constant::EventName::Global_Refresh));
    }));
    return;
  }
  // The view goes first, so a locked feature leaves only its toast.
  onClose();
  NavigationMgr::getInstance().jumpToLayer(funcType);
}

void TaskView::onClose() {
  eng::Ptr<TaskView> keep(this);
  // Must come while the view still stands, as it also reports the guide's progress.
  removeGuideLayer();
  removeFromParent();
}

// The daily hint takes precedence over the task tutorial. It needs a known checkpoint of at most
// 46 and fewer than 5 showings: a count of 4 still shows it, 5 does not.
void TaskView::createGuide() {
  const std::optional<int64_t> done = Data::guideDone();
  if (type() == kDailyType && done && *done <= kHintCheckpoint && hintCount() < kHintTimes)
    GuideSprite = GuideLayer::new_(kHintStep);
  else if (guideInt("Start") == kTaskTutorial)
    GuideSprite = GuideLayer::new_(kTaskTutorialStep);
}

void TaskView::removeGuideLayer() {
  // Both a claim and the closing come through here; once the guide is gone, the second call
  // returns without reporting again.
  if (!GuideSprite) return;
  GuideSprite->removeFromParent();
  GuideSprite = nullptr;
  const std::optional<int64_t> done = Data::guideDone();
  // Repeats the test of createGuide() to tell which guide was up. For the hint the raised count is
  // sent, for example 4 becomes 5, after which it is no longer due.
  if (type() == kDailyType && done && *done <= kHintCheckpoint && hintCount() < kHintTimes) {
    SendHelper::createGuide(guideInt("Type"), static_cast<int>(*done),
                            json{{std::to_string(kHintStep), hintCount() + 1}});
  } else if (guideInt("Start") == kTaskTutorial) {
    // Clearing "Start" keeps createGuide() from showing the tutorial step again. The local record
    // is changed before the send.
    auto& g = Data::GuideList["Guide"];
    g["Start"] = 0;
    g["data"]["complete"][std::to_string(kTaskTutorial)] = 1;
    SendHelper::createGuide();
  }
}
