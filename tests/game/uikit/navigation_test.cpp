// Function navigation: every id's unlock gate and its toast, the request each sends with its
// fields, what becomes of the reply, and which screen opens where.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "Layer/Activity/ActivityMgr.h"
#include "Layer/DrawCard/DrawCardLayer.h"
#include "Layer/Hero/HeroInfoLayer.h"
#include "engine/ui/Button.h"
#include "Layer/Index/BattleLayer.h"
#include "Layer/Index/FourBeastLayer.h"
#include "Layer/Index/WonderfulLayer.h"
#include "Layer/NoticeLayer.h"
#include "Layer/Shop/ShopLayer.h"
#include "Layer/SignIn/SignInLayer.h"
#include "Layer/Refine/RefineTalismanLayer.h"
#include "Layer/Talisman/TalismanMgr.h"
#include "Layer/WaitingLayer.h"
#include "Layer/task/taskView.h"
#include "common/CardFactory.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "lib/Data.h"
#include "lib/config.h"
#include "socket/Command.h"
#include "tests/game/support/Probes.h"
#include "tests/game/support/RuntimeWorld.h"

using gametest::Answer;
using nlohmann::json;

namespace {

// Jumps to features by id through the navigation manager and checks the gate on the player's
// level, the request that goes out and the screen that comes up. A recording transport plays the
// server: a test queues an answer, jumps, steps the world so that the reply arrives, then looks at
// the scenes. The running scene and Data::mScene are different objects, so a screen on the wrong
// one is noticed. Held data, such as chapters or heroes, is filled in directly where a jump should
// do without a request.
class Navigation : public ::testing::Test {
 protected:
  Navigation() {
    // The current scene is kept apart from the running one, so placement can be told apart.
    current = eng::Scene::create();
    Data::mScene = current;
    // Below the lowest gate tested here, 10, so a test that needs a gated feature raises the level
    // itself.
    level(1);
  }
  ~Navigation() override {
    // This body runs before the members are destroyed, so the managers go while the world and both
    // scenes still exist.
    NavigationMgr::destroyInstance();
    ActivityMgr::destroyInstance();
    TalismanMgr::destroyInstance();
  }

  // Order matters: net is taken from world, so world has to be built before it, and the scene
  // pointer is released before world goes.
  gametest::RuntimeWorld world;
  gametest::RecordingTransport& net = world.record();
  eng::Ptr<eng::Scene> current;

  NavigationMgr& nav() { return NavigationMgr::getInstance(); }
  static void level(int lv) { Data::userList["Level"] = lv; }
  eng::Scene* running() { return world.scene(); }
  std::vector<std::string> toasts() { return gametest::toastTexts(running()); }

  // What the request carries beyond the client's own envelope fields.
  static json fields(const gametest::Envelope& e) {
    // A copy, so that erasing the envelope fields leaves the recorded request as it was sent.
    json p = e.p;
    for (const char* k : {"Server", "Mac", "Seq"}) p.erase(k);
    return p;
  }

  // The screen of that name on a scene, and its z order.
  static eng::Node* screen(eng::Scene* scene, const char* name) { return scene->getChildByName(name); }
  // A missing screen gives -1 and not a crash; 0 would not do, as some screens really sit at 0.
  static int zOf(eng::Node* n) { return n ? n->getLocalZOrder() : -1; }

  // Jumps with the reply the server will give to the request it sends.
  template <class... A>
  void jumpAnswered(const json& reply, int func, A&&... args) {
    // The answer is queued before the jump, so that it is ready when the request goes out. The two
    // steps give the reply time to arrive and the screen time to open.
    net.answerNext(Answer::reply(reply));
    nav().jumpToLayer(func, std::forward<A>(args)...);
    world.step(2);
  }

