// The notice ticker and the notice store: one notice at a time, one point a frame, the next
// 20 points after the last has left; the markup's two tags; the announcement popup.
#include <gtest/gtest.h>

#include "Layer/NoticeLayer.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/SendHelper.h"
#include "scene/index/IndexHelper.h"
#include "tests/game/hub/HubWorld.h"

namespace hubtest {
namespace {

using IndexHelper::NoticeSegment;
using nlohmann::json;

class Ticker : public HubTest {
 protected:
  // Looked up by tag on each call and not kept, so a null result tells that the ticker has taken
  // its bar away.
  eng::Node* bar() { return hub->getChildByTag(IndexHelper::kTickerTag); }
  // Finds the label afresh each time, because the next notice gets its own layout and the whole
  // clip goes at the end. Null means that the clip is gone, that it is empty, or that its front
  // child is no label.
  eng::Label* first() {
    eng::Node* clip = hub->getChildByName("index_scroll_clip");
    if (!clip || clip->getChildren().empty()) return nullptr;
    return dynamic_cast<eng::Label*>(clip->getChildren().front().get());
  }
};

// Only the end state can be seen here: once the hub is built, neither the bar nor the clip is left
// on it.
TEST_F(Ticker, AnEmptyListAddsTheBarAndRemovesItAtOnce) {
  build();
  EXPECT_EQ(bar(), nullptr);
  EXPECT_EQ(hub->getChildByName("index_scroll_clip"), nullptr);
}

TEST_F(Ticker, TwoNoticesOneAfterTheOtherThenTheBarGoes) {
  // The list has to be filled before build(), since building the hub is what starts the ticker.
  DataPro::NewNotices = {{1, "第一条"}, {2, "第二条公告"}};
  build();
  ASSERT_NE(bar(), nullptr);
  const double barWidth = bar()->getContentSize().width;
  ASSERT_NE(first(), nullptr);
  EXPECT_EQ(first()->getString(), "第一条");
  // Laid out at the bar's width; the frames since the hub was built moved it a point each.
  const double x0 = first()->getPositionX();
  EXPECT_LE(x0, barWidth);
  EXPECT_GE(x0, barWidth - 3);
  const double width = first()->getContentSize().width;
  world.step(10);
  EXPECT_EQ(first()->getPositionX(), x0 - 10) << "one point a frame";
  // Counts the frames since the label stood at the strip's right end: the points already moved
  // plus the ten steps above. With a strip 600 wide and a text 100 wide, the next notice is due at
  // about 600 + 100 + 20 + 1 = 721.
  int ticks = static_cast<int>(barWidth - x0) + 10;
  // The limit of 5000 ends the loop should the ticker stand still. A null label ends it too and
  // then fails the assertion below.
  while (first() && first()->getString() == "第一条" && ticks < 5000) {
    world.step();
    ++ticks;
  }
  ASSERT_NE(first(), nullptr);
  EXPECT_EQ(first()->getString(), "第二条公告");
  EXPECT_EQ(first()->getPositionX(), barWidth) << "from the strip's right end";
  // Laid out on the tick after the text stood 20 points past the strip's left end.
  EXPECT_NEAR(ticks, barWidth + width + 20 + 1, 1);
  // Covers the strip, the second text's own width and the 20 points of gap, with 5 frames to
  // spare. No notice is left after it, so the bar and the clip must go.
  world.step(static_cast<int>(barWidth + first()->getContentSize().width + 25));
  EXPECT_EQ(bar(), nullptr);
  EXPECT_EQ(hub->getChildByName("index_scroll_clip"), nullptr);
}

TEST_F(Ticker, ANoticeWithNothingToShowIsSkippedAndASecondStartDoesNothing) {
  DataPro::NewNotices = {{1, "<red></red>"}, {2, "乙"}};
  build();
  ASSERT_NE(first(), nullptr);
  EXPECT_EQ(first()->getString(), "乙");
  // The same pointer and the same child count together show that the second start neither replaces
  // the bar nor adds another beside it.
  eng::Node* before = bar();
  size_t children = hub->getChildrenCount();
  IndexHelper::createScrollNotice(hub);
  EXPECT_EQ(bar(), before);
  EXPECT_EQ(hub->getChildrenCount(), children);
}

TEST_F(Ticker, RedSegmentsAreChildrenOfTheFirstInTheirColour) {
  DataPro::NewNotices = {{1, "甲<red>乙</red>丙"}};
  build();
  eng::Label* head = first();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->getString(), "甲");
  EXPECT_EQ(head->getColor(), (eng::Color3B{251, 246, 165}));
  // The later segments hang on the first label, so moving that one label moves the whole notice.
  ASSERT_EQ(head->getChildrenCount(), 2u);
  auto* red = dynamic_cast<eng::Label*>(head->getChildren()[0].get());
  auto* white = dynamic_cast<eng::Label*>(head->getChildren()[1].get());
  EXPECT_EQ(red->getString(), "乙");
  EXPECT_EQ(red->getColor(), (eng::Color3B{236, 5, 181}));
  // Positions are relative to the first label. With three labels of 20 points each, the red one
  // stands at 20 and the last at 40.
  EXPECT_EQ(red->getPositionX(), head->getContentSize().width);
  EXPECT_EQ(white->getString(), "丙");
  EXPECT_EQ(white->getPositionX(), head->getContentSize().width + red->getContentSize().width);
}

TEST(NoticeMarkup, OnlyTheTwoTagsAreMarkup) {
  auto seg = [](std::vector<std::pair<bool, std::string>> v) {
    std::vector<NoticeSegment> out;
    for (auto& [red, text] : v) out.push_back({red, text});
    return out;
  };
  // The sizes are compared first, so the loop cannot index past the shorter list.
  auto eq = [](const std::vector<NoticeSegment>& a, const std::vector<NoticeSegment>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].red != b[i].red || a[i].text != b[i].text) return false;
    return true;
  };
  struct Case {
    const char* content;
    std::vector<NoticeSegment> want;
  };
  // An opening tag without its closing one colours the rest, a stray closing tag changes nothing,
  // and empty segments are dropped. Other text in angle brackets, such as <b>, stays as written.
  const Case cases[] = {
      {"甲<red>乙</red>丙", seg({{false, "甲"}, {true, "乙"}, {false, "丙"}})},
      {"red, dead and 1/2 <b> shown", seg({{false, "red, dead and 1/2 <b> shown"}})},
      {"<red>全红", seg({{true, "全红"}})},
      {"</red>白<red>", seg({{false, "白"}})},
      {"<red></red>", {}},
      {"", {}},
      {"a<red>b</red>", seg({{false, "a"}, {true, "b"}})},
  };
  for (const Case& c : cases) EXPECT_TRUE(eq(IndexHelper::noticeSegments(c.content), c.want)) << c.content;
}

