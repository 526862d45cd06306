// Building widgets from descriptions: the type's own fields, then size, transform and switches,
// then the children in file order.
#include "engine/layout/LayoutBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace eng::layout {

namespace {

using namespace eng::ui;

// Turns a parsed description into live widgets, working down the tree. make picks the class by
// kind and applies the fields of that type; buildWidget then applies the shared fields and
// attaches the children, each built the same way. An absent optional is skipped, so the widget's
// own default stands. Enum values arrive as plain integers chosen by the parser's tables, so those
// tables and the enums cast to here have to agree.
void background(Layout& l, const WidgetSpec& s) {
  if (s.backgroundColor) l.setBackGroundColor(*s.backgroundColor);
  if (s.backgroundOpacity) l.setBackGroundColorOpacity(static_cast<uint8_t>(*s.backgroundOpacity));
  if (s.backgroundScale9) l.setBackGroundImageScale9Enabled(*s.backgroundScale9);
  if (s.backgroundCapInsets) l.setBackGroundImageCapInsets(*s.backgroundCapInsets);
  if (!s.backgroundImage.empty()) l.setBackGroundImage(s.backgroundImage);
  if (s.clipping) l.setClippingEnabled(*s.clipping);
}

// Returns a widget with its type's fields set and no name, size or children yet. buildWidget later
// casts the result by the same kind, so each case has to return the class that belongs to it. A
// kind without a case becomes a plain Widget.
Ptr<Widget> make(const WidgetSpec& s) {
  switch (s.kind) {
    case WidgetKind::Widget:
      return Widget::create();
    case WidgetKind::Panel: {
      auto l = Layout::create();
      background(*l, s);
      return l;
    }
    case WidgetKind::Button: {
      auto b = Button::create();
      // Picture names are plain strings, not optionals, so one left out of the file is passed on
      // as an empty name.
      b->loadTextures(s.normal, s.pressed, s.disabled);
      if (s.scale9) b->setScale9Enabled(*s.scale9);
      if (s.capInsets) b->setCapInsets(*s.capInsets);
      if (!s.titleFont.empty()) b->setTitleFontName(s.titleFont);
      if (s.titleFontSize) b->setTitleFontSize(*s.titleFontSize);
      if (s.titleColor) b->setTitleColor({s.titleColor->r, s.titleColor->g, s.titleColor->b});
      if (s.title) b->setTitleText(*s.title);
      if (s.zoomOnPress) b->setPressedActionEnabled(*s.zoomOnPress);
      if (s.zoomScale) b->setZoomScale(*s.zoomScale);
      return b;
    }
    case WidgetKind::ImageView: {
      auto v = ImageView::create();
      v->loadTexture(s.image);
      if (s.scale9) v->setScale9Enabled(*s.scale9);
      if (s.capInsets) v->setCapInsets(*s.capInsets);
      if (s.flipX) v->setFlippedX(*s.flipX);
      if (s.flipY) v->setFlippedY(*s.flipY);
      return v;
    }
    case WidgetKind::Text: {
      auto t = Text::create();
      if (!s.font.empty()) t->setFontName(s.font);
      if (s.fontSize) t->setFontSize(*s.fontSize);
      if (s.textColor) t->setTextColor(*s.textColor);
      // The parser stores 0, 1 or 2 for left, center and right; the cast keeps that number.
      if (s.hAlign) t->setTextHorizontalAlignment(static_cast<TextHAlignment>(*s.hAlign));
      if (s.vAlign) t->setTextVerticalAlignment(static_cast<TextVAlignment>(*s.vAlign));
      if (s.text) t->setString(*s.text);
      return t;
    }
    case WidgetKind::TextBMFont:
      return TextBMFont::create(s.text.value_or(""), s.fntFile);
    case WidgetKind::TextAtlas:
      return TextAtlas::create(s.text.value_or(""), s.charMap, s.itemWidth.value_or(0),
                               s.itemHeight.value_or(0), s.startChar.empty() ? "0" : s.startChar);
    case WidgetKind::LoadingBar: {
      auto b = LoadingBar::create();
      if (s.scale9) b->setScale9Enabled(*s.scale9);
      if (s.capInsets) b->setCapInsets(*s.capInsets);
      b->loadTexture(s.image);
      if (s.percent) b->setPercent(*s.percent);
      if (s.direction) b->setDirection(static_cast<LoadingBar::Direction>(*s.direction));
      return b;
    }
    case WidgetKind::Slider: {
      auto sl = Slider::create();
      sl->loadBarTexture(s.bar);
      sl->loadProgressBarTexture(s.progressBar);
      sl->loadSlidBallTextures(s.ball, s.ballPressed, s.ballDisabled);
      // The slider takes whole percents. Adding 0.5 before the cut rounds to the nearest: 49.5
      // becomes 50, while 49.4 becomes 49.9 and is cut to 49. This works because the parser admits
      // nothing below 0.
      if (s.percent) sl->setPercent(static_cast<int>(*s.percent + 0.5));
      return sl;
    }
    case WidgetKind::CheckBox: {
      auto c = CheckBox::create();
      c->loadTextures(s.background, s.backgroundSelected, s.cross, s.backgroundDisabled,
                      s.crossDisabled);
      if (s.selected) c->setSelected(*s.selected);
      return c;
    }
    case WidgetKind::TextField: {
      auto f = TextField::create();
      if (!s.font.empty()) f->setFontName(s.font);
      if (s.fontSize) f->setFontSize(*s.fontSize);
      if (s.textColor) f->setTextColor(*s.textColor);
      if (s.placeholderColor) f->setPlaceHolderColor(*s.placeholderColor);
      if (s.hAlign) f->setTextHorizontalAlignment(static_cast<TextHAlignment>(*s.hAlign));
      if (s.vAlign) f->setTextVerticalAlignment(static_cast<TextVAlignment>(*s.vAlign));
      if (s.maxLength) {
        // A length in the file also switches the limit on, even a length of 0.
        f->setMaxLengthEnabled(true);
        f->setMaxLength(*s.maxLength);
      }
      if (s.placeholder) f->setPlaceHolder(*s.placeholder);
      if (s.text) f->setString(*s.text);
      return f;
    }
    case WidgetKind::ScrollView: {
      auto v = ScrollView::create();
      background(*v, s);
      if (s.direction) v->setDirection(static_cast<ScrollView::Direction>(*s.direction));
      return v;
    }
    case WidgetKind::ListView: {
      auto v = ListView::create();
      background(*v, s);
      if (s.direction) v->setDirection(static_cast<ScrollView::Direction>(*s.direction));
      if (s.itemsMargin) v->setItemsMargin(*s.itemsMargin);
      if (s.gravity) {
        // The parser gives -1 for "center", whose real value depends on the direction: 5 in a
        // horizontal list, 2 otherwise. The direction therefore has to be set before this point;
        // if the file names none, the list's default decides. Other values, such as 1 for "right",
        // pass unchanged.
        bool horizontal = v->getDirection() == ScrollView::Direction::Horizontal;
        int g = *s.gravity < 0 ? (horizontal ? 5 : 2) : *s.gravity;
        v->setGravity(static_cast<ListView::Gravity>(g));
      }
      return v;
    }
    case WidgetKind::PageView: {
      auto v = PageView::create();
      background(*v, s);
      return v;
    }
  }
  return Widget::create();
}

}  // namespace

