// The engine's console log.
#include "engine/base/Log.h"

#include <cstdio>

namespace eng::log {
namespace {
// Filters messages by one process-wide level and prints those that pass to stderr behind a short
// tag.
Level g_level = Level::Info;
const char* tag(Level l) {
  switch (l) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warn: return "warn";
    case Level::Error: return "error";
    default: return "";
  }
}
}  // namespace

void setLevel(Level l) { g_level = l; }
Level level() { return g_level; }

void write(Level l, std::string_view message) {
  if (l < g_level || l == Level::Off) return;
  // The length is passed explicitly because a string_view need not end in a zero byte.
  std::fprintf(stderr, "[%s] %.*s\n", tag(l), static_cast<int>(message.size()), message.data());
}

}  // namespace eng::log
