// The "skeleton.json" reader: every reference is checked, so a loaded description is safe to use.
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/skeleton/Skeleton.h"

namespace eng {

namespace {
using nlohmann::json;

// Turns JSON text into a SkeletonData by reading bones, slots, event names and animations in that
// order, because later steps look up names that earlier ones stored. Small helpers fetch one field
// and check its type; a broken rule throws a Bad whose text tells the place, and
// readSkeletonJson() turns the exception into an error string. Names of bones and slots become
// indexes here, so users of the description can index its vectors directly. Lengths and offsets
// are multiplied by the load scale on the way in, while angles and scale factors stay as written.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Seconds; keeps every time far inside the microsecond range.
constexpr double kLongest = 1e6;

// The fallback stands in only for an absent key; a null written in the file is not a number and
// throws.
double number(const json& j, const char* key, double fallback, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) throw Bad(where + ": \"" + key + "\" is not a number");
  return it->get<double>();
}

// Here a written null counts as absent, unlike in number(). For an optional key the caller gets an
// empty string and cannot tell absent from empty.
std::string text(const json& j, const char* key, const std::string& where, bool required) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) {
    if (required) throw Bad(where + ": \"" + key + "\" is missing");
    return {};
  }
  if (!it->is_string()) throw Bad(where + ": \"" + key + "\" is not a text");
  return it->get<std::string>();
}

const json& member(const json& j, const char* key, json::value_t type, const std::string& where) {
  // Stands for an absent member. A null json value has size 0 and iterates as empty, so callers
  // may loop over the result without a test. It is static because a reference to it is returned.
  static const json none;
  auto it = j.find(key);
  if (it == j.end()) return none;
  // A member written as null fails here too, since its type is null and not the one asked for.
  if (it->type() != type) throw Bad(where + ": \"" + key + "\" has the wrong type");
  return *it;
}

// A key without a time lies at 0. Both ends of the range are allowed, and the check comes before
// the conversion so that a huge number never reaches toMicros().
Micros keyTime(const json& k, const std::string& where) {
  double t = number(k, "time", 0, where);
  if (t < 0 || t > kLongest) throw Bad(where + ": time out of range");
  return toMicros(t);
}

Curve curve(const json& k, const std::string& where) {
  std::string c = text(k, "curve", where, false);
  if (c.empty() || c == "linear") return Curve::Linear;
  if (c == "stepped") return Curve::Stepped;
  throw Bad(where + ": unknown curve \"" + c + "\"");
}

// Bones are appended in file order and a parent must already be in the list. That rules out
// cycles, and means a single forward pass meets each parent before its children.
void readBones(const json& root, double scale, SkeletonData& d) {
  const json& bones = member(root, "bones", json::value_t::array, "bones");
  for (size_t i = 0; i < bones.size(); ++i) {
    const json& b = bones[i];
    std::string where = "bone " + std::to_string(i);
    if (!b.is_object()) throw Bad(where + " is not an object");
    BoneData bd;
    bd.name = text(b, "name", where, true);
    where = "bone \"" + bd.name + "\"";
    // findBone() returns the first match, so a second bone of the same name could never be reached
    // by name.
    if (d.findBone(bd.name) >= 0) throw Bad(where + " appears twice");
    std::string parent = text(b, "parent", where, false);
    if (!parent.empty()) {
      // The bone itself is not in the list yet, so naming itself as parent fails like naming a
      // later one.
      bd.parent = d.findBone(parent);
      if (bd.parent < 0) throw Bad(where + ": parent \"" + parent + "\" is not an earlier bone");
    }
    // At a load scale of 0.5 an x of 40 is stored as 20, while a rotation of 90 stays 90.
    bd.x = number(b, "x", 0, where) * scale;
    bd.y = number(b, "y", 0, where) * scale;
    bd.rotation = number(b, "rotation", 0, where);
    bd.scaleX = number(b, "scaleX", 1, where);
    bd.scaleY = number(b, "scaleY", 1, where);
    bd.length = number(b, "length", 0, where) * scale;
    d.bones.push_back(std::move(bd));
  }
}

