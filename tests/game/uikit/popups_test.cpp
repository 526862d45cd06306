// The shared popups through the real widget tree and touch dispatch, at fixed 60 Hz steps: the
// toast's size and timeline, the confirm dialog (double tap, cancel, notice, node messages), the
// reward list's layouts for 1, 2, 3 and 7 rewards, and the item brief; each popup's screenshot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Layer/Alert/AlertBar.h"
#include "Layer/Alert/ConfirmAlert.h"
#include "Layer/Alert/RewardAlert.h"
#include "Layer/Alert/RewardBriefAlert.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Document.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "tests/game/support/Probes.h"
#include "tests/game/uikit/UikitWorld.h"

using nlohmann::json;

namespace {

// Whole 1/60-s frames of 16667 us that a duration needs.
int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 1e6 / 16667)); }

// Each test gets a fresh fixture, so toasts and dialogs added to one world's scene don't carry
// over to the next test.
class Popups : public ::testing::Test {
 protected:
  uikit::UikitWorld world;
  eng::Scene* scene() { return world.scene(); }

  // Returns null both when the scene has no T and when it has several, so one check against null
  // proves that exactly one popup is open.
  template <class T>
  T* only() {
    auto all = gametest::childrenOf<T>(scene());
    return all.size() == 1 ? all.front() : nullptr;
  }
  // Gives null when no widget has that name, which some tests use to prove that a button or label
  // is absent.
  template <class T = eng::ui::Widget>
  static T* widget(eng::ui::Widget* root, const char* name) {
    return root->findOptional<T>(name);
  }
};

// ---- toast ----

TEST_F(Popups, ToastIsAtLeast260WideAndAlways45High) {
  // One character plus the 130 points of margin stays under 260, so this toast takes the minimum
  // width.
  UIHelper::showAlertBar("好");
  const std::string longText = "背包已满，请先出售或使用部分物品后再来领取奖励";
  UIHelper::showAlertBar(longText);
  auto bars = gametest::childrenOf<AlertBar>(scene());
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0]->getContentSize(), eng::Size(260, 45));
  // Measuring with the toast's own font size makes the expected width follow the font rather than
  // a fixed number.
  double labelWidth = eng::Label::measure(longText, eng::Label::kDefaultFont, AlertBar::kFontSize).width;
  // Guards the next check: with a label of 130 or less both toasts would be 260 wide and the
  // growth would go untested.
  ASSERT_GT(labelWidth + 130, 260);
  EXPECT_EQ(bars[1]->getContentSize(), eng::Size(labelWidth + 130, 45));
  // The label sits in the middle of the bar: half the width, and 45 / 2 = 22.5.
  EXPECT_EQ(bars[1]->m_tipLabel->getPosition(), eng::Vec2((labelWidth + 130) / 2, 22.5));
  EXPECT_EQ(bars[1]->getLocalZOrder(), 1000);
  EXPECT_EQ(bars[1]->getPosition(), eng::Vec2(568, 320));
}

TEST_F(Popups, ToastRisesWaitsFadesAndGoesAfterOnePointEightSeconds) {
  UIHelper::showAlertBar("");
  EXPECT_TRUE(gametest::childrenOf<AlertBar>(scene()).empty());
  UIHelper::showAlertBar("操作成功");
  AlertBar* bar = only<AlertBar>();
  ASSERT_NE(bar, nullptr);
  // The scene drops the toast at the end of its timeline; this reference keeps it alive so that
  // its parent can still be read.
  eng::Ptr<AlertBar> keep(bar);
  // 0.3 s is 300000 / 16667, rounded up to 18 frames. By then the bar has risen 50 points, from
  // 320 to 370.
  world.step(framesFor(0.3));
  EXPECT_EQ(bar->getPositionY(), 370);
  EXPECT_EQ(bar->getOpacity(), 255);
  // Steps are differences between totals counted from the start, so rounding doesn't add up: 48 -
  // 18 = 30 frames here.
  world.step(framesFor(0.8) - framesFor(0.3));
  EXPECT_EQ(bar->getOpacity(), 255);
  EXPECT_EQ(bar->m_tipLabel->getOpacity(), 255);
  world.step(framesFor(1.3) - framesFor(0.8));  // halfway through the fade
  // The fade runs from 0.8 s to 1.8 s, so at 1.3 s half of 255 is left. One frame changes the
  // opacity by about 4, so a tolerance of 3 allows less than a frame of drift.
  EXPECT_NEAR(bar->getOpacity(), 127, 3);
  EXPECT_NEAR(bar->m_tipLabel->getOpacity(), 127, 3);
  // Stops at frame 107 of 108, where the toast must still be in the scene; the single step after
  // it must remove it. Together they fix the lifetime to the frame.
  world.step(framesFor(1.8) - framesFor(1.3) - 1);
  EXPECT_EQ(bar->getParent(), scene());
  world.step(1);
  EXPECT_EQ(bar->getParent(), nullptr);
}

