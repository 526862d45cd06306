// The loading scene: the reply stored in timed steps behind the bar, the preloads, the loading
// screen's tips, version and riding head, the hand-over, and an account change under it.
#include <gtest/gtest.h>

#include <set>

#include "Layer/Index/GuideLayer.h"
#include "Layer/LoadingLayer.h"
#include "Layer/WaitingLayer.h"
#include "common/GameMgr.h"
#include "common/PlatformBridge.h"
#include "common/PlayerMgr.h"
#include "engine/codec/Json.h"
#include "engine/platform/UserDefault.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "lib/GuideHelper.h"
#include "scene/IndexScene.h"
#include "scene/LoadingScene.h"
#include "socket/Command.h"
#include "tests/game/login/LoginStage.h"
#include "tests/game/support/Probes.h"

using gametest::Answer;
using nlohmann::json;

namespace {

// Builds a whole game login reply in which only the tutorial's checkpoint, its completed steps,
// the level and "jy" vary. The tests use done = -1 for a new account.
json gameLoginReply(int done, json complete = json::object(), int level = 1, int jy = 0) {
  // The tutorial's "data" travels as a string that holds JSON of its own, so it is dumped to text
  // before it goes into the reply.
  json data = {{"complete", complete}, {"detail", json::object()}};
  return {{"Tk", "token-1"},
          {"Name", ""},
          {"Guide", {{"done", done}, {"ty", 1}, {"jy", jy}, {"data", eng::dumpJson(data)}}},
          {"Pack", json::array({{{"Id", 200010}, {"c", 3}}})},
          {"Heros", json::array({{{"Id", 101020}, {"a", 1}, {"b", 1}, {"c", 0}, {"d", 1},
                                  {"e", {{"1", 1}, {"2", 1}, {"3", 1}}}, {"f", json::object()}, {"g", 1}, {"i", 1}}})},
          {"FaBaos", {{"a", json::array()}, {"b", json::array()}}},
          {"User", {{"UId", 10001}, {"Name", ""}, {"HeadId", 101020}, {"Level", level}, {"Exp", 0},
                    {"Power", 60}, {"MaxPower", 60}, {"PowerTime", -1}, {"Gold", 10000}, {"YB", 200},
                    {"SkillPoint", 10}, {"SkillTime", 600}, {"MaxIns", 1}, {"MaxClass", 0}, {"MaxJIns", 1},
                    {"MaxJClass", 0}}},
          {"State", {{"a", 1}, {"e", 1}}}};
}

// gtest makes a new fixture object for each test, so each one gets its own world and transport
// from the Stage base.
class Loading : public ::testing::Test, public logintest::Stage {
 protected:
  // The loading scene is looked for among the children of the current scene. Null means that the
  // hand-over has put another scene there.
  LoadingScene* loading() {
    auto found = gametest::childrenOf<LoadingScene>(Data::mScene.get());
    return found.empty() ? nullptr : found.front();
  }
  // Reads through loading() without a check, so call it only while the loading scene is up.
  double bar() {
    return loading()->loadingLayer()->m_widget->findOptional<eng::ui::LoadingBar>("Loading_Pgr_Bar")->getPercent();
  }
  // Seconds on the director's clock, so the times compared below count from the same clock as the
  // stepped frames.
  double now() { return eng::toSeconds(world.director().clock().elapsed()); }
};

TEST_F(Loading, TheBarShowsTwentyAtOnceThenTenthsOfASecondApartThenAHundred) {
  LoadingScene::new_(gameLoginReply(-1));
  EXPECT_EQ(Data::status, Data::kStatusLoading);
  ASSERT_NE(loading(), nullptr);
  // No frame has been stepped yet, so the 20, the token and the tutorial record all come from new_
  // itself.
  EXPECT_EQ(bar(), 20);
  EXPECT_EQ(Data::startList["Tk"], "token-1");
  EXPECT_EQ(Data::GuideList["Guide"]["Done"], -1);
  EXPECT_EQ(Data::State.EquipState, 0);

  std::vector<std::pair<double, double>> seen;  // (time, percent) at each change
  double start = now();
  // Ends at the hand-over, or after 3 seconds if the loading gets stuck.
  while (Data::status == Data::kStatusLoading && now() - start < 3) {
    world.step();
    // Has to come before bar(), which would go through a null scene after the hand-over.
    if (!loading()) break;
    double p = bar();
    // Records changes only, and the opening 20 does not count as one: readings of 20, 20, 30, 30,
    // 40 give two entries, 30 and 40.
    if (seen.empty() ? p != 20 : p != seen.back().second) seen.emplace_back(now() - start, p);
  }
  std::vector<double> values;
  for (auto& s : seen) values.push_back(s.second);
  ASSERT_EQ(values, (std::vector<double>{30, 40, 50, 60, 70, 100}));
  // A step can only run on a frame, so it may come up to one frame late; the tiny addition takes
  // up rounding.
  const double frame = 1.0 / 60 + 1e-6;
  // Entry 0 (30 percent) is due at 0.1 seconds and entry 5 (100 percent) at 0.6.
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i].first, 0.1 * static_cast<double>(i + 1), frame) << i;
}

