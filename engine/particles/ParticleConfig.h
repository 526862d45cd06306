// A particle system's description as read from our property-list file (docs/particle-format.md),
// and the cache that reads each file once; a missing or damaged file is logged once and gives
// nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

// A colour with straight components 0-1.
struct ParticleColor {
  double r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
  std::string texture;       // a sprite-frame name or a file
  int maxParticles = 0;      // alive at once
  double emissionRate = 0;   // particles a second
  double duration = -1;      // seconds of emission; -1 endless
  double life = 1, lifeVar = 0;
  Vec2 areaVar;              // the start area's half width and half height around the origin
  double speed = 0, speedVar = 0;
  double angle = 90, angleVar = 0;  // degrees, 0 to the right, 90 up
  Vec2 gravity;              // points a second, squared
  double startSize = 16, startSizeVar = 0;
  double endSize = -1, endSizeVar = 0;  // -1: the start size throughout
  ParticleColor startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
  double startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees, clockwise
  std::uint32_t seed = 1;
};

// Reads the text of a particle file; the reason in *error when it is not one.
std::optional<ParticleConfig> parseParticleConfig(std::string_view xml, std::string* error = nullptr);

class ParticleConfigCache {
 public:
  static ParticleConfigCache& getInstance();
  static void destroyInstance();

  // The description of the file found through the director's search paths; null (logged the
  // first time) for a missing or damaged file.
  const ParticleConfig* get(const std::string& path);

 private:
  std::map<std::string, std::optional<ParticleConfig>, std::less<>> entries_;
};

}  // namespace eng
