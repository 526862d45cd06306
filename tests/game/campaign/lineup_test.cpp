// The line-up: insertion in battle order, the sites a player level opens, where an opening line-up
// comes from for each battle kind, adding and removing by touch, and the four-beast sex rule.
#include <gtest/gtest.h>

#include "Layer/Index/PointsLayer.h"
#include "lib/Data.h"
#include "tests/game/campaign/CampaignWorld.h"

namespace {

using campaigntest::CampaignWorld;
using nlohmann::json;
using Key = BattleOrder::Key;

std::vector<int64_t> inserted(const std::vector<Key>& members, const Key& n) {
  std::vector<Key> out = members;
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(PointsLayer::insertAt(members, n)), n);
  std::vector<int64_t> ids;
  for (const Key& k : out) ids.push_back(k.id);
  return ids;
}

TEST(LineUpInsertion, HeroesGoWhereTheBattleOrderPlacesThem) {
  const Key A{1, 2, 50}, B{2, 1, 20}, F10{1, 1, 10}, F20{1, 1, 20}, Back{3, 1, 7};
  struct Case {
    std::vector<Key> members;
    Key added;
    std::vector<int64_t> expected;
  };
  const Case cases[] = {
      {{A, B}, {1, 1, 99}, {99, 50, 20}},  // same place, lower type: before A
      {{A, B}, {3, 1, 1}, {50, 20, 1}},    // a back hero after the middle one
      {{A, B}, {2, 1, 5}, {50, 5, 20}},    // same place and type, lower id: before B
      {{F10, F20}, {1, 1, 30}, {10, 20, 30}},
      {{F10, F20}, {1, 1, 15}, {10, 15, 20}},
      {{F10, F20}, {1, 1, 5}, {5, 10, 20}},
      {{F10, F20}, Back, {10, 20, 7}},     // a back hero to front heroes: last
      {{Back}, F10, {10, 7}},              // a front hero to back heroes: first
      {{}, A, {50}},
  };
  for (const Case& c : cases) EXPECT_EQ(inserted(c.members, c.added), c.expected) << c.added.id;
}

class LineUp : public ::testing::Test {
 protected:
  // 101030 front tank, 101020 front physical, 103020 front physical (female), 102030 middle
  // mage, 101040 back mage (female).
  CampaignWorld w;
  void SetUp() override {
    w.ownHeroes({101030, 101020, 103020, 102030, 101040});
    w.holdChapter(1, 1, 3);
  }
  PointsLayer* open(int kind = 1, const json& data = nullptr, std::optional<int> mode = std::nullopt) {
    eng::Ptr<PointsLayer> layer = PointsLayer::new_(kind, data, 1, 1, std::nullopt, mode);
    if (kind != 4 && kind != 6 && mode != 2) layer->createHeroHome();
    w.world().step(3);
    return layer.get();
  }
};

TEST_F(LineUp, SitesFollowThePlayerLevel) {
  struct Case {
    int level, sites;
    bool lock1, lock2, site4, site5;
  };
  for (const Case c : {Case{3, 3, true, true, false, false}, Case{4, 4, false, true, true, false},
                       Case{7, 4, false, true, true, false}, Case{8, 5, false, false, true, true}}) {
    Data::setUserList({{"Level", c.level}});
    PointsLayer::getQueue().clear();
    Data::PlayHeroList = json::array();
    PointsLayer* p = open();
    EXPECT_EQ(p->siteCount(), c.sites) << c.level;
    EXPECT_EQ(w.find(p->uiLayer2.get(), "Image_stint_bg1")->isVisible(), c.lock1) << c.level;
    EXPECT_EQ(w.find(p->uiLayer2.get(), "Image_stint_bg2")->isVisible(), c.lock2) << c.level;
    EXPECT_EQ(w.find(p->uiLayer2.get(), "Image_hero4")->isVisible(), false) << c.level;  // no hero there yet
    for (int64_t id : {101030, 101020, 103020, 102030, 101040}) p->createSortHero(id);
    EXPECT_EQ(static_cast<int>(PointsLayer::getQueue().size()), c.sites) << c.level;
    EXPECT_EQ(w.find(p->uiLayer2.get(), "Image_hero4")->isVisible(), c.site4) << c.level;
    EXPECT_EQ(w.find(p->uiLayer2.get(), "Image_hero5")->isVisible(), c.site5) << c.level;
  }
}

TEST_F(LineUp, AStageOpensWithTheLastTeamAndKeepsAFilledLineUp) {
  Data::PlayHeroList = {{"2", 101040}, {"1", 102030}};  // the login's site map
  open();
  EXPECT_EQ(PointsLayer::getQueue(), (std::vector<int64_t>{102030, 101040}));
  Data::PlayHeroList = json::array({101030});
  open();
  EXPECT_EQ(PointsLayer::getQueue(), (std::vector<int64_t>{102030, 101040}));  // not empty: kept
  open(1, nullptr, 2);  // the tutorial's mode 2 starts empty
  EXPECT_TRUE(PointsLayer::getQueue().empty());
}

