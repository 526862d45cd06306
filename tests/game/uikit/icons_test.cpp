// Item icons, piece corners, hero names and heads, multi-colour lines, grey effects, the
// stack-limit guard, the multi-lap bar and the small frame animations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Layer/Alert/ConfirmAlert.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Document.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/ClippingNode.h"
#include "engine/sprite/Sprite.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "tests/game/support/Probes.h"
#include "tests/game/uikit/UikitWorld.h"

using nlohmann::json;

namespace {

// Runs UIHelper on real nodes in a headless scene and reads back textures, children, sizes,
// positions and draw programs. The base fixture nests a picture in a quality frame, and several
// tests load one card after another into that same pair, since reuse must clear what the last card
// left. Two derived fixtures add a package with nearly full stacks and a progress bar. Whatever
// takes time is stepped frame by frame, and the expected moments are worked out in whole frames.
constexpr int kHero = 101020, kOtherHero = 101030;
constexpr int kProp = 200301;          // 神秘刷新令
constexpr int kEquip = 301010;
constexpr int kEquipPiece = 30101000;  // the equipment's pieces
constexpr int kHeroSoul = 10102000;
constexpr int kTalismanPiece = 4601002;

class Icons : public ::testing::Test {
 protected:
  // The icon is 84 wide and placed at 48, the middle of the frame's 96-wide box. The corner tests
  // take their numbers from it: 42 is half of 84, 63 is three quarters of it, and 74 is 84 less
  // 10.
  Icons() {
    frame = eng::ui::ImageView::create("res/resource/images/ui/common/icon_frame_1.png");
    // Turned off before the size is set, so the box keeps 96 by 96 instead of following the
    // picture.
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize({96, 96});
    frame->setPosition(48, 48);
    icon = eng::ui::ImageView::create("res/resource/images/ui/common/locked.png");
    icon->ignoreContentAdaptWithSize(false);
    icon->setContentSize({84, 84});
    icon->setPosition(48, 48);
    frame->addChild(icon);
    world.scene()->addChild(frame);
  }

  // Declared before the widgets, so it is built first and destroyed last; the constructor needs
  // its scene.
  uikit::UikitWorld world;
  eng::Ptr<eng::ui::ImageView> frame, icon;

  size_t heads() {
    size_t n = 0;
    for (const auto& c : frame->getChildren()) n += c->getName() == "Hero_Head_Img";
    return n;
  }
  static eng::ui::ImageView* corner(eng::Node* on) {
    return dynamic_cast<eng::ui::ImageView*>(on->getChildByName(UIHelper::kPieceCornerName));
  }
};

TEST_F(Icons, AnItemShowsItsIconInItsQualityFrame) {
  UIHelper::loadItemIcon(frame.get(), icon.get(), kProp);
  EXPECT_EQ(frame->getTextureName(), CardInfo::getItemIconFrame(kProp));
  EXPECT_EQ(icon->getTextureName(), CardInfo::getCardIconName(kProp));
  EXPECT_TRUE(icon->isVisible());
  EXPECT_EQ(corner(icon.get()), nullptr);
}

TEST_F(Icons, AnIdOfNoCardTypeGetsTheDefaultFrameAndTheLockedIcon) {
  UIHelper::loadItemIcon(frame.get(), icon.get(), 0);
  EXPECT_EQ(frame->getTextureName(), "res/resource/images/ui/common/icon_frame_1.png");
  EXPECT_EQ(icon->getTextureName(), "res/resource/images/ui/common/locked.png");
}

TEST_F(Icons, ATalismanTakesTheFrameOfTheColourGiven) {
  UIHelper::loadItemIcon(frame.get(), icon.get(), 460100, 3);
  EXPECT_EQ(frame->getTextureName(), "res/resource/images/ui/common/icon_frame_3.png");
}

TEST_F(Icons, AReusedFrameShowsOneHeadAndALaterItemFindsItsImageAgain) {
  UIHelper::loadItemIcon(frame.get(), icon.get(), kHero);
  UIHelper::loadItemIcon(frame.get(), icon.get(), kOtherHero);
  // The second hero must replace the first head; stacking them would give 2.
  EXPECT_EQ(heads(), 1u);
  auto* head = dynamic_cast<eng::Sprite*>(frame->getChildByName("Hero_Head_Img"));
  ASSERT_NE(head, nullptr);
  // The head is a child of the frame but takes the frame's own position. Both points are (48, 48),
  // so here it lands in the middle of the 96-wide box.
  EXPECT_EQ(head->getPosition(), frame->getPosition());
  auto own = eng::SpriteFrameCache::getInstance().getSpriteFrameByName("s_101030.png");
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(head->isFrameDisplayed(own.get()));
  // A head takes the icon's place, so the icon is hidden until a card without a head comes along.
  EXPECT_FALSE(icon->isVisible());
  EXPECT_EQ(frame->getTextureName(), CardInfo::getItemIconFrame(kOtherHero));

  // An equipment after two heroes must undo both effects: the head goes, and the hidden icon,
  // still under the same frame, is shown again.
  UIHelper::loadItemIcon(frame.get(), icon.get(), kEquip);
  EXPECT_EQ(heads(), 0u);
  EXPECT_EQ(icon->getParent(), frame.get());
  EXPECT_TRUE(icon->isVisible());
  EXPECT_EQ(icon->getTextureName(), CardInfo::getCardIconName(kEquip));
}

TEST_F(Icons, AnEquipmentPieceCornerIsFlippedInTheTopRightQuarter) {
  UIHelper::loadItemIcon(frame.get(), icon.get(), kEquipPiece);
  auto* c = corner(icon.get());
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->isFlippedX());
  EXPECT_EQ(c->getContentSize(), eng::Size(42, 42));
  EXPECT_EQ(c->getPosition(), eng::Vec2(63, 63));
  EXPECT_FALSE(c->isTouchEnabled());
  EXPECT_EQ(c->getTextureName(), *CardInfo::getPieceCorner(kEquipPiece));
  // Loading again replaces the corner; a whole card takes it away.
  UIHelper::loadItemIcon(frame.get(), icon.get(), kEquipPiece);
  EXPECT_EQ(icon->getChildrenCount(), 1u);
  UIHelper::loadItemIcon(frame.get(), icon.get(), kEquip);
  EXPECT_EQ(icon->getChildrenCount(), 0u);
}

