// Sheets in the property-list form: "frames" (name -> region) and "metadata" (format, texture).
// Formats 0 to 3 name their keys differently; the geometry strings read "{{x,y},{w,h}}".
#include "engine/texture/SpriteFrameCache.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/PropertyList.h"
#include "engine/texture/ResourceFiles.h"
#include "engine/texture/TextureCache.h"

namespace eng {

namespace {
// Fills one shared table of named frames from property-list sheets. A sheet is read and parsed,
// paired with a texture, and passed to addFrames, which picks the key names by the sheet's format
// and has frameOf check each region against the texture. Lookups afterwards need only the frame's
// name. An unreadable frame is counted and skipped, while an unreadable sheet fails the call.
std::unique_ptr<SpriteFrameCache> g_frames;

using json = nlohmann::json;

// Pulls every number out of a geometry string: "{{1,2},{3,4}}" gives 1 2 3 4.
std::vector<double> numbers(const std::string& s) {
  std::vector<double> out;
  const char* p = s.c_str();
  while (*p) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
      char* end = nullptr;
      double v = std::strtod(p, &end);
      // A lone "-" or "." starts no number and strtod stays put; without this step the loop would
      // never end.
      if (end == p) {
        ++p;
        continue;
      }
      out.push_back(v);
      p = end;
    } else {
      ++p;
    }
  }
  return out;
}

std::optional<Rect> rectOf(const json& v) {
  if (!v.is_string()) return std::nullopt;
  auto n = numbers(v.get<std::string>());
  // Exactly four numbers are needed, so a truncated or overlong string is refused, not partly
  // used.
  if (n.size() != 4) return std::nullopt;
  return Rect{n[0], n[1], n[2], n[3]};
}

std::optional<Vec2> pairOf(const json& v) {
  if (!v.is_string()) return std::nullopt;
  auto n = numbers(v.get<std::string>());
  if (n.size() != 2) return std::nullopt;
  return Vec2{n[0], n[1]};
}

double num(const json& d, const char* key) {
  auto it = d.find(key);
  // A missing key or one of another type reads as 0, so a format 0 frame without a width falls to
  // the size check in frameOf.
  return it != d.end() && it->is_number() ? it->get<double>() : 0.0;
}

bool flag(const json& d, const char* key) {
  auto it = d.find(key);
  return it != d.end() && it->is_boolean() && it->get<bool>();
}

// One frame entry of a given format; nothing when its geometry is unreadable.
Ptr<SpriteFrame> frameOf(const json& d, int format, const Ptr<Texture2D>& tex) {
  if (!d.is_object()) return nullptr;
  Rect rect;
  Vec2 offset;
  Size original;
  bool rotated = false;
  if (format == 0) {
    rect = {num(d, "x"), num(d, "y"), num(d, "width"), num(d, "height")};
    offset = {num(d, "offsetX"), num(d, "offsetY")};
    original = {num(d, "originalWidth"), num(d, "originalHeight")};
  } else {
    const char* rectKey = format == 3 ? "textureRect" : "frame";
    const char* offKey = format == 3 ? "spriteOffset" : "offset";
    const char* sizeKey = format == 3 ? "spriteSourceSize" : "sourceSize";
    // A missing key yields a null value, which rectOf refuses. Only the rectangle is required: the
    // offset falls back to zero and the original size to the region's own.
    auto r = rectOf(d.value(rectKey, json()));
    if (!r) return nullptr;
    rect = *r;
    offset = pairOf(d.value(offKey, json())).value_or(Vec2{});
    auto s = pairOf(d.value(sizeKey, json()));
    original = s ? Size{s->x, s->y} : rect.size;
    rotated = flag(d, format == 3 ? "textureRotated" : "rotated");
  }
  if (original.width <= 0 || original.height <= 0) original = rect.size;
  // A region that leaves its texture would read outside the pixels.
  double w = rotated ? rect.size.height : rect.size.width;
  double h = rotated ? rect.size.width : rect.size.height;
  // rect holds the upright size, so a turned region covers its height across and its width down.
  // {10, 20, 30, 50} turned spans x 10 to 60 and y 20 to 50 and fits a 64 by 64 texture; unturned
  // it would reach y 70 and be refused.
  if (rect.size.width <= 0 || rect.size.height <= 0 || rect.minX() < 0 || rect.minY() < 0 ||
      rect.minX() + w > tex->width() || rect.minY() + h > tex->height())
    return nullptr;
  return SpriteFrame::create(tex, rect, rotated, offset, original);
}

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  // The slash is kept so a file name can be appended directly: "ui/main.plist" gives "ui/".
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool addFrames(std::map<std::string, Ptr<SpriteFrame>, std::less<>>& frames, const json& root,
               const Ptr<Texture2D>& tex, const std::string& sheet) {
  // contains must come before root["frames"], since indexing a const object by a missing key is
  // undefined in this JSON library.
  if (!root.is_object() || !root.contains("frames") || !root["frames"].is_object()) {
    log::error("sprite sheet \"" + sheet + "\" has no frames");
    return false;
  }
  // Sheets without metadata, or without a numeric format in it, are read as format 0.
  int format = 0;
  if (auto m = root.find("metadata"); m != root.end() && m->is_object())
    format = static_cast<int>(num(*m, "format"));
  if (format < 0 || format > 3) {
    log::error("sprite sheet \"" + sheet + "\": unknown format " + std::to_string(format));
    return false;
  }
  int bad = 0;
  for (auto& [name, entry] : root["frames"].items()) {
    // A good entry replaces a frame of the same name from an earlier sheet; a bad one leaves the
    // earlier frame in place. The result is true even if entries were skipped.
    if (auto f = frameOf(entry, format, tex))
      frames[name] = f;
    else
      ++bad;
  }
  if (bad) log::warn("sprite sheet \"" + sheet + "\": " + std::to_string(bad) + " unreadable frames skipped");
  return true;
}

