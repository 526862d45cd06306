// Our layout files: every type and field built as written, strict refusals that name the place,
// the size rule, and the cache handing out fresh trees of one parsed file.
#include <gtest/gtest.h>

#include "UiStage.h"
#include "engine/layout/LayoutBuilder.h"
#include "engine/layout/LayoutCache.h"
#include "engine/layout/LayoutParser.h"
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

using namespace uit;
using eng::layout::LayoutCache;
using eng::layout::parseLayout;

namespace {

// The text below describes a panel holding the other widget types, and is used both to check each
// field and to fill the cache. A text goes through the parser to a document and from its root
// through the builder to a widget tree, where the tests look widgets up by name and compare their
// getters with what was written. The cache wraps the same path for files on disk. Images are all
// the one small texture set up by the fixture, so sizes taken from an image come out as 40 by 20.
const char* kEveryType = R"({
  "version": 1,
  "root": {
    "type": "Panel", "name": "Root", "size": [1136, 640], "backgroundColor": "#102030",
    "backgroundOpacity": 200, "backgroundImage": "box.png", "backgroundScale9": true,
    "backgroundCapInsets": [4, 4, 32, 12], "clipping": true,
    "children": [
      {"type": "Button", "name": "Ok_Btn", "position": [100, 50], "anchor": [0, 0], "normal": "box.png",
       "pressed": "box.png", "disabled": "box.png", "title": "确定", "titleFontSize": 20,
       "titleColor": "#ffee00", "zoomOnPress": true, "zoomScale": 0.2, "bright": false, "tag": 7, "zOrder": 3},
      {"type": "ImageView", "name": "Icon_Img", "image": "box.png", "size": [80, 80], "scale9": true,
       "capInsets": [2, 2, 36, 16], "flipX": true, "rotation": 90, "scale": [2, 3], "opacity": 128,
       "color": "#ff8000", "visible": false},
      {"type": "Text", "name": "Msg_Label", "text": "你好", "fontSize": 18, "textColor": "#11223344",
       "size": [200, 60], "hAlign": "center", "vAlign": "bottom"},
      {"type": "TextBMFont", "name": "Num_Fnt", "text": "12", "fntFile": "res/resource/font/none.fnt"},
      {"type": "TextAtlas", "name": "Gold_Atlas", "text": "305", "charMap": "box.png", "itemWidth": 4,
       "itemHeight": 20, "startChar": "0"},
      {"type": "LoadingBar", "name": "Exp_Bar", "image": "box.png", "percent": 30, "direction": "right"},
      {"type": "Slider", "name": "Vol_Slider", "bar": "box.png", "progressBar": "box.png", "ball": "box.png",
       "percent": 60, "enabled": false},
      {"type": "CheckBox", "name": "Music_Box", "background": "box.png", "cross": "box.png", "selected": true},
      {"type": "TextField", "name": "Name_Field", "placeholder": "名字", "maxLength": 6, "fontSize": 22,
       "placeholderColor": "#808080", "textColor": "#ffffff"},
      {"type": "ScrollView", "name": "Scroll", "size": [300, 200], "innerSize": [300, 900],
       "direction": "both", "children": [{"type": "Widget", "name": "Inside"}]},
      {"type": "ListView", "name": "List", "size": [300, 200], "direction": "horizontal", "itemsMargin": 5,
       "gravity": "center", "children": [{"type": "Panel", "name": "Row_1", "size": [50, 50]},
                                          {"type": "Panel", "name": "Row_2", "size": [60, 50]}]},
      {"type": "PageView", "name": "Pages", "size": [400, 300],
       "children": [{"type": "Panel", "name": "Page_1"}, {"type": "Panel", "name": "Page_2"}]},
      {"type": "Widget", "name": "Plain", "touchEnabled": true, "enabled": false}
    ]
  }
})";

// Puts the texture behind "box.png" in place before each test. Sizes and insets in the tests rest
// on its 40 by 20 pixels: the insets {4, 4, 32, 12} leave a border of 4 on each side, as 4 + 32 +
// 4 = 40 and 4 + 12 + 4 = 20.
struct Layouts : ::testing::Test {
  Stage stage;
  void SetUp() override {
    std::vector<uint8_t> rgba(40 * 20 * 4, 200);
    TextureCache::getInstance().addTexture("box.png",
                                           Texture2D::createWithRgba(40, 20, rgba.data()));
  }
  // Parses the text and builds its root. A refusal is reported with the parser's reason and gives
  // null, and the test goes on, so callers assert the result before using it.
  Ptr<Widget> build(const std::string& text) {
    std::string why;
    auto doc = parseLayout(text, "test.json", &why);
    EXPECT_TRUE(doc) << why;
    return doc ? eng::layout::buildWidget(doc->root) : nullptr;
  }
};

}  // namespace

