// Pattern expansion over ranges, table rows and field values.
#include "tools/resgen/Expansion.h"

#include <set>
#include <sstream>

namespace resgen {

namespace {

using Vars = std::map<std::string, std::string>;
// Settings that steer the expansion itself. expandEntry leaves them out of the finished items, so
// their text is never searched for placeholders.
const std::set<std::string> kSourceKeys = {"range", "rows", "values", "quality"};

// Empty parts are dropped, so "A,,B" gives A and B. Spaces are kept as part of the name.
std::vector<std::string> splitList(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string part;
  while (std::getline(ss, part, sep))
    if (!part.empty()) out.push_back(part);
  return out;
}

// A missing field, and one holding a boolean, null, array or object, both read as empty text,
// which callers treat as "no value".
std::string fieldText(const nlohmann::json& row, const std::string& field) {
  auto it = row.find(field);
  if (it == row.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  if (it->is_number()) return it->dump();
  return "";
}

// Replaces each {name} in one pass: "icon/{id}.png" with id 7 becomes "icon/7.png". Inserted
// values are not scanned again, so braces inside table data stay literal. On failure out may hold
// a partial result and why the reason.
bool fill(const std::string& in, const Vars& vars, std::string& out, std::string& why) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '{') {
      out += in[i];
      continue;
    }
    auto close = in.find('}', i);
    if (close == std::string::npos) {
      why = "unclosed \"{\" in \"" + in + "\"";
      return false;
    }
    std::string name = in.substr(i + 1, close - i - 1);
    auto it = vars.find(name);
    if (it == vars.end()) {
      why = "placeholder {" + name + "} has no source on this line";
      return false;
    }
    out += it->second;
    // Lands on the closing brace; the loop's own step then moves past it.
    i = close;
  }
  return true;
}

// Every set of placeholder values the entry's source gives (one empty set without a source).
bool sourceVars(const Entry& e, Tables& tables, std::vector<Vars>& out, std::string& why) {
  int sources =
      (e.find("range") != nullptr) + (e.find("rows") != nullptr) + (e.find("values") != nullptr);
  if (sources > 1) {
    why = "one source per line: range, rows or values";
    return false;
  }
  if (const auto* r = e.find("range")) {
    auto dots = r->find("..");
    int a = 0, b = -1;
    try {
      // Thrown only to reach the handler below, so a missing ".." and an unreadable number give
      // the same message.
      if (dots == std::string::npos) throw std::invalid_argument("no ..");
      a = std::stoi(r->substr(0, dots));
      b = std::stoi(r->substr(dots + 2));
    } catch (const std::exception&) {
      why = "range must read A..B";
      return false;
    }
    // Both ends count: 3..5 gives 3, 4 and 5, and 4..4 is a valid single value. The longest range
    // accepted has 10001 values.
    if (b < a || b - a > 10000) {
      why = "range " + *r + " is empty or too long";
      return false;
    }
    for (int n = a; n <= b; ++n) out.push_back({{"n", std::to_string(n)}});
    return true;
  }
  if (const auto* r = e.find("rows")) {
    std::string qualityField = e.get("quality", "Color");
    for (const auto& item : splitList(*r, ',')) {
      bool nested = item.size() > 2 && item.compare(item.size() - 2, 2, "/*") == 0;
      std::string table = nested ? item.substr(0, item.size() - 2) : item;
      for (const auto& row : tables.rows(table, nested)) {
        Vars v{{"id", row.id}, {"name", fieldText(row.row, "Name")}};
        std::string q = fieldText(row.row, qualityField);
        // A row without a quality counts as quality 1, so {quality} is never empty.
        v["quality"] = q.empty() ? "1" : q;
        // Set only for nested tables, so using {sub} with a flat one fails in fill rather than
        // leaving a gap in the path.
        if (nested) v["sub"] = row.sub;
        out.push_back(std::move(v));
      }
    }
    return true;
  }
  if (const auto* r = e.find("values")) {
    // Shared by all the listed fields: a value found in two tables is given once, at its first
    // place.
    std::set<std::string> seen;
    for (const auto& item : splitList(*r, ',')) {
      auto dot = item.find('.');
      if (dot == std::string::npos) {
        why = "values must read Table.Field";
        return false;
      }
      for (const auto& row : tables.rows(item.substr(0, dot), false)) {
        std::string v = fieldText(row.row, item.substr(dot + 1));
        if (!v.empty() && seen.insert(v).second) out.push_back({{"value", v}});
      }
    }
    return true;
  }
  // One empty set makes the loop in expandEntry run once, giving a plain entry its single item. An
  // empty list would drop the entry silently, as happens with a table that has no rows.
  out.push_back({});
  return true;
}

