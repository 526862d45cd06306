// A letter's attachments as the mail list writes them: entries joined by ",", fields by "|";
// field 1 the kind (2 a hero), field 2 the item id or "heroId-star", field 4 the count.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace MailRewards {

inline constexpr int kHeroKind = 2;

struct Entry {
  int kind = 0;
  int id = 0;                 // the item or hero id (field 2 before "-")
  std::optional<int> star;    // a hero's star (field 2 after "-")
  int count = 0;              // field 4
  bool isHero() const { return kind == kHeroKind; }
};

// The well-formed entries in order; a malformed one is skipped with a log line.
std::vector<Entry> parse(std::string_view rewards);

// The entries the stack check looks at: {Id, Num} of each entry whose field 2 is a number.
nlohmann::json stackCheckList(const std::vector<Entry>& entries);

}  // namespace MailRewards