TEST_F(Layouts, EveryTypeAndFieldIsBuiltAsWritten) {
  auto root = build(kEveryType);
  ASSERT_TRUE(root);
  // The type written as "Panel" is built as a Layout.
  auto* panel = dynamic_cast<Layout*>(root.get());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getContentSize(), Size(1136, 640));
  EXPECT_EQ(panel->getBackGroundColorType(), BackGroundColorType::Solid);
  EXPECT_EQ(panel->getBackGroundColor(), (Color3B{0x10, 0x20, 0x30}));
  EXPECT_EQ(panel->getBackGroundColorOpacity(), 200);
  EXPECT_EQ(panel->getBackGroundImageName(), "box.png");
  EXPECT_TRUE(panel->isBackGroundImageScale9Enabled());
  EXPECT_EQ(panel->getBackGroundImageCapInsets(), Rect(4, 4, 32, 12));
  EXPECT_TRUE(panel->isClippingEnabled());

  auto* ok = root->find<Button>("Ok_Btn");
  EXPECT_EQ(ok->getPosition(), Vec2(100, 50));
  EXPECT_EQ(ok->getAnchorPoint(), Vec2(0, 0));
  // No size is written for this button, so it takes that of its image.
  EXPECT_EQ(ok->getContentSize(), Size(40, 20));
  EXPECT_EQ(ok->getTitleText(), "确定");
  EXPECT_EQ(ok->getTitleFontSize(), 20);
  EXPECT_EQ(ok->getTitleColor(), (Color3B{0xff, 0xee, 0x00}));
  EXPECT_TRUE(ok->isPressedActionEnabled());
  EXPECT_DOUBLE_EQ(ok->getZoomScale(), 0.2);
  EXPECT_FALSE(ok->isBright());
  // The layout does not mention touch for this button: a button takes touches by default, and
  // being drawn as not bright does not change that.
  EXPECT_TRUE(ok->isTouchEnabled());
  EXPECT_EQ(ok->getTag(), 7);
  EXPECT_EQ(ok->getLocalZOrder(), 3);

  auto* icon = root->find<ImageView>("Icon_Img");
  EXPECT_EQ(icon->getContentSize(), Size(80, 80)) << "a size given is kept";
  EXPECT_TRUE(icon->isScale9Enabled());
  EXPECT_EQ(icon->getCapInsets(), Rect(2, 2, 36, 16));
  EXPECT_TRUE(icon->isFlippedX());
  EXPECT_EQ(icon->getRotation(), 90);
  EXPECT_EQ(icon->getScaleX(), 2);
  EXPECT_EQ(icon->getScaleY(), 3);
  EXPECT_EQ(icon->getOpacity(), 128);
  EXPECT_EQ(icon->getColor(), (Color3B{0xff, 0x80, 0x00}));
  EXPECT_FALSE(icon->isVisible());

  auto* msg = root->find<Text>("Msg_Label");
  EXPECT_EQ(msg->getString(), "你好");
  EXPECT_EQ(msg->getFontSize(), 18);
  // An eight-digit colour ends with its alpha, here 0x44; the six-digit ones above have none.
  EXPECT_EQ(msg->getTextColor(), (Color4B{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(msg->getContentSize(), Size(200, 60));
  EXPECT_EQ(msg->getTextHorizontalAlignment(), TextHAlignment::Center);
  EXPECT_EQ(msg->getTextVerticalAlignment(), TextVAlignment::Bottom);

  EXPECT_EQ(root->find<TextBMFont>("Num_Fnt")->getFntFile(), "res/resource/font/none.fnt");
  auto* gold = root->find<TextAtlas>("Gold_Atlas");
  EXPECT_EQ(gold->getString(), "305");
  EXPECT_EQ(gold->getItemWidth(), 4);
  EXPECT_EQ(gold->getStartChar(), U'0');
  // Three characters in cells 4 wide and 20 high.
  EXPECT_EQ(gold->getContentSize(), Size(12, 20));

  auto* bar = root->find<LoadingBar>("Exp_Bar");
  EXPECT_EQ(bar->getPercent(), 30);
  EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::Right);
  auto* slider = root->find<Slider>("Vol_Slider");
  EXPECT_EQ(slider->getPercent(), 60);
  EXPECT_FALSE(slider->isEnabled());
  EXPECT_TRUE(root->find<CheckBox>("Music_Box")->isSelected());
  auto* field = root->find<TextField>("Name_Field");
  EXPECT_EQ(field->getPlaceHolder(), "名字");
  EXPECT_EQ(field->getMaxLength(), 6);
  // Writing a maximum length switches the limit on as well; the layout has no separate field for
  // it here.
  EXPECT_TRUE(field->isMaxLengthEnabled());
  EXPECT_EQ(field->getFontSize(), 22);

  auto* scroll = root->find<ScrollView>("Scroll");
  EXPECT_EQ(scroll->getDirection(), ScrollView::Direction::Both);
  EXPECT_EQ(scroll->getInnerContainerSize(), Size(300, 900));
  // Children written under a scroll view land in its inner container, and a lookup from the view
  // still reaches them.
  EXPECT_EQ(scroll->find<Widget>("Inside")->getParent(), scroll->getInnerContainer());
  // The content is 900 high in a view of 200, so showing its top means moving it down to 200 - 900
  // = -700.
  EXPECT_EQ(scroll->getInnerContainerPosition().y, -700) << "a scroll view opens at its top";

  auto* list = root->find<ListView>("List");
  EXPECT_EQ(list->getDirection(), ScrollView::Direction::Horizontal);
  EXPECT_EQ(list->getItemsMargin(), 5);
  // "center" is read according to the list's direction: a horizontal list lines its items up
  // across its height.
  EXPECT_EQ(list->getGravity(), ListView::Gravity::CenterVertical);
  ASSERT_EQ(list->getItemCount(), 2u);
  EXPECT_EQ(list->getItem(1)->getName(), "Row_2");
  // The first row is 50 wide and the margin is 5, so the second starts at 55.
  EXPECT_EQ(list->getItem(1)->getPositionX(), 55);

  auto* pages = root->find<PageView>("Pages");
  ASSERT_EQ(pages->getPageCount(), 2u);
  // The pages are written without a size and take the page view's.
  EXPECT_EQ(pages->getPage(1)->getContentSize(), Size(400, 300));
  EXPECT_EQ(pages->getCurrentPageIndex(), 0);

  auto* plain = root->find<Widget>("Plain");
  // The two flags are kept apart: a disabled widget can still have touch enabled.
  EXPECT_TRUE(plain->isTouchEnabled());
  EXPECT_FALSE(plain->isEnabled());
  EXPECT_EQ(stage.errors(), 0) << "every lookup found its widget";
}

TEST_F(Layouts, ASizeIsKeptUnlessTheWidgetIsToldToAdapt) {
  auto root = build(R"({"version": 1, "root": {"type": "Panel", "children": [
      {"type": "ImageView", "name": "Own", "image": "box.png"},
      {"type": "ImageView", "name": "Kept", "image": "box.png", "size": [10, 10]},
      {"type": "ImageView", "name": "Adapting", "image": "box.png", "size": [10, 10], "adaptSize": true},
      {"type": "Panel", "name": "Box", "size": [10, 10], "adaptSize": false}]}})");
  ASSERT_TRUE(root);
  // With no size written, an image view follows its image.
  EXPECT_EQ(root->find<ImageView>("Own")->getContentSize(), Size(40, 20));
  EXPECT_EQ(root->find<ImageView>("Kept")->getContentSize(), Size(10, 10));
  // Asking to adapt wins over the size written beside it, so the 10 by 10 gives way to the image's
  // size.
  EXPECT_EQ(root->find<ImageView>("Adapting")->getContentSize(), Size(40, 20));
  EXPECT_EQ(root->find<Layout>("Box")->getContentSize(), Size(10, 10));
}

