// The layout reader: a table of fields, each with the types that take it and its value's form.
#include "engine/layout/LayoutParser.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine/codec/Json.h"

namespace eng::layout {

namespace {

using json = nlohmann::json;
using K = WidgetKind;

// Turns JSON text into a LayoutDocument and stops at the first error. parseLayout checks the top
// level and hands the root to Reader, which walks the widgets and looks up each key in one static
// table. A table entry names the kinds that take the field and holds a function that checks the
// value and stores it in the WidgetSpec. The value readers only say why a value is wrong; Reader
// adds the field, the widget's path and the source.
constexpr int kMaxDepth = 64;
constexpr size_t kMaxWidgets = 100000;

// "Panel" and "Layout" give the same kind, so an error about a Layout calls it a Panel.
const std::map<std::string, K, std::less<>> kKinds = {
    {"Widget", K::Widget},         {"Panel", K::Panel},         {"Layout", K::Panel},
    {"Button", K::Button},         {"ImageView", K::ImageView}, {"Text", K::Text},
    {"TextBMFont", K::TextBMFont}, {"TextAtlas", K::TextAtlas}, {"LoadingBar", K::LoadingBar},
    {"Slider", K::Slider},         {"CheckBox", K::CheckBox},   {"TextField", K::TextField},
    {"ScrollView", K::ScrollView}, {"ListView", K::ListView},   {"PageView", K::PageView}};

// Decides who takes the background and clipping fields. It does not decide who may have children:
// Reader accepts those on every kind.
const std::set<K> kContainers = {K::Panel, K::ScrollView, K::ListView, K::PageView};

// ---- value forms ----

bool readNumber(const json& v, double& out, std::string& why) {
  // Whole numbers count too and are widened to double. Refusing NaN here matters to the callers,
  // whose tests such as "less than 0" would let it through.
  if (!v.is_number() || !std::isfinite(v.get<double>())) {
    why = "must be a number";
    return false;
  }
  out = v.get<double>();
  return true;
}

// Both limits are included. The value is read as a double first, so 3.0 is taken as 3 while 3.5 is
// refused.
bool readInteger(const json& v, int lo, int hi, int& out, std::string& why) {
  double d = 0;
  if (!readNumber(v, d, why)) return false;
  // The range is tested before the cast below, because converting a double that does not fit an
  // int is undefined.
  if (d != std::floor(d) || d < lo || d > hi) {
    why = "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  out = static_cast<int>(d);
  return true;
}

bool readBool(const json& v, bool& out, std::string& why) {
  if (!v.is_boolean()) {
    why = "must be true or false";
    return false;
  }
  out = v.get<bool>();
  return true;
}

bool readText(const json& v, std::string& out, std::string& why) {
  if (!v.is_string()) {
    why = "must be a text";
    return false;
  }
  out = v.get<std::string>();
  return true;
}

// out must have room for n values. When an entry fails, the ones before it have already been
// written, so callers use the array only on success.
bool readNumbers(const json& v, size_t n, double* out, std::string& why) {
  if (!v.is_array() || v.size() != n) {
    why = "must be a list of " + std::to_string(n) + " numbers";
    return false;
  }
  for (size_t i = 0; i < n; ++i)
    if (!readNumber(v[i], out[i], why)) return false;
  return true;
}

bool readPair(const json& v, Vec2& out, std::string& why) {
  double d[2];
  if (!readNumbers(v, 2, d, why)) return false;
  out = {d[0], d[1]};
  return true;
}

// Zero is allowed for either side.
bool readSize(const json& v, Size& out, std::string& why) {
  double d[2];
  if (!readNumbers(v, 2, d, why)) return false;
  if (d[0] < 0 || d[1] < 0) {
    why = "must not be negative";
    return false;
  }
  out = {d[0], d[1]};
  return true;
}

bool readRect(const json& v, Rect& out, std::string& why) {
  double d[4];
  if (!readNumbers(v, 4, d, why)) return false;
  // Only the width and height are checked; x and y may be negative.
  if (d[2] < 0 || d[3] < 0) {
    why = "must not have a negative width or height";
    return false;
  }
  out = {d[0], d[1], d[2], d[3]};
  return true;
}

// Gives 0 to 15 in either letter case, and -1 for any other character, which the caller tests for.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Without alpha digits the colour is opaque. "#ff8000" gives 255, 128, 0 and the preset 255;
// "#ff800080" replaces that last value with 128.
bool readColor4(const json& v, bool allowAlpha, Color4B& out, std::string& why) {
  std::string s;
  // The text is assigned to s inside the condition, after the type check and before s[0] is read.
  // The exact lengths also ensure that the digits come in pairs, so s[i + 1] in the loop stays
  // inside the text.
  bool ok = v.is_string() &&
            ((s = v.get<std::string>()).size() == 7 || (allowAlpha && s.size() == 9)) &&
            s[0] == '#';
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 1; ok && i < s.size(); i += 2) {
    int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
    ok = hi >= 0 && lo >= 0;
    // Positions 1, 3, 5 and 7 map to bytes 0, 1, 2 and 3. The digits "80" give 8 * 16 + 0 = 128.
    if (ok) bytes[(i - 1) / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  if (!ok) {
    why = allowAlpha ? "must read \"#rrggbb\" or \"#rrggbbaa\"" : "must read \"#rrggbb\"";
    return false;
  }
  out = {bytes[0], bytes[1], bytes[2], bytes[3]};
  return true;
}

// Eight-digit colours are refused here rather than having their alpha silently dropped.
bool readColor3(const json& v, Color3B& out, std::string& why) {
  Color4B c;
  if (!readColor4(v, false, c, why)) return false;
  out = {c.r, c.g, c.b};
  return true;
}

// Matching is exact, including letter case. On failure out is left alone and the message lists the
// accepted words in the map's alphabetical order, for example "both", "horizontal", "none",
// "vertical".
bool readChoice(const json& v, const std::map<std::string, int, std::less<>>& options, int& out,
                std::string& why) {
  std::string s;
  if (v.is_string()) {
    auto it = options.find(v.get<std::string>());
    if (it != options.end()) {
      out = it->second;
      return true;
    }
  }
  why = "must be one of";
  for (auto& [k, x] : options) why += " \"" + k + "\"";
  return false;
}

// ---- the fields ----

struct Field {
  std::set<K> kinds;  // empty: every type
  // Returns false with the reason in the last argument. It receives the whole spec, not one
  // member, because some fields need more than their own value, as "direction" needs the kind.
  std::function<bool(const json&, WidgetSpec&, std::string&)> read;
};

// Joins a value reader to an optional member of the spec. The value goes through a temporary, so a
// refused value leaves the member empty. The reader's output type has to match the type held by
// the optional.
template <class T, class F>
std::function<bool(const json&, WidgetSpec&, std::string&)> into(
    std::optional<T> WidgetSpec::*member, F form) {
  return [member, form](const json& v, WidgetSpec& s, std::string& why) {
    T value{};
    if (!form(v, value, why)) return false;
    s.*member = value;
    return true;
  };
}

// For members that are plain strings, where empty means absent. An empty "font" is therefore the
// same as none, while an empty "text", held in an optional, still counts as given.
std::function<bool(const json&, WidgetSpec&, std::string&)> intoText(
    std::string WidgetSpec::*member) {
  return [member](const json& v, WidgetSpec& s, std::string& why) {
    return readText(v, s.*member, why);
  };
}

auto intRange(int lo, int hi) {
  return [lo, hi](const json& v, int& out, std::string& why) {
    return readInteger(v, lo, hi, out, why);
  };
}

// out is written even when the value is refused; that does no harm because into() discards its
// temporary then.
auto nonNegative = [](const json& v, double& out, std::string& why) {
  if (!readNumber(v, out, why)) return false;
  if (out < 0) why = "must not be negative";
  return out >= 0;
};

// The builder casts these numbers straight to the alignment enums, so changing one here changes
// what the builder sets.
const std::map<std::string, int, std::less<>> kHAlign = {{"left", 0}, {"center", 1}, {"right", 2}};
const std::map<std::string, int, std::less<>> kVAlign = {{"top", 0}, {"center", 1}, {"bottom", 2}};
const std::map<std::string, int, std::less<>> kScrollDirection = {
    {"none", 0}, {"vertical", 1}, {"horizontal", 2}, {"both", 3}};
// Uses the same numbers as the scroll table, since the builder casts both to
// ScrollView::Direction, but leaves out "none" and "both" so that a list cannot be given them.
const std::map<std::string, int, std::less<>> kListDirection = {{"vertical", 1}, {"horizontal", 2}};
const std::map<std::string, int, std::less<>> kBarDirection = {{"left", 0}, {"right", 1}};
// "center" becomes the list's own centre once its direction is known (-1).
const std::map<std::string, int, std::less<>> kGravity = {
    {"left", 0}, {"right", 1}, {"top", 3}, {"bottom", 4}, {"center", -1}};

// The table is built on the first call and kept for the life of the program. A new field needs an
// entry here and a line in the builder that applies it; without the entry the reader refuses the
// key as unknown.
const std::map<std::string, Field, std::less<>>& fields() {
  static const std::map<std::string, Field, std::less<>> table = [] {
    std::map<std::string, Field, std::less<>> t;
    // The returned function keeps a reference to the map, not a copy. That holds because the maps
    // passed in are constants at namespace level; a temporary map would be gone by the time the
    // field is read.
    auto choiceOf = [](const std::map<std::string, int, std::less<>>& options) {
      return [&options](const json& v, int& out, std::string& why) {
        return readChoice(v, options, out, why);
      };
    };
    // Common to every type.
    t["tag"] = {{}, into(&WidgetSpec::tag, intRange(-2147483647, 2147483647))};
    t["zOrder"] = {{}, into(&WidgetSpec::zOrder, intRange(-1000000, 1000000))};
    t["position"] = {{}, into(&WidgetSpec::position, readPair)};
    t["anchor"] = {{}, into(&WidgetSpec::anchor, readPair)};
    t["size"] = {{}, into(&WidgetSpec::size, readSize)};
    t["adaptSize"] = {{}, into(&WidgetSpec::adaptSize, readBool)};
    // One number scales both axes, so 1.5 is stored as (1.5, 1.5). Negative values are accepted in
    // both forms.
    t["scale"] = {{}, [](const json& v, WidgetSpec& s, std::string& why) {
                    double d = 0;
                    Vec2 p;
                    if (v.is_number() && readNumber(v, d, why)) {
                      s.scale = Vec2{d, d};
                      return true;
                    }
                    if (!readPair(v, p, why)) {
                      // Replaces the message from readPair, which would mention only the list
                      // form.
                      why = "must be a number or a list of 2 numbers";
                      return false;
                    }
                    s.scale = p;
                    return true;
                  }};
    t["rotation"] = {{}, into(&WidgetSpec::rotation, readNumber)};
    t["visible"] = {{}, into(&WidgetSpec::visible, readBool)};
    t["touchEnabled"] = {{}, into(&WidgetSpec::touchEnabled, readBool)};
    t["enabled"] = {{}, into(&WidgetSpec::enabled, readBool)};
    t["bright"] = {{}, into(&WidgetSpec::bright, readBool)};
    t["opacity"] = {{}, into(&WidgetSpec::opacity, intRange(0, 255))};
    t["color"] = {{}, into(&WidgetSpec::color, readColor3)};
    // Containers.
    t["backgroundColor"] = {kContainers, into(&WidgetSpec::backgroundColor, readColor3)};
    t["backgroundOpacity"] = {kContainers, into(&WidgetSpec::backgroundOpacity, intRange(0, 255))};
    t["backgroundImage"] = {kContainers, intoText(&WidgetSpec::backgroundImage)};
    t["backgroundScale9"] = {kContainers, into(&WidgetSpec::backgroundScale9, readBool)};
    t["backgroundCapInsets"] = {kContainers, into(&WidgetSpec::backgroundCapInsets, readRect)};
    t["clipping"] = {kContainers, into(&WidgetSpec::clipping, readBool)};
    // Pictures.
    t["image"] = {{K::ImageView, K::LoadingBar}, intoText(&WidgetSpec::image)};
    t["normal"] = {{K::Button}, intoText(&WidgetSpec::normal)};
    t["pressed"] = {{K::Button}, intoText(&WidgetSpec::pressed)};
    t["disabled"] = {{K::Button}, intoText(&WidgetSpec::disabled)};
    t["bar"] = {{K::Slider}, intoText(&WidgetSpec::bar)};
    t["progressBar"] = {{K::Slider}, intoText(&WidgetSpec::progressBar)};
    t["ball"] = {{K::Slider}, intoText(&WidgetSpec::ball)};
    t["ballPressed"] = {{K::Slider}, intoText(&WidgetSpec::ballPressed)};
    t["ballDisabled"] = {{K::Slider}, intoText(&WidgetSpec::ballDisabled)};
    t["background"] = {{K::CheckBox}, intoText(&WidgetSpec::background)};
    t["backgroundSelected"] = {{K::CheckBox}, intoText(&WidgetSpec::backgroundSelected)};
    t["cross"] = {{K::CheckBox}, intoText(&WidgetSpec::cross)};
    t["backgroundDisabled"] = {{K::CheckBox}, intoText(&WidgetSpec::backgroundDisabled)};
    t["crossDisabled"] = {{K::CheckBox}, intoText(&WidgetSpec::crossDisabled)};
    t["scale9"] = {{K::Button, K::ImageView, K::LoadingBar}, into(&WidgetSpec::scale9, readBool)};
    t["capInsets"] = {{K::Button, K::ImageView, K::LoadingBar},
                      into(&WidgetSpec::capInsets, readRect)};
    t["flipX"] = {{K::ImageView}, into(&WidgetSpec::flipX, readBool)};
    t["flipY"] = {{K::ImageView}, into(&WidgetSpec::flipY, readBool)};
    // Text.
    t["text"] = {{K::Text, K::TextBMFont, K::TextAtlas, K::TextField},
                 into(&WidgetSpec::text, readText)};
    t["placeholder"] = {{K::TextField}, into(&WidgetSpec::placeholder, readText)};
    t["font"] = {{K::Text, K::TextField}, intoText(&WidgetSpec::font)};
    t["fontSize"] = {{K::Text, K::TextField}, into(&WidgetSpec::fontSize, intRange(1, 400))};
    t["textColor"] = {{K::Text, K::TextField},
                      into(&WidgetSpec::textColor, [](const json& v, Color4B& c, std::string& w) {
                        return readColor4(v, true, c, w);
                      })};
    t["placeholderColor"] = {
        {K::TextField},
        into(&WidgetSpec::placeholderColor,
             [](const json& v, Color4B& c, std::string& w) { return readColor4(v, true, c, w); })};
    t["maxLength"] = {{K::TextField}, into(&WidgetSpec::maxLength, intRange(0, 100000))};
    t["hAlign"] = {{K::Text, K::TextField}, into(&WidgetSpec::hAlign, choiceOf(kHAlign))};
    t["vAlign"] = {{K::Text, K::TextField}, into(&WidgetSpec::vAlign, choiceOf(kVAlign))};
    t["title"] = {{K::Button}, into(&WidgetSpec::title, readText)};
    t["titleFont"] = {{K::Button}, intoText(&WidgetSpec::titleFont)};
    t["titleFontSize"] = {{K::Button}, into(&WidgetSpec::titleFontSize, intRange(1, 400))};
    t["titleColor"] = {{K::Button},
                       into(&WidgetSpec::titleColor, [](const json& v, Color4B& c, std::string& w) {
                         // Alpha is refused because the builder passes on only red, green and blue
                         // for a title.
                         return readColor4(v, false, c, w);
                       })};
    t["fntFile"] = {{K::TextBMFont}, intoText(&WidgetSpec::fntFile)};
    t["charMap"] = {{K::TextAtlas}, intoText(&WidgetSpec::charMap)};
    t["itemWidth"] = {{K::TextAtlas}, into(&WidgetSpec::itemWidth, intRange(1, 4096))};
    t["itemHeight"] = {{K::TextAtlas}, into(&WidgetSpec::itemHeight, intRange(1, 4096))};
    t["startChar"] = {{K::TextAtlas}, [](const json& v, WidgetSpec& s, std::string& why) {
                        if (!readText(v, s.startChar, why)) return false;
                        if (s.startChar.empty()) why = "must hold one character";
                        return !s.startChar.empty();
                      }};
    // Values and behaviour.
    t["percent"] = {{K::LoadingBar, K::Slider},
                    into(&WidgetSpec::percent, [](const json& v, double& d, std::string& w) {
                      // Both ends are allowed. The slider's rounding in the builder counts on
                      // there being no negative value.
                      if (!readNumber(v, d, w)) return false;
                      if (d < 0 || d > 100) w = "must be from 0 to 100";
                      return d >= 0 && d <= 100;
                    })};
    t["zoomOnPress"] = {{K::Button}, into(&WidgetSpec::zoomOnPress, readBool)};
    t["zoomScale"] = {{K::Button}, into(&WidgetSpec::zoomScale, nonNegative)};
    t["selected"] = {{K::CheckBox}, into(&WidgetSpec::selected, readBool)};
    t["itemsMargin"] = {{K::ListView}, into(&WidgetSpec::itemsMargin, nonNegative)};
    t["gravity"] = {{K::ListView}, into(&WidgetSpec::gravity, choiceOf(kGravity))};
    t["innerSize"] = {{K::ScrollView}, into(&WidgetSpec::innerSize, readSize)};
    t["direction"] = {{K::LoadingBar, K::ScrollView, K::ListView},
                      [](const json& v, WidgetSpec& s, std::string& why) {
                        int d = 0;
                        // The same key has a different meaning per kind: 1 is "right" for a
                        // loading bar but "vertical" for a list. Reading s.kind is possible
                        // because Reader sets it before it reads any field.
                        const auto& options = s.kind == K::LoadingBar ? kBarDirection
                                              : s.kind == K::ListView ? kListDirection
                                                                      : kScrollDirection;
                        if (!readChoice(v, options, d, why)) return false;
                        s.direction = d;
                        return true;
                      }};
    return t;
  }();
  return table;
}

// Holds the state of one parse. The count runs on through all levels of the recursion, so a second
// document needs a new Reader.
struct Reader {
  std::string source;
  size_t count = 0;
  std::string error;

  // Returns false so that callers can report and leave in one statement. Each level then returns
  // at once, which keeps the innermost message from being overwritten.
  bool fail(const std::string& where, const std::string& why) {
    error = source + ": " + where + ": " + why;
    return false;
  }

  // Fills out from one JSON object and recurses for its children. When it returns false, out may
  // be partly filled and has to be thrown away.
  bool widget(const json& v, const std::string& where, int depth, WidgetSpec& out) {
    // The root has depth 0, so depth 64 still passes and a chain may hold 65 widgets.
    if (depth > kMaxDepth)
      return fail(where, "widgets nest deeper than " + std::to_string(kMaxDepth));
    // Counts across the whole document, before the value is even known to be an object. The
    // 100000th widget passes and the next one fails.
    if (++count > kMaxWidgets)
      return fail(where, "more than " + std::to_string(kMaxWidgets) + " widgets");
    if (!v.is_object()) return fail(where, "a widget must be an object");
    // The type is looked up ahead of the loop because the loop meets keys in sorted order:
    // "anchor" would come before "type", and checking a field needs the kind.
    auto type = v.find("type");
    if (type == v.end() || !type->is_string()) return fail(where, "\"type\" is missing");
    auto kind = kKinds.find(type->get<std::string>());
    if (kind == kKinds.end())
      return fail(where, "unknown type \"" + type->get<std::string>() + "\"");
    out.kind = kind->second;
    std::string here = where;
    if (auto n = v.find("name"); n != v.end()) {
      if (!n->is_string()) return fail(where, "\"name\" must be a text");
      out.name = n->get<std::string>();
      // Adding the name makes paths easier to find, as in "root(menu)/children[2](ok)". Errors
      // raised before this point carry the bare path.
      here += "(" + out.name + ")";
    }
    for (auto& [key, value] : v.items()) {
      if (key == "type" || key == "name") continue;
      if (key == "children") {
        if (!value.is_array()) return fail(here, "\"children\" must be a list");
        // Sized once up front, so the element handed to each recursive call stays in place and the
        // children keep their file order.
        out.children.resize(value.size());
        for (size_t i = 0; i < value.size(); ++i)
          if (!widget(value[i], here + "/children[" + std::to_string(i) + "]", depth + 1,
                      out.children[i]))
            return false;
        continue;
      }
      auto f = fields().find(key);
      if (f == fields().end()) return fail(here, "unknown field \"" + key + "\"");
      // An empty set admits every kind. Otherwise a Button with "percent", for example, fails
      // with: a Button takes no "percent".
      if (!f->second.kinds.empty() && !f->second.kinds.count(out.kind))
        return fail(here, std::string("a ") + kindName(out.kind) + " takes no \"" + key + "\"");
      std::string why;
      if (!f->second.read(value, out, why)) return fail(here, "\"" + key + "\" " + why);
    }
    return true;
  }
};

}  // namespace

// Gives the name used in error texts. A value outside the listed kinds falls through to "Widget".
const char* kindName(WidgetKind kind) {
  switch (kind) {
    case K::Widget:
      return "Widget";
    case K::Panel:
      return "Panel";
    case K::Button:
      return "Button";
    case K::ImageView:
      return "ImageView";
    case K::Text:
      return "Text";
    case K::TextBMFont:
      return "TextBMFont";
    case K::TextAtlas:
      return "TextAtlas";
    case K::LoadingBar:
      return "LoadingBar";
    case K::Slider:
      return "Slider";
    case K::CheckBox:
      return "CheckBox";
    case K::TextField:
      return "TextField";
    case K::ScrollView:
      return "ScrollView";
    case K::ListView:
      return "ListView";
    case K::PageView:
      return "PageView";
  }
  return "Widget";
}

// Returns nothing on failure, with the reason in error unless that pointer is null; on success
// error is left untouched. source is not opened here: it only labels messages and the finished
// document.
std::optional<LayoutDocument> parseLayout(std::string_view textIn, const std::string& source,
                                          std::string* error) {
  std::string why;
  auto doc = parseJson(textIn, &why);
  auto fail = [&](const std::string& msg) -> std::optional<LayoutDocument> {
    if (error) *error = msg;
    return std::nullopt;
  };
  if (!doc) return fail(source + ": not JSON: " + why);
  if (!doc->is_object()) return fail(source + ": the file must hold one object");
  LayoutDocument out;
  out.source = source;
  // Runs before the version test, so a file with both a stray key and a wrong version is reported
  // for the key.
  for (auto& [key, value] : doc->items())
    if (key != "version" && key != "root")
      return fail(source + ": unknown top-level field \"" + key + "\"");
  auto version = doc->find("version");
  // The type is tested before get<int>(), which would throw on a text. A number written with a
  // decimal point is not an integer to the library and is refused even if its value is equal.
  if (version == doc->end() || !version->is_number_integer() ||
      version->get<int>() != kLayoutVersion)
    return fail(source + ": \"version\" must be " + std::to_string(kLayoutVersion));
  auto root = doc->find("root");
  if (root == doc->end()) return fail(source + ": \"root\" is missing");
  Reader r{source};
  if (!r.widget(*root, "root", 0, out.root)) return fail(r.error);
  // Includes the root, so a layout without children has a count of 1.
  out.widgetCount = r.count;
  return out;
}

}  // namespace eng::layout
