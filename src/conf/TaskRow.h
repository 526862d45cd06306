// One task of the daily or the growth table: its texts, icon, go-to feature and rewards, and
// the server's rule fields.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conf {

struct TaskReward {
  int Id = 0;
  int Num = 0;
};

struct TaskRow {
  int Id = 0;
  std::string Name;
  std::string Des;
  std::string Icon;         // image base name, without ".png"
  std::optional<int> Jump;  // 1-10; none: the task has no go button
  std::vector<TaskReward> Reward;
  int Sort = 0;
  std::optional<int> Type;
  std::optional<int> Times;
  std::optional<int> NeedLevel;
  std::optional<int> NeedVip;
  std::optional<int> IdHead;                 // growth tasks only
  std::optional<int> NeedTask;               // growth tasks only; none on the chain's first
  std::optional<std::string> PassCondition;  // growth tasks only: "1|chapter|stage"
};

namespace tasks {
std::map<int, TaskRow> load(std::string_view module);
}

}  // namespace conf