TEST_F(Layouts, BadFilesAreRefusedWithThePlace) {
  // Makes the given widget the first child of a valid root, so what is refused is the child, and
  // its place reads "root(Root)/children[0]" followed by its own name.
  auto wrap = [](const std::string& child) {
    return R"({"version": 1, "root": {"type": "Panel", "name": "Root", "children": [)" + child +
           "]}}";
  };
  std::string deep = R"({"type": "Panel"})";
  // Builds from the inside out: each pass puts the text so far into another panel. 70 passes give
  // 71 nested panels, 72 with the root added by wrap, which is past the depth the parser allows.
  for (int i = 0; i < 70; ++i) deep = R"({"type": "Panel", "children": [)" + deep + "]}";
  struct Case {
    const char* what;
    std::string text;
    // A piece of the expected message. It shows that the case was refused for its own reason and
    // not for another, so rewording a message in the parser means changing it here too.
    const char* mentions;
  };
  // Some words are right for one type and wrong for another: "both" is a direction for a scroll
  // view but not for a list, and "title" belongs to a button but not to an image view.
  const Case cases[] = {
      {"not JSON", "{", "not JSON"},
      {"no version", R"({"root": {"type": "Panel"}})", "version"},
      {"a later version", R"({"version": 2, "root": {"type": "Panel"}})", "version"},
      {"no root", R"({"version": 1})", "root"},
      {"unknown top-level field", R"({"version": 1, "root": {"type": "Panel"}, "extra": 1})",
       "extra"},
      {"unknown type", wrap(R"({"type": "Spinner", "name": "S"})"), "Spinner"},
      {"no type", wrap(R"({"name": "S"})"), "type"},
      {"a misspelt field", wrap(R"({"type": "Button", "name": "Go_Btn", "titel": "x"})"),
       "root(Root)/children[0](Go_Btn)"},
      {"a field of another type", wrap(R"({"type": "ImageView", "name": "I", "title": "x"})"),
       "takes no \"title\""},
      {"a bad colour", wrap(R"({"type": "Panel", "name": "P", "backgroundColor": "red"})"),
       "#rrggbb"},
      {"a short position", wrap(R"({"type": "Panel", "name": "P", "position": [1]})"), "position"},
      {"a negative size", wrap(R"({"type": "Panel", "name": "P", "size": [-1, 2]})"), "negative"},
      {"a percent past 100", wrap(R"({"type": "LoadingBar", "name": "B", "percent": 120})"),
       "0 to 100"},
      {"an opacity past 255", wrap(R"({"type": "Panel", "name": "P", "opacity": 300})"), "opacity"},
      {"an unknown direction", wrap(R"({"type": "ListView", "name": "L", "direction": "both"})"),
       "direction"},
      {"children not a list", wrap(R"({"type": "Panel", "name": "P", "children": {}})"),
       "children"},
      {"a text that is a number", wrap(R"({"type": "Text", "name": "T", "text": 5})"), "text"},
      {"too deep", wrap(deep), "deeper"},
  };
  for (const auto& c : cases) {
    std::string why;
    // The name is passed in with the text, and no file of that name is opened. It has to turn up
    // in the message, so that a reader can tell which layout was refused.
    EXPECT_FALSE(parseLayout(c.text, "bad.json", &why)) << c.what;
    EXPECT_NE(why.find("bad.json"), std::string::npos) << c.what << ": " << why;
    EXPECT_NE(why.find(c.mentions), std::string::npos) << c.what << ": " << why;
  }
}

