// Table file lookup through the host's reader.
#include "conf/TableFiles.h"

#include <fstream>
#include <sstream>

namespace conf {

namespace {
// Holds the one process-wide reader through which loadTable() gets its text. The host must call
// setFileReader() before the first table is read. Being a function-local static, the reader is
// constructed on first use, whatever the order of other static objects.
FileReader& reader() {
  static FileReader r;
  return r;
}
}  // namespace

void setFileReader(FileReader r) { reader() = std::move(r); }

FileReader folderReader(std::string rootFolder) {
  // The lambda owns its copy of the root, so the reader can outlive this call.
  return [root = std::move(rootFolder)](const std::string& rel) -> std::optional<std::string> {
    std::ifstream in(root + "/" + rel, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
}

nlohmann::json loadTable(std::string_view module) {
  std::string path = "src/conf/" + std::string(module) + ".json";
  // Calling an empty std::function would throw bad_function_call, which parseTable() does not
  // translate.
  if (!reader()) throw TableError("no table reader installed to read " + path);
  auto text = reader()(path);
  if (!text) throw TableError("table file missing: " + path);
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    throw TableError("table file " + path + " is not valid JSON: " + e.what());
  }
}

}  // namespace conf
