// Unit looks: a job palette lightened or darkened by id so neighbours differ, the figure's
// size by kind, and the hit events placed where the blows land in the motion.
#include "UnitLook.h"

#include <set>

#include "Animations.h"

namespace battleskel {

namespace {
using nlohmann::json;
using skelgen::Rgba;

Rgba shade(Rgba c, int step) {
  auto f = [step](uint8_t v) {
    int x = v + step;
    return static_cast<uint8_t>(x < 0 ? 0 : x > 255 ? 255 : x);
  };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

// Replaces the hit events of one animation.
void setHits(json& animations, const char* name, std::initializer_list<std::pair<double, std::string>> hits) {
  if (!animations.contains(name)) return;
  json& a = animations[name];
  json kept = json::array();
  for (const auto& e : a.value("events", json::array()))
    if (e.value("name", "").rfind("events_", 0) != 0) kept.push_back(e);
  for (const auto& [t, n] : hits) kept.push_back({{"time", t}, {"name", n}});
  a["events"] = kept;
}

void negate(json& obj, const char* key) {
  if (obj.contains(key) && obj[key].is_number()) obj[key] = -obj[key].get<double>();
}
}  // namespace

skelgen::FigureLook figureOf(const Unit& u) {
  static const Rgba jobs[5] = {{150, 150, 150, 255}, {150, 110, 60, 255}, {196, 52, 52, 255},
                               {60, 90, 200, 255},   {50, 160, 80, 255}};
  Rgba body = jobs[u.hType >= 1 && u.hType <= 4 ? u.hType : 0];
  if (u.kind == Kind::Monster) body = {110, static_cast<uint8_t>(70 + (u.id / 20) % 5 * 25), 120, 255};
  if (u.kind == Kind::TreasureBoss) body = {220, 180, 40, 255};
  if (u.kind == Kind::Beast) body = {static_cast<uint8_t>(90 + u.id % 7 * 20), 40, 140, 255};
  int step = (u.id / 5) % 5 * 12 - 24;
  body = shade(body, step);
  double size = u.kind == Kind::Hero ? 1 : u.kind == Kind::Monster ? 0.85 : u.kind == Kind::Beast ? 1.6 : 1.3;
  return {size, body, shade(body, -30), shade({60, 64, 92, 255}, step / 2)};
}

bool facesLeft(const Unit& u) { return u.kind != Kind::Hero; }

json animationsOf(const Unit& u, double size) {
  json a = skelgen::unitAnimations(size);
  // The normal attack strikes at 0.4 s; skills at the height of their swing.
  setHits(a, "attack", {{0.4, "events_attack"}});
  setHits(a, "attack2", {{0.5, "events_attack2"}});
  if (u.kind == Kind::Hero && u.id % 2 == 1)
    setHits(a, "attack3", {{0.45, "events_attack3_1"}, {0.7, "events_attack3_2"}});
  else
    setHits(a, "attack3", {{0.6, "events_attack3"}});
  // Big attacks land as the blade comes down; the bosses' come down twice.
  if (u.kind == Kind::Beast || u.kind == Kind::TreasureBoss)
    setHits(a, "attack1", {{1.0, "events_attack1_1"}, {1.3, "events_attack1_2"}});
  else
    setHits(a, "attack1", {{1.0, "events_attack1"}});
  return a;
}

json eventsOf(const json& animations) {
  std::set<std::string> names;
  for (const auto& [name, a] : animations.items())
    for (const auto& e : a.value("events", json::array())) names.insert(e.value("name", ""));
  json out = json::array();
  for (const auto& n : names) out.push_back(n);
  return out;
}

void mirror(json& skeleton) {
  for (json& bone : skeleton["bones"]) {
    negate(bone, "x");
    negate(bone, "rotation");
  }
  for (auto& [slot, byName] : skeleton["attachments"].items())
    for (auto& [name, a] : byName.items()) {
      negate(a, "x");
      negate(a, "rotation");
      // The torso carries the id: its picture stays readable.
      if (slot != "torso") a["scaleX"] = -a.value("scaleX", 1.0);
    }
  for (auto& [name, anim] : skeleton["animations"].items()) {
    if (!anim.contains("bones")) continue;
    for (auto& [bone, timelines] : anim["bones"].items()) {
      if (timelines.contains("rotate"))
        for (json& k : timelines["rotate"]) negate(k, "angle");
      if (timelines.contains("translate"))
        for (json& k : timelines["translate"]) negate(k, "x");
    }
  }
}

}  // namespace battleskel