  static json ownedHero(int id) { return {{"Id", id}, {"i", 1}, {"b", 2}, {"d", 10}, {"g", 3}}; }
};

// ---- gates ----

struct GateCase {
  int func;
  int openLevel;
  const char* toast;
  bool sends;  // at its level: a request, else a screen at once
};

TEST_F(Navigation, EachGatedFeatureIsRefusedBelowItsLevelWithItsToastAndOpensAtIt) {
  const GateCase cases[] = {
      {FuncType::Shop, 10, "神秘商店将在10级开启", true},
      {FuncType::Treasure, 13, "洞天福地将在13级开启", true},
      {FuncType::Arena, 15, "斗法台将在15级开启", true},
      {FuncType::Enchant, 20, "装备精炼将在20级开启", false},
      {FuncType::FourBeast, 25, "洪荒四兽将在25级开启", true},
  };
  // The four features that send are refused by the server, so none of them opens a screen that
  // would upset the child counts of the next round.
  for (int c : {Command::ShopInfo, Command::ChapterInfo, Command::ArenaInfo, Command::FourBeastInfo})
    net.answerCommand(c, Answer::error(-1, "refused"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.func);
    size_t sentBefore = net.sent().size();
    size_t childrenBefore = running()->getChildrenCount() + current->getChildrenCount();
    // One level short is the tightest refusal: no request and no screen, just the toast.
    level(c.openLevel - 1);
    nav().jumpToLayer(c.func);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts().back(), c.toast);
    EXPECT_EQ(net.sent().size(), sentBefore);
    // Only the toast was added.
    EXPECT_EQ(running()->getChildrenCount() + current->getChildrenCount(), childrenBefore + 1);
    world.runFor(2);  // the toast leaves

    // The limit is inclusive: the level itself opens the feature.
    level(c.openLevel);
    nav().jumpToLayer(c.func);
    // Read before any frame has run, so the server's refusal has not put up its own toast yet.
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(net.sent().size(), sentBefore + (c.sends ? 1 : 0));
    // Enchant needs no data from the server, so its screen is there at once.
    if (!c.sends) {
      EXPECT_NE(screen(running(), "RefineLayer"), nullptr);
    }
    world.runFor(2);  // the refusal's toast leaves too
  }
}

// ---- the first request of every id ----

struct RequestCase {
  int func;
  int command;
  json fields;
};

TEST_F(Navigation, EachFeatureSendsItsFirstRequestWithExactlyItsFields) {
  // Above the highest gate, 25, so each jump gets as far as its request.
  level(30);
  const RequestCase cases[] = {
      {FuncType::HeroList, Command::HeroList, json::object()},
      {FuncType::Arena, Command::ArenaInfo, json::object()},
      {FuncType::DrawCard, Command::DrawCardShops, json::object()},
      {FuncType::MailBox, Command::MailList, json::object()},
      {FuncType::SignIn, Command::SignInInfo, json::object()},
      {FuncType::FourBeast, Command::FourBeastInfo, json::object()},
      {FuncType::Treasure, Command::ChapterInfo, {{"Instance", 1}, {"Type", 2}}},
      {FuncType::Shop, Command::ShopInfo, json::object()},
      {FuncType::Activity, Command::ActivityList, json::object()},
      {FuncType::Task, Command::TaskList, {{"Type", 1}}},
      {FuncType::TaskToday, Command::TaskList, {{"Type", 2}}},
      {FuncType::Notice, Command::NoticeText, json::object()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.func);
    // A server error: the request is made, nothing opens.
    net.answerNext(Answer::error(-1, "x"));
    size_t before = net.sent().size();
    nav().jumpToLayer(c.func);
    world.step(2);
    ASSERT_EQ(net.sent().size(), before + 1);
    EXPECT_EQ(net.last().c, c.command);
    // Equality over the whole object also catches a field too many.
    EXPECT_EQ(fields(net.last()), c.fields);
    // The error may leave toasts, so these are taken off before the running scene is called empty.
    EXPECT_EQ(running()->getChildrenCount() - toasts().size(), 0u);
    EXPECT_EQ(current->getChildrenCount(), 0u);
  }
}

TEST_F(Navigation, FeaturesWithoutARequestSendNothing) {
  level(30);
  const int ids[] = {FuncType::Enchant,      FuncType::Charge,   FuncType::RefineTalisman,
                     FuncType::ExchangeGold, FuncType::HeroInfo, FuncType::Challenge};
  // Enchant opens a screen and Challenge does nothing at all; either way the network has to stay
  // silent.
  for (int id : ids) nav().jumpToLayer(id);
  world.step(2);
  EXPECT_TRUE(net.sent().empty());
}

