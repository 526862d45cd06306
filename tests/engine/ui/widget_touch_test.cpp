// Widget touch rules through the real dispatch: ended only for a release inside, the three
// switches, clipping ancestors, scroll containers taking over drags, and clones keeping their
// handlers.
#include <gtest/gtest.h>

#include "UiStage.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

using namespace uit;

namespace {

// There is no picture to take a size from, so the size is set by hand, after the widget has been
// told not to adapt to its content. The zero anchor makes the box plain parent coordinates: {100,
// 100, 200, 80} covers x 100 to 300 and y 100 to 180, so a tap at (150, 140) hits it.
Ptr<Button> button(const std::string& name, Rect box) {
  auto b = Button::create();
  b->setName(name);
  b->ignoreContentAdaptWithSize(false);
  b->setContentSize(box.size);
  b->setAnchorPoint({0, 0});
  b->setPosition(box.origin);
  return b;
}

// No anchor is set here: the box is right because a Layout lies with its lower-left corner at its
// position.
Ptr<Layout> panel(const std::string& name, Rect box) {
  auto p = Layout::create();
  p->setName(name);
  p->setContentSize(box.size);
  p->setPosition(box.origin);
  return p;
}

// A row of the kind screens clone: a panel holding a named button.
Ptr<Layout> row(const std::string& name, double width, double height) {
  // The origin is zero because the list places its rows itself. The button is inset by 10 on each
  // side, so a 300 by 50 row holds one of 280 by 30. Every row uses the same button name, so a
  // lookup must start from the row.
  auto r = panel(name, {0, 0, width, height});
  r->addChild(button("Row_Btn", {10, 10, width - 20, height - 20}));
  return r;
}

// Members are destroyed in reverse order of declaration, so the log must stay declared before the
// stage: its handlers can still be called while the stage goes down.
struct WidgetTouch : ::testing::Test {
  PhaseLog log;  // outlives the stage, whose teardown cancels live touches
  Stage stage;
};

}  // namespace

TEST_F(WidgetTouch, ReleaseInsideEndsOnceAndReleaseOutsideCancels) {
  auto b = button("Ok", {100, 100, 200, 80});
  b->addTouchEventListener(log.handler("ok"));
  stage.scene->addChild(b);

  // A tap presses and releases at one point, so no "moved" comes between the two entries.
  stage.tap({150, 140});
  EXPECT_EQ(log.entries, (std::vector<std::string>{"ok began", "ok ended"}));

  log.entries.clear();
  stage.press({150, 140});
  EXPECT_TRUE(b->isHighlighted());
  stage.move({500, 500});
  EXPECT_FALSE(b->isHighlighted()) << "a finger that slid off no longer presses";
  // The place of the release decides between ended and canceled, although the touch began on the
  // button.
  stage.release({500, 500});
  EXPECT_EQ(log.entries, (std::vector<std::string>{"ok began", "ok moved", "ok canceled"}));

  log.entries.clear();
  stage.tap({50, 50});
  EXPECT_TRUE(log.entries.empty()) << "a touch that begins outside is not the button's";
}