TEST_F(Layouts, TheCacheReadsAFileOnceAndBuildsAFreshTreeEachTime) {
  TempDir dir;
  // A real file this time, since the cache is given paths.
  std::string path = dir.put("screen.json", kEveryType);
  auto& cache = LayoutCache::getInstance();
  auto first = cache.load(path);
  ASSERT_TRUE(first) << cache.lastError();
  // The root, its 13 children, one widget in the scroll view, two rows and two pages: 1 + 13 + 1 +
  // 2 + 2 = 19.
  EXPECT_EQ(first->widgetCount, 19u);
  EXPECT_EQ(cache.load(path), first) << "the second request is served from the cache";
  // Changing the file does not change what the cache serves until the entry is dropped.
  dir.put("screen.json", R"({"version": 1, "root": {"type": "Panel", "name": "Other"}})");
  auto a = cache.widgetFromFile(path);
  auto b = cache.widgetFromFile(path);
  ASSERT_TRUE(a && b);
  // Two requests give two trees with their own widgets, so changing one screen leaves the other
  // alone. Both are still called Root, although the file now says Other.
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->getName(), "Root");
  EXPECT_NE(a->find<Button>("Ok_Btn"), b->find<Button>("Ok_Btn"));
  // Once the entry is dropped, the next request reads the file again and finds the new root.
  cache.remove(path);
  EXPECT_EQ(cache.widgetFromFile(path)->getName(), "Other");

  // A missing file gives null and leaves its path in the last error. The stage's error count stays
  // at zero, so it is for the caller to check the result.
  EXPECT_FALSE(cache.widgetFromFile(dir.path() + "missing.json"));
  EXPECT_NE(cache.lastError().find("missing.json"), std::string::npos);
  EXPECT_EQ(stage.errors(), 0);
}