TEST_F(Navigation, UnsupportedIdsOpenNothing) {
  // An unknown id is dropped without a word: the empty running scene also rules out a toast.
  for (int id : {FuncType::Challenge, 99, 0, -3}) nav().jumpToLayer(id);
  world.step(2);
  EXPECT_TRUE(net.sent().empty());
  EXPECT_EQ(running()->getChildrenCount(), 0u);
  EXPECT_EQ(current->getChildrenCount(), 0u);
}

// ---- hand-overs ----

TEST_F(Navigation, HeroListIsFetchedUnderTheWaitingOverlayOnceAndThenOpensAtOnce) {
  net.answerNext(Answer::reply(json::array({ownedHero(101020)})));
  nav().jumpToLayer(FuncType::HeroList);
  // The overlay is there before the reply, on the current scene, while the list itself opens on
  // the running one.
  EXPECT_EQ(gametest::childrenOf<WaitingLayer>(current.get()).size(), 1u);
  world.step(2);
  EXPECT_TRUE(PlayerMgr::getInstance().m_heroList.has_value());
  EXPECT_EQ(zOf(screen(running(), "HeroListLayer")), NavigationMgr::kScreenZ);
  EXPECT_TRUE(gametest::childrenOf<WaitingLayer>(current.get()).empty());

  // The list stays held after its screen is gone, so the second jump opens it with no new request:
  // the count stays at 1.
  running()->removeChildByName("HeroListLayer");
  nav().jumpToLayer(FuncType::HeroList);
  EXPECT_EQ(net.sent().size(), 1u);
  EXPECT_NE(screen(running(), "HeroListLayer"), nullptr);
}

TEST_F(Navigation, ArenaStoresTheReplyWithAListTeamAndOpensOnTheCurrentScene) {
  level(15);
  // A number, nothing, and a real list. Null stands for a reply without the field, and whatever is
  // not a list is stored as an empty one, so readers of the team find an array in each case.
  const json teams[] = {json(7), json(), json::array({101020})};
  for (const json& team : teams) {
    json reply = {{"Rank", 12}};
    if (!team.is_null()) reply["Team"] = team;
    jumpAnswered(reply, FuncType::Arena);
    EXPECT_EQ(Data::PvpList["Rank"], 12);
    EXPECT_EQ(Data::PvpList["Team"], team.is_array() ? team : json::array());
    EXPECT_EQ(zOf(screen(current.get(), "PvpLayer")), 5);
    // Cleared so the next round cannot find this round's screen.
    current->removeAllChildren();
  }
}

TEST_F(Navigation, DrawCardOpensWithTheShopsByKind) {
  jumpAnswered({{"List", json::array({{{"Id", 11}, {"a", 1}, {"b", 1}, {"c", 0}, {"d", 280}, {"e", 2520}, {"f", 0}},
                                      {{"Id", 12}, {"a", 2}, {"b", 0}, {"c", 600}, {"d", 300}, {"e", 2700}, {"f", 3}}})}},
               FuncType::DrawCard);
  auto* layer = dynamic_cast<DrawCardLayer*>(screen(running(), "DrawCardLayer"));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getLocalZOrder(), 5);
  // The shops are keyed by the reply's a, not by Id: at(2) is the entry with Id 12, whose e is
  // 2700.
  ASSERT_EQ(layer->m_shops.size(), 2u);
  EXPECT_EQ(layer->m_shops.at(2).priceTen, 2700);
  EXPECT_TRUE(layer->m_shops.at(1).isFirstTenDraw);
}

