// The recruit screen through its real widgets and a recording transport: the request type of each
// draw, the two countdowns, the single and ten results with their reveals, drawing again and the
// tutorial's draw.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Layer/AcquireHeroLayer.h"
#include "Layer/DrawCard/DrawCardLayer.h"
#include "Layer/DrawCard/DrawKind.h"
#include "Layer/DrawCard/OneDrawRetLayer.h"
#include "Layer/DrawCard/TenDrawRetLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/support/Probes.h"
#include "tests/game/uikit/UikitWorld.h"

using gametest::Answer;
using nlohmann::json;

namespace {

constexpr int kNormalId = 11, kAdvancedId = 12;
constexpr int kHero = 101020, kOtherHero = 101030, kItem = 200010;

// Builds the shop state for one kind. The two kinds differ in id and prices, so a request or label
// that mixes them up shows in the checks.
DataParser::DrawShopInfo shop(int kind, int free, int remain) {
  DataParser::DrawShopInfo s;
  s.Id = kind == DrawKind::NORMAL ? kNormalId : kAdvancedId;
  s.shopType = kind;
  s.freeTimes = free;
  s.remainTime = remain;
  s.priceOne = kind == DrawKind::NORMAL ? 10000 : 280;
  s.priceTen = kind == DrawKind::NORMAL ? 90000 : 2520;
  return s;
}

class Draw : public ::testing::Test {
 protected:
  uikit::UikitWorld world;
  // Binds to the transport that world.record() returns, so world has to be declared first: members
  // are initialised in the order of declaration.
  gametest::RecordingTransport& net = world.record();
  DrawCardLayer* layer = nullptr;

