// The layout cache.
#include "engine/layout/LayoutCache.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutBuilder.h"
#include "engine/layout/LayoutParser.h"
#include "engine/texture/ResourceFiles.h"

namespace eng::layout {

namespace {
// Serves layout descriptions from memory, reading and parsing a file only when its path is not in
// docs_. A failure is noted but not cached, so the next request tries the file again. Shared
// pointers let a description outlive remove() or clear() while a caller holds it.
std::unique_ptr<LayoutCache> g_cache;
}

LayoutCache& LayoutCache::getInstance() {
  if (!g_cache) g_cache = std::make_unique<LayoutCache>();
  return *g_cache;
}

void LayoutCache::destroyInstance() { g_cache.reset(); }

std::shared_ptr<const LayoutDocument> LayoutCache::load(const std::string& path) {
  if (auto it = docs_.find(path); it != docs_.end()) return it->second;
  auto fail = [&](const std::string& why) -> std::shared_ptr<const LayoutDocument> {
    lastError_ = why;
    // emplace keeps the first reason for a path: a later, different failure changes lastError_ but
    // is neither logged nor shown in failures().
    if (reported_.emplace(path, why).second) log::error("layout " + why);
    return nullptr;
  };
  auto bytes = readResource(path);
  if (!bytes) return fail("\"" + path + "\" not found");
  std::string why;
  auto doc = parseLayout(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path, &why);
  if (!doc) return fail(why);
  auto shared = std::make_shared<const LayoutDocument>(std::move(*doc));
  docs_[path] = shared;
  return shared;
}

Ptr<ui::Widget> LayoutCache::widgetFromFile(const std::string& path) {
  auto doc = load(path);
  return doc ? buildWidget(doc->root) : nullptr;
}

}  // namespace eng::layout
