// Trimming and the length bound over the player-text check.
#include "server/social/SocialText.h"

#include "server/commands/Command.h"
#include "server/names/PlayerText.h"

namespace gs {

namespace {
// The three UTF-8 bytes of U+3000, which must be matched and removed together.
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

// Removes at most one blank and tells whether it did, which is what ends the loops in
// trimBlanks().
bool trimFront(std::string_view& t) {
  if (t.empty()) return false;
  char c = t.front();
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
    t.remove_prefix(1);
    return true;
  }
  // substr() shortens itself on a text of under three bytes, so no size test is needed here.
  if (t.substr(0, kIdeographicSpace.size()) == kIdeographicSpace) {
    t.remove_prefix(kIdeographicSpace.size());
    return true;
  }
  return false;
}

bool trimBack(std::string_view& t) {
  if (t.empty()) return false;
  char c = t.back();
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
    t.remove_suffix(1);
    return true;
  }
  // The size test must come first: on a shorter text the subtraction would wrap round and substr()
  // would throw.
  if (t.size() >= kIdeographicSpace.size() && t.substr(t.size() - kIdeographicSpace.size()) == kIdeographicSpace) {
    t.remove_suffix(kIdeographicSpace.size());
    return true;
  }
  return false;
}
}  // namespace

std::string trimBlanks(std::string_view text) {
  while (trimFront(text)) {
  }
  while (trimBack(text)) {
  }
  return std::string(text);
}

std::optional<std::string> socialText(std::string_view raw, std::int64_t maxChars, bool* empty) {
  std::string text = trimBlanks(raw);
  // Set before the first return, so the caller can rely on it whatever the result.
  if (empty) *empty = text.empty();
  if (text.empty()) return std::nullopt;
  std::optional<std::size_t> length = playerTextLength(text, true);
  // The limit applies to the trimmed text, so blanks at the ends do not count against maxChars.
  if (!length || static_cast<std::int64_t>(*length) > maxChars) return std::nullopt;
  return text;
}

std::string acceptedText(std::string_view raw, std::int64_t maxChars) {
  bool empty = false;
  std::optional<std::string> text = socialText(raw, maxChars, &empty);
  // Relies on refuse() not returning, since the next line reads the optional.
  if (!text) refuse(empty ? kTextEmpty : kTextInvalid);
  return *text;
}

}  // namespace gs