TEST_F(WidgetTouch, DimDisabledOrUntouchableButtonsTakeNoTouchAndPassItOn) {
  // The panel fills the screen and is added first, so it lies behind the button and hears what the
  // button lets through. It has to be switched on for touch, which button() does not need.
  auto under = panel("Under", {0, 0, 1136, 640});
  under->setTouchEnabled(true);
  under->addTouchEventListener(log.handler("under"));
  stage.scene->addChild(under);
  auto b = button("Btn", {100, 100, 200, 80});
  b->addTouchEventListener(log.handler("btn"));
  stage.scene->addChild(b);

  struct Case {
    const char* what;
    bool bright, enabled, touchEnabled;
    bool takes;
  };
  const Case cases[] = {
      {"normal", true, true, true, true},
      {"dim", false, true, true, false},
      {"disabled", true, false, true, false},
      {"touch off", true, true, false, false},
  };
  // Each case sets all three switches again, so none leans on the case before. Comparing the whole
  // log also proves that just one of the two widgets heard the tap.
  for (const auto& c : cases) {
    b->setBright(c.bright);
    b->setEnabled(c.enabled);
    b->setTouchEnabled(c.touchEnabled);
    log.entries.clear();
    stage.tap({150, 140});
    if (c.takes)
      EXPECT_EQ(log.entries, (std::vector<std::string>{"btn began", "btn ended"})) << c.what;
    else
      EXPECT_EQ(log.entries, (std::vector<std::string>{"under began", "under ended"})) << c.what;
  }
  // The switches stay apart: dimming does not switch touch off, nor the reverse.
  b->setBright(false);
  EXPECT_TRUE(b->isEnabled());
  EXPECT_FALSE(b->isTouchEnabled());  // from the last case
  b->setTouchEnabled(true);
  EXPECT_FALSE(b->isBright());
}

TEST_F(WidgetTouch, ADisabledContainerDisablesTheWidgetsInIt) {
  auto p = panel("Box", {0, 0, 600, 400});
  auto b = button("Btn", {100, 100, 200, 80});
  b->addTouchEventListener(log.handler("btn"));
  p->addChild(b);
  stage.scene->addChild(p);
  // Only the container is switched. The button's own flag stays on, which is why enabling the
  // container again is enough to bring it back.
  p->setEnabled(false);
  stage.tap({150, 140});
  EXPECT_TRUE(log.entries.empty());
  p->setEnabled(true);
  stage.tap({150, 140});
  EXPECT_EQ(log.count("btn ended"), 1);
}

TEST_F(WidgetTouch, HiddenWidgetsAndWidgetsOffTheSceneTakeNoTouch) {
  auto b = button("Btn", {100, 100, 200, 80});
  b->addTouchEventListener(log.handler("btn"));
  stage.scene->addChild(b);
  b->setVisible(false);
  stage.tap({150, 140});
  // Visible again before it is removed, so the second tap tests the removal and not the hiding.
  b->setVisible(true);
  b->removeFromParent();
  stage.tap({150, 140});
  EXPECT_TRUE(log.entries.empty());
  // Back on the scene after a cleanup, it listens again.
  stage.scene->addChild(b);
  stage.tap({150, 140});
  EXPECT_EQ(log.count("btn ended"), 1);
}

TEST_F(WidgetTouch, ARowScrolledOutsideItsListsClipCannotBeTapped) {
  auto list = ListView::create();
  // The list covers x 100 to 400 and y 100 to 300, and a row is 50 high, so four fit.
  list->setContentSize({300, 200});
  list->setPosition(100, 100);
  for (int i = 0; i < 10; ++i) {
    auto r = row("Row_" + std::to_string(i), 300, 50);
    r->find<Button>("Row_Btn")->addTouchEventListener(log.handler("row" + std::to_string(i)));
    list->pushBackCustomItem(r);
  }
  stage.scene->addChild(list);
  // Rows 0 to 3 fill the view; scroll one row down so row 0 lies above the clip.
  list->setInnerContainerPosition(list->getInnerContainerPosition() + Vec2{0, 50});
  // Row 0 lay at y 250 to 300 and now lies at 300 to 350, which puts its button's centre at 325,
  // outside the list's box.
  Widget* row0 = list->getItem(0);
  Vec2 hidden = centre(*row0->find<Button>("Row_Btn"));
  ASSERT_GT(hidden.y, 300) << "row 0 now lies above the list's top edge";
  stage.tap(hidden);
  EXPECT_EQ(log.count("row0 began"), 0);

  // Row 1 has moved into the place row 0 had, with its button's centre at 275. The full log
  // checked below also shows that the first tap left no entry from another row.
  Vec2 shown = centre(*list->getItem(1)->find<Button>("Row_Btn"));
  ASSERT_LT(shown.y, 300);
  stage.tap(shown);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"row1 began", "row1 ended"}));
}

