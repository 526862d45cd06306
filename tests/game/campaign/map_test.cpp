// The chapter map: where it opens and what it fetches, the focus gate, the marks of normal and
// elite chapters, the stage gates, paging by the arrows, and replies that come after it closed.
#include <gtest/gtest.h>

#include "Layer/Index/BattleLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "lib/Data.h"
#include "tests/game/campaign/CampaignWorld.h"
#include "tests/game/support/Probes.h"

namespace {

using campaigntest::CampaignWorld;
using gametest::Answer;
using nlohmann::json;

// The map is looked up through BattleLayer::current() on each use, because new_ may put another
// layer in its place or, when a gate refuses or a reply is awaited, leave none. Tests set the
// progress fields and held chapters first, then open the map and read its marks, toasts and sent
// commands.
class ChapterMap : public ::testing::Test {
 protected:
  CampaignWorld w;
  BattleLayer* map() { return BattleLayer::current(); }
  // Marks are searched under the image of the chapter now shown, so the same number means another
  // widget after paging. The map must be open: map() is dereferenced here unchecked.
  eng::Node* mark(int i) {
    return w.find(map()->root()->findDescendant("Image_data" + std::to_string(map()->chapter())),
                  "Button_guanka" + std::to_string(i));
  }
  eng::Node* pointer() { return w.find(map()->root(), "Image_indicators"); }
  // The reply has the same fields that holdChapter stores, so a fetched chapter and a held one
  // look alike to the map.
  json chapterReply(int family, int chapter, int stages, const json& stars = json::object()) {
    json a = json::object();
    for (int k = 1; k <= stages; ++k) a[std::to_string(k)] = json::object();
    return {{"Type", family}, {"i", chapter}, {"a", a}, {"r", stars}};
  }
  const gametest::Envelope& last() { return w.net().last(); }
};

TEST_F(ChapterMap, OpensAtTheFurthestChapterAndFetchesItFirst) {
  Data::setUserList({{"MaxIns", 3}, {"MaxClass", 2}});
  // The answer is queued before the map is opened, since opening sends the request at once.
  w.net().answerNext(Answer::reply(chapterReply(1, 3, 18)));
  BattleLayer::new_();
  EXPECT_EQ(map(), nullptr);  // nothing before the reply
  w.world().step(3);
  ASSERT_EQ(w.commands(), std::vector<int>{8});
  EXPECT_EQ(last().p["Instance"], 3);
  EXPECT_EQ(last().p["Type"], 1);
  ASSERT_NE(map(), nullptr);
  EXPECT_EQ(map()->chapter(), 3);
  EXPECT_EQ(map()->getLocalZOrder(), 0);

  w.holdChapter(1, 1, 13);
  // Zero, a negative number and a text all lead to chapter 1, although MaxIns is 3. Chapter 1 is
  // held beforehand so that none of them needs a fetch.
  for (const json& odd : {json(0), json(-2), json("x")}) {
    BattleLayer::new_(1, odd);
    ASSERT_NE(map(), nullptr) << odd;
    EXPECT_EQ(map()->chapter(), 1) << odd;
  }
  EXPECT_EQ(w.commands().size(), 1u);  // held chapters cost nothing
  // Four openings leave one layer, so a new map takes the place of the old one.
  EXPECT_EQ(gametest::childrenOf<BattleLayer>(w.scene()).size(), 1u);
}

TEST_F(ChapterMap, AFocusStageNeedsThePreviousOneCleared) {
  // Stage 4 has no stars yet, so a focus on stage 5 is refused and no layer is made. The second
  // record adds stars for stages 4 and 5; the next open stage would then be 6, which tells the
  // focus apart from the usual place of the pointer.
  w.holdChapter(1, 2, 18, {{"1", 3}, {"2", 3}, {"3", 1}});
  BattleLayer::new_(1, 2, 5);
  EXPECT_EQ(map(), nullptr);
  EXPECT_EQ(w.toasts(), std::vector<std::string>{"上一个关卡未通过"});
  w.holdChapter(1, 2, 18, {{"1", 3}, {"2", 3}, {"3", 1}, {"4", 2}, {"5", 1}});
  BattleLayer::new_(1, 2, 5);
  ASSERT_NE(map(), nullptr);
  EXPECT_EQ(pointer()->getParent(), mark(5));  // on the focus stage, not the next one
}

TEST_F(ChapterMap, AFreshChapterShowsOnlyItsFirstMarkAndOpensIt) {
  w.holdChapter(1, 1, 13);
  BattleLayer::new_(1, 1);
  ASSERT_NE(map(), nullptr);
  EXPECT_TRUE(mark(1)->isVisible());
  for (int i = 2; i <= 13; ++i) EXPECT_FALSE(mark(i)->isVisible()) << i;
  EXPECT_TRUE(pointer()->isVisible());
  EXPECT_EQ(pointer()->getParent(), mark(1));
  w.tap(map()->root()->findDescendant("Image_data1"), "Panel_guanka1");
  PointsLayer* points = PointsLayer::current();
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->stage(), 1);
  // Both sides are the record itself, not equal copies, so what the stage screen changes is seen
  // in the chapter too.
  EXPECT_EQ(points->points(), Data::stageOf(1, 1, 1));  // the chapter's own record
}

