// Strict field reads for table rows.
#include "conf/RowReader.h"

#include <charconv>
#include <cmath>

namespace conf::rows {

// Checks JSON values before the tables use them: field() finds a value, the as-functions check its
// type and convert it, and the field functions chain the two. Failures here end in fail(), whose
// TableError parseTable() catches and rethrows with the module's name in front.
void fail(std::string_view what) { throw TableError(std::string(what)); }

// The result refers into row, so it is valid only as long as the parsed document lives.
const Json& field(const Json& row, std::string_view key) {
  if (!row.is_object()) fail("row is not an object where field " + std::string(key) + " is read");
  auto it = row.find(key);
  if (it == row.end()) fail("missing field " + std::string(key));
  return *it;
}

int asInt(const Json& v, std::string_view what) {
  // The parser stores 2.0 as a float, so it is refused here just like 2.5.
  if (!v.is_number_integer()) fail(std::string(what) + " is not a whole number: " + v.dump());
  auto n = v.get<long long>();
  if (n < INT32_MIN || n > INT32_MAX) fail(std::string(what) + " is out of range: " + v.dump());
  return static_cast<int>(n);
}

std::string asText(const Json& v, std::string_view what) {
  if (!v.is_string()) fail(std::string(what) + " is not a text: " + v.dump());
  return v.get<std::string>();
}

Milli asMilli(const Json& v, std::string_view what) {
  if (v.is_number_integer()) return Milli::whole(v.get<long long>());
  if (!v.is_number_float()) fail(std::string(what) + " is not a number: " + v.dump());
  // A double cannot hold most decimal fractions exactly, so the scaled value may miss a whole
  // number by a hair. The tolerance below accepts that error but not a real extra digit: at a
  // scale of 1000, 1.2345 becomes 1234.5, half a unit off, and fails.
  double scaled = v.get<double>() * Milli::kScale;
  double rounded = std::round(scaled);
  // The 9e15 bound stays below 2^53, up to which a double holds every whole number exactly, and
  // well inside int64_t for the cast.
  if (std::fabs(scaled - rounded) > 1e-6 || std::fabs(rounded) > 9e15)
    fail(std::string(what) + " has more than three decimals: " + v.dump());
  return Milli{static_cast<std::int64_t>(rounded)};
}

int intField(const Json& row, std::string_view key) { return asInt(field(row, key), key); }
std::string textField(const Json& row, std::string_view key) {
  return asText(field(row, key), key);
}
Milli milliField(const Json& row, std::string_view key) { return asMilli(field(row, key), key); }

// Only an absent key gives nullopt. A key that is present with the wrong type, null included,
// still fails.
std::optional<int> optInt(const Json& row, std::string_view key) {
  if (!row.is_object() || !row.contains(key)) return std::nullopt;
  return asInt(row.at(std::string(key)), key);
}

std::optional<std::string> optText(const Json& row, std::string_view key) {
  if (!row.is_object() || !row.contains(key)) return std::nullopt;
  return asText(row.at(std::string(key)), key);
}

const Json& listField(const Json& row, std::string_view key) {
  const Json& v = field(row, key);
  if (!v.is_array()) fail(std::string(key) + " is not a list");
  return v;
}

const Json& objectField(const Json& row, std::string_view key) {
  const Json& v = field(row, key);
  if (!v.is_object()) fail(std::string(key) + " is not a map");
  return v;
}

int intKey(const std::string& key, std::string_view what) {
  int n = 0;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
  // from_chars stops at the first character it cannot use, so "12x" yields 12 with end short of
  // the text; comparing end refuses it. A value too large for int sets ec.
  if (key.empty() || ec != std::errc() || end != key.data() + key.size())
    fail(std::string(what) + " key is not a whole number: \"" + key + "\"");
  return n;
}

}  // namespace conf::rows