TEST_F(Loading, EachStepStoresItsPartOfTheReply) {
  LoadingScene::new_(gameLoginReply(10));
  auto& player = PlayerMgr::getInstance();
  // Each stop checks that one part has arrived and, up to the user record, that the next has not.
  // This fixes the order: package, heroes, talismans, user record, state flags.
  EXPECT_FALSE(player.getPackage());
  world.runFor(0.1);
  ASSERT_TRUE(player.getPackage());
  EXPECT_EQ(player.getItemNum(200010), 3);
  EXPECT_FALSE(player.m_heroList);
  world.runFor(0.1);
  ASSERT_TRUE(player.m_heroList);
  ASSERT_NE(player.getHeroData(101020), nullptr);
  world.runFor(0.1);
  EXPECT_TRUE(player.m_talismanList);
  EXPECT_FALSE(Data::userHas("UId"));
  world.runFor(0.1);
  EXPECT_EQ(Data::userInt("UId"), 10001);
  // The reply's "Gold" is what the player object keeps as silver.
  EXPECT_EQ(player.m_silver, 10000);
  // The flags come last: "a" becomes the task state and "e" the mail state, one step after the
  // user record.
  EXPECT_EQ(Data::State.GTaskState, 0);
  world.runFor(0.1);
  EXPECT_EQ(Data::State.GTaskState, 1);
  EXPECT_EQ(Data::State.MailState, 1);
}

TEST_F(Loading, ThePreloadsAreInTheCachesBeforeTheHandOver) {
  // The cache is a singleton, so it is emptied first; a texture found later must have been loaded
  // by this loading scene.
  eng::TextureCache::getInstance().removeAllTextures();
  LoadingScene::new_(gameLoginReply(80));
  // Six steps a tenth of a second apart put the bar at 100, so the preloads have to be done by
  // now.
  world.runFor(0.6);
  auto& textures = eng::TextureCache::getInstance();
  for (const char* path : {"res/resource/images/ui/common/common_bg_1.png", "res/resource/images/ui/index/bg1.png",
                           "res/resource/images/ui/Sign/vip_tip_bg.png",
                           "res/resource/images/ui/battle/selectHero/hero_site.png",
                           "res/resource/images/ui/battle/raids/raids.png"})
    EXPECT_NE(textures.getTextureForKey(path), nullptr) << path;
  // These two mark the limit of the preload: they must not be in the cache by this time.
  EXPECT_EQ(textures.getTextureForKey("res/resource/images/ui/Shop/shop_goods_bg.png"), nullptr);
  EXPECT_EQ(textures.getTextureForKey("res/resource/images/ui/battle/point/point_bg1.jpg"), nullptr);
}

TEST_F(Loading, TheScreenCoversTouchesAndSitsBelowTheWaitingOverlay) {
  LoadingScene::new_(gameLoginReply(80));
  world.step();
  EXPECT_EQ(world.director().getRunningScene(), Data::mScene.get());
  // The waiting overlay is a child of the loading scene too. Its higher z-order keeps it drawn
  // above the loading screen.
  auto overlays = gametest::childrenOf<WaitingLayer>(loading());
  ASSERT_EQ(overlays.size(), 1u);
  EXPECT_EQ(overlays[0]->getLocalZOrder(), WaitingLayer::kDefaultZ);
  EXPECT_LT(loading()->loadingLayer()->getLocalZOrder(), overlays[0]->getLocalZOrder());
}

TEST_F(Loading, ANewAccountGoesStraightIntoTheScriptedFirstBattle) {
  LoadingScene::new_(gameLoginReply(-1));
  // The steps need 0.6 seconds and the rest is margin. The extra frame lets the director change
  // the running scene.
  world.runFor(0.7);
  world.step();
  EXPECT_EQ(world.director().getRunningScene()->getName(), GuideHelper::kFirstBattleScene);
  // The hub must not have been built on the way to the battle.
  EXPECT_EQ(IndexScene::getScene(), nullptr);
}

