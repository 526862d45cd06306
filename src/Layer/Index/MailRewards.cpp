// Parsing a letter's attachments.
#include "Layer/Index/MailRewards.h"

#include <charconv>

#include "common/common.h"
#include "engine/base/Log.h"

namespace MailRewards {

namespace {
std::optional<int> number(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}
}  // namespace

std::vector<Entry> parse(std::string_view rewards) {
  std::vector<Entry> out;
  for (const std::string& text : string_split(rewards, ",")) {
    std::vector<std::string> fields = string_split(text, "|");
    std::optional<int> kind = fields.size() >= 4 ? number(fields[0]) : std::nullopt;
    std::optional<int> count = fields.size() >= 4 ? number(fields[3]) : std::nullopt;
    std::optional<int> id;
    std::optional<int> star;
    if (kind) {
      std::string_view idField = fields[1];
      std::size_t dash = idField.find('-');
      id = number(idField.substr(0, dash));
      if (dash != std::string_view::npos) star = number(idField.substr(dash + 1));
      if (*kind == kHeroKind && dash != std::string_view::npos && !star) id.reset();
    }
    if (!kind || !id || !count) {
      eng::log::warn("mail attachment skipped, malformed: " + text);
      continue;
    }
    out.push_back(Entry{*kind, *id, star, *count});
  }
  return out;
}

nlohmann::json stackCheckList(const std::vector<Entry>& entries) {
  nlohmann::json list = nlohmann::json::array();
  for (const Entry& e : entries)
    if (!e.star) list.push_back({{"Id", e.id}, {"Num", e.count}});
  return list;
}

}  // namespace MailRewards
