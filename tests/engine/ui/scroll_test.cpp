// Scroll containers: list order and stacking after inserts and removals, timed scrolls in fixed
// steps of engine time, jumps and bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "UiStage.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

using namespace uit;

namespace {

// Builds containers from plain sized panels and checks where their content ends up. A list stacks
// its items and sizes its inner container to hold them; a scroll view moves that container between
// a lowest position, which shows the top, and zero, which shows the bottom. Positions set by code
// are read back at once, while timed scrolls advance only as the stage's runner steps, so those
// views join the scene first.
Ptr<Layout> item(const std::string& name, double w, double h) {
  auto p = Layout::create();
  p->setName(name);
  p->setContentSize({w, h});
  return p;
}

// Reads the item names in list order, so one comparison covers both which items are there and
// their order.
std::vector<std::string> names(const ListView& list) {
  std::vector<std::string> out;
  for (auto& i : list.getItems()) out.push_back(i->getName());
  return out;
}

struct Scrolling : ::testing::Test {
  Stage stage;
};

}  // namespace

TEST_F(Scrolling, ListOrderAndStackingFollowInsertsAndRemovals) {
  auto list = ListView::create();
  list->setContentSize({200, 100});
  list->setItemsMargin(10);
  list->setGravity(ListView::Gravity::Left);
  stage.scene->addChild(list);
  list->pushBackCustomItem(item("A", 100, 40));
  list->pushBackCustomItem(item("B", 150, 20));
  list->pushBackCustomItem(item("C", 100, 30));
  auto d = item("D", 50, 50);
  // Takes place 1 and moves B and C back by one.
  list->insertCustomItem(d, 1);
  EXPECT_EQ(names(*list), (std::vector<std::string>{"A", "D", "B", "C"}));
  EXPECT_EQ(list->getItemCount(), 4u);
  EXPECT_EQ(list->getIndex(d.get()), 1);
  EXPECT_EQ(list->getItem(2)->getName(), "B");
  // An index past the end gives null.
  EXPECT_EQ(list->getItem(9), nullptr);

  // Heights 40 + 50 + 20 + 30 and three margins of 10: 170 tall, items from the top down.
  ASSERT_EQ(list->getInnerContainerSize(), Size(200, 170));
  // The items keep their default anchor in these checks, so the y position is an item's lower
  // edge, measured from the bottom of the inner container.
  auto bottomOf = [&](size_t i) { return list->getItem(i)->getPositionY(); };
  EXPECT_EQ(bottomOf(0), 130);  // 170 - 40
  EXPECT_EQ(bottomOf(1), 70);   // 130 - 10 - 50
  EXPECT_EQ(bottomOf(2), 40);   // 70 - 10 - 20
  EXPECT_EQ(bottomOf(3), 0);
  // Child order follows item order, so a lookup meets the items in list order.
  const auto& kids = list->getInnerContainer()->getChildren();
  ASSERT_EQ(kids.size(), 4u);
  EXPECT_EQ(kids[1]->getName(), "D");

  list->removeItem(2);
  EXPECT_EQ(names(*list), (std::vector<std::string>{"A", "D", "C"}));
  // What is left is 40 + 50 + 30 and two margins of 10.
  EXPECT_EQ(list->getInnerContainerSize(), Size(200, 140));
  EXPECT_EQ(bottomOf(2), 0);
  EXPECT_EQ(bottomOf(1), 40);  // 0 + 30 + 10
  list->removeLastItem();
  EXPECT_EQ(names(*list), (std::vector<std::string>{"A", "D"}));
  EXPECT_EQ(list->getInnerContainerSize(), Size(200, 100)) << "never smaller than the view";
  // Removing at an index past the end changes nothing.
  list->removeItem(7);
  EXPECT_EQ(list->getItemCount(), 2u);
  list->removeAllItems();
  EXPECT_EQ(list->getItemCount(), 0u);
  EXPECT_TRUE(list->getInnerContainer()->getChildren().empty());
}

TEST_F(Scrolling, GravityPlacesItemsAcrossTheList) {
  auto list = ListView::create();
  list->setContentSize({200, 100});
  auto a = item("A", 50, 20);
  // With the anchor in the middle, x is the item's centre: 50 / 2 = 25 at the left, 200 / 2 = 100
  // in the middle and 200 - 25 = 175 at the right.
  a->setAnchorPoint({0.5, 0.5});
  list->pushBackCustomItem(a);
  struct Case {
    ListView::Gravity g;
    double x;  // anchor in the middle
  };
  for (auto c : {Case{ListView::Gravity::Left, 25}, Case{ListView::Gravity::CenterHorizontal, 100},
                 Case{ListView::Gravity::Right, 175}}) {
    // The item is moved within this call; no step runs before the position is read.
    list->setGravity(c.g);
    EXPECT_EQ(a->getPositionX(), c.x);
    EXPECT_EQ(a->getPositionY(), 90);  // 100 - 20 + 10
  }
}

