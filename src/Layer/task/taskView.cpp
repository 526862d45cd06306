// The task list screen (an empty layer of its name for now).
#include "Layer/task/taskView.h"

eng::Ptr<TaskView> TaskView::create(DataParser::TaskListInfo tasks) {
  auto layer = eng::make<TaskView>();
  layer->setName("TaskView");
  layer->m_taskInfo = std::move(tasks);
  return layer;
}