  // Puts a new recruit screen in the scene and points layer at it. The pointer is raw and the
  // scene keeps the screen alive, so a case that opens a second screen first removes the old one.
  DrawCardLayer* open(int normalFree, int normalRemain, int advancedFree, int advancedRemain) {
    auto l = DrawCardLayer::create({{DrawKind::NORMAL, shop(DrawKind::NORMAL, normalFree, normalRemain)},
                                    {DrawKind::ADVANCED, shop(DrawKind::ADVANCED, advancedFree, advancedRemain)}});
    world.scene()->addChild(l, 5);
    layer = l.get();
    return layer;
  }
  eng::ui::Widget* widget(const char* name) { return layer->m_widget->findOptional(name); }
  eng::Node* priceBg(int kind) { return widget(kind == DrawKind::NORMAL ? "Normal_Price_Bg" : "Advanced_Price_Bg"); }
  // Gives null once the countdown node has been removed; some cases check for exactly that.
  eng::Node* countdown(int kind) { return priceBg(kind)->getChildByName(DrawCardLayer::kRemainTimeName); }
  bool freeLabelShown(int kind) { return priceBg(kind)->findDescendant("Free_Label")->isVisible(); }
  // Copies the recorded requests with command c, in the order sent, so other traffic doesn't
  // disturb a count.
  std::vector<gametest::Envelope> sent(int c) {
    std::vector<gametest::Envelope> out;
    for (const auto& e : net.sent())
      if (e.c == c) out.push_back(e);
    return out;
  }
  static json item(int id, int n) { return {{"Id", id}, {"Num", n}, {"t", 1}}; }
  // A reply entry with t 2 is a hero the player gains, while item() uses t 1. A hero turned into
  // souls comes as t 3, written out in its own case.
  static json newHero(int id) { return {{"Id", id}, {"t", 2}, {"i", 1}, {"b", 2}, {"d", 1}, {"g", 1}}; }
  // Looks under the current Data::mScene and not under the draw screen. Reveals are therefore
  // still found after the screen is removed.
  std::vector<AcquireHeroLayer*> reveals() { return gametest::childrenOf<AcquireHeroLayer>(Data::mScene.get()); }
  // The reveal's button takes touches once the hero shows.
  void closeReveal() {
    world.runFor(1.1);
    world.tapOn(reveals().back()->m_widget->findOptional("Confirm_Btn"));
  }
};

TEST_F(Draw, EachButtonSendsItsShopAndTheRequestTypeOfTheMoment) {
  struct Case {
    const char* what;
    int normalFree, normalRemain, advancedFree, advancedRemain;
    const char* button;
    int id, type;
  };
  const Case cases[] = {
      {"normal free draw ready", 1, 0, 0, 100, "Normal_Draw_Btn", kNormalId, 0},
      {"normal countdown running", 1, 5, 0, 100, "Normal_Draw_Btn", kNormalId, 1},
      {"normal none left", 0, 0, 0, 100, "Normal_Draw_Btn", kNormalId, 1},
      {"normal ten with a free draw ready", 2, 0, 0, 100, "Normal_Draw_Btn_10", kNormalId, 2},
      // The advanced free label shows at 0 s whatever the count, so the draw is sent free.
      {"advanced at 0 s without free draws", 1, 0, 0, 0, "Advanced_Draw_Btn", kAdvancedId, 0},
      {"advanced countdown running", 1, 0, 1, 30, "Advanced_Draw_Btn", kAdvancedId, 1},
      {"advanced ten", 1, 0, 1, 0, "Advanced_Draw_Btn_10", kAdvancedId, 2},
  };
  // A standing refusal answers the draw of each case, so no result screen opens and no reward
  // changes the state between cases.
  net.answerCommand(Command::DrawCard, Answer::error(-5, "银币不足"));
  for (const auto& c : cases) {
    // The refusal opens the silver window over everything; close it before the next case.
    if (auto* silver = world.scene()->getChildByName("exchange_gold")) silver->removeFromParent();
    open(c.normalFree, c.normalRemain, c.advancedFree, c.advancedRemain);
    // Counted after the screen opens, so just the requests caused by the tap are measured.
    size_t before = net.sent().size();
    world.tapOn(widget(c.button));
    world.step();
    ASSERT_EQ(net.sent().size(), before + 1) << c.what;
    EXPECT_EQ(net.last().c, Command::DrawCard) << c.what;
    EXPECT_EQ(net.last().p.value("Id", 0), c.id) << c.what;
    // The default of -1 is no valid type here, so a request without Type can't pass for a free
    // draw, which is type 0.
    EXPECT_EQ(net.last().p.value("Type", -1), c.type) << c.what;
    layer->removeFromParent();
    world.runFor(0.2);
  }
}

TEST_F(Draw, NormalCountdownShowsFreeForOneTickThenOnlyTheFreeLabel) {
  open(3, 2, 0, 0);
  // The first tick runs at once: 2 -> 1.
  EXPECT_EQ(gametest::allTextUnder(countdown(DrawKind::NORMAL)), "00:01后可以免费招募");
  EXPECT_FALSE(freeLabelShown(DrawKind::NORMAL));
  EXPECT_TRUE(widget("Normal_Cost_Img_1")->isVisible());
  // Slightly more than a second lets the next tick land: 1 -> 0, which shows the free text and the
  // free label together.
  world.runFor(1.02);
  EXPECT_EQ(gametest::allTextUnder(countdown(DrawKind::NORMAL)), "免费");
  EXPECT_TRUE(freeLabelShown(DrawKind::NORMAL));
  EXPECT_FALSE(widget("Normal_Cost_Img_1")->isVisible());
  // One tick later the countdown node itself is gone and the free label stays.
  world.runFor(1.0);
  EXPECT_EQ(countdown(DrawKind::NORMAL), nullptr);
  EXPECT_TRUE(freeLabelShown(DrawKind::NORMAL));
  EXPECT_FALSE(world.screenshot("draw_card_free").empty());
}

TEST_F(Draw, NormalCountdownStandsStillWithNoFreeDrawsLeft) {
  open(0, 600, 0, 0);
  // Long enough for three ticks. The stored time must still be 600, since with a free count of 0
  // the normal countdown doesn't run.
  world.runFor(3.05);
  EXPECT_EQ(countdown(DrawKind::NORMAL), nullptr);
  EXPECT_FALSE(freeLabelShown(DrawKind::NORMAL));
  EXPECT_EQ(layer->m_state[DrawKind::NORMAL].remainTime, 600);
  world.tapOn(widget("Normal_Draw_Btn"));
  world.step();
  EXPECT_EQ(net.last().p.value("Type", -1), 1);
}

TEST_F(Draw, AdvancedCountdownFormatsHoursAndKeepsItsFreeText) {
  open(0, 0, 1, 3700);
  // The first tick has already taken 3700 to 3699, which is 1 hour, 1 minute and 39 seconds.
  EXPECT_EQ(gametest::allTextUnder(countdown(DrawKind::ADVANCED)), "1:01:39后可以免费招募");
  world.runFor(1.02);
  EXPECT_EQ(gametest::allTextUnder(countdown(DrawKind::ADVANCED)), "1:01:38后可以免费招募");
  EXPECT_TRUE(widget("Advaced_Cost_Img_1")->isVisible());
  EXPECT_FALSE(freeLabelShown(DrawKind::ADVANCED));
  // Exactly 3600 seconds still prints as minutes, 60:00; the hour form is for longer times, as
  // 3699 above shows.
  EXPECT_EQ(gametest::allTextUnder(layer->createRemainTimeNode(3600).get()), "60:00后可以免费招募");
  EXPECT_FALSE(world.screenshot("draw_card_countdown").empty());

  layer->removeFromParent();
  // The first tick takes 1 to 0 at once, so the wait covers further ticks at zero. The free count
  // is 0 too, and the label still shows.
  open(0, 0, 0, 1);
  world.runFor(3.05);
  // At 0 the last node, the free text, stays.
  EXPECT_EQ(gametest::allTextUnder(countdown(DrawKind::ADVANCED)), "免费");
  EXPECT_TRUE(freeLabelShown(DrawKind::ADVANCED));
  EXPECT_FALSE(widget("Advaced_Cost_Img_1")->isVisible());
}

// With a free single draw, the free label stands alone where the single price was: no drawn
// text of a price panel lies over another.
TEST_F(Draw, TheFreeLabelTakesTheSinglePricesPlaceWithoutCoveringIt) {
  open(1, 0, 0, 0);
  world.runFor(0.1);
  // A node's own flag isn't enough: a visible text under a hidden parent is not on screen, so the
  // walk goes up through all ancestors.
  auto drawn = [](eng::Node* n) {
    for (; n; n = n->getParent())
      if (!n->isVisible()) return false;
    return true;
  };
  for (int kind : {DrawKind::NORMAL, DrawKind::ADVANCED}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(freeLabelShown(kind));
    std::vector<eng::ui::Text*> texts;
    // A std::function held by name lets the lambda call itself. Hidden and empty texts are left
    // out because they can't cover anything.
    std::function<void(eng::Node*)> collect = [&](eng::Node* n) {
      if (auto* t = dynamic_cast<eng::ui::Text*>(n); t && drawn(t) && !t->getString().empty()) texts.push_back(t);
      for (const auto& c : n->getChildren()) collect(c.get());
    };
    collect(priceBg(kind));
    // Starting j at i + 1 compares each pair once and never a text with itself.
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = i + 1; j < texts.size(); ++j) {
        EXPECT_FALSE(gametest::boxesOverlap(texts[i]->getWorldBoundingBox(), texts[j]->getWorldBoundingBox()))
            << "\"" << texts[i]->getString() << "\" lies over \"" << texts[j]->getString() << "\"";
      }
  }
}