TEST_F(Scrolling, AScrollToTheBottomOverATimeMovesInFixedStepsAndEndsThere) {
  auto view = ScrollView::create();
  view->setContentSize({300, 200});
  view->setInnerContainerSize({300, 1000});
  stage.scene->addChild(view);
  ASSERT_EQ(view->getInnerContainerPosition().y, -800) << "a new view shows the top";

  const double seconds = 0.2;
  view->scrollToBottom(seconds, false);
  const Micros step = stage.runner->stepMicros();
  for (int frame = 1; frame <= 12; ++frame) {
    stage.runner->step();
    // The share of the time gone by after this many steps, held at 1 in case twelve steps add up
    // to a little more than the duration. Half way through, the expected position is -800 + 800 *
    // 0.5 = -400.
    double t = std::min(1.0, static_cast<double>(frame * step) / toMicros(seconds));
    EXPECT_NEAR(view->getInnerContainerPosition().y, -800 + 800 * t, 1e-9) << "frame " << frame;
  }
  EXPECT_EQ(view->getInnerContainerPosition().y, 0) << "12 steps of 1/60 s cover 0.2 s";
  EXPECT_FALSE(view->isAutoScrolling());
  // Further steps must not carry a finished scroll past its end.
  stage.runner->step(3);
  EXPECT_EQ(view->getInnerContainerPosition().y, 0);

  // Attenuated: slowing towards the end, still landing exactly.
  view->scrollToTop(seconds, true);
  // The scroll starts from the bottom, at 0, and the huge first step length lets the first
  // comparison pass. After that each move must be downwards and shorter than the last.
  double last = 0, lastStep = 1e9;
  for (int frame = 1; frame <= 12; ++frame) {
    stage.runner->step();
    double y = view->getInnerContainerPosition().y;
    EXPECT_LT(y, last);
    EXPECT_LT(last - y, lastStep) << "each step shorter than the one before";
    lastStep = last - y;
    last = y;
  }
  EXPECT_EQ(view->getInnerContainerPosition().y, -800);
}

TEST_F(Scrolling, JumpsAndPercentagesStayInBounds) {
  auto view = ScrollView::create();
  view->setDirection(ScrollView::Direction::Both);
  view->setContentSize({300, 200});
  // Leaves x a range of 300 - 600 = -300 to 0, and y one of 200 - 1000 = -800 to 0.
  view->setInnerContainerSize({600, 1000});
  stage.scene->addChild(view);
  view->jumpToBottom();
  EXPECT_EQ(view->getInnerContainerPosition().y, 0);
  // Percentages count from the top: -800 + 0.25 * 800 = -600.
  view->jumpToPercentVertical(25);
  EXPECT_EQ(view->getInnerContainerPosition().y, -600);
  view->jumpToRight();
  EXPECT_EQ(view->getInnerContainerPosition().x, -300);
  view->jumpToPercentHorizontal(50);
  EXPECT_EQ(view->getInnerContainerPosition().x, -150);
  // Each axis is held in its own range: x comes back to 0 and y to -800.
  view->setInnerContainerPosition({100, -5000});
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -800));
  // A percent above 100 counts as 100, and a time of zero moves the content without waiting for a
  // step.
  view->scrollToPercentVertical(150, 0);
  EXPECT_EQ(view->getInnerContainerPosition().y, 0);

  // Growing the content keeps what is at the top in place.
  view->jumpToTop();
  // The top now lies at 200 - 1200 = -1000. Staying at -800 would have shown content 200 further
  // down.
  view->setInnerContainerSize({600, 1200});
  EXPECT_EQ(view->getInnerContainerPosition().y, -1000);
}

TEST_F(Scrolling, ATouchStopsATimedScroll) {
  auto view = ScrollView::create();
  view->setContentSize({300, 200});
  view->setInnerContainerSize({300, 1000});
  stage.scene->addChild(view);
  view->scrollToBottom(1.0, false);
  // About a tenth of the second has passed, so the scroll is still under way when the finger comes
  // down.
  stage.runner->step(6);
  double y = view->getInnerContainerPosition().y;
  stage.press({150, 100});
  EXPECT_FALSE(view->isAutoScrolling());
  // The finger stays down without moving during these steps, so a change in position could come
  // only from the timed scroll.
  stage.runner->step(6);
  EXPECT_EQ(view->getInnerContainerPosition().y, y);
  stage.release({150, 100});
}