TEST_F(Icons, ATalismanPieceCornerCoversTheIconLessTen) {
  UIHelper::createPieceCorner(kTalismanPiece, icon.get());
  auto* c = corner(icon.get());
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->isFlippedX());
  EXPECT_EQ(c->getContentSize(), eng::Size(74, 74));
  EXPECT_EQ(c->getPosition(), eng::Vec2(42, 42));
}

TEST_F(Icons, ASoulSitsOnTheHerosOwnIconWithItsCorner) {
  UIHelper::loadItemIcon(frame.get(), icon.get(), kHeroSoul);
  // A soul keeps the plain icon with a corner on it; no head sprite is built, unlike for the hero
  // itself.
  EXPECT_EQ(heads(), 0u);
  EXPECT_EQ(frame->getTextureName(), "res/resource/images/ui/common/icon_frame_4.png");
  ASSERT_NE(corner(icon.get()), nullptr);
  EXPECT_EQ(corner(icon.get())->getTextureName(), "res/resource/images/ui/common/soul_corner_4.png");
}

TEST_F(Icons, AFramedRewardIconPutsAPieceCornerTopLeftUnflipped) {
  // Unlike loadItemIcon, which hangs the corner on the icon, this makes picture and corner
  // siblings under the frame, picture first. On a 100-wide frame the corner is 50 wide, and its
  // centre (25, 75) is the middle of the top left quarter.
  auto framed = UIHelper::createRewardIcon({100, 100}, kEquipPiece);
  EXPECT_EQ(framed->getContentSize(), eng::Size(100, 100));
  EXPECT_EQ(framed->getTextureName(), CardInfo::getItemIconFrame(kEquipPiece));
  ASSERT_EQ(framed->getChildrenCount(), 2u);
  auto* inner = dynamic_cast<eng::ui::ImageView*>(framed->getChildren()[0].get());
  auto* mark = dynamic_cast<eng::ui::ImageView*>(framed->getChildren()[1].get());
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(inner->getTextureName(), CardInfo::getCardIconName(kEquipPiece));
  EXPECT_EQ(inner->getPosition(), eng::Vec2(50, 50));
  EXPECT_EQ(mark->getContentSize(), eng::Size(50, 50));
  EXPECT_EQ(mark->getPosition(), eng::Vec2(25, 75));
  EXPECT_FALSE(mark->isFlippedX());
  EXPECT_EQ(UIHelper::createRewardIcon({80, 80}, kProp)->getChildrenCount(), 1u);
}

