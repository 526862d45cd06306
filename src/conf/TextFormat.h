// Filling catalogue texts: printf-style %s/%d placeholders in order, {NAME} templates by plain
// substitution, and coloured segment lists. Arguments are inserted as they are and never read
// as placeholders, so text from the server or the player cannot steer the formatting.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "conf/Constant.h"

namespace Document {

// One coloured piece of a catalogue message; no colour shows white.
struct Segment {
  std::string_view Str;
  std::optional<Constant::Rgb> Color;
};

// A segment that owns its text (table-loaded or filled in).
struct TextSegment {
  std::string Str;
  std::optional<Constant::Rgb> Color;
  friend bool operator==(const TextSegment&, const TextSegment&) = default;
};

// A value for a %s or %d placeholder: a whole number or a text.
class FormatArg {
 public:
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T n)
      : value_(static_cast<std::int64_t>(n)) {}
  FormatArg(std::string_view s) : value_(std::string(s)) {}
  FormatArg(const std::string& s) : value_(s) {}
  FormatArg(const char* s) : value_(std::string(s ? s : "")) {}

  const std::variant<std::int64_t, std::string>& value() const { return value_; }

 private:
  std::variant<std::int64_t, std::string> value_;
};

// Fills %s and %d (with optional '-'/'0' flags and a width) in order; "%%" is a percent sign.
// A percent sign not starting a placeholder stays as it is. A placeholder without an argument is
// kept as written; surplus arguments are ignored. %d given a text inserts the text unchanged.
std::string formatArgs(std::string_view text, std::span<const FormatArg> args);

template <class... A>
std::string format(std::string_view text, const A&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(std::string_view())};
  return formatArgs(text, std::span<const FormatArg>(list, sizeof...(A)));
}

// The number of %s/%d placeholders in a text.
int placeholderCount(std::string_view text);

// Replaces every {KEY} of the text whose key is given; other braces stay as they are.
std::string fillTemplate(
    std::string_view text,
    std::initializer_list<std::pair<std::string_view, std::string_view>> values);

// Formats a segment list: each segment that holds placeholders takes the next arguments in order.
std::vector<TextSegment> formatSegmentArgs(std::span<const Segment> segments,
                                           std::span<const FormatArg> args);
std::vector<TextSegment> formatSegmentArgs(std::span<const TextSegment> segments,
                                           std::span<const FormatArg> args);

template <class Seg, class... A>
std::vector<TextSegment> formatSegments(std::span<const Seg> segments, const A&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(std::string_view())};
  return formatSegmentArgs(segments, std::span<const FormatArg>(list, sizeof...(A)));
}
template <class Seg, std::size_t N, class... A>
std::vector<TextSegment> formatSegments(const std::array<Seg, N>& segments, const A&... args) {
  return formatSegments(std::span<const Seg>(segments), args...);
}
template <class Seg, class... A>
std::vector<TextSegment> formatSegments(const std::vector<Seg>& segments, const A&... args) {
  return formatSegments(std::span<const Seg>(segments), args...);
}

// Substitutes the {KEY} templates of every segment.
std::vector<TextSegment> fillTemplateSegments(
    std::span<const Segment> segments,
    std::initializer_list<std::pair<std::string_view, std::string_view>> values);

// The whole text of a segment list, for logs and tests.
std::string joinSegments(std::span<const TextSegment> segments);

}  // namespace Document
