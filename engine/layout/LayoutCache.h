// The process-wide table of layout files read so far, by path. The first request reads and
// checks the file; every later one builds a fresh widget tree from the kept description.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/layout/LayoutSpec.h"
#include "engine/ui/Widget.h"

namespace eng::layout {

class LayoutCache {
 public:
  static LayoutCache& getInstance();
  static void destroyInstance();

  // The file's description through the resource search paths; null (the reason logged once per
  // path, and kept in lastError()) when it is missing or not a valid layout.
  std::shared_ptr<const LayoutDocument> load(const std::string& path);
  // A new widget tree of the file; null when load() fails.
  Ptr<ui::Widget> widgetFromFile(const std::string& path);
  bool isCached(const std::string& path) const { return docs_.count(path) != 0; }
  void remove(const std::string& path) { docs_.erase(path); }
  void clear() { docs_.clear(); }
  size_t size() const { return docs_.size(); }
  const std::string& lastError() const { return lastError_; }
  // Every path that failed so far, with its reason (an unknown widget type, a bad field, ...).
  const std::map<std::string, std::string, std::less<>>& failures() const { return reported_; }

 private:
  std::map<std::string, std::shared_ptr<const LayoutDocument>, std::less<>> docs_;
  std::map<std::string, std::string, std::less<>> reported_;
  std::string lastError_;
};

}  // namespace eng::layout