TEST_F(Draw, PricesAndButtonCounts) {
  open(0, 0, 0, 0);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(widget("Normal_Cost_Label_1"))->getString(), "10000");
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(widget("Normal_Cost_Label_2"))->getString(), "90000");
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(widget("Advanced_Cost_Label_1"))->getString(), "280");
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(widget("Advanced_Cost_Label_2"))->getString(), "2520");
  // The tags are the draw counts, 1 and 10, the same numbers requestDrawCard takes.
  EXPECT_EQ(widget("Normal_Draw_Btn")->getTag(), 1);
  EXPECT_EQ(widget("Normal_Draw_Btn_10")->getTag(), 10);
  EXPECT_EQ(widget("Advanced_Draw_Btn")->getTag(), 1);
  EXPECT_EQ(widget("Advanced_Draw_Btn_10")->getTag(), 10);
}

TEST_F(Draw, OwnedHeroAsSoulsShowsTheSoulWithItsCountAndRevealsTheHero) {
  // The hero must be owned before the draw, because the souls are credited to that hero's record,
  // checked below.
  PlayerMgr::getInstance().setHeroList(json::array({{{"Id", kHero}, {"i", 1}, {"b", 3}, {"d", 10}, {"g", 1}}}));
  open(0, 0, 0, 0);
  // Star 3 and Soul 10 are the numbers the reveal's note must repeat, and Soul is also the count
  // on the result.
  net.answerNext(Answer::reply({{"Free", 0}, {"FreeT", 86000}, {"Things", {{{"Id", kHero}, {"t", 3}, {"Star", 3}, {"Soul", 10}}}}}));
  layer->requestDrawCard(DrawKind::ADVANCED, 1);
  world.step(3);
  auto results = gametest::childrenOf<OneDrawRetLayer>(layer);
  ASSERT_EQ(results.size(), 1u);
  OneDrawRetLayer* r = results[0];
  // The result shows the hero's soul piece, while the reveal on top of it names the hero. The two
  // ids must not be swapped.
  EXPECT_EQ(r->m_shown.id, CardInfo::getPieceId(kHero));
  auto* num = r->m_widget->findOptional<eng::ui::Text>("Num_Label");
  EXPECT_TRUE(num->isVisible());
  EXPECT_EQ(num->getString(), "10");
  EXPECT_EQ(r->m_widget->findOptional<eng::ui::Text>("Item_Name_Label")->getString(),
            CardInfo::getCardName(CardInfo::getPieceId(kHero)));
  EXPECT_EQ(r->m_widget->findOptional<eng::ui::Text>("Price_Label")->getString(), "280");
  ASSERT_EQ(reveals().size(), 1u);
  auto* note = reveals()[0]->m_widget->findOptional<eng::ui::Text>("Convert_Desc_Label");
  EXPECT_NE(note->getString().find("3星英雄转化为魂魄10个"), std::string::npos) << note->getString();
  EXPECT_EQ(reveals()[0]->m_widget->findOptional<eng::ui::Text>("Name_Label")->getString(), CardInfo::getCardName(kHero));
  // The souls went to the owned hero.
  EXPECT_EQ(PlayerMgr::getInstance().getHeroData(kHero)->CurSoulNum, 10);
  // Here the button is visible without waiting for a burst, unlike the item result in the next
  // case.
  EXPECT_TRUE(r->m_widget->findOptional("Again_Btn")->isVisible());
  world.runFor(1.2);
  EXPECT_FALSE(world.screenshot("draw_card_soul_reveal").empty());
}

