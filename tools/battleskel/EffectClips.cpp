// Effect clips: an orb that swells and turns over its animation, its hit event where the
// attack lands, and the page picture of the orb.
#include "EffectClips.h"

#include <cmath>

#include "Figure.h"

namespace battleskel {

namespace {
using nlohmann::json;
using skelgen::Rgba;
using skelgen::tidy;

constexpr int kSize = 96;

json motion(double duration) {
  return {{"orb",
           {{"scale", json::array({{{"time", 0}, {"x", 0.4}, {"y", 0.4}},
                                   {{"time", tidy(duration / 2)}, {"x", 1.2}, {"y", 1.2}},
                                   {{"time", tidy(duration)}, {"x", 0.8}, {"y", 0.8}}})},
            {"rotate", json::array({{{"time", 0}, {"angle", 0}},
                                    {{"time", tidy(duration)}, {"angle", -180}}})}}}};
}

json animation(double duration, double hitAt, const std::string& hit) {
  json a = {{"duration", tidy(duration)}, {"bones", motion(duration)}};
  if (hitAt >= 0) a["events"] = json::array({{{"time", tidy(hitAt)}, {"name", hit}}});
  return a;
}
}  // namespace

const std::vector<EffectClip>& effectClips() {
  // Clips shown where the targets stand: big attacks that light the field, the two-stage
  // big attack of 103020 (its first stage's event calls the second), one clip per target for
  // 103025, the skill-3 clip of 101080 with its looping follow-up, and 104070's skill 2.
  static const std::vector<EffectClip> clips{
      {"101060_1", "animation_attack1", 0.5, -1, {}, {255, 120, 40, 255}},
      {"101090_1", "animation_attack1", 0.4, -1, {}, {120, 200, 255, 255}},
      {"104060_1", "animation_attack1", 0.4, -1, {}, {160, 255, 120, 255}},
      {"103020_1", "animation_attack1", 0.5, 0.3, {}, {255, 220, 80, 255}},
      {"103020_1_2", "animation_attack1_2", 0.5, -1, {}, {255, 160, 60, 255}},
      {"103025_1", "animation_attack1", 0.5, -1, {}, {200, 120, 255, 255}},
      {"101080_3", "animation_attack3", 0.5, -1, {"animation_attack3_2"}, {80, 220, 220, 255}},
      {"104070_2", "animation_attack2", 0.6, -1, {}, {120, 255, 200, 255}},
  };
  return clips;
}

skelgen::SkeletonFiles buildClip(const EffectClip& clip) {
  skelgen::SkeletonFiles out;
  out.page = skelgen::Canvas(kSize, kSize);
  const double r = kSize / 2.0;
  out.page.fillCircle(r, r, r - 1, {clip.colour.r, clip.colour.g, clip.colour.b, 90});
  out.page.fillCircle(r, r, r * 0.7, {clip.colour.r, clip.colour.g, clip.colour.b, 170});
  out.page.fillCircle(r, r, r * 0.35, {255, 255, 240, 235});
  out.page.fillTriangle(r, 4, r + 10, r, r - 10, r, {255, 255, 255, 200});

  out.atlas = "# Generated: an effect clip's orb.\npage skeleton.png " + std::to_string(kSize) + " " +
              std::to_string(kSize) + "\nregion orb 0 0 " + std::to_string(kSize) + " " +
              std::to_string(kSize) + "\n";
  const std::string hit = "events_" + clip.animation.substr(clip.animation.find('_') + 1);
  json animations = json::object();
  animations[clip.animation] = animation(clip.duration, clip.hitAt, hit);
  for (const auto& name : clip.extra) animations[name] = animation(clip.duration, -1, hit);
  out.skeleton = {
      {"skeleton", {{"x", -r}, {"y", 0}, {"width", kSize}, {"height", kSize}}},
      {"bones", json::array({{{"name", "root"}}, {{"name", "orb"}, {"parent", "root"}, {"y", r}}})},
      {"slots", json::array({{{"name", "orb"}, {"bone", "orb"}, {"attachment", "orb"}}})},
      {"attachments", {{"orb", {{"orb", {{"width", kSize}, {"height", kSize}}}}}}},
      {"events", clip.hitAt >= 0 ? json::array({hit}) : json::array()},
      {"animations", animations}};
  return out;
}

}  // namespace battleskel