TEST_F(LineUp, ArenaAndRobbingTakeTheirStoredTeams) {
  Data::PlayHeroList = json::array({101030, 101020});
  Data::PvpList = {{"FTeam", json::array({102030})}, {"Team", json::array()}, {"OUser", json::array({{{"UId", 7}}})}};
  open(4, 1);
  EXPECT_EQ(PointsLayer::getQueue(), (std::vector<int64_t>{102030}));  // the last challenge team
  open(4);
  EXPECT_EQ(PointsLayer::getQueue(), (std::vector<int64_t>{101030, 101020}));  // no defence team yet
  open(6, json{{"FTeam", json::array({101040, 103020})}});
  EXPECT_EQ(PointsLayer::getQueue(), (std::vector<int64_t>{101040, 103020}));
  open(6, json{{"FTeam", "none"}});
  EXPECT_TRUE(PointsLayer::getQueue().empty());
}

TEST_F(LineUp, AWomenOnlyFourBeastStageDropsTheMenForGood) {
  auto stage = std::make_shared<Data::StageRecord>();
  stage->Limit = 0;
  Data::pointsOf(5)[2].Detail = {stage};
  PointsLayer::getQueue() = {101030, 103020, 101040};
  eng::Ptr<PointsLayer> beast = PointsLayer::new_(5, nullptr, 2, 1);
  beast->createHeroHome();
  EXPECT_EQ(PointsLayer::getQueue(), (std::vector<int64_t>{103020, 101040}));
  beast->createSortHero(101020);
  EXPECT_EQ(w.toasts().back(), "只允许女性上场");
  EXPECT_EQ(PointsLayer::getQueue().size(), 2u);
  open();  // the next campaign stage keeps the women
  EXPECT_EQ(PointsLayer::getQueue(), (std::vector<int64_t>{103020, 101040}));
}

TEST_F(LineUp, TouchesAddAndRemoveHeroesAndTheStartNeedsOne) {
  Data::PlayHeroList = json::array();
  PointsLayer* p = open();
  ASSERT_EQ(p->shownHeroes().size(), 5u);
  // The list's first head is the strongest hero by stars, level, quality and id: all alike but id.
  EXPECT_EQ(p->shownHeroes().front(), 103020);
  w.tap(p->ListView.get(), "Button_head");
  EXPECT_EQ(PointsLayer::getQueue(), (std::vector<int64_t>{103020}));
  p->createSortHero(101040);
  p->createSortHero(101030);
  EXPECT_EQ(PointsLayer::getQueue(), (std::vector<int64_t>{101030, 103020, 101040}));
  p->createSortHero(103020);  // a hero of the line-up comes out; the others keep their order
  EXPECT_EQ(PointsLayer::getQueue(), (std::vector<int64_t>{101030, 101040}));
  w.tap(p->uiLayer2.get(), "Button_hero2_1");
  EXPECT_EQ(PointsLayer::getQueue(), (std::vector<int64_t>{101040}));
  p->createSortHero(999999);  // not the player's
  EXPECT_EQ(PointsLayer::getQueue().size(), 1u);
  w.tap(p->uiLayer2.get(), "Button_hero2_1");
  w.tap(p->uiLayer2.get(), "Button_start");
  EXPECT_EQ(w.toasts().back(), "人数不够,不能进行游戏");
  EXPECT_TRUE(w.commands().empty());
}

TEST_F(LineUp, PositionTabsShowOnePlace) {
  PointsLayer* p = open();
  p->createSelectHero(1);
  EXPECT_EQ(p->shownHeroes(), (std::vector<int64_t>{103020, 101030, 101020}));
  w.tap(p->uiLayer2.get(), "Button_change4");
  EXPECT_EQ(p->shownHeroes(), (std::vector<int64_t>{101040}));
  EXPECT_EQ(w.find(p->uiLayer2.get(), "Button_change4")->getLocalZOrder(), 3);
  EXPECT_EQ(w.find(p->uiLayer2.get(), "Button_change1")->getLocalZOrder(), 0);
}

TEST_F(LineUp, NoHeroesNoLineUp) {
  Data::HeroList = json::array();
  eng::Ptr<PointsLayer> p = PointsLayer::new_(1, nullptr, 1, 1);
  p->createHeroHome();
  EXPECT_EQ(w.toasts().back(), "您的英雄列表为空");
  EXPECT_EQ(p->uiLayer2, nullptr);
}

}  // namespace
