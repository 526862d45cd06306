// Particle files: a property-list dict of named numbers, colours as four-number arrays.
#include "engine/particles/ParticleConfig.h"

#include <cmath>
#include <memory>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/PropertyList.h"

namespace eng {

namespace {

using nlohmann::json;

// Turns property-list text into a range-checked ParticleConfig and remembers the outcome for each
// path. parseParticleConfig parses the text, then reads the keys through one Reader, mostly
// straight into the config's fields; the first bad value ends the parse with its reason, and an
// optional key left out keeps its default. ParticleConfigCache::get loads the text through the
// director and stores failures as well as results, until destroyInstance drops them all.
constexpr int kFormat = 1;
constexpr int kMostParticles = 10000;

struct Reader {
  const json& dict;
  std::string fault;

  // A missing key counts as success and leaves out as it was, so the caller's initial value is the
  // default; both bounds are allowed values.
  bool number(const char* key, double& out, double lo, double hi) {
    auto it = dict.find(key);
    if (it == dict.end()) return true;
    // The type test must come first, because get<double>() throws on a string or an array.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
      fault = std::string(key) + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi);
      return false;
    }
    out = it->get<double>();
    return true;
  }
  bool colour(const char* key, ParticleColor& out) {
    auto it = dict.find(key);
    if (it == dict.end()) return true;
    if (!it->is_array() || it->size() != 4) {
      fault = std::string(key) + " must be four numbers";
      return false;
    }
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
      const json& c = (*it)[i];
      if (!c.is_number() || c.get<double>() < 0 || c.get<double>() > 1) {
        fault = std::string(key) + " must be four numbers from 0 to 1";
        return false;
      }
      v[i] = c.get<double>();
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
};

}  // namespace

std::optional<ParticleConfig> parseParticleConfig(std::string_view xml, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<ParticleConfig> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::string plistError;
  std::optional<json> root = parsePropertyList(xml, &plistError);
  if (!root) return fail(plistError);
  if (!root->is_object()) return fail("the root is not a dict");
  Reader r{*root, {}};
  ParticleConfig c;
  double format = 0, most = 0, seed = 1;
  // format starts at 0, so a file without the key is refused here too.
  if (!r.number("format", format, 0, 1000) || format != kFormat) return fail("format must be 1");
  auto tex = root->find("texture");
  if (tex == root->end() || !tex->is_string() || tex->get<std::string>().empty()) return fail("texture must be a file");
  c.texture = tex->get<std::string>();
  // number() would accept the missing key, so its presence is tested apart.
  if (!root->contains("maxParticles")) return fail("maxParticles is missing");
  const double big = 1e6;
  // && stops at the first failing read, so r.fault names that key. The seed's upper bound is the
  // largest 32-bit unsigned value, which keeps the later cast in range.
  bool ok = r.number("maxParticles", most, 1, kMostParticles) && r.number("emissionRate", c.emissionRate, 0, big) &&
            r.number("duration", c.duration, -1, big) && r.number("life", c.life, 0, big) &&
            r.number("lifeVar", c.lifeVar, 0, big) && r.number("areaVarX", c.areaVar.x, 0, big) &&
            r.number("areaVarY", c.areaVar.y, 0, big) && r.number("speed", c.speed, -big, big) &&
            r.number("speedVar", c.speedVar, 0, big) && r.number("angle", c.angle, -big, big) &&
            r.number("angleVar", c.angleVar, 0, big) && r.number("gravityX", c.gravity.x, -big, big) &&
            r.number("gravityY", c.gravity.y, -big, big) && r.number("startSize", c.startSize, 0, big) &&
            r.number("startSizeVar", c.startSizeVar, 0, big) && r.number("endSize", c.endSize, -1, big) &&
            r.number("endSizeVar", c.endSizeVar, 0, big) && r.colour("startColor", c.startColor) &&
            r.colour("startColorVar", c.startColorVar) && r.colour("endColor", c.endColor) &&
            r.colour("endColorVar", c.endColorVar) && r.number("startSpin", c.startSpin, -big, big) &&
            r.number("startSpinVar", c.startSpinVar, 0, big) && r.number("endSpin", c.endSpin, -big, big) &&
            r.number("endSpinVar", c.endSpinVar, 0, big) && r.number("seed", seed, 0, 4294967295.0);
  if (!ok) return fail(r.fault);
  if (most != std::floor(most) || seed != std::floor(seed)) return fail("maxParticles and seed must be whole numbers");
  // The range check lets through values between -1 and 0, such as -0.5; of the negative values
  // just -1 passes here.
  if (c.duration < 0 && c.duration != -1) return fail("duration must be -1 or not negative");
  c.maxParticles = static_cast<int>(most);
  c.seed = static_cast<std::uint32_t>(seed);
  // Without this, a file that gives startColor alone would fade towards the default white.
  if (!root->contains("endColor")) c.endColor = c.startColor;
  return c;
}

namespace {
std::unique_ptr<ParticleConfigCache> g_cache;
}

ParticleConfigCache& ParticleConfigCache::getInstance() {
  if (!g_cache) g_cache = std::make_unique<ParticleConfigCache>();
  return *g_cache;
}

void ParticleConfigCache::destroyInstance() { g_cache.reset(); }

// The key is the path as given, not the resolved file. The pointer leads into a map node, which
// later insertions do not move, so it holds until destroyInstance.
const ParticleConfig* ParticleConfigCache::get(const std::string& path) {
  auto it = entries_.find(path);
  if (it == entries_.end()) {
    std::optional<ParticleConfig> parsed;
    std::string why = "not found";
    if (auto* d = Director::getInstance())
      if (auto text = d->fileUtils().getStringFromFile(path)) parsed = parseParticleConfig(*text, &why);
    if (!parsed) log::warn("particles: " + path + ": " + why);
    it = entries_.emplace(path, std::move(parsed)).first;
  }
  return it->second ? &*it->second : nullptr;
}

}  // namespace eng
