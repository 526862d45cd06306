// The texts players send each other (chat lines, left messages, searches): blanks trimmed at both
// ends, then 1 to maxChars characters of a player's own text (server/names/PlayerText.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gs {

inline constexpr std::string_view kTextEmpty = "消息内容不能为空";
inline constexpr std::string_view kTextInvalid = "消息内容不合法";

// The text with its blanks trimmed (spaces, tabs, line breaks, the ideographic space).
std::string trimBlanks(std::string_view text);

// The trimmed text when it is acceptable, otherwise nothing. `empty` tells an empty (or all
// blank) text from a refused one.
std::optional<std::string> socialText(std::string_view raw, std::int64_t maxChars, bool* empty = nullptr);

// socialText, refusing with kTextEmpty or kTextInvalid.
std::string acceptedText(std::string_view raw, std::int64_t maxChars);

}  // namespace gs