TEST_F(Draw, AnItemBurstsThenItsButtonsAndDrawingAgainAfterAFreeDrawPays) {
  // A free draw is ready at first. The reply then leaves 4 free draws but a 600 s countdown, so
  // drawing again must go out as type 1, paid, and not repeat type 0.
  open(5, 0, 0, 100);
  net.answerNext(Answer::reply({{"Free", 4}, {"FreeT", 600}, {"Things", {item(kItem, 2)}}}));
  world.tapOn(widget("Normal_Draw_Btn"));
  world.step();
  EXPECT_EQ(net.last().p.value("Type", -1), 0);
  world.step(2);
  auto results = gametest::childrenOf<OneDrawRetLayer>(layer);
  ASSERT_EQ(results.size(), 1u);
  OneDrawRetLayer* r = results[0];
  // An item has no light behind it; in the ten draw the hero slots do.
  EXPECT_EQ(r->m_widget->findOptional("Light_Bg"), nullptr);
  EXPECT_FALSE(r->m_widget->findOptional("Item_Frame")->isVisible());
  EXPECT_FALSE(r->m_widget->findOptional("Again_Btn")->isVisible());
  // The price belongs to the next draw, so it reads 10000 although this one was free.
  EXPECT_EQ(r->m_widget->findOptional<eng::ui::Text>("Price_Label")->getString(), "10000");
  // Runs past the burst animation, after which the frame and buttons show and the animation
  // pointer is cleared.
  world.runFor(0.66);
  EXPECT_TRUE(r->m_widget->findOptional("Item_Frame")->isVisible());
  EXPECT_TRUE(r->m_widget->findOptional("Again_Btn")->isVisible());
  EXPECT_EQ(r->m_itemAnim, nullptr);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kItem), 2);
  EXPECT_FALSE(world.screenshot("draw_card_one_item").empty());

  size_t before = sent(Command::DrawCard).size();
  world.tapOn(r->m_widget->findOptional("Again_Btn"));
  world.step();
  ASSERT_EQ(sent(Command::DrawCard).size(), before + 1);
  EXPECT_EQ(sent(Command::DrawCard).back().p.value("Type", -1), 1);
  // The old result closes when the new request goes out, so two results can't stack up.
  EXPECT_TRUE(gametest::childrenOf<OneDrawRetLayer>(layer).empty());
}

TEST_F(Draw, ARefusedDrawShowsTheToastAndNoResult) {
  open(0, 10, 0, 10);
  net.answerNext(Answer::error(-5, "银币不足"));
  layer->requestDrawCard(DrawKind::NORMAL, 10);
  world.step(3);
  EXPECT_TRUE(gametest::childrenOf<OneDrawRetLayer>(layer).empty());
  EXPECT_TRUE(gametest::childrenOf<TenDrawRetLayer>(layer).empty());
  auto toasts = gametest::toastTexts(world.scene());
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), "银币不足");
  EXPECT_NE(world.scene()->getChildByName("exchange_gold"), nullptr);
  // The count of the refused draw is kept: it is 10 although nothing was drawn.
  EXPECT_EQ(layer->m_curTimes, 10);
}