TEST_F(Icons, HeroNamesCarryTheRankWithinTheirColour) {
  // With 5 as the last argument the name is followed by a second text, +1, in blue, while the name
  // stays white.
  auto blue = UIHelper::createHeroNameNode(24, 4, kHero, 5);
  ASSERT_EQ(blue->getChildrenCount(), 2u);
  auto* name = dynamic_cast<eng::ui::Text*>(blue->getChildren()[0].get());
  auto* rank = dynamic_cast<eng::ui::Text*>(blue->getChildren()[1].get());
  ASSERT_NE(name, nullptr);
  ASSERT_NE(rank, nullptr);
  EXPECT_EQ(name->getString(), "孙悟空");
  EXPECT_EQ(rank->getString(), "+1");
  EXPECT_EQ(rank->getTextColor(), eng::Color4B(0, 160, 233, 255));
  EXPECT_EQ(name->getTextColor(), eng::Color4B(255, 255, 255, 255));
  EXPECT_EQ(name->getFontSize(), 24);

  auto purple = UIHelper::createHeroNameNode(24, 4, kHero, 7);
  // With 7 there is no number to add, so the result is the text itself and not a container with
  // one child.
  auto* alone = dynamic_cast<eng::ui::Text*>(purple.get());
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->getString(), "孙悟空");
}

TEST_F(Icons, RoundHeadsAreCutByTheInvertedStencil) {
  auto round = UIHelper::createRoundHeroIcon(kHero, true);
  auto* clip = dynamic_cast<eng::ClippingNode*>(round.get());
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->isInverted());
  EXPECT_EQ(clip->getAlphaThreshold(), 0);
  ASSERT_EQ(clip->getChildrenCount(), 1u);
  auto* head = clip->getChildren()[0].get();
  EXPECT_EQ(head->getPosition(), eng::Vec2(0, -4));
  EXPECT_EQ(head->getScale(), 0.8);
  EXPECT_TRUE(head->getProgram().isGrey());
  EXPECT_FALSE(UIHelper::createRoundHeroIcon(kHero)->getChildren()[0]->getProgram().isGrey());
  EXPECT_EQ(UIHelper::createRoundHeroIconInListView(kHero)->getTextureName(), CardInfo::getCardIconName(kHero));
}

TEST_F(Icons, HeroClassFramesShowFromClassTwo) {
  // An absent class and class 1 both hide the frame. Class 5 comes between them, so showing is
  // checked from hidden and hiding from shown.
  UIHelper::loadHeroIconFrame(frame.get(), std::nullopt);
  EXPECT_FALSE(frame->isVisible());
  UIHelper::loadHeroIconFrame(frame.get(), 5);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->getTextureName(), "res/resource/images/ui/common/hero_icon_frame_5.png");
  UIHelper::loadHeroIconFrame(frame.get(), 1);
  EXPECT_FALSE(frame->isVisible());
}

TEST_F(Icons, AMultiColourLineFillsItsPlaceholderFromTheValues) {
  auto line = UIHelper::createTipsLabel(Document::TipsMsg::BuySkillConfirm, 100);
  ASSERT_EQ(line->getChildrenCount(), 4u);
  const char* texts[] = {"确认要花费", "100元宝", "购买", "10个技能点"};
  const eng::Color4B colours[] = {{255, 255, 255, 255}, {223, 140, 7, 255}, {255, 255, 255, 255}, {2, 255, 44, 255}};
  // x is the left edge of the next part. Each part is placed by its centre, so parts 10 and 20
  // wide would sit at 5 and 20, and the line would be 30 wide, with no gaps.
  double x = 0;
  for (size_t i = 0; i < 4; ++i) {
    auto* part = dynamic_cast<eng::ui::Text*>(line->getChildren()[i].get());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getString(), texts[i]);
    EXPECT_EQ(part->getFontSize(), 30);
    EXPECT_EQ(part->getTextColor(), colours[i]);
    EXPECT_DOUBLE_EQ(part->getPositionX(), x + part->getContentSize().width / 2);
    x += part->getContentSize().width;
  }
  EXPECT_DOUBLE_EQ(line->getContentSize().width, x);
}