TEST_F(Navigation, ChapterMapsOpenByKindWithTheChapterAndStageGiven) {
  // Chapter 4 is not held: it is fetched first, and the map opens on its reply.
  net.answerNext(Answer::reply({{"Type", 1}, {"i", 4}, {"a", {{"1", json::object()}, {"2", json::object()}}},
                                {"r", {{"1", 3}}}}));
  nav().jumpToLayer(FuncType::Raid, 4, 2);
  world.step(3);
  ASSERT_FALSE(net.sent().empty());
  EXPECT_EQ(net.last().c, 8);
  // Raid asks for type 1 with the chapter given; HeroicRaid below, with no chapter named, asks for
  // type 3 and chapter 1.
  EXPECT_EQ(fields(net.last()), json({{"Instance", 4}, {"Type", 1}}));
  auto maps = gametest::childrenOf<BattleLayer>(current.get());
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(maps[0]->kind(), 1);
  EXPECT_EQ(maps[0]->chapter(), 4);

  net.answerNext(Answer::reply({{"Type", 3}, {"i", 1}, {"a", {{"1", json::object()}}}}));
  nav().jumpToLayer(FuncType::HeroicRaid);
  world.step(3);
  EXPECT_EQ(fields(net.last()), json({{"Instance", 1}, {"Type", 3}}));
  maps = gametest::childrenOf<BattleLayer>(current.get());
  ASSERT_EQ(maps.size(), 1u);  // one map at a time
  EXPECT_EQ(maps[0]->kind(), 3);
  EXPECT_EQ(maps[0]->chapter(), 1);
}

TEST_F(Navigation, WorkshopScreensOpenOnTheRunningScene) {
  level(20);
  nav().jumpToLayer(FuncType::Enchant);
  nav().jumpToLayer(FuncType::RefineTalisman, "fb-7");
  EXPECT_EQ(zOf(screen(running(), "RefineLayer")), 5);
  auto* talisman = screen(running(), "RefineTalismanLayer");
  ASSERT_NE(talisman, nullptr);
  EXPECT_EQ(talisman->getLocalZOrder(), 0);
  ASSERT_NE(dynamic_cast<RefineTalismanLayer*>(talisman), nullptr);
  // The cast relies on the dynamic_cast checked just above. The argument of the jump has reached
  // the screen unchanged.
  EXPECT_EQ(static_cast<RefineTalismanLayer*>(talisman)->m_curTalismanUK, "fb-7");
}

TEST_F(Navigation, MailboxStoresTheWholeReply) {
  json mails = json::array({{{"a", 1}, {"t", "欢迎"}}});
  jumpAnswered(mails, FuncType::MailBox);
  EXPECT_EQ(Data::mailboxList, mails);
  EXPECT_EQ(zOf(screen(running(), "MailBoxLayer")), 5);
}

TEST_F(Navigation, RechargeOpensWithoutARequest) {
  // No answer is queued and no frame is run: the screen is up when the jump returns.
  nav().jumpToLayer(FuncType::Charge);
  EXPECT_EQ(zOf(screen(running(), "VIPShopLayer")), 5);
}

TEST_F(Navigation, SignInOpensWithItsCalendarUnderTheWaitingOverlay) {
  net.answerNext(Answer::reply(
      {{"c", 0}, {"a", 3}, {"b", json::array({{{"s", 1}, {"id", 299997}, {"d", 1}, {"c", 500}, {"v", 2}}})}}));
  nav().jumpToLayer(FuncType::SignIn);
  EXPECT_EQ(gametest::childrenOf<WaitingLayer>(current.get()).size(), 1u);
  world.step(2);
  auto* layer = dynamic_cast<SignInLayer*>(screen(running(), "SignInLayer"));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getLocalZOrder(), 5);
  // The reply's a becomes the total and each entry of b a reward, whose c, 500, is the amount.
  EXPECT_EQ(layer->m_calendar.Total, 3);
  ASSERT_EQ(layer->m_calendar.Reward.size(), 1u);
  EXPECT_EQ(layer->m_calendar.Reward[0].Num, 500);
  EXPECT_TRUE(gametest::childrenOf<WaitingLayer>(current.get()).empty());
}

