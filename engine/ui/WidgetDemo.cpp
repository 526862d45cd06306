// The widget demo's wiring.
#include "engine/ui/WidgetDemo.h"

#include "engine/layout/LayoutCache.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace eng::ui {

namespace {

// Builds the demo scene from its layout file and connects the widgets in it. createWidgetDemoScene
// loads the sprite frames and the layout, then wire looks widgets up by name and gives them
// handlers that report through say to one status text. The handlers hold plain pointers into the
// tree, so they must not run once the root is gone.
constexpr const char* kHeroes = "res/resource/images/small/role.plist";
const char* const kRowHeads[] = {"s_101020.png", "s_101030.png", "s_101040.png", "s_101050.png",
                                 "s_102020.png", "s_103020.png", "s_104010.png", "s_150301.png"};

void wire(Widget& root) {
  auto* status = root.find<Text>("Status_Label");
  auto say = [status](const std::string& s) { status->setString(s); };

  auto* counter = root.find<TextAtlas>("Count_Atlas");
  auto* fnt = root.find<TextBMFont>("Count_Fnt");
  root.find<Button>("Demo_Btn")->addTouchEventListener([=](Widget*, TouchEventType t) {
    if (t != TouchEventType::Ended) return;
    // The shown text is the counter's only store, so it must start as a number: "7" becomes "8"
    // here and "x8" in the other label. std::stoi throws on text without a number.
    int n = std::stoi(counter->getString()) + 1;
    counter->setString(std::to_string(n));
    fnt->setString("x" + std::to_string(n));
    say("按钮按了 " + std::to_string(n) + " 次");
  });
  root.find<CheckBox>("Music_Box")->addEventListener([=](CheckBox*, CheckBox::EventType t) {
    say(t == CheckBox::EventType::Selected ? "背景音乐：开" : "背景音乐：关");
  });
  auto* bar = root.find<LoadingBar>("Progress_Bar");
  root.find<Slider>("Volume_Slider")->addEventListener([=](Slider* s, Slider::EventType) {
    bar->setPercent(s->getPercent());
    say("滑块：" + std::to_string(s->getPercent()) + "%");
  });
  root.find<TextField>("Name_Field")->addEventListener([=](TextField* f, TextField::EventType t) {
    if (t == TextField::EventType::AttachWithIME) say("请输入（支持中文输入法）");
    if (t == TextField::EventType::InsertText || t == TextField::EventType::DeleteBackward)
      say("名字：" + f->getString());
  });
  root.find<ImageView>("Grey_Icon_Img")->setProgram(DrawProgram::grey());
  root.find<Widget>("Touch_Area")->addTouchEventListener([=](Widget*, TouchEventType t) {
    if (t == TouchEventType::Began) say("按住中……");
    if (t == TouchEventType::Ended) say("松开了");
    if (t == TouchEventType::Canceled) say("移出后松开：取消");
  });

  // Rows are clones of the layout's template row, each button carrying its row number.
  auto* list = root.find<ListView>("Demo_List");
  // The template is cloned before the list is emptied, and model then keeps the copy alive. An
  // empty list gives no model, and no rows are made.
  Ptr<Widget> model = list->getItemCount() ? list->getItem(0)->clone() : nullptr;
  list->removeAllItems();
  if (model) {
    // Set once on the model, since clone copies the handler into each row. The sender's user data
    // tells the rows apart; it must hold a std::string or any_cast throws.
    model->find<Button>("Row_Btn")->addTouchEventListener([=](Widget* sender, TouchEventType t) {
      if (t == TouchEventType::Ended)
        say("选了" + std::any_cast<std::string>(sender->getUserData()));
    });
    for (int i = 1; i <= 16; ++i) {
      auto row = model->clone();
      row->setName("Row_" + std::to_string(i));
      std::string label = "第 " + std::to_string(i) + " 行";
      row->find<Text>("Row_Label")->setString(label);
      // The eight pictures repeat over sixteen rows: i = 9 gives 8 % 8 = 0, the first one again.
      row->find<ImageView>("Row_Icon_Img")->loadTexture(kRowHeads[(i - 1) % std::size(kRowHeads)]);
      row->find<Button>("Row_Btn")->setUserData(label);
      list->pushBackCustomItem(row);
    }
  }
  auto* pages = root.find<PageView>("Demo_Pages");
  pages->addEventListener([=](PageView* p, PageView::EventType) {
    // The index counts from 0, so index 0 reads as page 1.
    say("翻到第 " + std::to_string(p->getCurrentPageIndex() + 1) + " 页");
  });
}

}  // namespace

Ptr<Scene> createWidgetDemoScene() {
  auto scene = Scene::create();
  SpriteFrameCache::getInstance().addSpriteFramesWithFile(kHeroes);
  auto root = layout::LayoutCache::getInstance().widgetFromFile(kWidgetDemoLayout);
  // A null root means the layout failed to load; the scene then holds just the error text and wire
  // is not run.
  if (!root) {
    auto error = Text::create(layout::LayoutCache::getInstance().lastError(),
                              "res/resource/font/SimHei.ttf", 24);
    error->setPosition(568, 320);
    scene->addChild(error);
    return scene;
  }
  wire(*root);
  scene->addChild(root);
  return scene;
}

}  // namespace eng::ui
