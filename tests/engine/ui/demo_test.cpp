// The widget demo: built from its layout with every widget type, no lookup missing, playable
// through touches, and saved as a headless picture.
#include <gtest/gtest.h>

#include "UiStage.h"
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
#include "engine/ui/WidgetDemo.h"

using namespace uit;

// Loads the demo scene into a headless stage, checks that its widgets can be found by name and
// type, then plays it by tapping the button, the slider and a button in a list row. Each tap is
// judged by what another widget shows afterwards. The error count is read after those lookups, so
// a miss among them would show up there, and a last step runs before the picture is saved and
// pixels are probed.
TEST(WidgetDemo, ShowsEveryWidgetTypeAndPlays) {
  Stage stage;
  auto scene = createWidgetDemoScene();
  stage.director().replaceScene(scene);
  stage.runner->step(2);
  auto* root = dynamic_cast<Widget*>(scene->getChildByName(kWidgetDemoRoot));
  ASSERT_NE(root, nullptr) << "the demo's layout loaded";
  // The optional lookup returns null on a miss without raising the error count, so a failure here
  // points at one widget and leaves the count at the end unaffected.
  EXPECT_TRUE(root->findOptional<Layout>("Controls_Panel"));
  EXPECT_TRUE(root->findOptional<Button>("Demo_Btn"));
  EXPECT_TRUE(root->findOptional<ImageView>("Hero_Icon_Img"));
  EXPECT_TRUE(root->findOptional<Text>("Status_Label"));
  EXPECT_TRUE(root->findOptional<TextBMFont>("Count_Fnt"));
  EXPECT_TRUE(root->findOptional<TextAtlas>("Count_Atlas"));
  EXPECT_TRUE(root->findOptional<LoadingBar>("Progress_Bar"));
  EXPECT_TRUE(root->findOptional<Slider>("Volume_Slider"));
  EXPECT_TRUE(root->findOptional<CheckBox>("Music_Box"));
  EXPECT_TRUE(root->findOptional<TextField>("Name_Field"));
  EXPECT_TRUE(root->findOptional<ScrollView>("Demo_Scroll"));
  auto* list = root->findOptional<ListView>("Demo_List");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->getItemCount(), 16u) << "the template row gave way to its clones";
  EXPECT_TRUE(root->findOptional<PageView>("Demo_Pages"));

  // From here the required lookup is used, whose misses count as errors.
  auto* button = root->find<Button>("Demo_Btn");
  stage.tap(centre(*button));
  stage.tap(centre(*button));
  EXPECT_EQ(root->find<TextAtlas>("Count_Atlas")->getString(), "2");
  EXPECT_EQ(root->find<TextBMFont>("Count_Fnt")->getString(), "x2");
  auto* slider = root->find<Slider>("Volume_Slider");
  // A point nine tenths along the slider at half its height, turned into world coordinates because
  // taps use those. It should set 90 percent, which the loading bar then shows.
  Vec2 left = slider->convertToWorldSpace(
      {slider->getContentSize().width * 0.9, slider->getContentSize().height / 2});
  stage.tap(left);
  EXPECT_EQ(root->find<LoadingBar>("Progress_Bar")->getPercent(), 90);
  // Items count from zero and the status text from one, so item 1 reports row 2.
  auto* rowButton = list->getItem(1)->find<Button>("Row_Btn");
  stage.tap(centre(*rowButton));
  EXPECT_EQ(root->find<Text>("Status_Label")->getString(), "选了第 2 行");
  EXPECT_EQ(stage.errors(), 0) << "every widget the demo looks up is in its layout";

  stage.runner->step();
  EXPECT_TRUE(stage.backend->savePng(std::string(GAME_BINARY_DIR) + "/widget_demo.png"));
  // Something of the demo is on the screen where its panels are.
  Color4B bg = stage.at(5, 5);
  EXPECT_EQ(bg, (Color4B{0x1b, 0x22, 0x33, 255}));
  EXPECT_NE(stage.at(200, 300), bg) << "the controls panel is drawn";
}
