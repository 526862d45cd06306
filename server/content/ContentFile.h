// The server's content: the scrolling notices (86), the announcement (99) and the gift codes
// (91), read once at start from the content file (<data>/server/content.json, or --content).
// A faulty file stops the start.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gs::content {

struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kContentFile = "server/content.json";

struct Notice {
  std::int64_t id = 0;  // above 0, ascending in the file
  std::string content;
};

struct CodeReward {
  std::int64_t id = 0;
  std::int64_t count = 0;  // above 0
};

struct GiftCode {
  std::string code;  // not empty, no blanks at its ends, at most maxCodeBytes
  std::vector<CodeReward> rewards;
};

// Throws ContentError naming the file and the fault; codes longer than maxCodeBytes are faults.
void loadContentFile(const std::string& path, std::size_t maxCodeBytes);
void loadContentText(std::string_view text, const std::string& origin, std::size_t maxCodeBytes);

const std::vector<Notice>& notices();
const std::string& announcement();
// The code exactly as given; nullptr when there is none.
const GiftCode* giftCode(std::string_view code);
// Whether a notice with an id above lastSeen exists.
bool noticesAfter(std::int64_t lastSeen);

}  // namespace gs::content
