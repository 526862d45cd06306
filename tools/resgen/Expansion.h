// Turns manifest entries with patterns into concrete items: range=A..B gives {n}; rows=T1,T2
// gives {id}, {name} and {quality} per row (T/* walks a nested table and adds {sub});
// values=T.Field gives each distinct {value}. Placeholders in the path and every setting are
// filled in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/resgen/Manifest.h"
#include "tools/resgen/Tables.h"

namespace resgen {

struct Item {
  std::string kind;
  std::string path;
  std::map<std::string, std::string> keys;
  int line = 0;
  std::string get(const std::string& key, const std::string& fallback = "") const {
    auto it = keys.find(key);
    return it == keys.end() ? fallback : it->second;
  }
};

struct Sheet {
  Item sheet;
  std::vector<Item> frames;
};

struct Expanded {
  std::vector<Item> pictures;  // everything that is not a sheet
  std::vector<Sheet> sheets;
};

// Nothing, with "line N: reason" in *error, when a pattern cannot be filled.
std::optional<Expanded> expand(const Manifest& manifest, Tables& tables, std::string* error);

// A sheet's texture: beside it, the same name ending .png or .pvr.ccz (texture= of the sheet).
std::string sheetTexturePath(const Item& sheet);
// A bitmap font's page: beside it, the same name ending .png.
std::string fontPagePath(const std::string& fntPath);
// Every file the expanded manifest makes, in order (a sheet: texture then plist; a font: page
// then .fnt).
std::vector<std::string> outputPaths(const Expanded& all);

}  // namespace resgen
