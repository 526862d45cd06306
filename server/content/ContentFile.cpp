// The content file: strict reading at start, plain look-ups after.
#include "server/content/ContentFile.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace gs::content {

namespace {

// Reads the content JSON into one process-wide Content and answers look-ups from it.
// loadContentFile reads the bytes and passes them to loadContentText, which parses them, has parse
// check each part, and only then replaces the held content. The look-ups hand out references and
// pointers into that shared object, so loading must come first, and a later load invalidates what
// they gave out. Before a load they see empty content.
struct Content {
  std::vector<Notice> notices;
  std::string announcement;
  std::vector<GiftCode> codes;
};

Content& held() {
  static Content c;
  return c;
}

// Goes by the JSON type, so 3.0 is refused although its value is whole.
bool whole(const nlohmann::json& v) { return v.is_number_integer() || v.is_number_unsigned(); }

// An empty string gives false here, which is why parse tests for emptiness separately.
bool blankAtEnds(const std::string& s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  return !s.empty() && (blank(s.front()) || blank(s.back()));
}

Content parse(const nlohmann::json& doc, const std::string& origin, std::size_t maxCodeBytes) {
  // Throws on each call, so the code after a check can rely on what was checked.
  auto fault = [&](const std::string& what) { throw ContentError(origin + ": " + what); };
  if (!doc.is_object()) fault("not an object");
  // A misspelt key is reported by name; otherwise its section would silently count as empty.
  for (const auto& [key, value] : doc.items())
    if (key != "notices" && key != "announcement" && key != "giftCodes") fault("unknown key " + key);
  Content c;
  // A missing key gives an empty list, but an explicit null is a fault. value() returns a
  // temporary, which the const reference keeps alive.
  const nlohmann::json& notices = doc.value("notices", nlohmann::json::array());
  if (!notices.is_array()) fault("notices is not a list");
  std::int64_t last = 0;
  for (const auto& n : notices) {
    if (!n.is_object() || !whole(n.value("id", nlohmann::json())) || !n.value("content", nlohmann::json()).is_string())
      fault("a notice is not {id, content}");
    std::int64_t id = n["id"].get<std::int64_t>();
    // Since last starts at 0, this one test refuses ids below 1, duplicates and wrong order: 3, 5,
    // 5 stops at the second 5. noticesAfter depends on this order.
    if (id <= last) fault("notice ids must be above 0 and ascending (at " + std::to_string(id) + ")");
    last = id;
    c.notices.push_back({id, n["content"].get<std::string>()});
  }
  const nlohmann::json& announcement = doc.value("announcement", nlohmann::json(""));
  if (!announcement.is_string()) fault("announcement is not a text");
  c.announcement = announcement.get<std::string>();
  const nlohmann::json& codes = doc.value("giftCodes", nlohmann::json::array());
  if (!codes.is_array()) fault("giftCodes is not a list");
  std::set<std::string> seen;
  for (const auto& g : codes) {
    if (!g.is_object() || !g.value("code", nlohmann::json()).is_string() || !g.value("rewards", nlohmann::json()).is_array())
      fault("a gift code is not {code, rewards}");
    GiftCode code{g["code"].get<std::string>(), {}};
    if (code.code.empty() || blankAtEnds(code.code) || code.code.size() > maxCodeBytes)
      fault("gift code \"" + code.code + "\" is empty, has blanks at its ends or is over " +
            std::to_string(maxCodeBytes) + " bytes");
    // Codes are compared exactly, so two that differ only in case are distinct.
    if (!seen.insert(code.code).second) fault("gift code \"" + code.code + "\" is listed twice");
    for (const auto& r : g["rewards"]) {
      if (!r.is_object() || !whole(r.value("id", nlohmann::json())) || !whole(r.value("count", nlohmann::json())) ||
          r["id"].get<std::int64_t>() <= 0 || r["count"].get<std::int64_t>() <= 0)
        fault("a reward of gift code \"" + code.code + "\" is not {id, count} above 0");
      code.rewards.push_back({r["id"].get<std::int64_t>(), r["count"].get<std::int64_t>()});
    }
    c.codes.push_back(std::move(code));
  }
  return c;
}

}  // namespace

void loadContentText(std::string_view text, const std::string& origin, std::size_t maxCodeBytes) {
  // With exceptions turned off, a syntax error yields a discarded value, which becomes a
  // ContentError naming the origin.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) throw ContentError(origin + ": not JSON");
  // parse throws before the assignment, so faulty text leaves the earlier content in place.
  held() = parse(doc, origin, maxCodeBytes);
}

void loadContentFile(const std::string& path, std::size_t maxCodeBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  loadContentText(text.str(), path, maxCodeBytes);
}

const std::vector<Notice>& notices() { return held().notices; }
const std::string& announcement() { return held().announcement; }

// The pointer leads into the held content and stays good until the next load.
const GiftCode* giftCode(std::string_view code) {
  for (const GiftCode& g : held().codes)
    if (g.code == code) return &g;
  return nullptr;
}

bool noticesAfter(std::int64_t lastSeen) {
  const auto& n = held().notices;
  // The last notice has the highest id, so it alone decides; with no notices the answer is false.
  return !n.empty() && n.back().id > lastSeen;
}

}  // namespace gs::content