TEST_F(Draw, TenDrawRevealsSlotsOneByOneWaitingOnEachHeroReveal) {
  open(0, 0, 0, 0);
  json things = json::array();
  // Slots 3 and 7 are new heroes and the rest are items, so the run is interrupted twice, with
  // plain slots before, between and after.
  for (int i = 1; i <= 10; ++i) things.push_back(i == 3 ? newHero(kHero) : i == 7 ? newHero(kOtherHero) : item(kItem, 1));
  net.answerNext(Answer::reply({{"Free", 0}, {"FreeT", 100}, {"Things", things}}));
  layer->requestDrawCard(DrawKind::ADVANCED, 10);
  world.step(2);
  auto results = gametest::childrenOf<TenDrawRetLayer>(layer);
  ASSERT_EQ(results.size(), 1u);
  TenDrawRetLayer* r = results[0];
  // Widget names count from 1, while m_slots counts from 0; the position check at the end
  // subtracts one for that.
  auto slot = [&](int i) { return r->m_widget->findOptional("Item_Frame_" + std::to_string(i)); };
  // Counts visible frames. A slot becomes visible as it starts to fly, so at 0.5 s the count is 2:
  // slot 1 started at 0.15 s and slot 2 at 0.45 s.
  auto shown = [&] {
    int n = 0;
    for (int i = 1; i <= 10; ++i) n += slot(i)->isVisible() ? 1 : 0;
    return n;
  };
  auto buttons = [&] { return r->m_widget->findOptional("Again_Btn")->isVisible(); };
  EXPECT_EQ(shown(), 0);
  EXPECT_FALSE(buttons());
  EXPECT_NE(r->m_widget->findOptional("Light_Bg_3"), nullptr);
  EXPECT_EQ(r->m_widget->findOptional("Light_Bg_1"), nullptr);

  // Items land every 0.3 s (0.15 s flight, 0.15 s pause); slot 1 starts at 0.15 s.
  world.runFor(0.1);
  EXPECT_EQ(shown(), 0);
  world.runFor(0.1);  // 0.2
  EXPECT_EQ(shown(), 1);
  world.runFor(0.3);  // 0.5
  EXPECT_EQ(shown(), 2);
  world.runFor(0.3);  // 0.8: slot 3, a hero, opens its reveal as it starts to fly
  EXPECT_EQ(shown(), 3);
  ASSERT_EQ(reveals().size(), 1u);
  EXPECT_TRUE(r->m_widget->findOptional("Light_Bg_3")->isVisible());
  // Without the wait, slots 4, 5 and 6 would start at 1.05, 1.35 and 1.65 s, all before the 1.7 s
  // reached here.
  world.runFor(0.9);  // nothing moves on while the reveal is open
  EXPECT_EQ(shown(), 3);
  closeReveal();
  // Closing the reveal starts a fresh 0.15 s pause, so slot 4 is still hidden at 0.1 s and flying
  // at 0.2 s.
  world.runFor(0.1);
  EXPECT_EQ(shown(), 3);
  world.runFor(0.1);  // 0.2 after the close
  EXPECT_EQ(shown(), 4);
  // Counted from the close, slots 5, 6 and 7 start at 0.45, 0.75 and 1.05 s, and slot 7 opens the
  // second reveal.
  world.runFor(0.9);  // slots 5, 6, 7
  EXPECT_EQ(shown(), 7);
  ASSERT_EQ(reveals().size(), 1u);
  closeReveal();
  // Slot 10 starts 0.75 s after the close, lands at 0.9 s and has its pause until 1.05 s. The
  // buttons are therefore still hidden at 1.0 s and visible at 1.1 s.
  world.runFor(0.2 + 0.8);  // slots 8, 9, 10
  EXPECT_EQ(shown(), 10);
  EXPECT_FALSE(buttons());
  world.runFor(0.1);
  EXPECT_TRUE(buttons());
  EXPECT_TRUE(reveals().empty());
  // Every slot flew home.
  for (int i = 1; i <= 10; ++i) {
    EXPECT_DOUBLE_EQ(slot(i)->getScale(), 1) << i;
    EXPECT_EQ(slot(i)->getPosition(), r->m_slots[static_cast<size_t>(i - 1)].target) << i;
  }
  EXPECT_FALSE(world.screenshot("draw_card_ten").empty());
}

