// File utilities: search-path resolution over std::filesystem.
#include "engine/platform/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/AtomicWrite.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/XdgPaths.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// Resolves names to files against an ordered list of folders and reads or writes them whole.
// Folders are brought to text ending in "/", so a path is made by joining strings. Search entries
// stay as given and are resolved on use by resolveFolder, so a new root also moves the relative
// ones. Reads go through fullPathForFilename; relative writes go under the writable folder
// instead, which the search list does not include by itself.
std::string asFolder(const std::string& path) {
  std::string p = path.empty() ? std::string(".") : path;
  if (p.front() != '/') {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (!ec) p = abs.lexically_normal().string();
  }
  if (p.back() != '/') p += '/';
  return p;
}

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool isRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

FileUtils::FileUtils()
    : root_(asFolder(".")), writable_(userDataFolder(kDefaultAppFolder)), searchPaths_{""} {}

void FileUtils::setDefaultResourceRootPath(const std::string& root) {
  root_ = asFolder(root);
  ++generation_;
}

void FileUtils::setWritablePath(const std::string& path) { writable_ = asFolder(path); }

// With root "/app/", "ui" becomes "/app/ui/" and "" the root itself.
std::string FileUtils::resolveFolder(const std::string& entry) const {
  if (entry.empty()) return root_;
  if (entry.front() == '/') return entry.back() == '/' ? entry : entry + "/";
  std::string p = root_ + entry;
  if (p.back() != '/') p += '/';
  return p;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  ++generation_;
  if (front)
    searchPaths_.insert(searchPaths_.begin(), path);
  else
    searchPaths_.push_back(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_ = paths;
  ++generation_;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::vector<std::string> out;
  out.reserve(searchPaths_.size());
  for (const auto& e : searchPaths_) out.push_back(resolveFolder(e));
  return out;
}

// The text is rebuilt only after a generation_ change; contextGeneration_ starts at 0 and
// generation_ at 1, so the first call builds it. Code that changes root_ or searchPaths_ must
// raise generation_, or a stale text comes back.
const std::string& FileUtils::lookupContext() const {
  if (contextGeneration_ != generation_) {
    context_ = root_;
    for (const auto& e : searchPaths_) context_ += '\n' + resolveFolder(e);
    contextGeneration_ = generation_;
  }
  return context_;
}

// The disk is asked again at each call and nothing is remembered; a folder with the name does not
// match.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return "";
  if (name.front() == '/') return isRegularFile(name) ? name : "";
  for (const auto& e : searchPaths_) {
    std::string candidate = resolveFolder(e) + name;
    if (isRegularFile(candidate)) return candidate;
  }
  return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
  return !fullPathForFilename(name).empty();
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
  std::string path = fullPathForFilename(name);
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  // An empty file gives an empty string, not nullopt.
  return data;
}

bool FileUtils::writeStringToFile(std::string_view data, const std::string& path) const {
  if (path.empty()) return false;
  return writeFileAtomically(path.front() == '/' ? path : writable_ + path, data);
}

std::optional<nlohmann::json> FileUtils::getValueMapFromFile(const std::string& name) const {
  std::optional<std::string> text = getStringFromFile(name);
  if (!text) {
    log::warn("property list not found: " + name);
    return std::nullopt;
  }
  std::string why;
  std::optional<nlohmann::json> value = parsePropertyList(*text, &why);
  if (!value) log::error("property list " + name + " unreadable: " + why);
  return value;
}

}  // namespace eng
