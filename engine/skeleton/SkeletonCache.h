// Parsed skeleton files shared by every node made from them, so a battle's units and waves read
// each hero's files once; an entry is used again only while its file's text is unchanged.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"

namespace eng {

class SkeletonCache {
 public:
  static SkeletonCache& getInstance();
  static void destroyInstance();

  // The description of the json text at the load scale; null (and the reason in error) when the
  // text does not read.
  std::shared_ptr<const SkeletonData> data(const std::string& key, const std::string& text,
                                           double scale, std::string& error);
  // The atlas of the text, its pages looked for in folder.
  std::shared_ptr<const SkeletonAtlas> atlas(const std::string& key, const std::string& text,
                                             const std::string& folder, std::string& error);
  void clear();
  size_t size() const { return data_.size() + atlases_.size(); }

 private:
  template <class T>
  struct Entry {
    std::string text;
    std::shared_ptr<const T> value;
  };
  std::map<std::pair<std::string, double>, Entry<SkeletonData>> data_;
  std::map<std::string, Entry<SkeletonAtlas>> atlases_;
};

}  // namespace eng
