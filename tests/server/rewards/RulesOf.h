// The server's rules file as the tests' server reads it, and the calendar days of the server's
// clock, so the tests check the replies against the file rather than copies of its numbers.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace rewardtest {

const nlohmann::json& rulesFile();
std::int64_t rule(const std::string& feature, const std::string& name, std::size_t index);
// Days of the UTC month of an epoch second, and the days left in it after that second's day.
int daysInMonthOf(std::int64_t epoch);
int daysLeftInMonth(std::int64_t epoch);

}  // namespace rewardtest