TEST_F(Loading, AnUnfinishedSegmentOpensTheHubAndItsStepOverIt) {
  // Leaves a rotation behind as if from an earlier hub; opening the new hub must put it back to 0.
  IndexScene::setRotationX(-13);
  LoadingScene::new_(gameLoginReply(10));
  world.runFor(0.7);
  world.step();
  EXPECT_EQ(Data::status, Data::kStatusHub);
  ASSERT_NE(IndexScene::getScene(), nullptr);
  EXPECT_EQ(world.director().getRunningScene(), IndexScene::getScene());
  EXPECT_EQ(Data::mScene.get(), IndexScene::getScene());
  EXPECT_EQ(IndexScene::getRotationX(), 0);
  auto steps = gametest::childrenOf<GuideLayer>(IndexScene::getScene());
  // Exactly one step may open, and it is the saved checkpoint itself, 10.
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0]->step(), 10);
  EXPECT_EQ(steps[0]->getLocalZOrder(), GuideLayer::kDefaultZ);
}

TEST_F(Loading, CheckpointFiftyWithoutTheEliteTutorialSavesFiftyFiveAndOpensTheHub) {
  // The last argument leaves "jy" at 0, which is the elite tutorial not done. The checkpoint then
  // moves from 50 to 55 and no tutorial battle or step 50 opens.
  LoadingScene::new_(gameLoginReply(50, json::object(), 20, 0));
  world.runFor(0.7);
  ASSERT_FALSE(net.sent().empty());
  const auto& save = net.last();
  EXPECT_EQ(save.c, Command::GuideSave);
  EXPECT_EQ(save.p["ty"], 4);
  EXPECT_EQ(save.p["done"], 55);
  // The saved data is a string holding JSON, as in the login reply, so it is parsed before looking
  // for the entry "55".
  auto data = eng::parseJson(save.p["data"].get<std::string>());
  ASSERT_TRUE(data);
  EXPECT_EQ((*data)["complete"]["55"], 1);
  // The local record has to agree with what was sent, both in the checkpoint and in the type.
  EXPECT_EQ(Data::GuideList["Guide"]["Done"], 55);
  EXPECT_EQ(Data::GuideList["Guide"]["Type"], 4);
  EXPECT_EQ(GameMgr::getInstance().m_waitingLayer, nullptr) << "a silent save";
  world.step();
  EXPECT_EQ(Data::status, Data::kStatusHub);
  // Only the hub's own check may open a step: the hero-exp side tutorial of a level-6 player.
  for (GuideLayer* step : gametest::childrenOf<GuideLayer>(IndexScene::getScene())) EXPECT_EQ(step->step(), 76);
}

TEST_F(Loading, TheNamingCheckpointOpensTheProfileWindowInNamingMode) {
  LoadingScene::new_(gameLoginReply(14));
  world.runFor(0.7);
  world.step();
  auto* window = IndexScene::getScene()->getChildByName("HeadLayer");
  ASSERT_NE(window, nullptr);
  // The profile window carries its mode in its tag, and 2 is the naming mode.
  EXPECT_EQ(window->getTag(), 2);
  EXPECT_EQ(window->getLocalZOrder(), IndexScene::kHeadLayerZ);
}

TEST_F(Loading, AnAccountChangeUnderTheLoadingScreenStopsItsSteps) {
  LoadingScene::new_(gameLoginReply(-1));
  // At 0.25 seconds the package and the heroes are stored, while the talismans (0.3) and the user
  // record (0.4) are still to come. The account change falls between them.
  world.runFor(0.25);
  // Scripted before the change, because the change sends a new account login and this answers it.
  net.answerNext(Answer::reply(logintest::accountLoginReply()));
  onBridgeChangeLogin();
  EXPECT_EQ(Data::status, Data::kStatusStart);
  // Long enough for the old steps to have run if any were still scheduled, and for the new login
  // screen to open.
  world.runFor(1.5);
  EXPECT_EQ(Data::status, Data::kStatusLogin);
  EXPECT_EQ(world.director().getRunningScene()->getName(), "LoginScene");
  EXPECT_FALSE(Data::userHas("UId")) << "the old account's record came back";
  // The talismans were the very next step due, so their absence shows that the chain stopped at
  // the change.
  EXPECT_FALSE(PlayerMgr::getInstance().m_talismanList);
  EXPECT_TRUE(Data::startList.empty());
}

TEST_F(Loading, ABrokenReplyStillReachesTheHub) {
  // Each part has the wrong type, such as a string for the tutorial, a number for the package and
  // a list for the user record. None of them may break the chain of timed steps, which has to end
  // in the hub.
  LoadingScene::new_(json{{"Guide", "x"}, {"Pack", 5}, {"Heros", "none"}, {"User", json::array()}, {"State", 1}});
  world.runFor(0.8);
  EXPECT_EQ(Data::status, Data::kStatusHub);
}

