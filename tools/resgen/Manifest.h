// The resource manifest: one line per picture, sheet or font to make, with key=value settings;
// indented "frame" lines belong to the sheet above them. See docs/resources.md for the format.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace resgen {

struct Entry {
  std::string kind;  // panel, button, icon, ..., sheet, font, strip; a sheet's frames: frame
  std::string path;  // output path under the run-time root (a frame's name for frames)
  std::map<std::string, std::string> keys;
  std::vector<Entry> frames;  // sheets only
  int line = 0;

  const std::string* find(const std::string& key) const;
  std::string get(const std::string& key, const std::string& fallback = "") const;
};

struct Manifest {
  std::vector<Entry> entries;
};

// The manifest text, or nothing with "line N: reason" in *error.
std::optional<Manifest> parseManifest(const std::string& text, std::string* error);

}  // namespace resgen
