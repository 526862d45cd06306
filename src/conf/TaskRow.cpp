// Reading of the task tables' rows.
#include "conf/TaskRow.h"

#include "conf/RowReader.h"

namespace conf::tasks {

// Parses a task table from a JSON object keyed by task id into a map ordered by number. Nothing is
// cached here: each call reads the file again. Required fields fail when missing, while optional
// ones stay empty.
std::map<int, TaskRow> load(std::string_view module) {
  return rows::parseTable(module, [](const rows::Json& doc) {
    if (!doc.is_object()) rows::fail("the table is not a map of task ids");
    std::map<int, TaskRow> out;
    for (const auto& [key, r] : doc.items()) {
      TaskRow t;
      t.Id = rows::intField(r, "Id");
      // The id is written twice, as key and as field, and both must agree: key "12" needs Id 12.
      if (t.Id != rows::intKey(key, "task id")) rows::fail("task " + key + " carries another Id");
      t.Name = rows::textField(r, "Name");
      t.Des = rows::textField(r, "Des");
      t.Icon = rows::textField(r, "Icon");
      t.Jump = rows::optInt(r, "Jump");
      // Reward must be present, but an empty list is accepted and gives a task without rewards.
      for (const auto& reward : rows::listField(r, "Reward"))
        t.Reward.push_back({rows::intField(reward, "Id"), rows::intField(reward, "Num")});
      t.Sort = rows::intField(r, "Sort");
      t.Type = rows::optInt(r, "Type");
      t.Times = rows::optInt(r, "Times");
      t.NeedLevel = rows::optInt(r, "NeedLevel");
      t.NeedVip = rows::optInt(r, "NeedVip");
      t.IdHead = rows::optInt(r, "IdHead");
      t.NeedTask = rows::optInt(r, "NeedTask");
      t.PassCondition = rows::optText(r, "PassCondition");
      // The map sorts by number, whereas the JSON object's text keys put "10" before "2".
      out.emplace(t.Id, std::move(t));
    }
    return out;
  });
}

}  // namespace conf::tasks
