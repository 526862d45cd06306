// Check boxes, sliders, text fields (Chinese text through the window's text input included),
// text sizing, and the required and optional lookups.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "UiStage.h"
#include "engine/render/WindowBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

using namespace uit;

namespace {

// Helpers give a widget a fixed box and record what a text field reports; the tests then drive
// check boxes, sliders, fields and labels and compare state with events. Most input is a touch at
// stage coordinates, so a widget gets its box first and joins the scene before the touch arrives.
// One test builds its own director around a real window and feeds it SDL events instead. The field
// recorder writes to one list shared by the tests in the file, so a test installs it anew before
// it reads that list.
template <class W>
Ptr<W> placed(Ptr<W> w, Rect box) {
  // Adapting is switched off before the size is set, so the widget keeps the box it is given and
  // does not follow its content.
  w->ignoreContentAdaptWithSize(false);
  w->setContentSize(box.size);
  // With the anchor in the corner, the position is the box's origin: {100, 100, 50, 50} covers 100
  // to 150 on both axes, and a tap at {120, 120} falls inside.
  w->setAnchorPoint({0, 0});
  w->setPosition(box.origin);
  return w;
}

std::vector<std::string> fieldEvents;
// Clears the shared list when called, then returns a handler that appends to it. Two fields
// recorded at once would mix their entries, and a second call wipes what the first one gathered.
TextField::Handler recordField() {
  fieldEvents.clear();
  return [](TextField* f, TextField::EventType t) {
    // Indexed by the event's numeric value, so the names must stay in the order of the enum. The
    // text after the colon is read during the event and shows the field as the change left it.
    static const char* names[] = {"attach", "detach", "insert", "delete"};
    fieldEvents.push_back(std::string(names[static_cast<int>(t)]) + ":" + f->getString());
  };
}

// Members are built in this order and destroyed in reverse, so the log exists before the stage and
// outlives it.
struct Controls : ::testing::Test {
  PhaseLog log;
  Stage stage;
};

}  // namespace

TEST_F(Controls, ACheckBoxTogglesOnATapThatEndsInside) {
  auto box = placed(CheckBox::create(), {100, 100, 50, 50});
  std::vector<CheckBox::EventType> events;
  box->addEventListener([&](CheckBox*, CheckBox::EventType t) { events.push_back(t); });
  stage.scene->addChild(box);
  stage.tap({120, 120});
  EXPECT_TRUE(box->isSelected());
  stage.tap({120, 120});
  EXPECT_FALSE(box->isSelected());
  // The press lands on the box but the release is far outside 100 to 150, so where the touch ends
  // decides.
  stage.press({120, 120});
  stage.release({400, 400});
  EXPECT_FALSE(box->isSelected()) << "a release outside changes nothing";
  EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::Selected,
                                                      CheckBox::EventType::Unselected}));
  box->setSelected(true);
  EXPECT_EQ(events.size(), 2u) << "setting it by code sends nothing";
}

TEST_F(Controls, ASliderTakesItsPercentFromTheFinger) {
  auto slider = placed(Slider::create(), {100, 100, 200, 20});
  std::vector<int> seen;
  slider->addEventListener([&](Slider* s, Slider::EventType) { seen.push_back(s->getPercent()); });
  stage.scene->addChild(slider);
  // The percent is the finger's distance along the box: (150 - 100) / 200 gives 25 and (250 - 100)
  // / 200 gives 75.
  stage.press({150, 110});  // a quarter of the way
  stage.move({250, 110});   // three quarters
  stage.move({900, 110});   // past the end: full
  // Letting go where the last move ended adds no fourth entry to the list.
  stage.release({900, 110});
  EXPECT_EQ(seen, (std::vector<int>{25, 75, 100}));
  slider->setPercent(140);
  EXPECT_EQ(slider->getPercent(), 100);
  slider->setPercent(-3);
  EXPECT_EQ(slider->getPercent(), 0);
}

