// The figure's rig, its part pictures and their packing into one atlas page.
#include "Figure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace skelgen {

// Builds one figure as three outputs that must agree: the skeleton JSON, the atlas text and the
// page picture. buildFigure first turns the rig table into bones, then takes the part list, which
// holds sizes, placements and paint functions. One pass gives each part a place on the page; a
// second, once the page height is known, paints it and writes its atlas region, slot and
// attachment. Sizes in the tables are at size 1 and are multiplied by the look's size on the way
// out.
double tidy(double v) {
  double r = std::round(v * 100) / 100;
  return r == 0 ? 0 : r;  // no "-0"
}

namespace {
using nlohmann::json;

// Alpha is kept. The factor must lie between 0 and 1, as a larger one could push a channel past
// 255 and wrap it: 198 at 0.6 gives 119.
Rgba darker(Rgba c, double f) {
  auto d = [f](uint8_t v) { return static_cast<uint8_t>(std::lround(v * f)); };
  return {d(c.r), d(c.g), d(c.b), c.a};
}

const Rgba kSkin{238, 198, 160, 255};
const Rgba kInk{40, 32, 36, 255};
const Rgba kSteel{214, 222, 230, 255};
const Rgba kWood{120, 78, 40, 255};
const Rgba kGold{230, 190, 60, 255};

// The slot name also serves as the attachment name and the atlas region name, so it must be
// unique; the bone must be one of those in kRig.
struct Part {
  std::string slot, bone;
  double w, h;            // picture size at size 1
  double x, y, rotation;  // attachment centre and turn in the bone's space, at size 1
  // Several of these functions hold a reference to the FigureLook given to parts(), so the list
  // must not outlive it.
  std::function<void(Canvas&, double)> paint;  // draws the picture at a scale
};

// The dark shape goes down first and the colour is inset by 1.5 on each side, which leaves an
// outline. An arm of 12 x 42 gets its hand at (6, 36) with radius 5.
void paintLimb(Canvas& c, double s, Rgba colour, Rgba end, bool hand) {
  double w = c.width(), h = c.height();
  c.fillRoundRect(0, 0, w, h, w / 2, darker(colour, 0.6));
  c.fillRoundRect(1.5 * s, 1.5 * s, w - 3 * s, h - 3 * s, w / 2 - 1.5 * s, colour);
  if (hand)
    c.fillCircle(w / 2, h - w / 2, w / 2 - 1 * s, end);
  else
    c.fillRoundRect(0, h - 9 * s, w, 9 * s, 3 * s, end);
}

std::vector<Part> parts(const FigureLook& look) {
  std::vector<Part> p;
  Rgba back = darker(look.limbs, 0.75);
  // Parts are listed from back to front, and the slots keep this order. The front arm comes last
  // so that it covers the weapon's grip.
  p.push_back({"arm_back", "arm_back", 12, 42, 0, -18, 0,
               [back](Canvas& c, double s) { paintLimb(c, s, back, darker(kSkin, 0.85), true); }});
  p.push_back({"leg_back", "leg_back", 14, 52, 0, -26, 0, [&look](Canvas& c, double s) {
                 paintLimb(c, s, darker(look.legs, 0.8), kInk, false);
               }});
  // Bone space has y upward: a leg 52 high centred at -26 hangs from the hip joint to 52 below it,
  // which is the root's height.
  p.push_back({"leg_front", "leg_front", 14, 52, 0, -26, 0,
               [&look](Canvas& c, double s) { paintLimb(c, s, look.legs, kInk, false); }});
  p.push_back({"torso", "torso", 36, 52, 0, 26, 0, [&look](Canvas& c, double s) {
                 double w = c.width(), h = c.height();
                 c.fillRoundRect(0, 0, w, h, 9 * s, darker(look.body, 0.6));
                 c.fillRoundRect(2 * s, 2 * s, w - 4 * s, h - 4 * s, 7 * s, look.body);
                 c.fillRoundRect(2 * s, h - 14 * s, w - 4 * s, 4 * s, 1 * s, kGold);  // belt
               }});
  p.push_back({"head", "head", 34, 34, 0, 16, 0, [](Canvas& c, double s) {
                 double r = c.width() / 2.0;
                 c.fillCircle(r, r, r, darker(kSkin, 0.6));
                 c.fillCircle(r, r, r - 1.5 * s, kSkin);
                 // Hair over the back of the head, eyes toward the right (the way it faces).
                 c.fill(
                     [=](double x, double y) {
                       // Picture y runs downward, so this keeps the top of the head and leaves the
                       // face side clear: at size 1, above y 13 and left of x 25.
                       return std::hypot(x - r, y - r) <= r - 1 && y < r - 4 * s && x < r + 8 * s;
                     },
                     kInk);
                 c.fillCircle(r + 6 * s, r + 1 * s, 2.2 * s, kInk);
                 c.fillCircle(r + 13 * s, r + 1 * s, 2.2 * s, kInk);
                 c.fillRoundRect(r + 7 * s, r + 8 * s, 6 * s, 2 * s, 1 * s, darker(kSkin, 0.55));
               }});
  // Held in the front hand, blade forward and up.
  p.push_back({"weapon", "weapon", 10, 64, 20, 12, -60, [](Canvas& c, double s) {
                 // The tip is at the picture's top and the grip's middle 25 below its centre. The
                 // turn of -60 carries that point to about (-22, -12), and the offset (20, 12)
                 // brings it back to the bone's origin, in the hand.
                 double w = c.width();
                 c.fillTriangle(w / 2, 0, w / 2 - 3 * s, 8 * s, w / 2 + 3 * s, 8 * s, kSteel);
                 c.fillRoundRect(w / 2 - 3 * s, 7 * s, 6 * s, 40 * s, 1 * s, kSteel);
                 c.fillRoundRect(0, 46 * s, w, 4 * s, 1.5 * s, kGold);
                 c.fillRoundRect(w / 2 - 2 * s, 50 * s, 4 * s, 14 * s, 1.5 * s, kWood);
               }});
  p.push_back({"arm_front", "arm_front", 12, 42, 0, -18, 0,
               [&look](Canvas& c, double s) { paintLimb(c, s, look.limbs, kSkin, true); }});
  return p;
}

struct RigBone {
  const char* name;
  const char* parent;
  double x, y;
};
// Offsets are from the parent and add up along the chain: the head sits at 52 + 2 + 54 = 108 above
// the root. Names and order match kBones in Figure.h, so change both together.
const RigBone kRig[] = {
    {"root", nullptr, 0, 0},         {"hip", "root", 0, 52},        {"torso", "hip", 0, 2},
    {"head", "torso", 2, 54},        {"arm_back", "torso", -6, 46}, {"arm_front", "torso", 6, 46},
    {"weapon", "arm_front", 0, -36}, {"leg_back", "hip", -7, 0},    {"leg_front", "hip", 7, 0}};
}  // namespace