TEST_F(Icons, SwitchesAndGreyPrograms) {
  auto button = eng::ui::Button::create();
  UIHelper::setUIBtnEnabled(button.get(), false);
  EXPECT_FALSE(button->isTouchEnabled());
  EXPECT_FALSE(button->isBright());
  UIHelper::setUIBtnEnabled(button.get(), true);
  EXPECT_TRUE(button->isTouchEnabled());
  EXPECT_TRUE(button->isBright());

  auto sprite = eng::Sprite::create();
  UIHelper::setGreyEffect(sprite.get());
  EXPECT_EQ(sprite->getProgram(), eng::DrawProgram::grey());
  UIHelper::setGreyEffect1(sprite.get());
  EXPECT_EQ(sprite->getProgram(), eng::DrawProgram::parametric(0.4, 0.4, 0.2, 1));
  UIHelper::setGreyFadeEffect(sprite.get());
  EXPECT_EQ(sprite->getProgram(), eng::DrawProgram::greyFade());
  UIHelper::resetGLState(sprite.get());
  EXPECT_EQ(sprite->getProgram(), eng::DrawProgram::normal());
  // Both helpers have to accept a null node: nothing is asserted, the calls just have to return.
  UIHelper::setGreyEffect(nullptr);
  UIHelper::setGreyEffect2(nullptr);
}

// ---- the stack-limit guard ----

class StackGuard : public Icons {
 protected:
  // Two stacks one item apart, 995 and 994, so that adding the same 5 lands on either side of the
  // limit of 999.
  StackGuard() { PlayerMgr::getInstance().setPackage(json::array({{{"Id", 200010}, {"c", 995}}, {{"Id", 200011}, {"c", 994}}})); }
  int goes = 0;
  std::function<void()> onGo() {
    return [this] { ++goes; };
  }
  std::vector<ConfirmAlert*> asks() { return gametest::childrenOf<ConfirmAlert>(world.scene()); }
};

TEST_F(StackGuard, AsksFirstOnlyAboveTheLimit) {
  UIHelper::itemsRequireSafety(onGo(), 200011, 5);  // 994 + 5 = 999
  EXPECT_EQ(goes, 1);
  EXPECT_TRUE(asks().empty());

  UIHelper::itemsRequireSafety(onGo(), 200010, 5);  // 995 + 5 = 1000
  // Still 1: the second callback is held back until the player confirms.
  EXPECT_EQ(goes, 1);
  ASSERT_EQ(asks().size(), 1u);
  auto* text = asks()[0]->m_widget->findOptional<eng::ui::Text>("Msg_Label");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), Document::format(Document::StackLimitTip, "小经验丸"));
  world.runFor(0.3);
  // The tap goes to where the button is at this moment, so the dialog gets 0.3 s first. The
  // callback may come some frames later, hence the wait before the count is read.
  world.tapOn(asks()[0]->m_widget->findOptional("Confirm_Btn"));
  world.runFor(0.35);
  EXPECT_EQ(goes, 2);
}

TEST_F(StackGuard, CurrenciesNeverAsk) {
  // Balances far above 999, with 100000 more on top, still go straight through: four ids, four
  // runs and no dialog.
  PlayerMgr::getInstance().m_silver = 5000000;
  PlayerMgr::getInstance().m_gold = 5000000;
  for (int currency : {299997, 299998, 299994, 299995})
    UIHelper::itemsRequireSafety(onGo(), currency, 100000);
  EXPECT_EQ(goes, 4);
  EXPECT_TRUE(asks().empty());
}

TEST_F(StackGuard, AListAsksForItsFirstOffenderAndCountsAMissingNumAsOne) {
  // Worked in order: 994 + 1 = 995 passes, the currency is exempt, and 995 + 5 = 1000 is the first
  // to offend, so its name is in the question.
  json list = json::array({{{"Id", 200011}}, {{"Id", 299997}, {"Num", 99999}}, {{"Id", 200010}, {"Num", 5}}});
  UIHelper::itemsRequireSafety(onGo(), list);
  // The missing count is written into the caller's own list as 1.
  EXPECT_EQ(list[0]["Num"], 1);
  ASSERT_EQ(asks().size(), 1u);
  EXPECT_EQ(asks()[0]->m_widget->findOptional<eng::ui::Text>("Msg_Label")->getString(),
            Document::format(Document::StackLimitTip, "小经验丸"));
  EXPECT_EQ(goes, 0);

  // 994 + 1 = 995 and 995 + 4 = 999 both fit, and the callback runs once for the list, not once
  // for each entry.
  json fine = json::array({{{"Id", 200011}}, {{"Id", 200010}, {"Num", 4}}});
  UIHelper::itemsRequireSafety(onGo(), fine);
  EXPECT_EQ(goes, 1);
}

