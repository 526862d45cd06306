// The key-value store. A damaged file reads as empty; it is moved aside to "<file>.damaged"
// before the next write replaces it, so a repair by hand stays possible.
#include "engine/platform/UserDefault.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/platform/AtomicWrite.h"
#include "engine/platform/FileUtils.h"

namespace eng {

UserDefault::UserDefault(const FileUtils& files)
    : UserDefault(files.getWritablePath() + kFileName) {}

UserDefault::UserDefault(std::string filePath) : path_(std::move(filePath)) { load(); }

void UserDefault::load() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // first run: no file yet
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    log::error("key-value store " + path_ + " is damaged; reading it as empty");
    damaged_ = true;
    return;
  }
  values_ = std::move(parsed);
}

std::string UserDefault::getStringForKey(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return "";
  if (!it->is_string()) {
    log::warn("key-value entry " + key + " is not a string; reading it as \"\"");
    return "";
  }
  return it->get<std::string>();
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
  values_[key] = value;
  if (damaged_) {
    std::string aside = path_ + ".damaged";
    if (std::rename(path_.c_str(), aside.c_str()) == 0)
      log::warn("damaged key-value store kept as " + aside);
    damaged_ = false;
  }
  std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!writeFileAtomically(path_, text)) {
    log::error("key-value store " + path_ + " not saved");
    return false;
  }
  return true;
}

}  // namespace eng