TEST_F(WidgetTouch, DraggingAListCancelsTheRowPressAndMovesTheList) {
  auto list = ListView::create();
  list->setContentSize({300, 200});
  list->setPosition(100, 100);
  for (int i = 0; i < 10; ++i) {
    auto r = row("Row_" + std::to_string(i), 300, 50);
    r->find<Button>("Row_Btn")->addTouchEventListener(log.handler("row" + std::to_string(i)));
    list->pushBackCustomItem(r);
  }
  int selected = 0;
  list->addEventListener([&](ListView*, ListView::EventType t) {
    // The comparison adds 1 for a finished selection and 0 for other events.
    selected += t == ListView::EventType::SelectedItemEnd;
  });
  stage.scene->addChild(list);
  double top = list->getInnerContainerPosition().y;

  Vec2 start = centre(*list->getItem(1)->find<Button>("Row_Btn"));
  // Within the 10-pixel slack it is still a press.
  stage.press(start);
  // This small move is the source of the single "row1 moved" entry in the log checked further
  // down.
  stage.move(start + Vec2{0, 6});
  EXPECT_EQ(log.count("row1 canceled"), 0);
  EXPECT_EQ(list->getInnerContainerPosition().y, top);
  // Past it the list takes the drag: the row hears canceled at once and nothing after.
  stage.move(start + Vec2{0, 40});
  EXPECT_EQ(log.count("row1 canceled"), 1);
  EXPECT_TRUE(list->isDragging());
  // The content moves by the whole distance from the press, 40, and not by the 30 left after the
  // slack.
  EXPECT_DOUBLE_EQ(list->getInnerContainerPosition().y, top + 40)
      << "the content follows the finger";
  // The list owns the touch now, so it moves on to 60 while the row's log stays as it was.
  stage.move(start + Vec2{0, 60});
  stage.release(start + Vec2{0, 60});
  EXPECT_EQ(log.entries, (std::vector<std::string>{"row1 began", "row1 moved", "row1 canceled"}));
  EXPECT_EQ(selected, 0) << "a drag selects no row";
  EXPECT_DOUBLE_EQ(list->getInnerContainerPosition().y, top + 60);

  // A tap on a row selects it.
  log.entries.clear();
  // The centre is read after the drag because the rows moved with the content: row 3's button went
  // from y 125 to 185, still inside the view.
  Vec2 third = centre(*list->getItem(3)->find<Button>("Row_Btn"));
  stage.tap(third);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"row3 began", "row3 ended"}));
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(list->getCurSelectedIndex(), 3);
}

TEST_F(WidgetTouch, ACloneKeepsItsHandlersAndNamesAndFindsItsOwnWidgets) {
  auto templ = row("Cell_Model", 300, 60);
  auto* templButton = templ->find<Button>("Row_Btn");
  templButton->setUserData(std::string("template"));
  std::vector<std::string> heard;
  // The handler names the row through its sender, not through a captured button. A clone that
  // passed on the template as sender would be heard as "Cell_Model".
  templButton->addTouchEventListener([&](Widget* sender, TouchEventType t) {
    if (t == TouchEventType::Ended) heard.push_back(sender->getParent()->getName());
  });

  auto list = ListView::create();
  // Three rows of 60 take 180 of the 400, so each clone is in view and can be tapped without
  // scrolling.
  list->setContentSize({300, 400});
  stage.scene->addChild(list);
  std::vector<Widget*> clones;
  for (int i = 1; i <= 3; ++i) {
    auto c = templ->clone();
    // Only the clone's root gets a new name. The button inside keeps "Row_Btn", which the lookup
    // below needs.
    c->setName("Cell_" + std::to_string(i));
    list->pushBackCustomItem(c);
    clones.push_back(c.get());
  }
  for (Widget* c : clones) {
    auto* own = c->find<Button>("Row_Btn");
    ASSERT_NE(own, templButton);
    EXPECT_EQ(own->getParent(), c) << "the lookup inside a clone finds that clone's button";
    EXPECT_EQ(own->getContentSize(), templButton->getContentSize());
    // any_cast throws when the stored type differs, so this checks the type as well as the text.
    EXPECT_EQ(std::any_cast<std::string>(own->getUserData()), "template");
    stage.tap(centre(*own));
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"Cell_1", "Cell_2", "Cell_3"}));
  EXPECT_EQ(stage.errors(), 0);
}

