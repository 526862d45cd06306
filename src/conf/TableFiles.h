// How the game data tables find their files: the host (client or gameserver) installs a reader
// that maps "src/conf/<Module>.json" to the file's text; the tables parse it once on first use.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace conf {

// Returns the whole text of a file named relative to the run-time root, or nothing.
using FileReader = std::function<std::optional<std::string>(const std::string& relativePath)>;

void setFileReader(FileReader reader);
// A reader over a folder on disk (the run-time root); used by gameserver --data and by tests.
FileReader folderReader(std::string rootFolder);

struct TableError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads and parses "src/conf/<module>.json"; throws TableError naming the file on any fault.
nlohmann::json loadTable(std::string_view module);

}  // namespace conf
