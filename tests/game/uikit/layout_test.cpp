// The toolkit's layout helpers: rows and columns (sizes and centres), star rows and their
// reloads, and label heights for Chinese and Latin text.
#include <gtest/gtest.h>

#include <string>

#include "common/ToolFuncs/UIHelper.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "tests/game/support/RuntimeWorld.h"

namespace {

using UIHelper::Nodes;

// Builds plain boxes with a centred anchor, feeds them to the layout helpers and compares where
// they end up with sums done by hand. As a box is placed by its centre, an expected position is
// half its size plus whatever lies before it. Other tests cover star rows, which are replaced by
// name, and label heights, counted in rows of 1.3 times the font size. No frames are stepped: each
// result is read straight after the call.
eng::Ptr<eng::Node> box(double w, double h) {
  auto n = eng::Node::create();
  n->setContentSize({w, h});
  n->setAnchorPoint({0.5, 0.5});
  return n;
}

class Layout : public ::testing::Test {
 protected:
  gametest::RuntimeWorld world;
};

TEST_F(Layout, RowOfThreeIsAsWideAsItsNodesAndGaps) {
  // 10 + 5 + 20 + 5 + 30 = 70 wide. The centres follow: 5, then 15 + 10 = 25, then 40 + 15 = 55.
  Nodes nodes{box(10, 10), box(20, 10), box(30, 10)};
  auto row = UIHelper::wrapLinerHorizonNodes(5, UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER, nodes);
  EXPECT_EQ(row->getContentSize(), eng::Size(70, 10));
  EXPECT_EQ(row->getAnchorPoint(), eng::Vec2(0.5, 0.5));
  ASSERT_EQ(row->getChildrenCount(), 3u);
  EXPECT_EQ(nodes[0]->getPositionX(), 5);
  EXPECT_EQ(nodes[1]->getPositionX(), 25);
  EXPECT_EQ(nodes[2]->getPositionX(), 55);
  for (auto& n : nodes) EXPECT_EQ(n->getParent(), row.get());
}

struct RowAlign {
  int alignment;
  double y1, y2;
};

TEST_F(Layout, RowAlignmentsPlaceTheCentresOfUnequalHeights) {
  const RowAlign cases[] = {
      {UIHelper::VERTICAL_NODES_ALIGNMENT_TOP, 35, 20},
      {UIHelper::VERTICAL_NODES_ALIGNMENT_CENTER, 20, 20},
      {UIHelper::VERTICAL_NODES_ALIGNMENT_BOTTOM, 5, 20},
      {0, 20, 20},  // any other value centres
  };
  // The row is as high as its tallest node, 40, so that one stays at 20 whatever the alignment.
  // The node 10 high moves: 40 - 5 = 35 at the top, 20 in the middle, 5 at the bottom.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    Nodes nodes{box(10, 10), box(20, 40)};
    auto row = UIHelper::wrapLinerHorizonNodes(5, c.alignment, nodes);
    EXPECT_EQ(row->getContentSize(), eng::Size(35, 40));
    EXPECT_EQ(nodes[0]->getPosition(), eng::Vec2(5, c.y1));
    EXPECT_EQ(nodes[1]->getPosition(), eng::Vec2(25, c.y2));
  }
}

TEST_F(Layout, BottomAlignedRowTakesNodesOutOfTheirOldParent) {
  auto oldParent = eng::Node::create();
  auto a = box(40, 12), b = box(8, 30);
  // Just a has a parent before the call, and it has to leave it, as a node has one parent at a
  // time. Both nodes then stand on the lower edge: 12 / 2 = 6 and 30 / 2 = 15.
  oldParent->addChild(a);
  auto row = UIHelper::wrapLinearHorizonNodes(2, {a, b});
  EXPECT_EQ(row->getContentSize(), eng::Size(50, 30));
  EXPECT_EQ(a->getPosition(), eng::Vec2(20, 6));
  EXPECT_EQ(b->getPosition(), eng::Vec2(46, 15));
  EXPECT_EQ(a->getParent(), row.get());
  EXPECT_EQ(oldParent->getChildrenCount(), 0u);
}

TEST_F(Layout, ColumnWithLeftAlignmentAndMiddleAnchor) {
  Nodes nodes{box(100, 20), box(60, 20)};
  // The first node is on top. Below it lie the second node, 20, and the gap, 4, so its centre is
  // at 24 + 10 = 34. Left edges line up, which puts the centres at 50 and 30.
  auto col = UIHelper::wrapLinerVerticalNodes(4, UIHelper::NODES_ALIGNMENT_LEFT, nodes);
  EXPECT_EQ(col->getContentSize(), eng::Size(100, 44));
  EXPECT_EQ(nodes[0]->getPosition(), eng::Vec2(50, 34));
  EXPECT_EQ(nodes[1]->getPosition(), eng::Vec2(30, 10));
}