// Needs the bones to be read already. Attachments sit in a separate object keyed by slot name, and
// each slot collects its own before the one it shows is looked up.
void readSlots(const json& root, double scale, SkeletonData& d) {
  const json& slots = member(root, "slots", json::value_t::array, "slots");
  const json& attachments = member(root, "attachments", json::value_t::object, "attachments");
  for (size_t i = 0; i < slots.size(); ++i) {
    const json& s = slots[i];
    std::string where = "slot " + std::to_string(i);
    if (!s.is_object()) throw Bad(where + " is not an object");
    SlotData sd;
    sd.name = text(s, "name", where, true);
    where = "slot \"" + sd.name + "\"";
    if (d.findSlot(sd.name) >= 0) throw Bad(where + " appears twice");
    std::string bone = text(s, "bone", where, true);
    sd.bone = d.findBone(bone);
    if (sd.bone < 0) throw Bad(where + ": no bone \"" + bone + "\"");
    std::string color = text(s, "color", where, false);
    if (!color.empty()) {
      // Checked before converting because std::stoul stops quietly at the first bad character:
      // "1g" would be read as 1.
      if (color.size() != 8 ||
          color.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw Bad(where + ": colour must be eight hex digits rrggbbaa");
      // Reads the two digits that start at the given position; "ff8000ff" gives r 255, g 128, b 0
      // and a 255.
      auto byte = [&](size_t at) {
        return static_cast<uint8_t>(std::stoul(color.substr(at, 2), nullptr, 16));
      };
      sd.r = byte(0), sd.g = byte(2), sd.b = byte(4), sd.a = byte(6);
    }
    if (!attachments.is_null() && attachments.contains(sd.name)) {
      const json& list = attachments[sd.name];
      if (!list.is_object()) throw Bad("attachments of " + where + " are not an object");
      for (auto it = list.begin(); it != list.end(); ++it) {
        std::string aw = "attachment \"" + it.key() + "\" of " + where;
        if (!it->is_object()) throw Bad(aw + " is not an object");
        RegionAttachment r;
        r.name = it.key();
        r.region = text(*it, "region", aw, false);
        // An attachment that names no region shows the region that has its own name.
        if (r.region.empty()) r.region = r.name;
        r.x = number(*it, "x", 0, aw) * scale;
        r.y = number(*it, "y", 0, aw) * scale;
        r.rotation = number(*it, "rotation", 0, aw);
        r.scaleX = number(*it, "scaleX", 1, aw);
        r.scaleY = number(*it, "scaleY", 1, aw);
        r.width = number(*it, "width", 0, aw) * scale;
        r.height = number(*it, "height", 0, aw) * scale;
        if (r.width < 0 || r.height < 0) throw Bad(aw + ": negative size");
        sd.attachments.push_back(std::move(r));
      }
    }
    std::string shown = text(s, "attachment", where, false);
    // Without a name the slot keeps attachment -1 and shows nothing. Otherwise the name becomes a
    // position in this slot's own list, so that list must not be reordered afterwards.
    if (!shown.empty()) {
      auto it = std::find_if(sd.attachments.begin(), sd.attachments.end(),
                             [&](const RegionAttachment& r) { return r.name == shown; });
      if (it == sd.attachments.end()) throw Bad(where + ": no attachment \"" + shown + "\"");
      sd.attachment = static_cast<int>(it - sd.attachments.begin());
    }
    d.slots.push_back(std::move(sd));
  }
  // The loop above starts from the slots and would pass over attachments filed under a misspelt
  // slot name, so the names are checked from this side as well.
  if (!attachments.is_null())
    for (auto it = attachments.begin(); it != attachments.end(); ++it)
      if (d.findSlot(it.key()) < 0)
        throw Bad("attachments name an unknown slot \"" + it.key() + "\"");
}

// Returns at least one key, with strictly rising times; BoneTimeline::valueAt() depends on that
// order. Absent values default to no change: 0 for angles and offsets, 1 for scale factors.
std::vector<Key> readKeys(const json& list, BoneTimeline::Kind kind, double scale,
                          const std::string& where) {
  if (!list.is_array() || list.empty()) throw Bad(where + " must be a list of keys");
  std::vector<Key> keys;
  for (const json& k : list) {
    if (!k.is_object()) throw Bad(where + ": a key is not an object");
    Key key;
    key.time = keyTime(k, where);
    key.curve = curve(k, where);
    switch (kind) {
      case BoneTimeline::Kind::Rotate:
        key.a = number(k, "angle", 0, where);
        break;
      case BoneTimeline::Kind::Translate:
        key.a = number(k, "x", 0, where) * scale;
        key.b = number(k, "y", 0, where) * scale;
        break;
      case BoneTimeline::Kind::Scale:
        key.a = number(k, "x", 1, where);
        key.b = number(k, "y", 1, where);
        break;
    }
    // Equal times are refused as well, so two neighbouring keys always have a span above zero to
    // divide by.
    if (!keys.empty() && key.time <= keys.back().time) throw Bad(where + ": key times must rise");
    keys.push_back(key);
  }
  return keys;
}

// Needs the bones, slots and event names in d to be complete, since all references are resolved
// against them.
SkeletonAnimation readAnimation(const std::string& name, const json& a, double scale,
                        const SkeletonData& d) {
  std::string where = "animation \"" + name + "\"";
  if (!a.is_object()) throw Bad(where + " is not an object");
  SkeletonAnimation anim;
  anim.name = name;
  // The latest time of any key, draw order or event seen so far; it checks or supplies the
  // duration at the end.
  Micros last = 0;

  const json& bones = member(a, "bones", json::value_t::object, where);
  if (!bones.is_null()) {
    for (auto it = bones.begin(); it != bones.end(); ++it) {
      int bone = d.findBone(it.key());
      std::string bw = where + ", bone \"" + it.key() + "\"";
      if (bone < 0) throw Bad(bw + ": no such bone");
      if (!it->is_object()) throw Bad(bw + " is not an object");
      static constexpr std::pair<const char*, BoneTimeline::Kind> kinds[] = {
          {"rotate", BoneTimeline::Kind::Rotate},
          {"translate", BoneTimeline::Kind::Translate},
          {"scale", BoneTimeline::Kind::Scale}};
      for (auto t = it->begin(); t != it->end(); ++t) {
        auto k = std::find_if(std::begin(kinds), std::end(kinds),
                              [&](const auto& p) { return t.key() == p.first; });
        if (k == std::end(kinds)) throw Bad(bw + ": unknown timeline \"" + t.key() + "\"");
        BoneTimeline tl;
        tl.bone = bone;
        tl.kind = k->second;
        tl.keys = readKeys(*t, tl.kind, scale, bw + " " + t.key());
        // Times rise within a timeline, so its last key is its latest.
        last = std::max(last, tl.keys.back().time);
        anim.timelines.push_back(std::move(tl));
      }
    }
  }

  const json& order = member(a, "drawOrder", json::value_t::array, where);
  for (const json& k : order) {
    std::string ow = where + ", draw order";
    if (!k.is_object()) throw Bad(ow + ": a key is not an object");
    DrawOrderKey key;
    key.time = keyTime(k, ow);
    const json& slots = member(k, "order", json::value_t::array, ow);
    // A key without "order" keeps the list empty, which means the setup order. A written list has
    // to be complete, so an empty one fails as soon as the skeleton has slots.
    if (!slots.is_null()) {
      std::vector<bool> seen(d.slots.size(), false);
      for (const json& s : slots) {
        // An entry that is not a string takes the same path as an unknown name and is reported
        // with its JSON text.
        int slot = s.is_string() ? d.findSlot(s.get<std::string>()) : -1;
        if (slot < 0) throw Bad(ow + ": " + s.dump() + " is not a slot");
        if (seen[static_cast<size_t>(slot)]) throw Bad(ow + ": slot " + s.dump() + " twice");
        seen[static_cast<size_t>(slot)] = true;
        key.order.push_back(slot);
      }
      // No slot occurs twice, so an equal count proves that the list is a full permutation of the
      // slots.
      if (key.order.size() != d.slots.size())
        throw Bad(ow + ": an order must name every slot once");
    }
    if (!anim.drawOrder.empty() && key.time <= anim.drawOrder.back().time)
      throw Bad(ow + ": key times must rise");
    last = std::max(last, key.time);
    anim.drawOrder.push_back(std::move(key));
  }

  const json& events = member(a, "events", json::value_t::array, where);
  for (const json& k : events) {
    std::string ew = where + ", events";
    if (!k.is_object()) throw Bad(ew + ": a key is not an object");
    EventKey key;
    key.time = keyTime(k, ew);
    key.name = text(k, "name", ew, true);
    if (std::find(d.events.begin(), d.events.end(), key.name) == d.events.end())
      throw Bad(ew + ": event \"" + key.name + "\" is not declared");
    last = std::max(last, key.time);
    anim.events.push_back(std::move(key));
  }
  // Events may be written in any order, unlike keys. The sort is stable so that events at the same
  // time keep their file order.
  std::stable_sort(anim.events.begin(), anim.events.end(),
                   [](const EventKey& x, const EventKey& y) { return x.time < y.time; });

  // A written duration may run past the last key, to hold the final pose, but may not cut a key
  // off. Without one the animation ends at its last key, or has duration 0 if it has none.
  if (a.contains("duration")) {
    double seconds = number(a, "duration", 0, where);
    if (seconds < 0 || seconds > kLongest) throw Bad(where + ": duration out of range");
    anim.duration = toMicros(seconds);
    if (anim.duration < last) throw Bad(where + ": a key lies after the duration");
  } else {
    anim.duration = last;
  }
  return anim;
}
}  // namespace

