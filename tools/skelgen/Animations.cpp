// The generated figures' motion. Base animations (stand, walk, win, die) key every bone so that
// they put the figure back together after an attack; attacks and the flinch key what they move.
#include "Animations.h"

#include <initializer_list>
#include <string>

#include "Figure.h"

namespace skelgen {

namespace {
using nlohmann::json;

// Builds the figures' animations as JSON: for each clip a set of bones with timed rotate,
// translate and scale keys, plus events, draw order changes and a duration where a clip needs
// them. Anim is a chained builder whose calls write into one JSON object, which done hands out.
// The public functions assemble named clips from it. Their size argument scales the translations
// alone, so a larger figure moves farther but turns by the same angles.
struct Rot {
  double t, angle;
};
// Serves two channels: offsets that get multiplied by the figure's size in translate, and plain
// factors in scale.
struct Pair {
  double t, x, y;
};

// Each call returns the builder itself, so a clip reads as one chain. Keys are stored in the order
// given and are not sorted, so callers list them by rising time.
class Anim {
 public:
  explicit Anim(double size) : size_(size) {}

  Anim& rotate(const char* bone, std::initializer_list<Rot> keys) {
    // Assigning a fresh array means a second call for the same bone replaces its earlier keys;
    // translate and scale work alike.
    json& list = j_["bones"][bone]["rotate"] = json::array();
    for (const Rot& k : keys) list.push_back({{"time", k.t}, {"angle", k.angle}});
    return *this;
  }
  Anim& translate(const char* bone, std::initializer_list<Pair> keys) {
    // Offsets are written for a figure of size 1: at size 2 an offset of 3 becomes 6 before tidy.
    json& list = j_["bones"][bone]["translate"] = json::array();
    for (const Pair& k : keys)
      list.push_back({{"time", k.t}, {"x", tidy(k.x * size_)}, {"y", tidy(k.y * size_)}});
    return *this;
  }
  Anim& scale(const char* bone, std::initializer_list<Pair> keys) {
    json& list = j_["bones"][bone]["scale"] = json::array();
    for (const Pair& k : keys) list.push_back({{"time", k.t}, {"x", k.x}, {"y", k.y}});
    return *this;
  }
  Anim& event(double t, const char* name) {
    // The list is created by the first push, so a clip without events has no such entry.
    j_["events"].push_back({{"time", t}, {"name", name}});
    return *this;
  }
  // Slots back to front from t on; an empty list returns to the figure's own order.
  Anim& order(double t, std::initializer_list<const char*> slots) {
    json key = {{"time", t}};
    // An empty list leaves "order" out and the key holds just its time. In attack3 the key at 0.15
    // puts the front arm and weapon behind the body, and the bare key at 0.45 undoes it.
    if (slots.size()) key["order"] = slots;
    j_["drawOrder"].push_back(key);
    return *this;
  }
  Anim& duration(double seconds) {
    // Written only for clips that ask for it; the others carry nothing but their keys.
    j_["duration"] = seconds;
    return *this;
  }
  // Every bone the animation leaves alone is held at its setup pose.
  Anim& keyAll() {
    for (const char* bone : kBones) {
      // Looking the bone up creates it when the clip has not touched it. The three channels are
      // then checked one by one, so a bone that has only rotate keys gains rest keys for translate
      // and scale and keeps its own motion.
      json& b = j_["bones"][bone];
      if (!b.contains("rotate")) b["rotate"] = json::array({{{"time", 0}, {"angle", 0}}});
      if (!b.contains("translate"))
        b["translate"] = json::array({{{"time", 0}, {"x", 0}, {"y", 0}}});
      if (!b.contains("scale")) b["scale"] = json::array({{{"time", 0}, {"x", 1}, {"y", 1}}});
    }
    return *this;
  }
  json done() const { return j_; }