struct ColumnCase {
  int alignment;
  eng::Vec2 anchor;
  eng::Vec2 first, second;
};

TEST_F(Layout, ColumnAlignmentsAndAnchors) {
  // Nodes 100 x 20 and 60 x 30, gap 10: container 100 x 60.
  const ColumnCase cases[] = {
      {UIHelper::NODES_ALIGNMENT_RIGHT, UIHelper::ANCHOR_MIDDLE, {50, 50}, {70, 15}},
      {UIHelper::NODES_ALIGNMENT_CENTER, UIHelper::ANCHOR_MIDDLE, {50, 50}, {50, 15}},
      {7, UIHelper::ANCHOR_MIDDLE, {50, 50}, {50, 15}},
      {UIHelper::NODES_ALIGNMENT_LEFT, UIHelper::ANCHOR_BOTTOM_LEFT, {0, 40}, {0, 0}},
      {UIHelper::NODES_ALIGNMENT_RIGHT, UIHelper::ANCHOR_TOP_RIGHT, {100, 60}, {100, 30}},
      {UIHelper::NODES_ALIGNMENT_CENTER, UIHelper::ANCHOR_MIDDLE_LEFT, {0, 50}, {20, 15}},
  };
  // Each expected point is where the given anchor of a node lands. Centred with the middle left
  // anchor, the node 60 wide starts at (100 - 60) / 2 = 20; with the top right anchor both x are
  // 100, and the second node's top is at 30.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    Nodes nodes{box(100, 20), box(60, 30)};
    auto col = UIHelper::wrapLinerVerticalNodesWithAnchor(10, c.alignment, c.anchor, nodes);
    EXPECT_EQ(col->getContentSize(), eng::Size(100, 60));
    EXPECT_EQ(col->getAnchorPoint(), eng::Vec2(0.5, 0.5));
    EXPECT_EQ(nodes[0]->getPosition(), c.first);
    EXPECT_EQ(nodes[1]->getPosition(), c.second);
  }
}

TEST_F(Layout, OneNodeComesBackItselfStillInItsParentAndNoneGivesAnEmptyContainer) {
  auto parent = eng::Node::create();
  auto only = box(10, 10);
  only->setPosition(3, 4);
  parent->addChild(only);
  // A lone node is handed back as it is, neither moved nor taken from its parent, so a caller may
  // not assume that the result is a new, free node.
  EXPECT_EQ(UIHelper::wrapLinerHorizonNodes(5, UIHelper::VERTICAL_NODES_ALIGNMENT_TOP, {only}), only);
  EXPECT_EQ(UIHelper::wrapLinearHorizonNodes(5, {only}), only);
  EXPECT_EQ(UIHelper::wrapLinerVerticalNodes(5, UIHelper::NODES_ALIGNMENT_LEFT, {only}), only);
  EXPECT_EQ(only->getParent(), parent.get());
  EXPECT_EQ(only->getPosition(), eng::Vec2(3, 4));

  // No nodes give an empty container, not null.
  for (auto empty : {UIHelper::wrapLinearHorizonNodes(5, {}), UIHelper::wrapLinerVerticalNodes(5, 1, {})}) {
    EXPECT_EQ(empty->getContentSize(), eng::Size(0, 0));
    EXPECT_EQ(empty->getChildrenCount(), 0u);
  }
}

TEST_F(Layout, StarRowsAreOneStarBelowTwoAndGaplessAbove) {
  // An absent count, 0 and 1 all give a single sprite of 20 x 20, without a container.
  for (auto count : {std::optional<int>(), std::optional<int>(0), std::optional<int>(1)}) {
    auto star = UIHelper::createStarNode(count);
    EXPECT_NE(dynamic_cast<eng::Sprite*>(star.get()), nullptr);
    EXPECT_EQ(star->getContentSize(), eng::Size(20, 20));
  }
  auto three = UIHelper::createStarNode(3, eng::Size(30, 28));
  EXPECT_EQ(three->getContentSize(), eng::Size(90, 28));
  ASSERT_EQ(three->getChildrenCount(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    auto* star = three->getChildren()[i].get();
    EXPECT_NE(dynamic_cast<eng::Sprite*>(star), nullptr);
    EXPECT_EQ(star->getContentSize(), eng::Size(30, 28));
    // Centres 15, 45 and 75 leave no gap between stars 30 wide, and 14 is half of the height.
    EXPECT_EQ(star->getPosition(), eng::Vec2(15 + 30.0 * static_cast<double>(i), 14));
  }
}

TEST_F(Layout, ReloadingStarsReplacesTheRowAtTheBottomCentre) {
  auto parent = box(120, 80);
  UIHelper::reloadStarNode(parent.get(), 2);
  UIHelper::reloadStarNode(parent.get(), 4);
  // Two reloads leave one child, as the old row is taken away. Four stars of 20 are 80 wide,
  // centred at 120 / 2 = 60.
  ASSERT_EQ(parent->getChildrenCount(), 1u);
  auto* stars = parent->getChildByName(UIHelper::kStarNodeName);
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->getContentSize().width, 80);
  EXPECT_EQ(stars->getPosition(), eng::Vec2(60, 3));
}

