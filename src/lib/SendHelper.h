// Tutorial progress: saved into the data store's tutorial record and sent to the server; and the
// store of scrolling notices fetched from the server.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace SendHelper {

// A type goes to Guide.Type; a checkpoint to Guide.Done and marked complete; each detail to
// Guide.data.detail under its key. Then the record is always saved silently (command 83).
void createGuide(std::optional<int> type = std::nullopt, std::optional<int> checkpoint = std::nullopt,
                 const nlohmann::json& details = nlohmann::json());

// The tutorial kind (Guide.Type); local.
void createGuideType(int type);
// Marks a checkpoint or side tutorial complete (Guide.data.complete); none changes nothing. Local.
void createGuideComplete(std::optional<int> number);
// One counter of Guide.data.detail under its key as text; local.
void createGuideDetail(const std::string& key, const nlohmann::json& value);
// The running side tutorial (Guide.Start); local, never sent.
void createGuideStart(int number);

// Fetches the new notices (command 86) into DataPro, then runs the callback.
void createNewNotice(std::function<void()> callback = nullptr);

}  // namespace SendHelper

// The notices fetched so far, in the order received, and the highest id seen; never emptied.
namespace DataPro {

struct NoticeRecord {
  int64_t id = 0;
  std::string content;
};

extern std::vector<NoticeRecord> NewNotices;
extern int64_t NoticesScrollId;

// Merges a reply of command 86: the whole list when none is held, else the entries above the
// highest id held before; an entry that is not {id, content} is skipped with a log line.
void merge(const nlohmann::json& reply);
// Back to a fresh run's values (tests).
void reset();

}  // namespace DataPro
