// The table of screen openers: one per name, registered at start-up.
#include "common/Openers.h"

#include <set>

#include "engine/base/Log.h"

namespace Openers {

namespace {

// Holds the screen openers by name as std::any, from which the typed keys in the header recover
// the function. The table is a function-local static, so it exists at the first registration
// however early that comes.
std::map<std::string, std::any, std::less<>>& table() {
  static std::map<std::string, std::any, std::less<>> openers;
  return openers;
}

}  // namespace

// Storing under a name already taken replaces the earlier opener.
void store(std::string_view name, std::any fn) { table()[std::string(name)] = std::move(fn); }

const std::any* find(std::string_view name) {
  auto& t = table();
  auto it = t.find(name);
  return it == t.end() ? nullptr : &it->second;
}

bool has(std::string_view name) { return find(name) != nullptr; }

void reportMissing(std::string_view name) {
  static std::set<std::string, std::less<>> reported;
  // insert reports true only for a new name, which limits the warning to one.
  if (reported.insert(std::string(name)).second)
    eng::log::warn("no screen registered for " + std::string(name));
}

void clear() { table().clear(); }

}  // namespace Openers
