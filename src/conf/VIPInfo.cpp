// VIP privilege texts, loaded once from VIPInfo.json; segment colours name keys of Constant's
// COLOR, so Constant is read while the table is built.
#include "conf/VIPInfo.h"

#include "conf/RowReader.h"

namespace conf::VIPInfo {

namespace {

// Holds the parsed privilege texts, which table() fills once on first use and the accessors then
// share. Each top-level key goes through parseLine into lines, while the one key PrivilegeDesc
// fills a separate name map. A segment with a colour name is resolved to the colour itself during
// parsing, so readers of a line need no further lookup.
struct Table {
  std::map<std::string, Line, std::less<>> lines;
  std::map<std::string, std::string, std::less<>> privilegeDesc;
};

Line parseLine(const rows::Json& list, const std::string& key) {
  if (!list.is_array()) rows::fail("the line of " + key + " is not a segment list");
  Line line;
  for (const auto& seg : list) {
    Document::TextSegment s{rows::textField(seg, "Str"), std::nullopt};
    if (auto colour = rows::optText(seg, "Color")) {
      s.Color = Constant::colorByName(*colour);
      // An unknown name is reported here, while a segment without Color is accepted and keeps an
      // empty colour.
      if (!s.Color) rows::fail("the line of " + key + " names an unknown colour " + *colour);
    }
    line.push_back(std::move(s));
  }
  return line;
}

const Table& table() {
  static const Table t = rows::parseTable("VIPInfo", [](const rows::Json& doc) {
    if (!doc.is_object()) rows::fail("the table is not a map of privilege keys");
    Table out;
    for (const auto& [key, value] : doc.items()) {
      // Taken out before parseLine, which accepts lists only and would reject this map.
      if (key == "PrivilegeDesc") {
        if (!value.is_object()) rows::fail("PrivilegeDesc is not a map");
        for (const auto& [func, name] : value.items())
          out.privilegeDesc.emplace(func, rows::asText(name, func));
        continue;
      }
      out.lines.emplace(key, parseLine(value, key));
    }
    return out;
  });
  return t;
}

}  // namespace

const std::map<std::string, Line, std::less<>>& lines() { return table().lines; }

// The map's std::less<> lets find take the string_view directly, without building a std::string.
const Line* line(std::string_view key) {
  auto it = lines().find(key);
  return it == lines().end() ? nullptr : &it->second;
}

const std::map<std::string, std::string, std::less<>>& PrivilegeDesc() {
  return table().privilegeDesc;
}

}  // namespace conf::VIPInfo
