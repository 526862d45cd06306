// A layout file as read: one description per widget, every field optional but the type, so
// building applies only what the file says and each widget keeps its own defaults otherwise.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng::layout {

enum class WidgetKind {
  Widget,
  Panel,
  Button,
  ImageView,
  Text,
  TextBMFont,
  TextAtlas,
  LoadingBar,
  Slider,
  CheckBox,
  TextField,
  ScrollView,
  ListView,
  PageView
};

struct WidgetSpec {
  WidgetKind kind = WidgetKind::Widget;
  std::string name;
  std::optional<int> tag, zOrder;
  std::optional<Vec2> position, anchor, scale;
  std::optional<Size> size;
  std::optional<bool> adaptSize;
  std::optional<double> rotation;
  std::optional<bool> visible, touchEnabled, enabled, bright;
  std::optional<int> opacity;
  std::optional<Color3B> color;

  // Containers.
  std::optional<Color3B> backgroundColor;
  std::optional<int> backgroundOpacity;
  std::string backgroundImage;
  std::optional<bool> backgroundScale9, clipping;
  std::optional<Rect> backgroundCapInsets;

  // Pictures of the picture widgets (names: a sprite frame or a file).
  std::string image, normal, pressed, disabled;
  std::string bar, progressBar, ball, ballPressed, ballDisabled;
  std::string background, backgroundSelected, cross, backgroundDisabled, crossDisabled;
  std::optional<bool> scale9, flipX, flipY;
  std::optional<Rect> capInsets;

  // Text.
  std::optional<std::string> text, placeholder, title;
  std::string font, titleFont, fntFile, charMap, startChar;
  std::optional<int> fontSize, titleFontSize, itemWidth, itemHeight, maxLength;
  std::optional<Color4B> textColor, titleColor, placeholderColor;
  std::optional<int> hAlign, vAlign;  // eng::TextHAlignment / TextVAlignment values

  // Values and behaviour.
  std::optional<double> percent, zoomScale, itemsMargin;
  std::optional<bool> zoomOnPress, selected;
  std::optional<int> direction,
      gravity;  // ScrollView::Direction / LoadingBar::Direction / ListView::Gravity
  std::optional<Size> innerSize;

  std::vector<WidgetSpec> children;
};

struct LayoutDocument {
  std::string source;  // the path it was read from
  int version = 1;
  WidgetSpec root;
  size_t widgetCount = 0;
};

}  // namespace eng::layout
