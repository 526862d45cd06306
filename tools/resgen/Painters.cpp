// Placeholder painting.
#include "tools/resgen/Painters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/resgen/Colors.h"

namespace resgen {

namespace {

// Paints one placeholder picture per item: paint looks up the kind in a table and runs that
// style's function. Each style reads its settings through sizeOf, colorOf and intOf, then lays
// shapes on a transparent Image from back to front, so the order of the fill calls decides what
// stays visible. Text goes through TextPainter. Apart from the size, a missing or empty colour or
// number takes the style's default, and an unreadable one throws BadItem.
constexpr Rgba kInk{255, 255, 255, 255};
constexpr Rgba kOutline{20, 20, 30, 255};

Rgba colorOf(const Item& it, const std::string& key, Rgba fallback) {
  auto v = it.get(key);
  if (v.empty()) return fallback;
  auto c = parseColor(v);
  if (!c) throw BadItem(key + "=" + v + " is not a colour");
  return *c;
}

int intOf(const Item& it, const std::string& key, int fallback) {
  auto v = it.get(key);
  if (v.empty()) return fallback;
  try {
    // std::stoi throws for text without a number and for one too large for an int; both become a
    // BadItem naming the key and value.
    return std::stoi(v);
  } catch (const std::exception&) {
    throw BadItem(key + "=" + v + " is not a number");
  }
}

// A quarter of the height, kept within 10 to 40: a height of 100 gives 25, 20 gives 10 and 300
// gives 40.
int fontFor(const Item& it, int h) { return intOf(it, "fontSize", std::clamp(h / 4, 10, 40)); }

void letter(Image& img, TextPainter& tp, const Item& it, double cx, double cy, int size, int maxW) {
  tp.drawCentred(img, it.get("text"), cx, cy, size, colorOf(it, "textColor", kInk), maxW,
                 size >= 14 ? 2 : 1, kOutline);
}

Image panel(const Item& it, TextPainter& tp) {
  auto [w, h] = sizeOf(it);
  // The alpha setting replaces the alpha of the colour itself, even when it is left out and
  // defaults to 255.
  Rgba c = withAlpha(colorOf(it, "color", {58, 74, 106, 255}),
                     static_cast<uint8_t>(intOf(it, "alpha", 255)));
  Image img(w, h);
  img.verticalGradient(0, 0, w, h, shade(c, 0.15), shade(c, -0.25));
  // A fortieth of the shorter side but at least 2, so a 200 x 120 panel gets a 3 pixel frame. The
  // inner line is drawn only where more than four times that fits both ways.
  int t = std::max(2, std::min(w, h) / 40);
  img.strokeRect(0, 0, w, h, t, withAlpha(shade(c, 0.5), 255));
  if (w > 4 * t && h > 4 * t)
    img.strokeRect(t, t, w - 2 * t, h - 2 * t, 1, withAlpha(shade(c, -0.5), 255));
  letter(img, tp, it, w / 2.0, h / 2.0, fontFor(it, h), w - 4 * t);
  return img;
}

Image button(const Item& it, TextPainter& tp) {
  auto [w, h] = sizeOf(it);
  Rgba c = colorOf(it, "color", {196, 120, 32, 255});
  std::string state = it.get("state", "normal");
  if (state == "pressed") {
    c = shade(c, -0.3);
  } else if (state == "disabled") {
    // Grey by brightness with integer weights that add up to 10000, so the result cannot exceed
    // 255. The default colour 196, 120, 32 gives 129.
    uint8_t g = static_cast<uint8_t>((c.r * 2126 + c.g * 7152 + c.b * 722) / 10000);
    c = {g, g, g, 255};
  } else if (state != "normal") {
    throw BadItem("state=" + state + " is not normal, pressed or disabled");
  }
  Image img(w, h);
  double r = std::min(w, h) / 4.0;
  // Four layers, each over the last: a dark shape that stays visible as a 2 pixel rim, the lighter
  // face, a darker lower half and a translucent highlight along the top. The text of a pressed
  // button sits one pixel lower.
  img.fillRoundedRect(0, 0, w, h, r, shade(c, -0.45));
  img.fillRoundedRect(2, 2, w - 4, h - 4, r - 1, shade(c, 0.1));
  img.fillRoundedRect(3, h / 2.0, w - 6, h / 2.0 - 3, r - 2, shade(c, -0.12));
  img.fillRoundedRect(5, 3, w - 10, std::max(2, h / 8), r / 2, withAlpha(shade(c, 0.6), 160));
  letter(img, tp, it, w / 2.0, h / 2.0 + (state == "pressed" ? 1 : 0),
         intOf(it, "fontSize", std::clamp(h / 2, 10, 36)), w - 8);
  return img;
}

Image icon(const Item& it, TextPainter& tp) {
  auto [w, h] = sizeOf(it);
  Rgba c = colorOf(it, "color", qualityColor(1));
  Image img(w, h);
  img.verticalGradient(0, 0, w, h, shade(c, 0.25), shade(c, -0.35));
  int inset = std::max(2, w / 16);
  img.strokeRect(inset, inset, w - 2 * inset, h - 2 * inset, 1, shade(c, 0.6));
  bool twoLines = !it.get("sub").empty();
  int size = intOf(it, "fontSize", std::clamp(h / 5, 9, 28));
  // With a second line the main text moves up to 40% of the height and sub= goes to 75%, at three
  // quarters of the size but not below 8: 20 becomes 15.
  letter(img, tp, it, w / 2.0, twoLines ? h * 0.4 : h / 2.0, size, w - 2 * inset - 2);
  if (twoLines)
    tp.drawCentred(img, it.get("sub"), w / 2.0, h * 0.75, std::max(8, size * 3 / 4),
                   {255, 240, 180, 255}, w - 2 * inset - 2, 1, kOutline);
  return img;
}

Image border(const Item& it, TextPainter& tp) {
  auto [w, h] = sizeOf(it);
  Rgba c = colorOf(it, "color", qualityColor(1));
  int t = intOf(it, "thickness", std::max(3, std::min(w, h) / 12));
  Image img(w, h);
  img.strokeRect(0, 0, w, h, t, c);
  img.strokeRect(0, 0, w, h, 1, shade(c, -0.5));
  // Lies on the innermost pixels of the band. For 96 x 96 with t = 8 it starts at 7 and spans 82,
  // so it runs through pixels 7 and 88, where the band ends on either side.
  img.strokeRect(t - 1, t - 1, w - 2 * t + 2, h - 2 * t + 2, 1, shade(c, 0.5));
  int k = std::max(t * 2, std::min(w, h) / 5);
  for (auto [x, y] : {std::pair{0, 0}, {w - k, 0}, {0, h - k}, {w - k, h - k}})
    img.fillRect(x, y, k, t, shade(c, 0.35));
  if (!it.get("text").empty())
    letter(img, tp, it, w / 2.0, h - t - 8.0, std::max(8, h / 8), w - 2 * t);
  return img;
}

Image corner(const Item& it, TextPainter& tp) {
  auto [w, h] = sizeOf(it);
  Rgba c = colorOf(it, "color", qualityColor(2));
  bool left = it.get("side", "right") == "left";
  Image img(w, h);
  std::vector<std::pair<double, double>> tri =
      left ? std::vector<std::pair<double, double>>{{0, 0}, {w, 0}, {0, h}}
           : std::vector<std::pair<double, double>>{{0, 0}, {w, 0}, {w, h}};
  img.fillPolygon(tri, c);
  letter(img, tp, it, left ? w * 0.32 : w * 0.68, h * 0.32, std::max(8, h / 3), w / 2);
  return img;
}

Image star(const Item& it, TextPainter&) {
  const auto [sw, sh] = sizeOf(it);
  const int w = sw, h = sh;  // plain names: the lambda below captures them
  Rgba c = colorOf(it, "color", {255, 204, 0, 255});
  Image img(w, h);
  // Ten points, 36 degrees apart, alternate between the outer and inner radius, starting straight
  // up because y grows downwards. The centre is lowered by 4% of the height since the lower tips
  // reach less far: at 100 x 100 and scale 1 the top tip is at y = 4 and the lowest tips near
  // 94.5.
  auto points = [&](double scale) {
    std::vector<std::pair<double, double>> p;
    double R = std::min(w, h) / 2.0 * scale, r = R * 0.45;
    for (int i = 0; i < 10; ++i) {
      double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
      double rad = i % 2 ? r : R;
      p.push_back({w / 2.0 + rad * std::cos(a), h / 2.0 + 0.04 * h + rad * std::sin(a)});
    }
    return p;
  };
  // The dark star is painted first at full scale, so it shows as an outline around the smaller
  // one.
  img.fillPolygon(points(1.0), shade(c, -0.5));
  img.fillPolygon(points(0.8), c);
  return img;
}

Image mask(const Item& it, TextPainter&) {
  auto [w, h] = sizeOf(it);
  Image img(w, h);
  // The circle itself stays transparent. A larger margin makes it smaller: 100 x 100 with the
  // default 2 leaves a radius of 48.
  img.fillOutsideCircle(w / 2.0, h / 2.0, std::min(w, h) / 2.0 - intOf(it, "margin", 2),
                        colorOf(it, "color", {40, 30, 20, 255}));
  return img;
}

Image bar(const Item& it, TextPainter& tp) {
  auto [w, h] = sizeOf(it);
  Rgba c = colorOf(it, "color", {64, 192, 87, 255});
  Image img(w, h);
  // Half the height as radius makes the ends half circles; fillRoundedRect lowers it when the bar
  // is narrower than it is high.
  double r = h / 2.0;
  img.fillRoundedRect(0, 0, w, h, r, shade(c, -0.5));
  img.fillRoundedRect(1, 1, w - 2, h - 2, r - 1, c);
  img.fillRoundedRect(3, 2, w - 6, std::max(1.0, h / 3.0), r / 2, withAlpha(shade(c, 0.5), 150));
  letter(img, tp, it, w / 2.0, h / 2.0, std::max(8, h * 2 / 3), w - 8);
  return img;
}

Image knob(const Item& it, TextPainter&) {
  auto [w, h] = sizeOf(it);
  Rgba c = colorOf(it, "color", {230, 230, 240, 255});
  Image img(w, h);
  double r = std::min(w, h) / 2.0;
  img.fillCircle(w / 2.0, h / 2.0, r, shade(c, -0.5));
  img.fillCircle(w / 2.0, h / 2.0, r - 2, c);
  // The highlight sits up and left of the centre by a quarter of the radius: at 40 x 40 its centre
  // is (15, 15).
  img.fillCircle(w / 2.0 - r / 4, h / 2.0 - r / 4, r / 3, withAlpha(shade(c, 0.7), 180));
  return img;
}

Image check(const Item& it, TextPainter&) {
  auto [w, h] = sizeOf(it);
  Rgba c = colorOf(it, "color", {64, 220, 90, 255});
  Image img(w, h);
  // Corners in order around the tick, as fractions of the size so that it scales; fillPolygon
  // joins the last to the first.
  std::vector<std::pair<double, double>> tick = {{0.12 * w, 0.52 * h}, {0.26 * w, 0.38 * h},
                                                 {0.42 * w, 0.56 * h}, {0.78 * w, 0.14 * h},
                                                 {0.9 * w, 0.28 * h},  {0.42 * w, 0.86 * h}};
  img.fillPolygon(tick, c);
  return img;
}

Image word(const Item& it, TextPainter& tp) {
  auto [w, h] = sizeOf(it);
  Image img(w, h);
  tp.drawCentred(img, it.get("text"), w / 2.0, h / 2.0, intOf(it, "fontSize", h * 3 / 4),
                 colorOf(it, "color", {255, 230, 150, 255}), w - 2, 2,
                 colorOf(it, "outline", kOutline));
  return img;
}

Image burst(const Item& it, TextPainter& tp) {
  auto [w, h] = sizeOf(it);
  Rgba c = colorOf(it, "color", {255, 220, 120, 255});
  int step = intOf(it, "step", 1), steps = std::max(1, intOf(it, "steps", 1));
  // Grows from 30% to 100% of the full radius: step 1 of 4 gives 0.475 and step 4 gives 1. steps
  // is at least 1, which avoids a division by zero, and step is clamped for the size but not for
  // the rotation below.
  double f = 0.3 + 0.7 * std::clamp(step, 0, steps) / steps;
  Image img(w, h);
  double R = std::min(w, h) / 2.0 * f;
  std::vector<std::pair<double, double>> rays;
  // 24 points, 15 degrees apart, alternate long and short and so form 12 rays. Each step turns
  // them by 0.13 radians, so successive frames differ in angle as well.
  for (int i = 0; i < 24; ++i) {
    double a = i * std::numbers::pi / 12 + step * 0.13;
    double rad = i % 2 ? R * 0.55 : R;
    rays.push_back({w / 2.0 + rad * std::cos(a), h / 2.0 + rad * std::sin(a)});
  }
  img.fillPolygon(rays, withAlpha(c, 170));
  img.fillCircle(w / 2.0, h / 2.0, R * 0.45, withAlpha(shade(c, 0.6), 220));
  letter(img, tp, it, w / 2.0, h / 2.0, std::max(10, static_cast<int>(R * 0.4)), w);
  return img;
}

Image strip(const Item& it, TextPainter& tp) {
  auto [cw, ch] = sizeOf(it, "cell");
  std::string chars = it.get("chars");
  if (chars.empty()) throw BadItem("a strip needs chars=");
  // One cell per character (UTF-8 aware).
  std::vector<std::string> cells;
  for (size_t i = 0; i < chars.size();) {
    // The top bits of the first byte tell how many bytes the character has; 0xE4, for example,
    // starts one of three. substr stops at the end of the text, so a cut-off last character yields
    // a shorter cell.
    size_t n = (chars[i] & 0x80) == 0      ? 1
               : (chars[i] & 0xE0) == 0xC0 ? 2
               : (chars[i] & 0xF0) == 0xE0 ? 3
                                           : 4;
    cells.push_back(chars.substr(i, n));
    i += n;
  }
  Image img(cw * static_cast<int>(cells.size()), ch);
  Rgba c = colorOf(it, "color", {255, 236, 120, 255});
  int size = intOf(it, "fontSize", ch);
  int outline = std::clamp(intOf(it, "outline", 1), 0, 8);
  for (size_t i = 0; i < cells.size(); ++i)
    tp.drawCentred(img, cells[i], cw * (i + 0.5), ch / 2.0, size, c, cw, outline, kOutline);
  return img;
}

}  // namespace

std::pair<int, int> sizeOf(const Item& it, const std::string& key) {
  std::string v = it.get(key);
  auto x = v.find('x');
  try {
    // Thrown inside the try so that a missing "x", an unreadable number and a size out of range
    // all end in the same BadItem.
    if (x == std::string::npos) throw std::invalid_argument(v);
    int w = std::stoi(v.substr(0, x)), h = std::stoi(v.substr(x + 1));
    // The upper limit also bounds memory: 4096 x 4096 pixels at four bytes are 64 MiB.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) throw std::out_of_range(v);
    return {w, h};
  } catch (const std::exception&) {
    throw BadItem(key + "=" + v + " must read WxH (1 to 4096)");
  }
}

Image paint(const Item& it, TextPainter& tp) {
  using Fn = Image (*)(const Item&, TextPainter&);
  // Built once, on the first call. The shared signature is why styles without text still take a
  // TextPainter. Fonts and particles have no entry because generate handles them before it calls
  // paint.
  static const std::map<std::string, Fn> styles = {
      {"panel", panel}, {"button", button}, {"icon", icon},  {"border", border}, {"corner", corner},
      {"star", star},   {"mask", mask},     {"bar", bar},    {"knob", knob},     {"check", check},
      {"word", word},   {"burst", burst},   {"strip", strip}};
  auto f = styles.find(it.kind);
  if (f == styles.end()) throw BadItem("unknown style \"" + it.kind + "\"");
  return f->second(it, tp);
}

}  // namespace resgen