TEST_F(Draw, ARevealClosedAfterItsScreenIsGoneStartsNothing) {
  open(0, 0, 0, 0);
  // The hero comes first, so its reveal is open 0.2 s in, with an item still waiting behind it.
  json things = json::array({newHero(kHero), item(kItem, 1)});
  net.answerNext(Answer::reply({{"Free", 0}, {"FreeT", 100}, {"Things", things}}));
  layer->requestDrawCard(DrawKind::ADVANCED, 10);
  world.step(2);
  world.runFor(0.2);
  ASSERT_EQ(reveals().size(), 1u);
  // The result goes with the recruit screen, but the reveal hangs on the scene and stays. Closing
  // it must not resume the slots of a result that is gone.
  layer->removeFromParent();
  closeReveal();
  world.runFor(1.0);
  EXPECT_TRUE(reveals().empty());
}

TEST_F(Draw, ALateReplyStillGivesTheRewardsButOpensNoResult) {
  open(0, 0, 0, 0);
  // The half-second delay leaves time to remove the screen while its request is still under way.
  net.answerNext(Answer::reply({{"Free", 0}, {"FreeT", 100}, {"Things", {item(kItem, 3)}}}).after(0.5));
  layer->requestDrawCard(DrawKind::NORMAL, 1);
  // This extra reference keeps the screen alive once the scene lets go of it, so its children can
  // still be inspected after the reply.
  eng::Ptr<DrawCardLayer> keep(layer);
  layer->removeFromParent();
  world.runFor(1.0);
  EXPECT_TRUE(gametest::childrenOf<OneDrawRetLayer>(keep.get()).empty());
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kItem), 3);
}

TEST_F(Draw, TheTutorialsDrawEndsItsSegment) {
  // The progress must be set before the screen opens, because the guide overlay is expected as
  // soon as open returns.
  Data::setGuide({{"done", 41}, {"ty", 1}});
  open(0, 0, 1, 0);
  auto guides = gametest::childrenOf<GuideLayer>(Data::mScene.get());
  ASSERT_EQ(guides.size(), 1u);
  EXPECT_EQ(guides[0]->step(), DrawCardLayer::kTutorialStep);
  net.answerNext(Answer::reply({{"Free", 0}, {"FreeT", 86400}, {"Things", {item(kItem, 1)}}}));
  layer->requestDrawCard(DrawKind::ADVANCED, 1);
  world.step(4);
  // The item draw ends the segment without a tap on a reveal: one save, moving done from 41 to 46,
  // and the local progress agrees with it.
  auto saves = sent(Command::GuideSave);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].p.value("ty", 0), 1);
  EXPECT_EQ(saves[0].p.value("done", 0), 46);
  EXPECT_EQ(Data::guideDone(), 46);
}

TEST_F(Draw, TheTutorialsHeroDrawSavesWhenItsRevealClosesAndGoesToTheHub) {
  Data::setGuide({{"done", 41}, {"ty", 1}});
  open(0, 0, 1, 0);
  net.answerNext(Answer::reply({{"Free", 0}, {"FreeT", 86400}, {"Things", {newHero(kHero)}}}));
  // The player taps the step's box, whose action is the draw; the overlay goes with the tap.
  world.runFor(0.05);
  auto steps = gametest::childrenOf<GuideLayer>(Data::mScene.get());
  ASSERT_EQ(steps.size(), 1u);
  world.tapOn(steps[0]->findDescendant(GuideLayer::kTapBox));
  world.step(3);
  // With a hero the save waits. Nothing may be sent while the reveal is open, and closing it sends
  // the single save.
  EXPECT_TRUE(sent(Command::GuideSave).empty());
  ASSERT_EQ(reveals().size(), 1u);
  closeReveal();
  world.step(3);
  auto saves = sent(Command::GuideSave);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].p.value("done", 0), 46);
  ASSERT_NE(Data::mScene, nullptr);
  // Closing the reveal also changed the scene: Data::mScene is no longer the one the case started
  // in, so the next guide is looked for in the new one.
  EXPECT_NE(Data::mScene.get(), world.scene());
  world.step(2);
  auto guides = gametest::childrenOf<GuideLayer>(Data::mScene.get());
  ASSERT_EQ(guides.size(), 1u);
  EXPECT_EQ(guides[0]->step(), 45);
}

}  // namespace