TEST_F(StackGuard, NeitherANumberNorAListDoesNothing) {
  // A string of digits is not taken as a number, and the default json below is null.
  json odd = "200010";
  UIHelper::itemsRequireSafety(onGo(), odd);
  json none;
  UIHelper::itemsRequireSafety(onGo(), none);
  EXPECT_EQ(goes, 0);
  EXPECT_TRUE(asks().empty());
}

// ---- the multi-lap bar ----

class LapBar : public Icons {
 protected:
  LapBar() {
    bar = eng::ui::LoadingBar::create();
    world.scene()->addChild(bar);
  }
  eng::Ptr<eng::ui::LoadingBar> bar;
};

TEST_F(LapBar, FiftyToTwoHundredFiftyFillsTwiceAndStopsAtFifty) {
  // From 50 to 250 in 2 s is 200 points. After 31 steps 0.516677 s have passed: 50 + 51.6677 =
  // 101.6677, shown as 1.6677. The pairs 29 and 31, 89 and 91 stand on either side of the wraps at
  // 100 and 200; at 120 the time is up, and 250 shows as 50.
  UIHelper::loadingBarProgressTo(bar.get(), 2, 250, 50);
  struct At {
    int frames;
    double percent;
  };
  // 100 points a second; 1/60-s steps of 16667 us.
  const At timeline[] = {{15, 75.0005}, {29, 98.3343}, {31, 1.6677}, {60, 50.002}, {89, 98.3363}, {91, 1.6697}, {120, 50}};
  int done = 0;
  for (const auto& at : timeline) {
    world.step(at.frames - done);
    done = at.frames;
    EXPECT_NEAR(bar->getPercent(), at.percent, 1e-3) << at.frames;
  }
  // A fill still running would overwrite this value in the next steps.
  bar->setPercent(10);
  world.step(5);
  EXPECT_EQ(bar->getPercent(), 10);  // the fill has stopped
}

TEST_F(LapBar, LapsShowFullAtTheirEnd) {
  // The value shown is the rest after whole laps, except that a finished lap reads 100 and not 0.
  // Zero itself stays 0, as no lap has been run.
  EXPECT_EQ(UIHelper::lapPercent(0), 0);
  EXPECT_EQ(UIHelper::lapPercent(100), 100);
  EXPECT_EQ(UIHelper::lapPercent(200), 100);
  EXPECT_EQ(UIHelper::lapPercent(250), 50);
  EXPECT_EQ(UIHelper::lapPercent(37.5), 37.5);
}

TEST_F(LapBar, NoTimeOrNoDistanceEndsAtOnce) {
  // With no time to fill, the bar shows the end value before a single frame: 180 is one lap and
  // 80.
  UIHelper::loadingBarProgressTo(bar.get(), 0, 180, 20);
  EXPECT_EQ(bar->getPercent(), 80);
  bar->setPercent(5);
  world.step(3);
  EXPECT_EQ(bar->getPercent(), 5);

  bar->setPercent(40);
  // The start is left out and the bar already stands at the target of 40, so no fill is left
  // running to overwrite the 6 below.
  UIHelper::loadingBarProgressTo(bar.get(), 1.5, 40);
  EXPECT_EQ(bar->getPercent(), 40);
  bar->setPercent(6);
  world.step(3);
  EXPECT_EQ(bar->getPercent(), 6);
}

TEST_F(LapBar, ATargetBelowTheStartIsReachedAtTheFirstFrame) {
  // The bar does not count down from 80: one frame puts it at 30 and the fill is over, so 70 is
  // left alone.
  UIHelper::loadingBarProgressTo(bar.get(), 1, 30, 80);
  world.step(1);
  EXPECT_EQ(bar->getPercent(), 30);
  bar->setPercent(70);
  world.step(2);
  EXPECT_EQ(bar->getPercent(), 70);
}

TEST_F(LapBar, StartingAgainStopsTheRunningFill) {
  UIHelper::loadingBarProgressTo(bar.get(), 1, 100, 0);
  world.step(30);
  UIHelper::loadingBarProgressTo(bar.get(), 10, 60, 10);
  world.step(6);
  // The new fill goes from 10 to 60 in 10 s, 5 points a second, and 6 frames are 0.1 s, which
  // gives 10.5. The first fill ran at 100 a second and would show at once.
  EXPECT_NEAR(bar->getPercent(), 10 + 5 * 0.1, 1e-3);
}

