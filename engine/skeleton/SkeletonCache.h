// Parsed skeleton files shared by every node made from them, so a battle's units and waves read
// each hero's files once; an entry is used again only while its file's text is unchanged. While
// the game runs (a director lives) under the same root and search paths, a pair of files once
// read is not read again: the game's resources do not change under it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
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
  struct Files {
    std::shared_ptr<const SkeletonData> data;
    std::shared_ptr<const SkeletonAtlas> atlas;
  };
  // The files of the names as given, when they were read under this lookup context.
  const Files* checked(const std::string& json, const std::string& atlas, double scale,
                       const std::string& context) const;
  void markChecked(const std::string& json, const std::string& atlas, double scale,
                   const std::string& context, Files files);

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
  struct Checked {
    std::string context;
    Files files;
  };
  std::map<std::tuple<std::string, std::string, double>, Checked> checked_;
};

}  // namespace eng
