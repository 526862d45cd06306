// The watcher: a screen over the hub collapses the drop menu; its closing sends one silent 71
// with the highest notice id, expands the menu and redraws the badges from the reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Layer/Index/BattleLayer.h"
#include "common/GameMgr.h"
#include "engine/audio/AudioEngine.h"
#include "common/ToolFuncs/UIHelper.h"
#include "engine/director/Director.h"
#include "lib/Data.h"
#include "lib/SendHelper.h"
#include "scene/index/IndexHelper.h"
#include "scene/index/IndexState.h"
#include "socket/Command.h"
#include "tests/game/hub/HubWorld.h"

namespace hubtest {
namespace {

using gametest::Answer;
using nlohmann::json;

class Watcher : public HubTest {
 protected:
  void SetUp() override {
    build();
    // The small extra time puts the clock past the watcher's delay, so each test starts with the
    // watcher already looking.
    world.runFor(IndexScene::kWatcherDelay + 0.05);
  }
  bool menuOpen() { return w("Panel_down2")->isVisible(); }
  // Counts the direct children that carry the dot's name. A lookup by name would find one dot and
  // hide a second one left by a repeated redraw.
  int dots(eng::Node* node) {
    int n = 0;
    for (const auto& c : node->getChildren()) n += c->getName() == IndexState::kDotName;
    return n;
  }
  // Stands in for a screen opened over the hub. The two frames let the watcher notice it, and the
  // returned pointer lets the test close it again.
  eng::Ptr<eng::Layer> cover() {
    auto layer = eng::Layer::create();
    IndexScene::getScene()->addChild(layer, 5);
    world.step(2);
    return layer;
  }
};

TEST_F(Watcher, AToastCollapsesTheMenuAndItsEndSendsOneSilentStateRequestAndExpands) {
  // Set before the toast goes up, because the request sent at its end must carry this id.
  DataPro::NoticesScrollId = 7;
  net.answerCommand(Command::HubState, Answer::reply({{"e", 1}}));
  ASSERT_TRUE(menuOpen());
  UIHelper::showAlertBar("斗法台将在15级开启");
  world.step(2);
  EXPECT_FALSE(menuOpen());
  // Nothing goes out while the toast is still up; the request belongs to its closing.
  EXPECT_TRUE(sent(Command::HubState).empty());
  world.runFor(2);  // the toast removes itself
  ASSERT_EQ(sent(Command::HubState).size(), 1u);
  EXPECT_EQ(sent(Command::HubState)[0].p["id"], 7);
  EXPECT_TRUE(menuOpen()) << "expanded at once, before the reply";
  EXPECT_FALSE(GameMgr::getInstance().m_waitingLayer) << "silent";
  world.step(3);
  // Flag "e" of the reply ends up as the mail state, and the redraw that follows puts the dot on
  // the mailbox.
  EXPECT_EQ(Data::State.MailState, 1);
  EXPECT_EQ(dots(w("Button_mailbox")), 1);
  // Counted again after the reply, since the redraw must not set off a further request.
  EXPECT_EQ(sent(Command::HubState).size(), 1u);
}

TEST_F(Watcher, WithTheKeepMenuFlagAScreenLeavesTheMenuOpenAndItsClosingStillRefreshes) {
  // The flag holds back only the collapse. The refresh at the screen's closing does not depend on
  // it.
  IndexScene::setDisDrop(1);
  auto screen = cover();
  EXPECT_TRUE(menuOpen());
  screen->removeFromParent();
  world.step(2);
  EXPECT_EQ(sent(Command::HubState).size(), 1u);
  EXPECT_TRUE(menuOpen());
  // Called without an argument it clears the flag, which belongs to the class and not to this hub.
  IndexScene::setDisDrop();
  EXPECT_FALSE(IndexScene::isDropDisabled());
}

// Keeps the files of the effects played.
class EffectLog : public eng::SilentAudioBackend {
 public:
  // Keeps a reference, so the vector must outlive the backend. The test below declares it before
  // the audio engine, which is therefore destroyed first.
  explicit EffectLog(std::vector<std::string>& played) : played_(played) {}
  bool playEffect(const std::string& path) override {
    played_.push_back(path);
    return true;
  }