class LoadingScreen : public ::testing::Test, public logintest::Stage {};

TEST_F(LoadingScreen, ShowsTheStoredVersionAndAFirstTip) {
  // Written before the layer is created, because the label gets its text during creation.
  eng::UserDefault(world.director().fileUtils()).setStringForKey("Game_Ver_Str_Key", "2.3.1");
  auto layer = LoadingLayer::create();
  EXPECT_EQ(layer->m_widget->findOptional<eng::ui::Text>("Version_Label")->getString(), "版本号:2.3.1");
  ASSERT_EQ(layer->m_tipsDoc.size(), 12u);
  // The tip index counts from 1, so tip 1 is entry 0 of the list; that is why one is taken off
  // below.
  ASSERT_GE(layer->m_curTipIdx, 1);
  EXPECT_EQ(layer->m_widget->findOptional<eng::ui::Text>("Tip_Label")->getString(),
            layer->m_tipsDoc[static_cast<size_t>(layer->m_curTipIdx - 1)]);
  EXPECT_EQ(layer->m_widget->findOptional<eng::ui::LoadingBar>("Loading_Pgr_Bar")->getPercent(), 0);
}

TEST_F(LoadingScreen, AnEmptyVersionEntryShowsTheShippedVersion) {
  // Nothing is written to the version entry in this test, so the label has to fall back on the
  // shipped number.
  auto layer = LoadingLayer::create();
  EXPECT_EQ(layer->m_widget->findOptional<eng::ui::Text>("Version_Label")->getString(), "版本号:1.0");
}

TEST_F(LoadingScreen, ATipNeverRepeatsTwiceInARowAndAllComeRound) {
  auto layer = LoadingLayer::create();
  std::set<int> shown = {layer->m_curTipIdx};
  // With 12 tips, 500 changes leave ample room for each one to come up, while each change is
  // checked against the tip before it.
  for (int i = 0; i < 500; ++i) {
    int before = layer->m_curTipIdx;
    layer->toggleTips();
    ASSERT_NE(layer->m_curTipIdx, before);
    shown.insert(layer->m_curTipIdx);
  }
  EXPECT_EQ(shown.size(), layer->m_tipsDoc.size());
}

TEST_F(LoadingScreen, ASingleTipStays) {
  auto layer = LoadingLayer::create();
  // With one tip the rule against repeats cannot be kept, so toggling must settle on the same tip
  // and not go on looking for another.
  layer->m_tipsDoc = {"唯一的提示"};
  layer->toggleTips();
  layer->toggleTips();
  EXPECT_EQ(layer->m_curTipIdx, 1);
  EXPECT_EQ(layer->m_widget->findOptional<eng::ui::Text>("Tip_Label")->getString(), "唯一的提示");
}

TEST_F(LoadingScreen, TheTipChangesEveryThreeSecondsOnceOnTheScene) {
  auto layer = LoadingLayer::create();
  int first = layer->m_curTipIdx;
  // Longer than the three seconds between tips, so a timer that ran without a scene would show
  // here.
  world.runFor(4);
  EXPECT_EQ(layer->m_curTipIdx, first) << "not on a scene yet";
  world.scene()->addChild(layer);
  // The time before the layer joined the scene does not count: 2.9 seconds stay short of the
  // change, and 0.2 more make 3.1 and pass it.
  world.runFor(2.9);
  EXPECT_EQ(layer->m_curTipIdx, first);
  world.runFor(0.2);
  EXPECT_NE(layer->m_curTipIdx, first);
}

TEST_F(LoadingScreen, ProgressMovesTheBarTheHeadAndThePercentage) {
  auto layer = LoadingLayer::create();
  auto* bar = layer->m_widget->findOptional<eng::ui::LoadingBar>("Loading_Pgr_Bar");
  auto* head = layer->m_widget->findOptional("Loading_Pgr_Head");
  const double barWidth = bar->getContentSize().width, headWidth = head->getContentSize().width;
  // Both ends and a value between. With a bar 400 wide and a head 60 wide, 37 percent puts the
  // head at 148 - 30 + 20 = 138, and 0 percent puts it at -10.
  for (int percent : {0, 37, 100}) {
    layer->onProgress(percent);
    EXPECT_EQ(bar->getPercent(), percent);
    EXPECT_EQ(layer->m_widget->findOptional<eng::ui::Text>("Percent_Label")->getString(), std::to_string(percent) + "%");
    EXPECT_DOUBLE_EQ(head->getPositionX(), barWidth * percent / 100 - headWidth / 2 + 20);
  }
}

}  // namespace