TEST(NoticeStore, LaterFetchesAppendOnlyWhatIsNew) {
  // The store is static and this test has no hub fixture, so it clears the store before and after
  // itself.
  DataPro::reset();
  DataPro::merge(json::parse(R"([{"id": 5, "content": "a"}, {"id": 6, "content": "b"}])"));
  EXPECT_EQ(DataPro::NewNotices.size(), 2u);
  EXPECT_EQ(DataPro::NoticesScrollId, 6);
  // Ids 5 and 6 are known already, the id "8" is a string and 3 is no object, so only id 7 is
  // added: 2 + 1 = 3 notices, and the highest id goes from 6 to 7.
  DataPro::merge(json::parse(R"([{"id": 5, "content": "a"}, {"id": 6, "content": "b"}, {"id": 7, "content": "c"},
                                 {"id": "8", "content": "bad"}, 3])"));
  ASSERT_EQ(DataPro::NewNotices.size(), 3u);
  EXPECT_EQ(DataPro::NewNotices[2].content, "c");
  EXPECT_EQ(DataPro::NoticesScrollId, 7);
  DataPro::reset();
}

TEST_F(Ticker, TheAnnouncementShowsItsTextWrappedAtTheListWidthAndCloses) {
  build();
  // There is no space in this text, so the wrapping has to break inside a word.
  const std::string text(400, 'a');
  auto notice = NoticeLayer::create(text);
  IndexScene::getScene()->addChild(notice, 0);
  auto* list = notice->m_widget->findOptional<eng::ui::ListView>("Notice_List");
  ASSERT_EQ(list->getItems().size(), 1u);
  auto* item = dynamic_cast<eng::ui::Text*>(list->getItems()[0].get());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getString(), text);
  EXPECT_LE(item->getContentSize().width, list->getContentSize().width);
  EXPECT_GT(item->getContentSize().height, 24) << "wrapped over lines";
  world.tapOn(notice->m_widget->findOptional("Close_Btn"));
  EXPECT_EQ(notice->getParent(), nullptr);
}

}  // namespace
}  // namespace hubtest
