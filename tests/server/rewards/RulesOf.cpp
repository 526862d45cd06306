// Reads <root>/server/rules.json once.
#include "tests/server/rewards/RulesOf.h"

#include <ctime>
#include <fstream>

#include "tests/server/support/ServerProcess.h"

namespace rewardtest {

// Parses the rules file on the first call and keeps it for the rest of the process, so every
// lookup shares one document. The calendar helpers split an epoch second into UTC fields, whatever
// the machine's time zone.
const nlohmann::json& rulesFile() {
  static const nlohmann::json file = nlohmann::json::parse(std::ifstream(gstest::runtimeRoot() + "/server/rules.json"));
  return file;
}

std::int64_t rule(const std::string& feature, const std::string& name, std::size_t index) {
  // Each at throws on an absent name or index, so a gap in the file cannot pass as 0.
  return rulesFile().at(feature).at(name).at(index).get<std::int64_t>();
}

namespace {
std::tm utc(std::int64_t epoch) {
  std::time_t t = static_cast<std::time_t>(epoch);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}
}  // namespace

int daysInMonthOf(std::int64_t epoch) {
  std::tm tm = utc(epoch);
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = tm.tm_year + 1900;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // tm_mon counts from 0, so 1 is February: 29 days in 2024, 28 in 2100.
  return kDays[tm.tm_mon] + (tm.tm_mon == 1 && leap ? 1 : 0);
}

int daysLeftInMonth(std::int64_t epoch) { return daysInMonthOf(epoch) - utc(epoch).tm_mday; }

}  // namespace rewardtest
