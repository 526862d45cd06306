// The task list screen, daily or growth tasks; for now an empty layer of its name holding the
// list it shows.
#pragma once

#include "common/DataParser.h"
#include "engine/node/Scene.h"

class TaskView : public eng::Layer {
 public:
  // Titled as daily tasks for Type 2, else as growth tasks. The caller adds it to
  // Data::mScene at z 5.
  static eng::Ptr<TaskView> create(DataParser::TaskListInfo tasks);

  DataParser::TaskListInfo m_taskInfo;
};