TEST_F(Navigation, FourBeastsGetTheirLongKeysAndStageNames) {
  level(25);
  jumpAnswered({{"n", 2},
          {"t", 3600},
          {"an", 5},
          {"un", 2},
          {"bn", 1},
          {"fb", json::array({{{"Id", 1}, {"s", 1}, {"r", 3}, {"et", 100}},
                              {{"Id", 2}, {"s", 2}, {"et", 0}},
                              {{"Id", 3}, {"s", 3}, {"et", 0}},
                              {{"Id", 4}, {"s", 4}, {"et", 0}}})}}, FuncType::FourBeast);
  auto* layer = dynamic_cast<FourBeastLayer*>(screen(current.get(), "FourBeastLayer"));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getLocalZOrder(), 0);
  // Short keys are swapped for long ones: n becomes find_times, t last_time, and within a stage s
  // becomes status and r result_star. The short ones are gone afterwards, so readers have to use
  // the long names.
  const json& r = FourBeastLayer::keptRecord();
  // The whole number the server sends, never a "used/total" text.
  EXPECT_EQ(r["find_times"], 2);
  EXPECT_FALSE(r.contains("find_use_times"));
  EXPECT_EQ(r["last_time"], 3600);
  EXPECT_EQ(r["all_times"], 5);
  EXPECT_EQ(r["use_times"], 2);
  EXPECT_EQ(r["buy_times"], 1);
  for (const char* k : {"n", "t", "an", "un", "bn"}) EXPECT_FALSE(r.contains(k)) << k;
  const char* names[] = {"正常", "已通过", "已过期", "未开启"};
  for (size_t i = 0; i < 4; ++i) {
    const json& stage = r["fb"][i];
    EXPECT_EQ(stage["status"], static_cast<int>(i) + 1);
    EXPECT_EQ(stage["status_name"], names[i]);
    EXPECT_FALSE(stage.contains("s"));
  }
  EXPECT_EQ(r["fb"][0]["result_star"], 3);
  EXPECT_FALSE(r["fb"][0].contains("r"));
}

TEST_F(Navigation, FourBeastsInADevelopmentBuildAreAllOpenAndTheFlagPutsThemOnTop) {
  level(25);
  // Has to be set before the jump, as the reply is rewritten when it arrives: stages sent with
  // status 3 and 4 both come out as 1, with et at 10000 though the reply has none.
  config::STATUS_CHANGE = config::kModeDevelopment;
  jumpAnswered({{"n", 0}, {"fb", json::array({{{"Id", 1}, {"s", 3}}, {{"Id", 2}, {"s", 4}}})}}, FuncType::FourBeast, 2);
  auto* layer = dynamic_cast<FourBeastLayer*>(screen(current.get(), "FourBeastLayer"));
  ASSERT_NE(layer, nullptr);
  // The extra argument 2 lifts the screen from z order 0, as in the test before, to the top.
  EXPECT_EQ(layer->getLocalZOrder(), FourBeastLayer::kOnTopZ);
  for (const json& stage : FourBeastLayer::keptRecord()["fb"]) {
    EXPECT_EQ(stage["status"], 1);
    EXPECT_EQ(stage["et"], 10000);
    EXPECT_EQ(stage["status_name"], "正常");
  }
}

TEST_F(Navigation, RobbingOpensForTheGivenPieceOrTheDefault) {
  net.answerNext(Answer::reply({{"Piece", 300301}, {"Times", 15}, {"OUser", json::array()}}));
  nav().jumpToLayer(FuncType::RobTalismanPiece, 300301);
  world.step(3);
  ASSERT_EQ(net.sent().size(), 1u);
  EXPECT_EQ(net.sent()[0].c, Command::RobInfo);
  EXPECT_EQ(net.sent()[0].p["Id"], 300301);
  auto* rob = screen(running(), "TalismanRobLayer");
  ASSERT_NE(rob, nullptr);
  EXPECT_EQ(rob->getLocalZOrder(), 0);
  running()->removeAllChildren();
  // Without an argument the request has to name the default piece, looked up here in the card
  // tables and not written as a number.
  const PieceCard* first = CardFactory::getInstance().getDefaultTalismanPiece();
  ASSERT_NE(first, nullptr);
  net.answerNext(Answer::reply({{"Piece", first->Id}, {"Times", 15}}));
  nav().jumpToLayer(FuncType::RobTalismanPiece);
  world.step(3);
  ASSERT_EQ(net.sent().size(), 2u);
  EXPECT_EQ(net.sent()[1].p["Id"], first->Id);
  ASSERT_NE(screen(running(), "TalismanRobLayer"), nullptr);
}

