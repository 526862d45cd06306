// Parsing of wave texts and bar-joined number lists.
#include "conf/FightEntry.h"

#include <charconv>

namespace conf {

namespace {

// Accepts the text only if it is a number from end to end: "12a", " 12", "+12" and a value too big
// for int give nullopt, while "-12" is accepted.
std::optional<int> wholeNumber(std::string_view s) {
  int n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

// Splits on sep; "" gives no parts, but "a||b" keeps its empty middle part.
std::vector<std::string_view> split(std::string_view s, char sep) {
  // The parts are views into s, so the text behind it must outlive them.
  std::vector<std::string_view> parts;
  if (s.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = s.find(sep, start);
    parts.push_back(
        s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    // The last part is added before the loop ends, so "1|" gives "1" and an empty part, which the
    // callers reject.
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

}  // namespace

std::optional<std::vector<FightEntry>> parseWave(std::string_view text) {
  std::vector<FightEntry> wave;
  // Since "-" separates entries, a wave cannot hold negative numbers: a leading "-" makes an empty
  // entry, which fails the field count.
  for (std::string_view entry : split(text, '-')) {
    auto fields = split(entry, '|');
    if (fields.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
      auto n = wholeNumber(fields[static_cast<std::size_t>(i)]);
      if (!n) return std::nullopt;
      v[i] = *n;
    }
    // This comes after the four fields are parsed, so a malformed entry fails the wave even if it
    // would be skipped. "0|0|0|0-12|1|2|3" gives the single entry 12, 1, 2, 3.
    if (v[0] <= 0) continue;
    wave.push_back(FightEntry{v[0], v[1], v[2], v[3]});
  }
  return wave;
}

// An empty text is a valid empty list, while "3||7" fails on its empty middle part.
std::optional<std::vector<int>> parseBarNumbers(std::string_view text) {
  std::vector<int> out;
  for (std::string_view f : split(text, '|')) {
    auto n = wholeNumber(f);
    if (!n) return std::nullopt;
    out.push_back(*n);
  }
  return out;
}

// "12_3|15_1" gives the pairs (12, 3) and (15, 1); "12" or "1_2_3" fails the whole text.
std::optional<std::vector<PieceDrop>> parsePieceDrops(std::string_view text) {
  std::vector<PieceDrop> out;
  for (std::string_view f : split(text, '|')) {
    auto pair = split(f, '_');
    if (pair.size() != 2) return std::nullopt;
    auto id = wholeNumber(pair[0]);
    auto count = wholeNumber(pair[1]);
    if (!id || !count) return std::nullopt;
    out.push_back(PieceDrop{*id, *count});
  }
  return out;
}

}  // namespace conf