// ---- frame animations ----

bool shows(eng::Sprite* s, const std::string& frame) {
  // A name missing from the cache gives false, so a sheet that was not loaded fails the
  // expectation instead of reaching through null.
  auto f = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
  return f && s->isFrameDisplayed(f.get());
}

struct OnceCase {
  std::function<eng::Ptr<eng::Sprite>()> make;
  std::string firstFrame, secondFrame;
  int secondAt;   // frames (1/60 s) into the animation
  int goneAfter;  // frames until it removes itself
};

TEST_F(Icons, OneShotAnimationsPlayTheirFramesAndRemoveThemselves) {
  const OnceCase cases[] = {
      {UIHelper::createHeroInfoExpAnim, "hero_exp_anim_1.png", "hero_exp_anim_2.png", 8, 44},       // 6 x 0.12
      {UIHelper::createUpSkillAnim, "up_skill_anim_1.png", "up_skill_anim_2.png", 5, 24},           // 5 x 0.08
      {[] { return UIHelper::createUpHeroLvAnim().LightSp; }, "up_hero_lv_anim_light_1.png",
       "up_hero_lv_anim_light_4.png", 5, 40},                                                        // 0.66 s
      {[] { return UIHelper::createUpHeroLvAnim().BgSp; }, "up_hero_lv_anim_bg_1.png", "up_hero_lv_anim_bg_4.png", 5,
       40},
  };
  // The frame numbers are times rounded up to whole frames: 6 x 0.12 s = 0.72 s is 43.2 frames, so
  // the sprite goes at frame 44, and the second picture, due at 0.12 s or 7.2 frames, shows at
  // frame 8.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstFrame);
    // This pointer keeps the sprite alive after it has left the scene, so its parent can still be
    // read.
    auto sprite = c.make();
    world.scene()->addChild(sprite);
    world.step(1);  // an empty sprite takes its first frame when its animation first runs
    EXPECT_TRUE(shows(sprite.get(), c.firstFrame));
    world.step(c.secondAt - 1);
    EXPECT_TRUE(shows(sprite.get(), c.secondFrame));
    // Brings the total to one frame before the end, as in 1 + 7 + 35 = 43, so the single step
    // after it pins down the exact frame of the removal.
    world.step(c.goneAfter - c.secondAt - 1);
    EXPECT_EQ(sprite->getParent(), world.scene());
    world.step(1);
    EXPECT_EQ(sprite->getParent(), nullptr);
  }
}

TEST_F(Icons, LoopingAnimationsStartOnTheirFirstFrameAndGoOnForEver) {
  auto tip = UIHelper::createUpGradeTipAnim();
  auto bg = UIHelper::createDrawCardBgAnim();
  world.scene()->addChild(tip);
  world.scene()->addChild(bg);
  // Checked before any step: unlike the one-shot sprites, these show their first picture without a
  // frame having run.
  EXPECT_TRUE(shows(tip.get(), "Up_Grade_Tip_1.png"));
  EXPECT_TRUE(shows(bg.get(), "Draw_Card_Bg_Anim_1.png"));
  world.step(18);  // 0.3 s
  EXPECT_TRUE(shows(tip.get(), "Up_Grade_Tip_3.png"));
  EXPECT_TRUE(shows(bg.get(), "Draw_Card_Bg_Anim_4.png"));
  world.step(90 - 18);  // 1.5 s: the tip's second lap (1.4 s each)
  EXPECT_TRUE(shows(tip.get(), "Up_Grade_Tip_1.png"));
  EXPECT_TRUE(shows(bg.get(), "Draw_Card_Bg_Anim_2.png"));
  world.runFor(5);
  EXPECT_EQ(tip->getParent(), world.scene());
  EXPECT_EQ(bg->getParent(), world.scene());
}

TEST_F(Icons, TheDrawScreenFiguresAreTwoSkeletons) {
  auto npc = UIHelper::createDrawCardNPC();
  ASSERT_NE(npc.Blue, nullptr);
  ASSERT_NE(npc.Red, nullptr);
  EXPECT_EQ(npc.Blue->getTimeScale(), 1);
  // The two figures are told apart by the name in their source.
  EXPECT_NE(npc.Blue->source().find("blue_girl"), std::string::npos);
  EXPECT_NE(npc.Red->source().find("red_girl"), std::string::npos);
}

}  // namespace