 private:
  double size_;
  json j_ = json::object();
};

// A 0.6 s cycle whose last keys equal its first, so it repeats without a jump. Each arm swings
// against the leg on its own side. The hip rises at 0.15 and 0.45, midway between the leg keys,
// which gives one bob per step.
json walk(double s) {
  return Anim(s)
      .rotate("leg_front", {{0, 25}, {0.3, -25}, {0.6, 25}})
      .rotate("leg_back", {{0, -25}, {0.3, 25}, {0.6, -25}})
      .rotate("arm_front", {{0, -20}, {0.3, 20}, {0.6, -20}})
      .rotate("arm_back", {{0, 20}, {0.3, -20}, {0.6, 20}})
      .rotate("torso", {{0, -4}})
      .translate("hip", {{0, 0, 0}, {0.15, 0, 3}, {0.3, 0, 0}, {0.45, 0, 3}, {0.6, 0, 0}})
      .keyAll()
      .done();
}
}  // namespace

// These are the names passed to event in unitAnimations; a new event name there belongs in this
// list too.
json unitEvents() {
  return json::array(
      {"events_attack", "events_attack1", "events_attack2", "events_attack3", "start"});
}

// Builds the clips of a fighting unit, keyed by name. The stand holds the arms at 5 and -5
// degrees, and the attack clips that move an arm start and end it at those angles, so leaving the
// stand and coming back shows no jump. Each hit event shares its time with the strike key, such as
// 0.4 in "attack", so the two have to be moved together.
json unitAnimations(double s) {
  json a = json::object();
  a["walk"] = walk(s);
  // A 1.2 s breathing loop: the torso stretches by 3 percent at 0.6 while the hip sinks slightly,
  // and both are back where they began at the end.
  a["stand"] = Anim(s)
                   .scale("torso", {{0, 1, 1}, {0.6, 1, 1.03}, {1.2, 1, 1}})
                   .rotate("head", {{0, 0}, {0.6, -3}, {1.2, 0}})
                   .rotate("arm_front", {{0, 5}, {0.6, 10}, {1.2, 5}})
                   .rotate("arm_back", {{0, -5}, {0.6, -10}, {1.2, -5}})
                   .translate("hip", {{0, 0, 0}, {0.6, 0, -1.5}, {1.2, 0, 0}})
                   .keyAll()
                   .done();
  // Normal attack: wind back, strike at 0.4 s.
  a["attack"] = Anim(s)
                    .rotate("arm_front", {{0, 5}, {0.25, -50}, {0.4, 110}, {0.55, 100}, {0.8, 5}})
                    .rotate("torso", {{0, 0}, {0.25, 6}, {0.4, -10}, {0.8, 0}})
                    .translate("hip", {{0, 0, 0}, {0.4, 8, 0}, {0.8, 0, 0}})
                    .event(0.4, "events_attack")
                    .done();
  // Big attack: crouch, leap with the blade raised ("start" at the top), slam down at 1.0 s.
  a["attack1"] =
      Anim(s)
          .translate("hip", {{0, 0, 0}, {0.3, 0, -8}, {0.7, 0, 36}, {1.0, 10, 0}, {1.6, 0, 0}})
          .rotate("arm_front", {{0, 5}, {0.3, -60}, {0.7, -170}, {1.0, 100}, {1.3, 100}, {1.6, 5}})
          .rotate("arm_back", {{0, -5}, {0.7, -150}, {1.0, -20}, {1.6, -5}})
          .rotate("torso", {{0, 0}, {0.7, 8}, {1.0, -14}, {1.6, 0}})
          .scale("weapon", {{0, 1, 1}, {0.7, 1.4, 1.4}, {1.0, 1.4, 1.4}, {1.6, 1, 1}})
          .rotate("leg_front", {{0, 0}, {0.3, 20}, {0.7, -10}, {1.0, 15}, {1.6, 0}})
          .rotate("leg_back", {{0, 0}, {0.3, -20}, {0.7, 10}, {1.0, -15}, {1.6, 0}})
          .event(0.5, "start")
          .event(1.0, "events_attack1")
          .done();
  // Skill 2: a lunge and thrust.
  a["attack2"] =
      Anim(s)
          .rotate("arm_front", {{0, 5}, {0.3, 60}, {0.5, 90}, {0.6, 85}, {1.1, 5}})
          .rotate("weapon", {{0, 0}, {0.5, -30}, {1.1, 0}})
          .rotate("torso", {{0, 0}, {0.3, 10}, {0.5, -12}, {1.1, 0}})
          .translate("hip", {{0, 0, 0}, {0.3, -6, 0}, {0.5, 16, 0}, {0.8, 16, 0}, {1.1, 0, 0}})
          .event(0.5, "events_attack2")
          .done();
  // Skill 3: a turning slash; the front arm swings behind the body and back.
  a["attack3"] = Anim(s)
                     .rotate("torso", {{0, 0}, {0.3, 20}, {0.6, -30}, {1.2, 0}})
                     .rotate("arm_front", {{0, 5}, {0.3, -120}, {0.6, 120}, {0.8, 110}, {1.2, 5}})
                     .rotate("arm_back", {{0, -5}, {0.3, 40}, {0.6, -60}, {1.2, -5}})
                     .translate("hip", {{0, 0, 0}, {0.3, 0, 10}, {0.6, 12, 0}, {1.2, 0, 0}})
                     .order(0.15, {"arm_front", "weapon", "arm_back", "leg_back", "leg_front",
                                   "torso", "head"})
                     .order(0.45, {})
                     .event(0.6, "events_attack3")
                     .done();
  // The last keys leave the figure lying down instead of returning it to rest. Motion ends at 1.0
  // while the duration is 1.2, which leaves 0.2 s in the fallen pose.
  a["die"] = Anim(s)
                 .translate("hip", {{0, 0, 0}, {0.4, -6, -10}, {1.0, -24, -40}})
                 .rotate("torso", {{0, 0}, {0.4, 15}, {1.0, 85}})
                 .rotate("head", {{0, 0}, {1.0, 10}})
                 .rotate("arm_front", {{0, 5}, {0.4, 40}, {1.0, 150}})
                 .rotate("arm_back", {{0, -5}, {1.0, 120}})
                 .rotate("leg_front", {{0, 0}, {1.0, 70}})
                 .rotate("leg_back", {{0, 0}, {1.0, 80}})
                 .duration(1.2)
                 .keyAll()
                 .done();
  // Both arms stay raised through a 1 s loop. The hop takes up the first half, with its top at
  // 0.25, and the hip rests for the second.
  a["win"] = Anim(s)
                 .rotate("arm_front", {{0, -160}, {0.5, -170}, {1.0, -160}})
                 .rotate("arm_back", {{0, -150}, {0.5, -160}, {1.0, -150}})
                 .translate("hip", {{0, 0, 0}, {0.25, 0, 12}, {0.5, 0, 0}, {1.0, 0, 0}})
                 .keyAll()
                 .done();
  // A quick jerk back within 0.1 s and a slower return by 0.45. The arms and legs have no keys, so
  // this clip does not reset them.
  a["suffer_attack"] = Anim(s)
                           .rotate("torso", {{0, 0}, {0.1, 14}, {0.45, 0}})
                           .rotate("head", {{0, 0}, {0.1, 10}, {0.45, 0}})
                           .translate("hip", {{0, 0, 0}, {0.1, -8, 0}, {0.45, 0, 0}})
                           .done();
  // Held stances that some skills loop after their clip.
  a["attack2_2"] = Anim(s)
                       .rotate("arm_front", {{0, 70}, {0.4, 80}, {0.8, 70}})
                       .rotate("torso", {{0, -8}, {0.4, -10}, {0.8, -8}})
                       .done();
  // Holds the blade up near the top pose of "attack1", where the arm is at -170 and the weapon at
  // 1.4 times its size. Both sway around such values and end where they started, so the clip can
  // repeat.
  a["attack1_1"] = Anim(s)
                       .rotate("arm_front", {{0, -150}, {0.4, -165}, {0.8, -150}})
                       .scale("weapon", {{0, 1.3, 1.3}, {0.4, 1.45, 1.45}, {0.8, 1.3, 1.3}})
                       .done();
  return a;
}

// Uses the same walk as the full set, so a change to it reaches both.
json walkOnly(double s) { return json{{"walk", walk(s)}}; }

// One slow 2 s loop under the name "animation", with equal first and last keys. keyAll gives the
// legs, torso and weapon rest keys, since the clip itself moves only the arms, head and hip.
json recruitIdle(double s) {
  return json{{"animation", Anim(s)
                                .rotate("arm_front", {{0, 10}, {1.0, 35}, {2.0, 10}})
                                .rotate("arm_back", {{0, -10}, {1.0, -30}, {2.0, -10}})
                                .rotate("head", {{0, 0}, {1.0, 6}, {2.0, 0}})
                                .translate("hip", {{0, 0, 0}, {1.0, 0, 4}, {2.0, 0, 0}})
                                .keyAll()
                                .done()}};
}

}  // namespace skelgen