TEST_F(Layout, RefineStarsReplaceTheOldOnesAndLevelZeroLeavesNone) {
  auto frame = box(100, 100);
  UIHelper::reloadEnchLvNode(frame.get(), 3);
  auto* stars = frame->getChildByName(UIHelper::kEnchLvNodeName);
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->getLocalZOrder(), 100);
  EXPECT_EQ(stars->getContentSize(), eng::Size(60, 20));
  EXPECT_EQ(stars->getPosition(), eng::Vec2(50, 3));
  UIHelper::reloadEnchLvNode(frame.get(), 1);
  EXPECT_EQ(frame->getChildrenCount(), 1u);
  UIHelper::reloadEnchLvNode(frame.get(), 0);
  EXPECT_EQ(frame->getChildrenCount(), 0u);
  // Builds a row again, so that the absent level has something to take away.
  UIHelper::reloadEnchLvNode(frame.get(), 2);
  UIHelper::reloadEnchLvNode(frame.get(), std::nullopt);
  EXPECT_EQ(frame->getChildrenCount(), 0u);
}

eng::Ptr<eng::Label> label(double width, int fontSize) {
  auto l = eng::Label::createWithTTF("", eng::Label::kDefaultFont, fontSize, {width, 0});
  return l;
}

TEST_F(Layout, LabelHeightCountsRowsOfChineseAndLatinText) {
  const std::string chinese = "天地玄黄宇宙洪荒日月盈昃";  // 12 cells at 20: 240 > 200
  const std::string latin = "abcdefghijkl";               // 6 cells at 20: 120
  struct Case {
    std::string text;
    double height;
  };
  const Case cases[] = {
      {chinese, 20 * 1.3 * 2},
      {latin, 20 * 1.3 * 1},
      {chinese + "\n" + latin, 78},
      {chinese + "\n\n\n" + latin + "\n", 78},  // empty lines take no row
  };
  // A row is 20 x 1.3 = 26 high. Twelve Chinese characters need 240 of the 200 and take two rows,
  // 52; with the Latin line it is three rows, 78.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto l = label(200, 20);
    l->setString(c.text);
    UIHelper::adjustLabelHeight(l.get());
    EXPECT_DOUBLE_EQ(l->getContentSize().height, c.height);
    EXPECT_EQ(l->getContentSize().width, 200);
  }
}

TEST_F(Layout, SettingATextAppendsALineBreakAndFitsTheHeight) {
  auto l = label(200, 20);
  UIHelper::setStrAndAdjustHeight(l.get(), "天地玄黄宇宙洪荒日月盈昃");
  // The break at the end adds no row: 52 is two rows of 26. A text that has a break already is
  // left as it is.
  EXPECT_EQ(l->getString(), "天地玄黄宇宙洪荒日月盈昃\n");
  EXPECT_DOUBLE_EQ(l->getContentSize().height, 52);
  UIHelper::setStrAndAdjustHeight(l.get(), "ab\ncd");
  EXPECT_EQ(l->getString(), "ab\ncd");
  EXPECT_DOUBLE_EQ(l->getContentSize().height, 52);
}

TEST_F(Layout, TextWidgetsTakeTheFittedHeightInTheirBox) {
  auto text = eng::ui::Text::create("", eng::Label::kDefaultFont, 20);
  // A height of 10 is too low for a row of 26, which shows that the fitted height replaces it
  // while the width of 200 stays.
  text->setTextAreaSize({200, 10});
  text->setString("天地玄黄宇宙洪荒日月盈昃\nabcdefghijkl");
  UIHelper::adjustLabelHeight(text.get());
  EXPECT_EQ(text->getContentSize(), eng::Size(200, 78));
  UIHelper::setStrAndAdjustHeight(text.get(), "abc");
  EXPECT_EQ(text->getString(), "abc\n");
  EXPECT_DOUBLE_EQ(text->getContentSize().height, 26);
  EXPECT_EQ(text->getContentSize().width, 200);
}

}  // namespace