 private:
  std::vector<std::string>& played_;
};

TEST_F(Watcher, MailTwiceInARowLeavesOneDotAndRingsTwice) {
  std::vector<std::string> played;
  eng::AudioEngine audio(std::make_unique<EffectLog>(played));
  net.answerCommand(Command::HubState, Answer::reply({{"e", 1}}));
  // The second round gets the same mail flag while the dot is already there: it must ring again
  // but not add a second dot.
  for (int i = 0; i < 2; ++i) {
    auto screen = cover();
    screen->removeFromParent();
    world.step(4);
  }
  EXPECT_EQ(sent(Command::HubState).size(), 2u);
  EXPECT_EQ(dots(w("Button_mailbox")), 1);
  // Matches a part of the path, so other effects played meanwhile are not counted.
  const auto rings = std::count_if(played.begin(), played.end(),
                                   [](const std::string& f) { return f.find("mailbox_new") != std::string::npos; });
  EXPECT_EQ(rings, 2);
}

TEST_F(Watcher, ABattlePushedOverTheHubPausesIt) {
  // The pushed scene leaves the hub on the stack but not running, so its watcher stands still.
  // Half a second is far longer than the two frames that cover() allows for a collapse.
  world.director().pushScene(eng::Scene::create());
  world.step(2);
  auto screen = eng::Layer::create();
  IndexScene::getScene()->addChild(screen, 5);
  world.runFor(0.5);
  EXPECT_TRUE(menuOpen()) << "the hub's watcher does not run under the battle";
  // The added layer is still on the hub, so the collapse comes as soon as the hub runs again.
  world.director().popScene();
  world.step(3);
  EXPECT_FALSE(menuOpen());
}

TEST_F(Watcher, ARefusedStateRequestStopsTheWatcherUntilTheNextHub) {
  // The refusal does not keep the menu shut, because the expansion does not wait for the reply. It
  // does end the watcher: the second screen causes no collapse and its closing sends nothing, so
  // the count stays at 1.
  net.answerCommand(Command::HubState, Answer::error(-5, "失败"));
  auto screen = cover();
  screen->removeFromParent();
  world.step(4);
  ASSERT_EQ(sent(Command::HubState).size(), 1u);
  EXPECT_TRUE(menuOpen());
  auto again = cover();
  EXPECT_TRUE(menuOpen()) << "no collapse any more";
  again->removeFromParent();
  world.step(4);
  EXPECT_EQ(sent(Command::HubState).size(), 1u);
}

TEST_F(Watcher, EachFlagPutsOneDotOnItsNodeWhereTheTableSays) {
  // The node and the position are functions, so both are worked out inside the loop, from the hub
  // and the node's size at that moment.
  struct Row {
    const char* flag;
    std::function<eng::Node*()> node;
    std::function<eng::Vec2(eng::Size)> at;
  };
  auto anim = [this](const char* key) { return [this, key]() -> eng::Node* { return hub->buildingAnimations().at(key).get(); }; };
  auto widget = [this](const char* name) { return [this, name]() -> eng::Node* { return w(name); }; };
  // Measures from the top right corner, with y running upwards: corner(15, 15) on a node of 100 by
  // 80 gives (85, 65).
  auto corner = [](double dx, double dy) { return [dx, dy](eng::Size s) { return eng::Vec2{s.width - dx, s.height - dy}; }; };
  // The building animations take fixed points and the other rows depend on the node's size. For
  // "g", a node of 120 by 100 gives 120 / 1.2 = 100 and 100 / 2 + 70 = 120.
  const Row rows[] = {
      {"a", widget("Button_drop_task"), corner(15, 15)},
      {"b", widget("Button_drop_task_today"), corner(15, 15)},
      {"c", widget("Button_signin"), corner(15, 15)},
      {"d", anim("call"), [](eng::Size) { return eng::Vec2{85, 85}; }},
      {"j", anim("fourbeast"), [](eng::Size) { return eng::Vec2{105, 85}; }},
      {"e", widget("Button_mailbox"), corner(45, 15)},
      {"f", widget("Button_dtfd"), corner(65, 15)},
      {"g", widget("Button_pvp"), [](eng::Size s) { return eng::Vec2{s.width / 1.2, s.height / 2 + 70}; }},
      {"EquipState", widget("Button_drop_hero"), corner(15, 15)},
      {"i", widget("Button_activity"), corner(25, 25)},
  };
  for (const Row& r : rows) {
    Data::setState({{r.flag, 1}});
    IndexState::create(hub, hub->root(), hub->dropPanel(), hub->buildingAnimations());
    // The second call redraws over a dot that is already there and must still leave exactly one.
    IndexState::create(hub, hub->root(), hub->dropPanel(), hub->buildingAnimations());
    eng::Node* node = r.node();
    ASSERT_EQ(dots(node), 1) << r.flag;
    eng::Node* dot = node->getChildByName(IndexState::kDotName);
    EXPECT_EQ(dot->getPosition(), r.at(node->getContentSize())) << r.flag;
    EXPECT_EQ(dot->getLocalZOrder(), IndexState::kDotZ) << r.flag;
    // Clearing the flag must take the dot off again, and it keeps this flag out of the next row.
    Data::setState({{r.flag, 0}});
    IndexState::create(hub, hub->root(), hub->dropPanel(), hub->buildingAnimations());
    EXPECT_EQ(dots(node), 0) << r.flag;
  }
}

TEST_F(Watcher, TheCollapsedToggleShowsItsDotAfterAFifthOfASecond) {
  Data::setState({{"b", 1}});
  eng::ui::Widget* toggle = w("Button_drop_down");
  // Action 2 collapses the menu and action 1 expands it. Flag "b" belongs to a button of the menu,
  // so while the menu is shut the toggle shows a dot for it, though not at once.
  IndexScene::setDropAction(2);
  EXPECT_EQ(dots(toggle), 0);
  world.runFor(0.25);
  ASSERT_EQ(dots(toggle), 1);
  EXPECT_EQ(toggle->getChildByName(IndexState::kDotName)->getPosition(),
            (eng::Vec2{toggle->getContentSize().width - 10, toggle->getContentSize().height - 10}));
  // Expanding takes the dot off with no frame in between.
  IndexScene::setDropAction(1);
  EXPECT_EQ(dots(toggle), 0);
  Data::setState({{"b", 0}});
  IndexScene::setDropAction(2);
  world.runFor(0.25);
  EXPECT_EQ(dots(toggle), 0) << "no flag of the menu's buttons";
}

TEST_F(Watcher, TheNoticeFlagFetchesNewNoticesAndStartsTheTicker) {
  // The answer has to be scripted first, because redrawing the badges with flag "h" set sends the
  // request.
  net.answerCommand(Command::NewNotices, Answer::reply(json::array({{{"id", 4}, {"content", "新的公告"}}})));
  Data::setState({{"h", 1}});
  IndexState::create(hub, hub->root(), hub->dropPanel(), hub->buildingAnimations());
  world.step(3);
  ASSERT_EQ(DataPro::NewNotices.size(), 1u);
  EXPECT_EQ(DataPro::NoticesScrollId, 4);
  EXPECT_NE(hub->getChildByTag(IndexHelper::kTickerTag), nullptr);
}

TEST_F(Watcher, TheChapterMapCollapsesTheMenuEvenWhileTheMenuIsKept) {
  IndexScene::setDisDrop(1);  // a tutorial step keeps the menu
  json stages = json::object();
  for (int k = 1; k <= 13; ++k) stages[std::to_string(k)] = json::object();
  // The list is stored before the map is opened, and the map is then up straight after new_.
  Data::setPointsList(1, {{"Type", 1}, {"i", 1}, {"a", stages}, {"r", json::object()}});
  ASSERT_TRUE(menuOpen());
  BattleLayer::new_(1, 1);
  ASSERT_NE(BattleLayer::current(), nullptr);
  // The keep flag rules out the watcher and no frame has run since, so the map must have collapsed
  // the menu by itself.
  EXPECT_FALSE(menuOpen()) << "at once, not by the watcher's next look";
  IndexScene::setDisDrop();
}

}  // namespace
}  // namespace hubtest