// Does not let a std::exception out: parse errors and broken rules both end up as the error text
// with data left empty.
SkeletonJsonResult readSkeletonJson(const std::string& source, double scale) {
  SkeletonJsonResult result;
  try {
    json root = json::parse(source);
    if (!root.is_object()) throw Bad("the file is not a JSON object");
    // Written as a negation so that NaN, which compares false with everything, is refused too.
    if (!(scale > 0)) throw Bad("the load scale must be above 0");
    SkeletonData d;
    readBones(root, scale, d);
    readSlots(root, scale, d);
    const json& events = member(root, "events", json::value_t::array, "events");
    for (const json& e : events) {
      if (!e.is_string()) throw Bad("events: " + e.dump() + " is not a name");
      d.events.push_back(e.get<std::string>());
    }
    const json& anims = member(root, "animations", json::value_t::object, "animations");
    if (!anims.is_null())
      for (auto it = anims.begin(); it != anims.end(); ++it)
        d.animations.push_back(readAnimation(it.key(), *it, scale, d));

    const json& box = member(root, "skeleton", json::value_t::object, "skeleton");
    // The written box counts only if it has a width. Otherwise the box is worked out from the
    // setup pose, which needs the bones and slots read above.
    if (!box.is_null() && box.contains("width")) {
      d.bounds = {number(box, "x", 0, "skeleton") * scale, number(box, "y", 0, "skeleton") * scale,
                  number(box, "width", 0, "skeleton") * scale,
                  number(box, "height", 0, "skeleton") * scale};
      if (d.bounds.size.width < 0 || d.bounds.size.height < 0) throw Bad("skeleton: negative size");
    } else {
      d.bounds = Skeleton::setupBounds(d);
    }
    // Filled last, so a throw at any earlier step cannot leave a half-read description in the
    // result.
    result.data = std::move(d);
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace eng