TEST_F(Controls, ATextFieldTakesChineseTextAndKeepsItsLength) {
  auto field = placed(TextField::create(), {100, 100, 300, 40});
  field->setPlaceHolder("请输入名字");
  field->setMaxLengthEnabled(true);
  field->setMaxLength(4);
  field->addEventListener(recordField());
  stage.scene->addChild(field);

  field->insertText("无效");
  EXPECT_EQ(field->getString(), "") << "text goes only to an attached field";
  stage.tap({150, 120});
  EXPECT_TRUE(field->isAttachedWithIME());
  field->insertText("孙悟");
  // Two of the four places are taken, so this text is cut after its second character and "bc" is
  // dropped. The insert event carries the shortened result.
  field->insertText("空abc");
  EXPECT_EQ(field->getString(), "孙悟空a") << "four characters, not four bytes";
  EXPECT_EQ(field->getStringLength(), 4u);
  // The field is full, so nothing goes in and no insert event is recorded. The two deletions then
  // take "a" and a whole Chinese character, not one of its bytes.
  field->insertText("更多");
  field->deleteBackward();
  field->deleteBackward();
  EXPECT_EQ(field->getString(), "孙悟");
  field->insertText("\n");
  EXPECT_FALSE(field->isAttachedWithIME()) << "a line break ends the input";
  EXPECT_EQ(fieldEvents, (std::vector<std::string>{"attach:", "insert:孙悟", "insert:孙悟空a",
                                                   "delete:孙悟空", "delete:孙悟", "detach:孙悟"}));
  // The maximum holds for text set by code too: six characters are cut to four.
  field->setString("超过四个字符");
  EXPECT_EQ(field->getString(), "超过四个");
}

TEST_F(Controls, ATextFieldHearsTheWindowsTextInput) {
  std::unique_ptr<WindowBackend> window;
  try {
    window = std::make_unique<WindowBackend>();
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no window here: " << e.what();
  }
  // Ownership moves into the director below, so this plain pointer is good only while the director
  // lives, which is the inner block.
  WindowBackend* w = window.get();
  // Declared outside the block, so it is destroyed after the director.
  PhaseLog keep;
  {
    Director director(std::move(window));
    auto scene = Scene::create();
    director.runWithScene(scene);
    auto field = placed(TextField::create(), {100, 100, 300, 40});
    field->addEventListener(recordField());
    scene->addChild(field);
    director.dispatchTouch(TouchPhase::Began, 0, {150, 120});
    director.dispatchTouch(TouchPhase::Ended, 0, {150, 120});
    ASSERT_TRUE(field->isAttachedWithIME());

    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "齐天大圣");
    w->handleEvent(e, director);
    // Backspace arrives as a key press, not as text input, and takes one character off the end.
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_BACKSPACE;
    w->handleEvent(back, director);
    EXPECT_EQ(field->getString(), "齐天大");
    EXPECT_EQ(fieldEvents,
              (std::vector<std::string>{"attach:", "insert:齐天大圣", "delete:齐天大"}));

    // Another field takes the keyboard; the first one lets go and hears no more text.
    auto other = placed(TextField::create(), {100, 300, 300, 40});
    scene->addChild(other);
    other->attachWithIME();
    EXPECT_FALSE(field->isAttachedWithIME());
    std::strcpy(e.text.text, "好");
    w->handleEvent(e, director);
    EXPECT_EQ(field->getString(), "齐天大");
    EXPECT_EQ(other->getString(), "好");
    EXPECT_EQ(director.errors().errorCount(), 0);
  }
}

TEST_F(Controls, TextAdaptsToItsTextOrWrapsInAFixedBox) {
  auto t = Text::create("孙悟空", Label::kDefaultFont, 20);
  Size one = t->getContentSize();
  EXPECT_GT(one.width, 40);
  EXPECT_GT(one.height, 15);
  t->setString("孙悟空孙悟空");
  EXPECT_GT(t->getContentSize().width, one.width * 1.8) << "adapting, the size follows the text";
  // The box is 1.2 times as wide as three characters; a fourth would need about 1.33 times, so
  // each line holds three.
  t->setTextAreaSize({one.width * 1.2, 100});
  EXPECT_EQ(t->getContentSize(), Size(one.width * 1.2, 100));
  EXPECT_EQ(t->label().getLineCount(), 2u) << "six characters wrap into two lines of three";
}

TEST_F(Controls, ARequiredLookupThatMissesIsReportedAndAnOptionalOneIsNot) {
  auto root = Layout::create();
  root->setName("Root");
  auto img = ImageView::create();
  img->setName("Icon_Img");
  root->addChild(img);

  EXPECT_EQ(root->find<ImageView>("Icon_Img"), img.get());
  EXPECT_EQ(root->findOptional<ImageView>("Missing_Img"), nullptr);
  EXPECT_EQ(stage.errors(), 0);

  Button* standIn = root->find<Button>("Missing_Btn");
  ASSERT_NE(standIn, nullptr) << "a stand-in keeps the screen going";
  standIn->setTitleText("ok");
  standIn->setVisible(false);
  EXPECT_EQ(standIn->getParent(), nullptr);
  EXPECT_EQ(stage.errors(), 1) << "and the miss is a script error a screen test sees";
  // The name matches but the type does not, so the error count rises from 1 to 2.
  root->find<Button>("Icon_Img");
  EXPECT_EQ(stage.errors(), 2) << "a widget of another type is a miss too";
  EXPECT_EQ(root->findOptional<Button>("Icon_Img"), nullptr);
}