// A treasure chapter record whose first stage has the given stars.
Data::ChapterRecord treasureChapter(int firstStars) {
  Data::ChapterRecord chapter;
  // Three stages, of which the first gets the stars asked for. The tests below use -1 for a locked
  // stage, while 0 counts as open.
  for (int k = 0; k < 3; ++k) chapter.Detail.push_back(std::make_shared<Data::StageRecord>());
  chapter.Detail[0]->ClearanceStar = firstStars;
  return chapter;
}

TEST_F(Navigation, TreasureOpensAHeldChapterWithoutARequest) {
  level(13);
  // Kind 2 is the type that a treasure request carries. Holding a chapter of it is enough to do
  // without that request: chapter 2 alone opens as 2, and once chapter 1 is held too, 1 opens.
  Data::pointsOf(2)[2] = treasureChapter(0);
  nav().jumpToLayer(FuncType::Treasure);
  auto dungeons = gametest::childrenOf<WonderfulLayer>(running());
  ASSERT_EQ(dungeons.size(), 1u);
  EXPECT_EQ(dungeons[0]->m_chapter, 2);

  // A new treasure screen replaces the one built before.
  Data::pointsOf(2)[1] = treasureChapter(3);
  nav().jumpToLayer(FuncType::Treasure);
  dungeons = gametest::childrenOf<WonderfulLayer>(running());
  ASSERT_EQ(dungeons.size(), 1u);
  EXPECT_EQ(dungeons[0]->m_chapter, 1);
  EXPECT_TRUE(net.sent().empty());
}

TEST_F(Navigation, TreasureWithALockedFirstStageSaysTheLevelIsTooLow) {
  level(13);
  Data::pointsOf(2)[1] = treasureChapter(-1);
  nav().jumpToLayer(FuncType::Treasure);
  // The chapter is held, yet its first stage at -1 ends the jump in a toast.
  EXPECT_EQ(toasts(), std::vector<std::string>{"等级不够"});
  EXPECT_TRUE(gametest::childrenOf<WonderfulLayer>(running()).empty());
}

TEST_F(Navigation, TreasureFetchesTheChapterTheReplyNamesAndStoresIt) {
  level(13);
  // The request asks for chapter 1, but the reply names 2 and is stored and opened under that
  // number.
  jumpAnswered({{"i", 2}, {"a", json::array({json::object(), json::object()})}, {"r", json::array({0, -1})}}, FuncType::Treasure);
  ASSERT_EQ(Data::pointsOf(2).count(2), 1u);
  auto dungeons = gametest::childrenOf<WonderfulLayer>(running());
  ASSERT_EQ(dungeons.size(), 1u);
  EXPECT_EQ(dungeons[0]->m_chapter, 2);

  // Emptied so that the next jump has to ask again. This time the first stage is locked, and the
  // single screen counted at the end is the one left from before.
  Data::pointsOf(2).clear();
  jumpAnswered({{"i", 1}, {"a", json::array({json::object()})}, {"r", json::array({-1})}}, FuncType::Treasure);
  EXPECT_EQ(toasts().back(), "等级不够");
  EXPECT_EQ(gametest::childrenOf<WonderfulLayer>(running()).size(), 1u);
}

TEST_F(Navigation, ShopOpensOnTheCurrentSceneUnderTheWaitingOverlay) {
  level(10);
  net.answerNext(Answer::reply(
      {{"Cost", 20}, {"TimeLast", 100}, {"RTNum", 1},
       {"List", json::array({{{"Id", 1}, {"a", 301010}, {"b", 1}, {"c", 1}, {"d", 900}, {"e", 1}, {"f", 0}}})}}));
  nav().jumpToLayer(FuncType::Shop);
  // The overlay goes up with the request and is gone once the reply has opened the shop.
  EXPECT_EQ(gametest::childrenOf<WaitingLayer>(current.get()).size(), 1u);
  world.step(2);
  auto* shop = dynamic_cast<ShopLayer*>(screen(current.get(), "ShopLayer"));
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->getLocalZOrder(), 5);
  EXPECT_EQ(shop->m_shopInfo.RefreshCost, 20);
  ASSERT_EQ(shop->m_shopInfo.Goods.size(), 1u);
  EXPECT_TRUE(shop->m_shopInfo.Goods[0].isSellOut);
  EXPECT_TRUE(gametest::childrenOf<WaitingLayer>(current.get()).empty());
}

