// Tutorial progress: saved into the data store's tutorial record and sent to the server.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace SendHelper {

// A type goes to Guide.Type; a checkpoint to Guide.Done and marked complete; each detail to
// Guide.data.detail under its key. Then the record is always saved silently (command 83).
void createGuide(std::optional<int> type = std::nullopt, std::optional<int> checkpoint = std::nullopt,
                 const nlohmann::json& details = nlohmann::json());

}  // namespace SendHelper
