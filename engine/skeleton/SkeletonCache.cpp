// The table of parsed skeleton and atlas files.
#include "engine/skeleton/SkeletonCache.h"

#include "engine/skeleton/SkeletonJson.h"

namespace eng {

namespace {
// Keeps one process-wide table of parsed skeletons and atlases, built by the first getInstance()
// and dropped by destroyInstance(). data() and atlas() compare the whole text with the stored one
// and parse only when it differs, while checked() and markChecked() let a caller skip reading the
// files at all. Results are handed out as shared pointers, so clearing the table leaves those
// already held valid.
std::unique_ptr<SkeletonCache> g_skeletons;
}

SkeletonCache& SkeletonCache::getInstance() {
  if (!g_skeletons) g_skeletons = std::make_unique<SkeletonCache>();
  return *g_skeletons;
}

void SkeletonCache::destroyInstance() { g_skeletons.reset(); }

std::shared_ptr<const SkeletonData> SkeletonCache::data(const std::string& key,
                                                        const std::string& text, double scale,
                                                        std::string& error) {
  // The scale is part of the key because lengths are multiplied while parsing, so one file at 1
  // and at 0.5 gives two entries. Indexing creates an empty entry on a miss, which the failure
  // path has to remove.
  auto& entry = data_[{key, scale}];
  if (entry.value && entry.text == text) return entry.value;
  auto read = readSkeletonJson(text, scale);
  if (!read.data) {
    error = read.error;
    // Also drops an older good value under this key. The entry reference is dead from here on.
    data_.erase({key, scale});
    return nullptr;
  }
  entry = {text, std::make_shared<const SkeletonData>(std::move(*read.data))};
  return entry.value;
}

std::shared_ptr<const SkeletonAtlas> SkeletonCache::atlas(const std::string& key,
                                                          const std::string& text,
                                                          const std::string& folder,
                                                          std::string& error) {
  auto& entry = atlases_[key];
  // The folder is stored inside the value, so a different folder needs a new one even when the
  // text is equal.
  if (entry.value && entry.text == text && entry.value->folder == folder) return entry.value;
  auto read = readAtlas(text);
  if (!read.atlas) {
    error = read.error;
    atlases_.erase(key);
    return nullptr;
  }
  entry = {text, std::make_shared<const SkeletonAtlas>(SkeletonAtlas{std::move(*read.atlas), folder})};
  return entry.value;
}

const SkeletonCache::Files* SkeletonCache::checked(const std::string& json, const std::string& atlas,
                                                   double scale, const std::string& context) const {
  auto it = checked_.find({json, atlas, scale});
  // The pointer leads into the map: copy the shared pointers out before the entry is replaced or
  // cleared.
  return it != checked_.end() && it->second.context == context ? &it->second.files : nullptr;
}

void SkeletonCache::markChecked(const std::string& json, const std::string& atlas, double scale,
                                const std::string& context, Files files) {
  // The context is not in the key, so a new context replaces the old record.
  checked_[{json, atlas, scale}] = {context, std::move(files)};
}

void SkeletonCache::clear() {
  data_.clear();
  atlases_.clear();
  checked_.clear();
}

}  // namespace eng
