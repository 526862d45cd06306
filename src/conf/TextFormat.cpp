// Placeholder filling for catalogue texts; a single left-to-right pass over the catalogue text.
#include "conf/TextFormat.h"

namespace Document {

namespace {

// Fills texts in two ways: printf-style placeholders taking arguments in order, and {KEY}
// templates looked up by name. readPlaceholder() recognises one placeholder, render() turns an
// argument into padded text, and formatFrom() drives both while moving the argument cursor. Both
// ways append inserted values straight to the output and never scan them again.
struct Placeholder {
  bool left = false, zero = false;
  std::size_t width = 0;
  char kind = 0;           // 's' or 'd'; 0 when the text at '%' is no placeholder
  std::size_t length = 0;  // characters from '%' through the kind
};

// Expects text[at] to be '%'. When no 's' or 'd' follows the flags and width, kind stays 0 and the
// other fields mean nothing. For "%05d" it gives zero set, width 5 and length 4.
Placeholder readPlaceholder(std::string_view text, std::size_t at) {
  Placeholder s;
  std::size_t i = at + 1;
  while (i < text.size() && (text[i] == '-' || text[i] == '0')) {
    (text[i] == '-' ? s.left : s.zero) = true;
    ++i;
  }
  std::size_t digits = 0;
  // Two digits cap the width at 99. In "%100d" the third digit stands where the kind should be, so
  // the whole is no placeholder and is printed as written.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 2) {
    s.width = s.width * 10 + static_cast<std::size_t>(text[i] - '0');
    ++i;
    ++digits;
  }
  if (i < text.size() && (text[i] == 's' || text[i] == 'd')) {
    s.kind = text[i];
    s.length = i - at + 1;
  }
  return s;
}

std::string render(const Placeholder& s, const FormatArg& arg) {
  std::string body;
  bool negative = false;
  if (const auto* n = std::get_if<std::int64_t>(&arg.value())) {
    negative = *n < 0;
    body = std::to_string(*n);
  } else {
    body = std::get<std::string>(arg.value());
  }
  // The width is a minimum, so longer text is never cut. It counts bytes, so a multi-byte UTF-8
  // character uses up more than one.
  if (body.size() >= s.width) return body;
  std::size_t pad = s.width - body.size();
  if (s.left) return body + std::string(pad, ' ');
  // Zeros are only for numbers under %d; a text, or a number under %s, is padded with spaces. The
  // '-' flag was handled above and wins over '0'.
  if (s.zero && s.kind == 'd' && std::holds_alternative<std::int64_t>(arg.value())) {
    // The sign goes before the zeros: -42 in width 5 has a pad of 2 and becomes "-0042".
    if (negative) return "-" + std::string(pad, '0') + body.substr(1);
    return std::string(pad, '0') + body;
  }
  return std::string(pad, ' ') + body;
}

// Formats text with args starting at next; advances next past the arguments used.
std::string formatFrom(std::string_view text, std::span<const FormatArg> args, std::size_t& next) {
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      out += text[i++];
      continue;
    }
    // Tested before readPlaceholder() so that "%%d" gives "%d" and uses no argument.
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    Placeholder s = readPlaceholder(text, i);
    if (s.kind == 0) {
      // Copies only the percent sign; the characters after it are then scanned as ordinary text.
      out += text[i++];
      continue;
    }
    if (next < args.size()) {
      out += render(s, args[next++]);
    } else {
      // Arguments have run out, so the placeholder itself is shown.
      out.append(text.substr(i, s.length));
    }
    i += s.length;
  }
  return out;
}

template <class Seg>
std::vector<TextSegment> formatSegmentsImpl(std::span<const Seg> segments,
                                            std::span<const FormatArg> args) {
  std::vector<TextSegment> out;
  out.reserve(segments.size());
  // One cursor runs through the whole list: with "%s" in the first segment and "%d" in the third,
  // the third takes the second argument.
  std::size_t next = 0;
  for (const auto& seg : segments) {
    std::string_view str = seg.Str;
    if (placeholderCount(str) == 0) {
      out.push_back({std::string(str), seg.Color});
    } else {
      out.push_back({formatFrom(str, args, next), seg.Color});
    }
  }
  return out;
}

}  // namespace

std::string formatArgs(std::string_view text, std::span<const FormatArg> args) {
  std::size_t next = 0;
  return formatFrom(text, args, next);
}

// Must step through the text just as formatFrom() does, because formatSegmentsImpl() relies on the
// count to decide which segments get formatted.
int placeholderCount(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    Placeholder s = readPlaceholder(text, i);
    if (s.kind != 0) {
      ++count;
      // One less than the length, as the loop's own ++i adds the last step.
      i += s.length - 1;
    }
  }
  return count;
}

std::string fillTemplate(
    std::string_view text,
    std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  std::string out;
  out.reserve(text.size() + 32);
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '{') {
      std::size_t close = text.find('}', i + 1);
      if (close != std::string_view::npos) {
        std::string_view key = text.substr(i + 1, close - i - 1);
        const std::string_view* value = nullptr;
        for (const auto& [k, v] : values)
          if (k == key) value = &v;
        if (value) {
          out.append(*value);
          i = close + 1;
          continue;
        }
      }
    }
    // An unknown key loses only its opening brace to this step, and scanning resumes right behind
    // it. In "{a{NAME}" the first try looks up "a{NAME", fails, and {NAME} is still found later.
    out += text[i++];
  }
  return out;
}

std::vector<TextSegment> formatSegmentArgs(std::span<const Segment> segments,
                                           std::span<const FormatArg> args) {
  return formatSegmentsImpl(segments, args);
}

std::vector<TextSegment> formatSegmentArgs(std::span<const TextSegment> segments,
                                           std::span<const FormatArg> args) {
  return formatSegmentsImpl(segments, args);
}

std::vector<TextSegment> fillTemplateSegments(
    std::span<const Segment> segments,
    std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  std::vector<TextSegment> out;
  out.reserve(segments.size());
  for (const auto& seg : segments) out.push_back({fillTemplate(seg.Str, values), seg.Color});
  return out;
}

std::string joinSegments(std::span<const TextSegment> segments) {
  std::string out;
  for (const auto& seg : segments) out += seg.Str;
  return out;
}

}  // namespace Document
