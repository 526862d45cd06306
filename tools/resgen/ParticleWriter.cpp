// Particle files as property-list text, every number written the same way on every run.
#include "tools/resgen/ParticleWriter.h"

#include <array>
#include <cstdio>
#include <stdexcept>

namespace resgen {

namespace {

// Builds the text of a particle file from two fixed recipes, glow and stars, in which only the
// texture, the tint and the seed vary between items. makeParticleFile checks the settings, picks
// the tint by type, collects the lines made by num and colour in one body and wraps it at the end.
// No clock or random source goes in, so a rebuild can find the file unchanged. Tint holds its
// channels as fractions of 1, not as bytes.
struct Tint {
  double r, g, b;
};

// Tank gold, physical red, mage blue, healer green.
constexpr std::array<Tint, 4> kTints{{{1.0, 0.78, 0.3}, {1.0, 0.45, 0.35}, {0.45, 0.7, 1.0}, {0.5, 1.0, 0.6}}};

std::string num(const char* key, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return std::string("  <key>") + key + "</key><real>" + buf + "</real>\n";
}

// Alpha comes separately from the tint, so one tint can serve both the visible start and the faded
// end.
std::string colour(const char* key, Tint t, double a) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "<array><real>%.3f</real><real>%.3f</real><real>%.3f</real><real>%.3f</real></array>",
                t.r, t.g, t.b, a);
  return std::string("  <key>") + key + "</key>" + buf + "\n";
}

}  // namespace

std::string makeParticleFile(const Item& item) {
  const std::string style = item.get("style");
  const std::string texture = item.get("texture");
  if (texture.empty()) throw std::runtime_error("particles need texture=");
  int type = 1;
  try {
    // A missing type counts as 1, but type= with nothing after it reaches std::stoi as an empty
    // string and throws.
    type = std::stoi(item.get("type", "1"));
  } catch (const std::exception&) {
    throw std::runtime_error("type must be 1-4");
  }
  // Keeps the index below within kTints: type 4 reads slot 3, and a number outside 1 to 4 is
  // treated as 1.
  if (type < 1 || type > 4) type = 1;
  const Tint tint = kTints[static_cast<std::size_t>(type - 1)];
  std::string body;
  body += "  <key>format</key><integer>1</integer>\n";
  body += "  <key>texture</key><string>" + texture + "</string>\n";
  if (style == "glow") {
    body += "  <key>maxParticles</key><integer>40</integer>\n";
    body += num("emissionRate", 24) + num("duration", -1) + num("life", 2.5) + num("lifeVar", 0.5);
    body += num("areaVarX", 90) + num("areaVarY", 90) + num("speed", 12) + num("speedVar", 8);
    body += num("angle", 90) + num("angleVar", 180);
    body += num("startSize", 64) + num("startSizeVar", 16) + num("endSize", 24) + num("endSizeVar", 8);
    body += colour("startColor", tint, 0.55) + colour("endColor", tint, 0);
    body += colour("startColorVar", {0.1, 0.1, 0.1}, 0.1);
    body += num("startSpin", 0) + num("startSpinVar", 0);
    // Gives seeds 8 to 11 here and 4 to 7 for stars, so no two pairs of style and type share one.
    body += "  <key>seed</key><integer>" + std::to_string(7 + type) + "</integer>\n";
  } else if (style == "stars") {
    body += "  <key>maxParticles</key><integer>30</integer>\n";
    body += num("emissionRate", 20) + num("duration", -1) + num("life", 2) + num("lifeVar", 0.4);
    body += num("areaVarX", 80) + num("areaVarY", 6) + num("speed", 60) + num("speedVar", 20);
    body += num("angle", 90) + num("angleVar", 12) + num("gravityY", -8);
    body += num("startSize", 18) + num("startSizeVar", 6) + num("endSize", 6);
    // Stars start white and take on the tint only towards the end, unlike the glow, which has it
    // throughout.
    body += colour("startColor", {1, 1, 1}, 1) + colour("endColor", tint, 0);
    body += "  <key>seed</key><integer>" + std::to_string(3 + type) + "</integer>\n";
  } else {
    throw std::runtime_error("style must be glow or stars");
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

}  // namespace resgen