TEST_F(ChapterMap, ClearedMarksShowStarsAndOnlyBossesStayOpen) {
  // With stages 1 and 2 cleared, stage 3 is the next one: its mark shows and carries the pointer,
  // and mark 4 stays hidden.
  w.holdChapter(1, 1, 13, {{"1", 3}, {"2", 2}});
  BattleLayer::new_(1, 1);
  w.world().runFor(0.3);
  // Stage 1 is a boss: its skeleton and star panel; stage 2 an ordinary cleared stage.
  EXPECT_NE(mark(1)->getChildByTag(BattleLayer::kBossTag), nullptr);
  eng::Node* stars = mark(1)->getChildByName("Panel_star_bg1");
  ASSERT_NE(stars, nullptr);
  EXPECT_TRUE(stars->isVisible());
  EXPECT_TRUE(w.find(stars, "Image_star3")->isVisible());
  EXPECT_FALSE(dynamic_cast<eng::ui::Widget*>(mark(2))->isEnabled());
  EXPECT_TRUE(w.find(map()->root(), "Image_line2")->isVisible());
  EXPECT_TRUE(mark(3)->isVisible());
  EXPECT_FALSE(mark(4)->isVisible());
  EXPECT_EQ(pointer()->getParent(), mark(3));

  // The closed stage is tapped first, while no stage screen exists. After the boss stage has
  // opened one, current() could no longer show that this tap did nothing.
  w.tap(map()->root()->findDescendant("Image_data1"), "Button_guanka2");
  EXPECT_EQ(PointsLayer::current(), nullptr);
  w.tap(map()->root()->findDescendant("Image_data1"), "Panel_guanka1");
  ASSERT_NE(PointsLayer::current(), nullptr);
}

TEST_F(ChapterMap, TheNormalGateStopsPastTheNextStage) {
  Data::setUserList({{"MaxIns", 1}, {"MaxClass", 2}});
  w.holdChapter(1, 1, 13, {{"1", 3}, {"2", 3}});
  BattleLayer::new_(1, 1);
  // The call is made directly because the mark of stage 5 is hidden and gives nothing to tap.
  // MaxClass 2 makes stage 3 the furthest that opens.
  map()->createPointsDetail(5);
  EXPECT_EQ(w.toasts().back(), "上一个关卡未通过");
  EXPECT_EQ(PointsLayer::current(), nullptr);
  map()->createPointsDetail(3);
  EXPECT_NE(PointsLayer::current(), nullptr);
}

TEST_F(ChapterMap, EliteStagesWaitForTheirNormalBossStage) {
  // Normal progress is chapter 2, stage 3, and elite progress stands before the first stage of
  // chapter 2. Elite stage 1 can therefore open, while elite stage 2 fails on its normal stage.
  Data::setUserList({{"MaxIns", 2}, {"MaxClass", 3}, {"MaxJIns", 2}, {"MaxJClass", 0}});
  for (int c : {2, 3}) w.holdChapter(3, c, 7);
  BattleLayer::new_(3, 2);
  ASSERT_NE(map(), nullptr);
  map()->createPointsDetail(2);  // carried by normal stage 6 of chapter 2, not cleared
  EXPECT_EQ(w.toasts().back(), "普通关卡未通过");
  map()->createPointsDetail(1);  // carried by stage 3, cleared
  ASSERT_NE(PointsLayer::current(), nullptr);
  EXPECT_EQ(PointsLayer::current()->kind(), 3);
  BattleLayer::new_(3, 3);
  // Chapter 3 lies past both the normal and the elite progress. The toast names the previous stage
  // here, not the normal one.
  map()->createPointsDetail(1);
  EXPECT_EQ(w.toasts().back(), "上一个关卡未通过");

  // Chapter 1 has 13 stages, so 12 cleared ones are still one short. In chapter 2 above, the
  // single carrying stage was enough.
  Data::setUserList({{"MaxIns", 1}, {"MaxClass", 12}});  // chapter 1 not fully cleared
  w.holdChapter(3, 1, 5);
  BattleLayer::new_(3, 1);
  map()->createPointsDetail(1);
  EXPECT_EQ(w.toasts().back(), "普通关卡未通过");
}

