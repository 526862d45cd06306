// The task list screen, daily or growth tasks: each task's icon, texts, progress and rewards,
// the claim of a completed task, the go button to the feature where an open task is done, and
// the refetch on "Global_Refresh".
#pragma once

#include <optional>

#include "common/DataParser.h"
#include "engine/events/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/ui/Widget.h"

class TaskView : public eng::Layer {
 public:
  static constexpr const char* kLayoutFile = "Task.json";
  static constexpr const char* kDailyTitle = "res/resource/images/PicText/text_today_task.png";
  static constexpr const char* kGrowthTitle = "res/resource/images/PicText/text_up_task.png";
  static constexpr double kTitleDrop = 40;
  static constexpr int kTitleZ = 2;
  static constexpr double kBuildSeconds = 0.4;
  static constexpr double kRowSeconds = 0.001;
  static constexpr int kRewardIconSize = 30;
  static constexpr int kRewardFontSize = 21;
  static constexpr double kRewardTextGap = 5, kRewardGap = 25;
  static constexpr const char* kRewardNodeName = "Reward_Node";
  static constexpr int kDailyType = 2;
  static constexpr int kHintStep = 75, kHintCheckpoint = 46, kHintTimes = 5;
  static constexpr int kTaskTutorial = 82, kTaskTutorialStep = 83;
  static constexpr int kSkillTutorial = 80;
  static constexpr int kRewardAlertZ = 100;

  // Titled as daily tasks for Type 2, else as growth tasks. The caller adds it to
  // Data::mScene at z 5.
  static eng::Ptr<TaskView> create(DataParser::TaskListInfo tasks);

  TaskView();
  bool init(DataParser::TaskListInfo tasks);
  void onEnter() override;
  void onExit() override;

  void reloadTaskList();
  void onItemTouch(eng::ui::Widget* row, eng::ui::TouchEventType type);
  void onClose();
  void createGuide();
  void removeGuideLayer();

  DataParser::TaskListInfo m_taskInfo;
  eng::Ptr<eng::ui::Widget> m_widget;
  eng::Ptr<eng::ui::Widget> m_itemTemplate;
  eng::Ptr<eng::Node> GuideSprite;

 private:
  int type() const { return m_taskInfo.Type.value_or(1); }
  void addRow(size_t index);
  void claim(size_t index);
  void goTo(int funcType);
  eng::Ptr<eng::Node> createRewardNode(const conf::TaskRow& row);
  void refetch();

  eng::ListenerId m_refresh = 0;
};
