// The game data tables that manifest patterns expand over: src/conf/<Table>.json files whose
// top level maps ids to a row, a list of rows (the first one counts) or a map of sub-rows.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace resgen {

struct TableRow {
  std::string id;
  std::string sub;  // the inner key of a nested table, else ""
  nlohmann::json row;
};

class Tables {
 public:
  explicit Tables(std::string folder) : folder_(std::move(folder)) {}

  // Rows in id order (numeric ids by value); nested=true walks the inner maps. A table that
  // does not exist yet gives no rows and a note in warnings().
  const std::vector<TableRow>& rows(const std::string& table, bool nested);
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  std::string folder_;
  std::map<std::pair<std::string, bool>, std::vector<TableRow>> loaded_;
  std::vector<std::string> warnings_;
};

}  // namespace resgen