TEST_F(Popups, ToastsDoNotQueue) {
  UIHelper::showAlertBar("一");
  // Ten frames are fewer than the 18 of the rise, so the first toast is still moving when the
  // second appears at the starting height.
  world.step(10);
  UIHelper::showAlertBar("二");
  auto bars = gametest::childrenOf<AlertBar>(scene());
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_GT(bars[0]->getPositionY(), 320);
  EXPECT_EQ(bars[1]->getPositionY(), 320);
  EXPECT_FALSE(world.screenshot("toast").empty());
}

// ---- confirm dialog ----

TEST_F(Popups, ConfirmRunsOnceAfterTheDialogHasGoneEvenWhenTappedTwice) {
  int runs = 0;
  // Recorded inside the callback, because a check made afterwards couldn't tell whether the dialog
  // left before or after the callback ran.
  bool goneWhenRun = false;
  UIHelper::showConfirmAlert(std::string("确定要出售吗？"), [&] {
    ++runs;
    goneWhenRun = gametest::childrenOf<ConfirmAlert>(scene()).empty();
  });
  ConfirmAlert* alert = only<ConfirmAlert>();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->getLocalZOrder(), 100);
  auto* bg = widget(alert->m_widget.get(), "Bg");
  // The panel starts at scale 0, before any frame has run, and grows to 1 in 0.3 s.
  EXPECT_EQ(bg->getScale(), 0);
  world.step(framesFor(0.15));
  // After 9 of 18 frames the scale is about one half; 0.06 is roughly the change of one frame, 1 /
  // 18.
  EXPECT_NEAR(bg->getScale(), 0.5, 0.06);
  world.step(framesFor(0.3) - framesFor(0.15));
  EXPECT_EQ(bg->getScale(), 1);
  EXPECT_EQ(widget<eng::ui::Text>(alert->m_widget.get(), "Msg_Label")->getString(), "确定要出售吗？");
  EXPECT_FALSE(world.screenshot("confirm_alert").empty());

  auto* confirm = widget(alert->m_widget.get(), "Confirm_Btn");
  // The second tap comes one frame after the first, while the dialog is still closing. It must
  // neither restart the closing nor run the callback again.
  world.tapOn(confirm);
  world.step(1);
  world.tapOn(confirm);
  EXPECT_TRUE(alert->m_exited);
  // With the one frame between the taps this makes 1 + 16 = 17 steps, one short of the 18 that
  // closing takes, so the callback must not have run yet.
  world.step(framesFor(0.3) - 2);
  EXPECT_EQ(runs, 0);
  world.step(2);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(goneWhenRun);
  // A further second gives a late second run, caused by the second tap, time to show up.
  world.runFor(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(Popups, CancelOnlyCloses) {
  int runs = 0;
  UIHelper::showConfirmAlert("放弃？", [&] { ++runs; });
  // Lets the opening finish before the tap; the 0.4 s after it is longer than the 0.3 s of
  // closing.
  world.runFor(0.3);
  world.tapOn(widget(only<ConfirmAlert>()->m_widget.get(), "Cancel_Btn"));
  world.runFor(0.4);
  EXPECT_TRUE(gametest::childrenOf<ConfirmAlert>(scene()).empty());
  EXPECT_EQ(runs, 0);
}

TEST_F(Popups, TouchesDoNotReachTheScreenUnderADialog) {
  bool below = false;
  auto under = eng::ui::Widget::create();
  under->setContentSize({1136, 640});
  under->setTouchEnabled(true);
  // The listener ignores the event type, so even a lone touch-down that gets through sets the
  // flag.
  under->addTouchEventListener([&](eng::ui::Widget*, eng::ui::TouchEventType) { below = true; });
  // Order 5 lies below the dialog's 100, so the dialog is offered the touch first and has to
  // swallow it.
  scene()->addChild(under, 5);
  UIHelper::showConfirmAlert(std::string("确定？"), [] {});
  world.runFor(0.3);
  world.tap({20, 20});
  EXPECT_FALSE(below);
}

TEST_F(Popups, NoticeWithoutConfirmHasNoButtonsFadesAndGoesAfterTwoSeconds) {
  // Leaving out the callback is what turns the dialog into a notice: it has no buttons and closes
  // by itself.
  UIHelper::showConfirmAlert(std::string("今日次数已用完"));
  ConfirmAlert* alert = only<ConfirmAlert>();
  ASSERT_NE(alert, nullptr);
  eng::Ptr<ConfirmAlert> keep(alert);
  auto* root = alert->m_widget.get();
  EXPECT_EQ(widget(root, "Confirm_Btn"), nullptr);
  EXPECT_EQ(widget(root, "Cancel_Btn"), nullptr);
  auto* bg = widget(root, "Bg");
  EXPECT_EQ(alert->m_msgNode->getParent(), bg);
  // A notice centres its message in the panel, with no buttons to leave room for.
  EXPECT_EQ(alert->m_msgNode->getPosition(), eng::Vec2(bg->getContentSize().width / 2, bg->getContentSize().height / 2));
  world.step(framesFor(1.0));
  EXPECT_EQ(bg->getOpacity(), 255);
  EXPECT_EQ(alert->m_msgNode->getDisplayedOpacity(), 255);
  world.tapOn(bg);  // does nothing
  // The fade runs from 1.0 s to 2.0 s, so 90 - 60 = 30 more frames reach its middle, where about
  // 127 is left. The earlier tap must not have moved this timeline.
  world.step(framesFor(1.5) - framesFor(1.0));
  EXPECT_NEAR(alert->m_msgNode->getDisplayedOpacity(), 127, 3);
  // Frame 119 of 120: the notice must still be there, and the next step must remove it.
  world.step(framesFor(2.0) - framesFor(1.5) - 1);
  EXPECT_EQ(alert->getParent(), scene());
  world.step(1);
  EXPECT_EQ(alert->getParent(), nullptr);
}

TEST_F(Popups, AWideNodeMessageIsScaledToTheLabelAndTakesItsPlace) {
  auto wide = eng::Node::create();
  wide->setContentSize({720, 40});  // the layout's label is 480 wide
  auto narrow = eng::Node::create();
  narrow->setContentSize({100, 40});
  // A node wider than the label shrinks to fit, 480 / 720 = 2/3, while one of 100 fits already and
  // keeps scale 1 instead of being enlarged.
  for (auto& [node, scale] : std::vector<std::pair<eng::Ptr<eng::Node>, double>>{{wide, 2.0 / 3}, {narrow, 1}}) {
    // The alert isn't added to the scene and no frame is stepped, so the scaling and the swap for
    // the label must be done within create.
    auto alert = ConfirmAlert::create(node, [] {});
    auto* bg = widget(alert->m_widget.get(), "Bg");
    EXPECT_DOUBLE_EQ(node->getScale(), scale);
    EXPECT_EQ(widget(alert->m_widget.get(), "Msg_Label"), nullptr);
    EXPECT_EQ(node->getParent(), bg);
    EXPECT_EQ(node->getPosition(), eng::Vec2(280, 190));
    EXPECT_EQ(alert->m_msgNode, node);
  }
}

TEST_F(Popups, AMultiColourLineAsAMessage) {
  UIHelper::showConfirmAlert(UIHelper::createTipsLabel(Document::TipsMsg::BuySkillConfirm, 100), [] {});
  world.runFor(0.3);
  EXPECT_FALSE(world.screenshot("confirm_alert_tips").empty());
}

// ---- reward list ----

json rewards(std::initializer_list<std::pair<int, int>> entries) {
  json list = json::array();
  // A braced list of pairs that start with a string becomes a JSON object, so each entry is {"Id":
  // ..., "Num": ...}. Starting from json::array() keeps an empty list an array rather than null.
  for (auto [id, num] : entries) list.push_back({{"Id", id}, {"Num", num}});
  return list;
}

class RewardList : public Popups {
 protected:
  // The returned pointer doesn't own the alert; the scene does. A test that looks at the alert
  // after it has closed must hold its own reference.
  RewardAlert* open(const json& list, std::optional<std::string> title = std::nullopt,
                    eng::Ptr<eng::Node> extra = nullptr) {
    auto alert = UIHelper::createRewardAlert(list, std::move(title), std::move(extra));
    scene()->addChild(alert, 100);
    return dynamic_cast<RewardAlert*>(alert.get());
  }
  static eng::ui::Widget* rewardBg(RewardAlert* a) { return widget(a->m_widget.get(), "Reward_Bg"); }
  static eng::ui::ListView* list(RewardAlert* a) {
    return widget<eng::ui::ListView>(a->m_widget.get(), "Reward_List_View");
  }
  static std::string count(eng::ui::Widget* frame) { return widget<eng::ui::Text>(frame, "Num_Label")->getString(); }
};

TEST_F(RewardList, SevenRewardsMakeThreeRowsInTheListTheLastWithOneFrame) {
  // Each count equals the reward's place in the list, so the labels x1 to x7 prove the order as
  // well as the number of frames.
  auto* alert = open(rewards({{200010, 1}, {200011, 2}, {200012, 3}, {200013, 4}, {200014, 5}, {200015, 6}, {200100, 7}}));
  auto* rows = list(alert);
  ASSERT_EQ(rows->getItemCount(), 3u);
  int n = 0;
  for (size_t r = 0; r < 3; ++r) {
    for (int k = 1; k <= 3; ++k) {
      auto* frame = widget(rows->getItem(r), ("Item_Frame_" + std::to_string(k)).c_str());
      ASSERT_NE(frame, nullptr);
      // Seven rewards at three a row fill rows 0 and 1 and only the first frame of row 2. The two
      // spare frames there are hidden, not removed.
      bool filled = r < 2 || k == 1;
      EXPECT_EQ(frame->isVisible(), filled) << r << " " << k;
      if (filled) {
        EXPECT_EQ(count(frame), "x" + std::to_string(++n));
      }
    }
  }
  // Nothing but the list shows the rewards.
  EXPECT_EQ(rewardBg(alert)->getChildrenCount(), 1u);
  world.runFor(0.3);
  EXPECT_FALSE(world.screenshot("reward_alert_7").empty());
}

TEST_F(RewardList, ThreeRewardsMakeOneCentredRow) {
  auto* alert = open(rewards({{299997, 5000}, {200301, 2}, {301010, 1}}));
  // Up to three rewards bypass the list view, which stays in the background as an empty first
  // child; the row is added after it.
  EXPECT_EQ(list(alert)->getItemCount(), 0u);
  auto* bg = rewardBg(alert);
  ASSERT_EQ(bg->getChildrenCount(), 2u);  // the list and the row
  auto* row = bg->getChildren().back().get();
  const eng::Size& area = bg->getContentSize();
  EXPECT_EQ(row->getPosition(), eng::Vec2(area.width / 2, area.height / 2));
  EXPECT_EQ(row->getAnchorPoint(), eng::Vec2(0.5, 0.5));
  // Children come back as plain nodes, and the lookup by name needs a widget.
  auto* cell = dynamic_cast<eng::ui::Widget*>(row);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(count(widget(cell, "Item_Frame_1")), "x5000");
  EXPECT_EQ(count(widget(cell, "Item_Frame_3")), "x1");
  for (const char* f : {"Item_Frame_1", "Item_Frame_2", "Item_Frame_3"}) EXPECT_TRUE(widget(cell, f)->isVisible());
  world.runFor(0.3);
  EXPECT_FALSE(world.screenshot("reward_alert_3").empty());
}

// Two rewards use the same three-frame row as three do, so the third frame can still be found but
// must be invisible.
TEST_F(RewardList, TwoRewardsHideTheThirdFrame) {
  auto* alert = open(rewards({{200010, 1}, {200011, 1}}));
  auto* cell = dynamic_cast<eng::ui::Widget*>(rewardBg(alert)->getChildren().back().get());
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(widget(cell, "Item_Frame_2")->isVisible());
  EXPECT_FALSE(widget(cell, "Item_Frame_3")->isVisible());
}

TEST_F(RewardList, OneRewardShowsTheBigFrameWithItsCountTenPointsToTheRight) {
  auto* alert = open(rewards({{200301, 3}}));
  auto* bg = rewardBg(alert);
  ASSERT_EQ(bg->getChildrenCount(), 2u);
  // A single reward gets a container as the last child, with the frame first and the count label
  // second.
  auto* pair = bg->getChildren().back().get();
  ASSERT_EQ(pair->getChildrenCount(), 2u);
  auto* frame = dynamic_cast<eng::ui::Widget*>(pair->getChildren()[0].get());
  auto* num = dynamic_cast<eng::ui::Text*>(pair->getChildren()[1].get());
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(num, nullptr);
  EXPECT_EQ(frame->getName(), "Item_Frame_Big");
  EXPECT_EQ(num->getString(), "x3");
  EXPECT_EQ(widget(frame, "Num_Label"), nullptr);  // taken out of the frame
  const double fw = frame->getContentSize().width, nw = num->getContentSize().width;
  // Distance between the two centres: half the frame, a gap of 10, half the label. A frame 100
  // wide and a label 40 wide would be 50 + 10 + 20 = 80 apart.
  EXPECT_DOUBLE_EQ(num->getPositionX() - frame->getPositionX(), fw / 2 + 10 + nw / 2);
  EXPECT_DOUBLE_EQ(num->getPositionY(), pair->getContentSize().height / 2);
  EXPECT_EQ(pair->getAnchorPoint(), eng::Vec2(0, 0));
  const eng::Size& area = bg->getContentSize();
  const eng::Size& ps = pair->getContentSize();
  // With the anchor at the lower left corner, centring has to subtract the container's size: 180
  // in an area of 400 starts at 110. The row for two or three rewards is centred by its anchor
  // instead.
  EXPECT_EQ(pair->getPosition(), eng::Vec2((area.width - ps.width) / 2, (area.height - ps.height) / 2));
  world.runFor(0.3);
  EXPECT_FALSE(world.screenshot("reward_alert_1").empty());
}

TEST_F(RewardList, NoRewardShowsNothingAndTitleAndExtraLineAreSet) {
  auto extra = eng::Node::create();
  auto* alert = open(json::array(), std::string("签到奖励"), extra);
  EXPECT_EQ(list(alert)->getItemCount(), 0u);
  EXPECT_EQ(rewardBg(alert)->getChildrenCount(), 1u);
  EXPECT_EQ(widget<eng::ui::Text>(alert->m_widget.get(), "Title_Label")->getString(), "签到奖励");
  auto* texture = widget(alert->m_widget.get(), "Texture_Frame");
  EXPECT_EQ(extra->getParent(), texture);
  // The extra line is centred across the frame, at half the height of the reward background's
  // position.
  EXPECT_EQ(extra->getPosition(), eng::Vec2(texture->getContentSize().width / 2, rewardBg(alert)->getPositionY() / 2));
  // Without a title the label shows the default one. The first alert is still in the scene, so
  // this one is reached through its own pointer.
  auto* untitled = open(json::array());
  EXPECT_EQ(widget<eng::ui::Text>(untitled->m_widget.get(), "Title_Label")->getString(), "获得奖励");
}

TEST_F(RewardList, HeroesShowTheirHeadAndSoulsTheirCountAndAnUnknownHeroKeepsItsOwnStar) {
  // The first entry takes its count from Num and the second from Soul, which gives x1 and x30
  // below.
  json list = json::array({{{"Id", 101020}, {"t", 2}, {"Num", 1}, {"Star", 3}},
                           {{"Id", 101030}, {"t", 3}, {"Star", 2}, {"Soul", 30}}});
  auto* alert = open(list);
  ASSERT_EQ(alert->m_rewards.size(), 2u);
  // No hero map in the player model: the entry's own star stays.
  EXPECT_EQ(alert->m_rewards[0].Star, 3);
  auto* cell = dynamic_cast<eng::ui::Widget*>(rewardBg(alert)->getChildren().back().get());
  ASSERT_NE(cell, nullptr);
  for (const char* f : {"Item_Frame_1", "Item_Frame_2"}) {
    auto* frame = widget(cell, f);
    // The head is added as a direct child of the frame, and the ordinary icon stays in the tree
    // but hidden.
    EXPECT_NE(frame->getChildByName("Hero_Head_Img"), nullptr);
    EXPECT_FALSE(widget(frame, "Item_Icon")->isVisible());
  }
  EXPECT_EQ(count(widget(cell, "Item_Frame_1")), "x1");
  EXPECT_EQ(count(widget(cell, "Item_Frame_2")), "x30");
}

TEST_F(RewardList, ConfirmAndCloseEachLeaveOnce) {
  for (const char* button : {"Confirm_Btn", "Button_close"}) {
    auto* alert = open(rewards({{200010, 1}}));
    // Closing makes the scene drop the alert, and open returned only a plain pointer, so this
    // reference is needed for the checks at the end.
    eng::Ptr<RewardAlert> keep(alert);
    world.runFor(0.3);
    world.tapOn(widget(alert->m_widget.get(), button));
    world.step(1);
    world.tapOn(widget(alert->m_widget.get(), button));
    EXPECT_TRUE(alert->m_exited);
    // Longer than the 0.3 s of closing, so the first alert is gone before the loop opens the next.
    world.runFor(0.35);
    EXPECT_EQ(alert->getParent(), nullptr) << button;
  }
}

// ---- item brief ----

TEST_F(Popups, ItemBriefShowsNameDescriptionAndOwnedCountAndClosesOnATouchAnywhere) {
  // The package must be set before the brief is created, since the owned count is filled in at
  // creation.
  PlayerMgr::getInstance().setPackage(json::array({{{"Id", 200301}, {"c", 7}}}));
  eng::Ptr<eng::Node> opened = UIHelper::createRewardBrief(200301);
  scene()->addChild(opened, 100);
  auto* brief = dynamic_cast<RewardBriefAlert*>(opened.get());
  ASSERT_NE(brief, nullptr);
  auto* root = brief->m_widget.get();
  EXPECT_EQ(widget<eng::ui::Text>(root, "Item_Name_Label")->getString(), "神秘刷新令");
  EXPECT_FALSE(widget<eng::ui::Text>(root, "Item_Desc_Label")->getString().empty());
  EXPECT_EQ(widget<eng::ui::Text>(root, "Own_Num_Label")->getString(), "7");
  world.runFor(0.3);
  EXPECT_FALSE(world.screenshot("reward_brief").empty());
  world.tap({10, 10});
  // The flag is set by the touch itself; the node leaves the scene only after the closing
  // animation.
  EXPECT_TRUE(brief->m_exited);
  world.runFor(0.35);
  EXPECT_EQ(brief->getParent(), nullptr);

  PlayerMgr::getInstance().m_silver = 12345;
  // The package has no entry for this id: its owned count comes from m_silver. The brief needs
  // neither the scene nor a frame to show it.
  eng::Ptr<eng::Node> silverBrief = UIHelper::createRewardBrief(299997);
  auto* silver = dynamic_cast<RewardBriefAlert*>(silverBrief.get());
  ASSERT_NE(silver, nullptr);
  EXPECT_EQ(widget<eng::ui::Text>(silver->m_widget.get(), "Own_Num_Label")->getString(), "12345");
}

}  // namespace
