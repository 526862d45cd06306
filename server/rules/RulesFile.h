// The server's one rules data file (<data>/server/rules.json, docs/game-data.md): every number
// the server decides by that the game's tables do not give (prices, limits, odds, counts,
// cool-downs), by feature and name. Read once at start; a faulty file stops the start.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs::rules {

struct RulesError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The file's place under the run-time root.
inline constexpr std::string_view kRulesFile = "server/rules.json";

// Reads and checks the file: an object of features, each an object whose values are whole
// numbers or lists of whole numbers. Throws RulesError naming the file and the fault.
void loadRulesFile(const std::string& path);
// The same from text (tests).
void loadRulesText(std::string_view text, const std::string& origin);

// A whole number of a feature ("chat", "lines"). Throws RulesError when the file has none, so a
// rule the code needs and the file lacks is found by the first test that reaches it.
std::int64_t number(std::string_view feature, std::string_view name);
std::vector<std::int64_t> numbers(std::string_view feature, std::string_view name);

}  // namespace gs::rules