TEST_F(WidgetTouch, APageViewTurnsOnADragPastAFifthAndTellsOnce) {
  auto pages = PageView::create();
  // A fifth of this width is 80 px. The first drag covers 40 and falls short of it, the second
  // covers 100 and passes it.
  pages->setContentSize({400, 300});
  pages->setPosition(100, 100);
  // The pages are made 1 by 1, so the -400 checked below can only come from the view's width and
  // not from a page's own.
  for (int i = 0; i < 3; ++i) pages->addPage(panel("Page_" + std::to_string(i), {0, 0, 1, 1}));
  int turned = 0;
  pages->addEventListener([&](PageView*, PageView::EventType) { ++turned; });
  stage.scene->addChild(pages);
  ASSERT_EQ(pages->getCurrentPageIndex(), 0);

  // A short drag (a tenth of the width) goes back.
  stage.drag({300, 250}, {260, 250});
  // The page needs time to slide back before its resting place can be read.
  stage.runner->runFor(0.5);
  EXPECT_EQ(pages->getCurrentPageIndex(), 0);
  EXPECT_EQ(pages->getInnerContainerPosition().x, 0);
  EXPECT_EQ(turned, 0);

  // A drag of a quarter of the width turns to the next page.
  stage.drag({300, 250}, {200, 250});
  EXPECT_EQ(turned, 0) << "the event comes when the page lands";
  // The extra 0.05 s carries the run past the landing, when the index changes and the event is
  // sent.
  stage.runner->runFor(PageView::kTurnSeconds + 0.05);
  EXPECT_EQ(pages->getCurrentPageIndex(), 1);
  // The container moves left by one view width for each page, so page 1 rests at -400.
  EXPECT_EQ(pages->getInnerContainerPosition().x, -400);
  EXPECT_EQ(turned, 1);

  pages->scrollToPage(2);
  stage.runner->runFor(PageView::kTurnSeconds + 0.05);
  EXPECT_EQ(pages->getCurrentPageIndex(), 2);
  EXPECT_EQ(turned, 2);
  pages->setCurrentPageIndex(0);
  EXPECT_EQ(turned, 2) << "setting the page directly sends nothing";
}

TEST_F(WidgetTouch, ARowRemovedDuringItsOwnTouchLeavesTheListWorking) {
  auto list = ListView::create();
  list->setContentSize({300, 200});
  for (int i = 0; i < 10; ++i) list->pushBackCustomItem(row("Row_" + std::to_string(i), 300, 50));
  auto* doomed = list->getItem(0)->find<Button>("Row_Btn");
  // The row is taken out while its own press is still being dispatched, so the rest of that touch
  // has no row to go to.
  doomed->addTouchEventListener([&](Widget*, TouchEventType t) {
    if (t == TouchEventType::Began) list->removeItem(0);
  });
  stage.scene->addChild(list);
  // The point is taken before the press: afterwards the button may be gone, and this raw pointer
  // must not be used again.
  Vec2 p = centre(*doomed);
  stage.press(p);
  stage.release(p);
  EXPECT_EQ(list->getItemCount(), 9u);
  // Read after the removal, since the content has shrunk from 500 to 450. That still leaves more
  // than the 50 px the next drag needs in a view of 200.
  double top = list->getInnerContainerPosition().y;
  stage.drag({150, 50}, {150, 100});
  EXPECT_DOUBLE_EQ(list->getInnerContainerPosition().y, top + 50) << "the next drag still scrolls";
  EXPECT_EQ(stage.errors(), 0);
}
