// Reading the data tables for pattern expansion.
#include "tools/resgen/Tables.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace resgen {

namespace {

// Loads JSON tables on demand and flattens each into rows sorted by id, and by inner key when
// nested. Tables::rows keeps the result per table name and nesting flag, so a file is read once
// for each way it is walked. The returned references stay valid while other tables load, since a
// std::map does not move its elements.
bool idLess(const std::string& a, const std::string& b) {
  bool na = !a.empty() && std::all_of(a.begin(), a.end(), ::isdigit);
  bool nb = !b.empty() && std::all_of(b.begin(), b.end(), ::isdigit);
  // For numbers without leading zeros the shorter one is smaller, so "9" sorts before "10" without
  // parsing either.
  if (na && nb && a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

const nlohmann::json& firstRow(const nlohmann::json& v) {
  // Static, because the function returns a reference; an id with an empty list still gives a row,
  // holding an empty object.
  static const nlohmann::json empty = nlohmann::json::object();
  if (v.is_array()) return v.empty() ? empty : v.front();
  return v;
}

}  // namespace

const std::vector<TableRow>& Tables::rows(const std::string& table, bool nested) {
  auto key = std::make_pair(table, nested);
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
  // The entry exists before the file is opened, so a missing or malformed table is remembered as
  // empty and its warning is not repeated for the same key.
  auto& out = loaded_[key];
  std::string path = folder_ + "/" + table + ".json";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    warnings_.push_back("table " + table + " does not exist yet; its patterns expand to nothing");
    return out;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions off, a syntax error yields a discarded value, which is not an object and so
  // ends in the warning below.
  auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
  if (!doc.is_object()) {
    warnings_.push_back("table " + table + " is not a JSON object keyed by id");
    return out;
  }
  std::vector<std::string> ids;
  for (auto& [id, v] : doc.items()) ids.push_back(id);
  std::sort(ids.begin(), ids.end(), idLess);
  for (const auto& id : ids) {
    const auto& v = doc[id];
    if (!nested) {
      out.push_back({id, "", firstRow(v)});
      continue;
    }
    if (!v.is_object()) continue;
    std::vector<std::string> subs;
    for (auto& [sub, inner] : v.items()) subs.push_back(sub);
    std::sort(subs.begin(), subs.end(), idLess);
    for (const auto& sub : subs) out.push_back({id, sub, firstRow(v[sub])});
  }
  return out;
}

}  // namespace resgen