SkeletonFiles buildFigure(const FigureLook& look) {
  const double s = look.size;
  SkeletonFiles out;
  json& j = out.skeleton;
  j["bones"] = json::array();
  for (const RigBone& b : kRig) {
    json bone = {{"name", b.name}};
    if (b.parent) bone["parent"] = b.parent;
    if (b.x != 0) bone["x"] = tidy(b.x * s);
    if (b.y != 0) bone["y"] = tidy(b.y * s);
    j["bones"].push_back(bone);
  }

  // Pictures, packed in rows on a page 128 pixels wide with 2 pixels between them.
  std::vector<Part> list = parts(look);
  const int pageWidth = 128, pad = 2;
  struct Placed {
    int x, y, w, h;
  };
  std::vector<Placed> placed;
  int x = pad, y = pad, rowHeight = 0;
  for (const Part& p : list) {
    // Rounded up so that a fractional size loses no edge: 12 wide at size 0.6 is 7.2 and takes 8
    // pixels.
    int w = static_cast<int>(std::ceil(p.w * s)), h = static_cast<int>(std::ceil(p.h * s));
    // At size 1 the first five pictures end at x = 122, and the weapon would need 122 + 10 + 2 =
    // 134, so it starts a row at y = 2 + 52 + 2 = 56.
    if (x + w + pad > pageWidth) {
      x = pad;
      y += rowHeight + pad;
      rowHeight = 0;
    }
    placed.push_back({x, y, w, h});
    x += w + pad;
    rowHeight = std::max(rowHeight, h);
  }
  // The last row was never added to y, so its height is added here: 56 + 64 + 2 = 122 at size 1.
  int pageHeight = y + rowHeight + pad;
  out.page = Canvas(pageWidth, pageHeight);
  out.atlas = "# Generated: the figure's part pictures.\npage skeleton.png " +
              std::to_string(pageWidth) + " " + std::to_string(pageHeight) + "\n";
  j["slots"] = json::array();
  j["attachments"] = json::object();
  for (size_t i = 0; i < list.size(); ++i) {
    const Part& p = list[i];
    const Placed& at = placed[i];
    Canvas picture(at.w, at.h);
    p.paint(picture, s);
    out.page.blit(picture, at.x, at.y);
    out.atlas += "region " + p.slot + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
                 " " + std::to_string(at.w) + " " + std::to_string(at.h) + "\n";
    j["slots"].push_back({{"name", p.slot}, {"bone", p.bone}, {"attachment", p.slot}});
    // The attachment keeps the unrounded size, 7.2 in the case above, while the atlas region has
    // the whole pixels.
    json a = {{"width", tidy(p.w * s)}, {"height", tidy(p.h * s)}};
    if (p.x != 0) a["x"] = tidy(p.x * s);
    if (p.y != 0) a["y"] = tidy(p.y * s);
    if (p.rotation != 0) a["rotation"] = p.rotation;
    j["attachments"][p.slot][p.slot] = a;
  }
  return out;
}

}  // namespace skelgen