bool expandEntry(const Entry& e, Tables& tables, std::vector<Item>& out, std::string& why) {
  std::vector<Vars> sets;
  if (!sourceVars(e, tables, sets, why)) return false;
  // A frame's item takes its kind from the style= setting; other entries keep their own kind.
  std::string kind = e.kind == "frame" ? e.get("style") : e.kind;
  for (const auto& vars : sets) {
    Item it;
    it.kind = kind;
    it.line = e.line;
    if (!fill(e.path, vars, it.path, why)) return false;
    for (const auto& [k, v] : e.keys) {
      if (kSourceKeys.count(k)) continue;
      if (!fill(v, vars, it.keys[k], why)) return false;
    }
    out.push_back(std::move(it));
  }
  return true;
}

}  // namespace

// Expands the entries in manifest order and stops at the first problem, so a partial result is
// never returned. The helpers leave their reason in why, and fail puts the line number in front of
// it.
std::optional<Expanded> expand(const Manifest& manifest, Tables& tables, std::string* error) {
  Expanded out;
  // One set for sheets and pictures together, so a picture cannot claim a sheet's path either.
  std::set<std::string> paths;
  std::string why;
  auto fail = [&](int line) -> std::optional<Expanded> {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return std::nullopt;
  };
  for (const auto& e : manifest.entries) {
    if (e.kind == "sheet") {
      Sheet s;
      // The sheet's own path and settings are taken as written; only its frames go through
      // expansion.
      s.sheet = {e.kind, e.path, e.keys, e.line};
      // Starts afresh for each sheet: frame names must be unique within a sheet but may recur in
      // another.
      std::set<std::string> names;
      for (const auto& f : e.frames) {
        std::vector<Item> frames;
        if (!expandEntry(f, tables, frames, why)) return fail(f.line);
        for (auto& fr : frames) {
          if (!names.insert(fr.path).second) {
            why = "frame " + fr.path + " appears twice in " + e.path;
            return fail(f.line);
          }
          s.frames.push_back(std::move(fr));
        }
      }
      if (!paths.insert(e.path).second) {
        why = e.path + " is made twice";
        return fail(e.line);
      }
      out.sheets.push_back(std::move(s));
      continue;
    }
    std::vector<Item> items;
    if (!expandEntry(e, tables, items, why)) return fail(e.line);
    for (auto& it : items) {
      if (!paths.insert(it.path).second) {
        why = it.path + " is made twice";
        return fail(e.line);
      }
      out.pictures.push_back(std::move(it));
    }
  }
  return out;
}

// "ui/icons.plist" with texture=pvr.ccz gives "ui/icons.pvr.ccz"; without the setting it gives
// "ui/icons.png".
std::string sheetTexturePath(const Item& sheet) {
  auto dot = sheet.path.rfind('.');
  std::string stem = dot == std::string::npos ? sheet.path : sheet.path.substr(0, dot);
  return stem + "." + sheet.get("texture", "png");
}

std::string fontPagePath(const std::string& fnt) {
  auto dot = fnt.rfind('.');
  return (dot == std::string::npos ? fnt : fnt.substr(0, dot)) + ".png";
}

// Pictures come before sheets, wherever they stood in the manifest.
std::vector<std::string> outputPaths(const Expanded& all) {
  std::vector<std::string> out;
  for (const auto& it : all.pictures) {
    if (it.kind == "font") out.push_back(fontPagePath(it.path));
    out.push_back(it.path);
  }
  for (const auto& s : all.sheets) {
    out.push_back(sheetTexturePath(s.sheet));
    out.push_back(s.sheet.path);
  }
  return out;
}

}  // namespace resgen