std::optional<json> readSheet(const std::string& plistPath) {
  auto bytes = readResource(plistPath);
  if (!bytes) {
    log::error("sprite sheet \"" + plistPath + "\" not found");
    return std::nullopt;
  }
  std::string why;
  auto v = parsePropertyList(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
  if (!v) log::error("sprite sheet \"" + plistPath + "\": " + why);
  return v;
}
}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
  // Created on first use, and again after destroyInstance, which ends the life of references
  // handed out before.
  if (!g_frames) g_frames = std::make_unique<SpriteFrameCache>();
  return *g_frames;
}

void SpriteFrameCache::destroyInstance() { g_frames.reset(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
  auto root = readSheet(plistPath);
  if (!root) return false;
  std::string texturePath;
  if (auto m = root->find("metadata"); m != root->end() && m->is_object()) {
    auto t = m->value("textureFileName", json());
    // The second key is tried only when the first is not a string. An empty name leaves
    // texturePath empty, so the name is taken from the sheet below.
    if (!t.is_string()) t = m->value("realTextureFileName", json());
    if (t.is_string() && !t.get<std::string>().empty()) texturePath = folderOf(plistPath) + t.get<std::string>();
  }
  if (texturePath.empty()) {
    auto dot = plistPath.rfind('.');
    // "ui/main.plist" gives "ui/main.png".
    texturePath = (dot == std::string::npos ? plistPath : plistPath.substr(0, dot)) + ".png";
  }
  return addFrames(frames_, *root, TextureCache::getInstance().addImage(texturePath), plistPath);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath) {
  auto root = readSheet(plistPath);
  if (!root) return false;
  // The path is used as given, not joined to the sheet's folder.
  return addFrames(frames_, *root, TextureCache::getInstance().addImage(texturePath), plistPath);
}

bool SpriteFrameCache::addSpriteFramesWithText(const std::string& plistText, const Ptr<Texture2D>& texture,
                                               const std::string& sheetName) {
  // frameOf compares regions with the texture's size, so there is nothing to build without one.
  if (!texture) return false;
  std::string why;
  auto root = parsePropertyList(plistText, &why);
  if (!root) {
    log::error("sprite sheet \"" + sheetName + "\": " + why);
    return false;
  }
  return addFrames(frames_, *root, texture, sheetName);
}

void SpriteFrameCache::addSpriteFrame(const Ptr<SpriteFrame>& frame, const std::string& name) {
  // A frame already under this name is replaced; a null frame is ignored and does not clear the
  // entry.
  if (frame) frames_[name] = frame;
}

Ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  // find leaves the table unchanged on a miss, where indexing would add a null entry that
  // spriteFrameExists then counts.
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second;
}

}  // namespace eng