TEST_F(ChapterMap, EliteMarksRevealUpToTheNextEliteStage) {
  Data::setUserList({{"MaxIns", 2}, {"MaxClass", 0}, {"MaxJIns", 1}, {"MaxJClass", 1}});
  w.holdChapter(3, 1, 5, {{"1", 2}});
  BattleLayer::new_(3, 1);
  // Elite stage 2 sits on normal stage 4: marks 1-4 show, the ordinary ones closed.
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(mark(i)->isVisible(), i <= 4) << i;
  EXPECT_FALSE(dynamic_cast<eng::ui::Widget*>(mark(2))->isEnabled());
  EXPECT_EQ(pointer()->getParent(), mark(4));
  // Every elite stage of the chapter cleared: every mark shows.
  Data::setUserList({{"MaxJClass", 5}});
  // The marks are drawn again from the changed record on the open map, without a new layer or a
  // request.
  BattleLayer::updateLine();
  for (int i = 1; i <= 13; ++i) EXPECT_TRUE(mark(i)->isVisible()) << i;
}

TEST_F(ChapterMap, ArrowsPageAndFetchTheChapterBeside) {
  w.holdChapter(1, 1, 13);
  BattleLayer::new_(1, 1);
  EXPECT_FALSE(w.find(map()->root(), "Button_left")->isVisible());
  // The left arrow is hidden at chapter 1, so the paging call is made directly to reach the toast.
  map()->pageLeft();
  EXPECT_EQ(w.toasts().back(), "没有可翻关卡");
  w.net().answerNext(Answer::reply(chapterReply(1, 2, 18)));
  w.tap(map()->root(), "Panel_button_right");
  // This leaves time for both the reply and the turn of the page before the chapter is read.
  w.world().runFor(0.6);
  EXPECT_EQ(last().c, 8);
  EXPECT_EQ(last().p["Instance"], 2);
  EXPECT_EQ(map()->chapter(), 2);
  EXPECT_TRUE(w.find(map()->root(), "Image_data2")->isVisible());
  EXPECT_FALSE(w.find(map()->root(), "Image_data1")->isVisible());
  // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
  // chapter's name after it open.
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(w.find(map()->root(), "Label_top"))->getString().rfind("第二章 ", 0), 0u);
  EXPECT_TRUE(w.find(map()->root(), "Button_left")->isVisible());
  map()->pageLeft();
  w.world().runFor(0.6);
  EXPECT_EQ(map()->chapter(), 1);
  // Paging back finds chapter 1 held, so the fetch of chapter 2 remains the only command.
  EXPECT_EQ(w.commands().size(), 1u);
}

TEST_F(ChapterMap, AChapterReplyAfterTheMapClosedIsKeptAndDrawsNothing) {
  w.holdChapter(1, 1, 13);
  BattleLayer::new_(1, 1);
  // The delay of 0.5 s keeps the reply on its way while the map is closed below.
  w.net().answerNext(Answer::reply(chapterReply(1, 2, 18)).after(0.5));
  map()->pageRight();
  map()->closeLayer();
  w.world().runFor(1);
  EXPECT_EQ(map(), nullptr);
  EXPECT_TRUE(gametest::childrenOf<BattleLayer>(w.scene()).empty());
  // The late reply still stores chapter 2, and a later map can open it without a fetch.
  EXPECT_EQ(Data::pointsOf(1).count(2), 1u);
}

TEST_F(ChapterMap, AChapterPastTheLastOpensTheLast) {
  w.holdChapter(1, 8, 20);
  // Only chapter 8 is held, so the empty command list also shows that chapter 9 was not asked for
  // before the fall back.
  BattleLayer::new_(1, 9);
  ASSERT_NE(map(), nullptr);
  EXPECT_EQ(map()->chapter(), 8);
  EXPECT_TRUE(w.commands().empty());
}

TEST_F(ChapterMap, TheEliteTabFetchesTheFurthestEliteChapter) {
  Data::setUserList({{"MaxJIns", 1}});
  w.holdChapter(1, 1, 13);
  BattleLayer::new_(1, 1);
  w.net().answerNext(Answer::reply(chapterReply(3, 1, 5)));
  w.tap(map()->root(), "Button_top_elite");
  w.world().step(3);
  EXPECT_EQ(last().p["Type"], 3);
  ASSERT_NE(map(), nullptr);
  EXPECT_EQ(map()->kind(), 3);
  // The normal chapter is still held, so going back to its tab sends nothing and the count stays
  // at 1.
  w.tap(map()->root(), "Button_top_common");
  EXPECT_EQ(map()->kind(), 1);
  EXPECT_EQ(w.commands().size(), 1u);
}

}  // namespace