TEST_F(Navigation, ActivitiesOpenTheFirstActivityOrSayThereIsNone) {
  // An empty list is a valid answer and gets its own toast; an entry with t 2 opens ActivityUpLv.
  jumpAnswered(json::array(), FuncType::Activity);
  EXPECT_EQ(toasts(), std::vector<std::string>{"暂无活动进行中，敬请期待"});
  jumpAnswered(json::array({{{"t", 2}, {"n", "冲级奖励"}, {"d", json::array()}}}), FuncType::Activity);
  EXPECT_EQ(zOf(screen(running(), "ActivityUpLv")), 5);
}

TEST_F(Navigation, TaskListsOpenOnTheCurrentSceneWithTheirKind) {
  // The today list is type 2, the same number its request carries.
  jumpAnswered({{"Type", 2}, {"Complete", json::array()}, {"Doing", json::array()}}, FuncType::TaskToday);
  auto* view = dynamic_cast<TaskView*>(screen(current.get(), "TaskView"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getLocalZOrder(), 5);
  EXPECT_EQ(view->m_taskInfo.Type, 2);
}

TEST_F(Navigation, ExchangeGoldOpensTheSilverWindowOnTheCurrentScene) {
  nav().jumpToLayer(FuncType::ExchangeGold, std::function<void()>([] {}));
  EXPECT_EQ(zOf(screen(current.get(), "exchange_gold")), 10);
  nav().openExchangeGold();
  // The second window is added next to the first and does not replace it, hence 2.
  EXPECT_EQ(gametest::childrenOf<eng::Layer>(current.get()).size(), 2u);
}

TEST_F(Navigation, NoticeOpensForATextAndNotForAnEmptyOne) {
  // An empty text counts as no notice: the reply is taken, but nothing opens.
  jumpAnswered({{"c", ""}}, FuncType::Notice);
  EXPECT_EQ(screen(running(), "NoticeLayer"), nullptr);
  jumpAnswered({{"c", "今晚维护"}}, FuncType::Notice);
  auto* notice = dynamic_cast<NoticeLayer*>(screen(running(), "NoticeLayer"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->m_text, "今晚维护");
}

TEST_F(Navigation, HeroDetailOpensAtTheHerosPlaceOrTheFirstOwnedHero) {
  PlayerMgr::getInstance().setHeroList(json::array({ownedHero(101020), ownedHero(101030), ownedHero(101040)}));
  // The order is read back from the manager, so a hero's expected place is not tied to the order
  // of the list given above.
  std::vector<int> owned = PlayerMgr::getInstance().getOwnHeroIdList();
  ASSERT_EQ(owned.size(), 3u);

  // The third hero, with the flag set, opens with the skill button selected. An id not owned falls
  // back to the first hero, and without the flag the attribute button is selected.
  nav().jumpToLayer(FuncType::HeroInfo, owned[2], true);
  nav().jumpToLayer(FuncType::HeroInfo, 999999);
  auto details = gametest::childrenOf<HeroInfoLayer>(current.get());
  ASSERT_EQ(details.size(), 2u);
  EXPECT_EQ(details[0]->getLocalZOrder(), 12);
  EXPECT_EQ(details[0]->m_curIdx, 3) << "the screen counts its heroes from 1";
  EXPECT_EQ(details[0]->m_curSelBtn->getName(), "Skill_Btn");
  EXPECT_EQ(details[0]->m_heroIdList, owned);
  EXPECT_EQ(details[1]->m_curIdx, 1);
  EXPECT_EQ(details[1]->m_curSelBtn->getName(), "Attribute_Btn");
}

TEST_F(Navigation, HeroDetailWithNoOwnedHeroOpensNothing) {
  // The id alone does not help: with no hero held there is no place to open at.
  nav().jumpToLayer(FuncType::HeroInfo, 101020);
  EXPECT_EQ(current->getChildrenCount(), 0u);
}

}  // namespace