// Calls itself for each child, so the stack grows with the nesting, which the parser limits.
// Shared fields come after make and so have the last word over anything the type's own setup
// changed.
Ptr<Widget> buildWidget(const WidgetSpec& s) {
  Ptr<Widget> w = make(s);
  w->setName(s.name);
  if (s.tag) w->setTag(*s.tag);
  if (s.zOrder) w->setLocalZOrder(*s.zOrder);
  // A size given is kept unless the file asks the widget to adapt to its picture or text.
  bool adapt = s.adaptSize.value_or(s.size ? false : w->isIgnoreContentAdaptWithSize());
  if (s.size) w->setContentSize(*s.size);
  // With a size and no adaptSize, adapt is false and the size stays. With neither, adapt equals
  // the current setting and nothing is called. With both and adaptSize true, the size is set first
  // and adapting is switched on after it.
  if (adapt != w->isIgnoreContentAdaptWithSize()) w->ignoreContentAdaptWithSize(adapt);
  if (s.anchor) w->setAnchorPoint(*s.anchor);
  if (s.position) w->setPosition(*s.position);
  if (s.scale) w->setScale(s.scale->x, s.scale->y);
  if (s.rotation) w->setRotation(*s.rotation);
  if (s.visible) w->setVisible(*s.visible);
  // The parser limits opacity to 0 through 255, so the narrowing loses nothing.
  if (s.opacity) w->setOpacity(static_cast<uint8_t>(*s.opacity));
  if (s.color) w->setColor(*s.color);
  if (s.touchEnabled) w->setTouchEnabled(*s.touchEnabled);
  if (s.enabled) w->setEnabled(*s.enabled);
  if (s.bright) w->setBright(*s.bright);
  if (s.kind == WidgetKind::ScrollView && s.innerSize)
    static_cast<ScrollView&>(*w).setInnerContainerSize(*s.innerSize);

  for (const auto& c : s.children) {
    Ptr<Widget> child = buildWidget(c);
    // The child's zOrder was applied during its own build, so it is read back here, default
    // included. List items and pages are added without it and simply follow file order.
    int z = child->getLocalZOrder();
    switch (s.kind) {
      case WidgetKind::ListView:
        // These casts are unchecked and hold only because make chose the class from the same kind.
        static_cast<ListView&>(*w).pushBackCustomItem(child);
        break;
      case WidgetKind::PageView:
        static_cast<PageView&>(*w).addPage(child);
        break;
      case WidgetKind::ScrollView:
        static_cast<ScrollView&>(*w).addChild(child, z);
        break;
      default:
        w->addChild(child, z);
        break;
    }
  }
  // Comes last, when the inner size and all the children are in place.
  if (s.kind == WidgetKind::ScrollView) static_cast<ScrollView&>(*w).jumpToTop();
  return w;
}

}  // namespace eng::layout
