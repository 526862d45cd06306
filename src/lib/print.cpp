// Console print gated by SET_DEBUG.
#include "lib/print.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "lib/config.h"

// Writes debug text to the log at Info level while SET_DEBUG is 1. Tables and formatted lines end
// up in print(), and their entry points test the switch first to spare the work of building text
// nobody sees.
void print(std::string_view text) {
  if (config::SET_DEBUG != 1) return;
  eng::log::write(eng::log::Level::Info, text);
}

namespace {

std::string scalarText(const nlohmann::json& v) {
  // dump() would put quotes round a string and escape it, so strings are passed as they are.
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

void printEntries(const nlohmann::json& table, const std::string& prefix) {
  auto line = [&](const std::string& key, const nlohmann::json& v) {
    // A nested table prints its key and then its entries without the prefix: {"a":{"b":1}} with
    // prefix "x" gives "x#a:" and "#b:1".
    if (v.is_structured()) {
      print(prefix + "#" + key + ":");
      printEntries(v, "");
    } else {
      print(prefix + "#" + key + ":" + scalarText(v));
    }
  };
  if (table.is_object()) {
    for (auto it = table.begin(); it != table.end(); ++it) line(it.key(), it.value());
  } else if (table.is_array()) {
    // Lists count from 1, as the game shows them.
    for (size_t i = 0; i < table.size(); ++i) line(std::to_string(i + 1), table[i]);
  }
}

}  // namespace

void print_table(const nlohmann::json& table, const std::string& prefix) {
  if (config::SET_DEBUG != 1) return;
  printEntries(table, prefix);
}

void print_format(const char* format, ...) {
  if (config::SET_DEBUG != 1) return;
  va_list args;
  va_start(args, format);
  // The first vsnprintf only measures and uses up its argument list, so it works on a copy and the
  // second one writes from args.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A negative count is a formatting error: nothing is printed, but va_end must still run.
  if (n >= 0) {
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    print(std::string_view(buf.data(), static_cast<size_t>(n)));
  }
  va_end(args);
}
