// The hero screens against a real gameserver, played through the test bot: the hero list (7), a
// summon (22), the detail, a skill level-up (15), an exp item (19), an advance (13) and a
// star-up (22). After each the client's heroes, bag and currencies equal what the server stored,
// and each screen reached is saved as a PNG.
#include <gtest/gtest.h>

#include "Layer/Hero/HeroInfoLayer.h"
#include "Layer/Hero/HeroListLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "common/PlayerMgr.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "scene/IndexScene.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/FixtureHeroes.h"
#include "tests/e2e/support/StoredRecord.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

const std::string kKey = "e2eKey-26";
const std::string kMac = "5a6e0000000000000000000000000026";
const std::string kNewcomer = "5a6e0000000000000000000000002636";
const std::string kSideTutorial = "5a6e0000000000000000000000002676";
constexpr int kFirstSlotItem = 301010;  // slot 1 of every first-class hero of the trio

json allWorn(int refinedSlot, int level, int exp) {
  json f = json::object();
  for (int i = 1; i <= 6; ++i) f[std::to_string(i)] = {{"L", i == refinedSlot ? level : 0}, {"E", i == refinedSlot ? exp : 0}};
  return f;
}

std::string fixture() {
  // 101020: two stars, level 20, class 3 with its six items worn (slot 3 refined); 50 souls take
  // it to three stars. 101030's 10 souls summon it.
  json heroes = json::array({{{"Id", 101020}, {"a", 1}, {"b", 2}, {"c", 0}, {"d", 20}, {"g", 3},
                              {"e", {{"1", 5}, {"2", 1}, {"3", 0}}}, {"f", allWorn(3, 1, 20)}}});
  json pack = json::array({{{"Id", 10103000}, {"c", 10}}, {{"Id", 10102000}, {"c", 50}}, {{"Id", 200012}, {"c", 3}}});
  // Past the tutorial, its side steps done: no step covers the screens.
  json guide = {{"ty", 6},
                {"done", 74},
                {"data", {{"complete", {{"76", 1}, {"80", 1}, {"82", 1}}}, {"detail", json::object()}}}};
  json user = {{"Level", 30}, {"Gold", 100000}, {"YB", 1000}, {"SkillPoint", 5}, {"Vip", 2}};
  json accounts = json::array({{{"Mac", kMac}, {"User", user}, {"Heros", heroes}, {"Pack", pack}, {"Guide", guide}}});
  // A new player back from the first stage: the tutorial points at the heroes button. The three
  // heroes as a new account gets them; the bag holds the item of their first slot.
  json trio = e2e::heroesOnSites({102030, 103020, 101030}, {1, 1, {1, 0, 0}, 1});
  accounts.push_back({{"Mac", kNewcomer},
                      {"User", {{"Level", 2}, {"Gold", 10000}, {"YB", 200}, {"Name", "花果山"}}},
                      {"Heros", trio},
                      {"Pack", json::array({{{"Id", kFirstSlotItem}, {"c", 1}}})},
                      {"Guide", {{"ty", 1}, {"done", 36}, {"data", {{"complete", {{"10", 1}, {"14", 1}, {"18", 1}, {"22", 1}, {"36", 1}}}, {"detail", json::object()}}}}}});
  // A level-30 player who has not had the hero-exp side tutorial and has not summoned yet.
  accounts.push_back({{"Mac", kSideTutorial},
                      {"User", {{"Level", 30}, {"Gold", 100000}, {"YB", 1000}}},
                      {"Heros", json::array({{{"Id", 101020}, {"a", 1}, {"b", 2}, {"c", 0}, {"d", 20}, {"g", 3}}})},
                      {"Pack", json::array({{{"Id", 10103000}, {"c", 10}}, {{"Id", 200012}, {"c", 3}}})},
                      {"Guide", {{"ty", 5}, {"done", 74}, {"data", {{"complete", {{"80", 1}, {"82", 1}}}, {"detail", json::object()}}}}}});
  return json{{"accounts", accounts}}.dump();
}

class HeroesE2E : public ::testing::Test {
 protected:
  gstest::ServerProcess server{gstest::ServerConfig{0, fixture(), {"--skew", "604800", "--key", kKey, "--seed", "26"}}};
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};

  std::unique_ptr<e2e::ClientRun> login(const std::string& device = kMac) {
    return e2e::loginAs(inst, server.port(), kKey, device);
  }

  std::string uid() { return e2e::clientUid(); }
  std::int64_t stored(const std::string& sql) { return gstest::peekCount(server.dbPath(), sql, {uid()}); }
  std::int64_t heroColumn(const char* column, int heroId) {
    return gstest::peekCount(server.dbPath(), std::string("SELECT ") + column + " FROM heroes WHERE uid = ? AND hero_id = ?",
                             {uid(), std::to_string(heroId)});
  }
  std::int64_t bag(int itemId) {
    return gstest::peekCount(server.dbPath(), "SELECT COALESCE(SUM(count), 0) FROM bag WHERE uid = ? AND item_id = ?",
                             {uid(), std::to_string(itemId)});
  }
  // The client's record of the hero and the bag against the server's rows.
  void expectHeroStored(int heroId) {
    const HeroData* h = PlayerMgr::getInstance().getHeroData(heroId);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->IsSummon);
    EXPECT_EQ(h->HStar, heroColumn("star", heroId));
    EXPECT_EQ(h->lvOr1(), heroColumn("level", heroId));
    EXPECT_EQ(h->Exp.value_or(0), heroColumn("exp", heroId));
    EXPECT_EQ(h->classOr1(), heroColumn("class", heroId));
    const char* skills[] = {"skill1", "skill2", "skill3"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ((*h->SkillLv)[static_cast<std::size_t>(i)], heroColumn(skills[i], heroId)) << skills[i];
    EXPECT_EQ(h->CurSoulNum, bag(heroId * 100));
  }
  std::string storedGuide() {
    auto rows = gstest::peekColumn(server.dbPath(), "SELECT type || ':' || done || ':' || data FROM guides WHERE uid = ?",
                                   {uid()});
    return rows.empty() ? "" : rows[0];
  }
  void expectCurrenciesStored() {
    EXPECT_EQ(Data::userInt("Gold"), stored("SELECT gold FROM accounts WHERE uid = ?"));
    EXPECT_EQ(Data::userInt("YB"), stored("SELECT yb FROM accounts WHERE uid = ?"));
    EXPECT_EQ(PlayerMgr::getInstance().m_skillPoint, stored("SELECT skill_point FROM accounts WHERE uid = ?"));
  }
};

}  // namespace

TEST_F(HeroesE2E, ListSummonDetailSkillExpItemAdvanceAndStarUp) {
  auto run = login();
  ASSERT_NE(run, nullptr);
  e2e::TestBot bot(*run);

  // The hero list from the hub's drop menu, fetched (7) for a model without one.
  ASSERT_NE(bot.waitFor("Button_drop_hero"), nullptr);
  PlayerMgr::getInstance().m_heroList.reset();
  ASSERT_TRUE(bot.tap("Button_drop_hero"));
  ASSERT_NE(bot.waitFor("Hero_List_View"), nullptr);
  bot.wait(0.5);
  HeroListLayer* list = HeroListLayer::getLayer();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->m_summonAbleNum, 1);
  bot.screenshot("hero_list");
  expectHeroStored(101020);

  // Summon 101030 from its "可召唤" cell.
  eng::ui::Widget* summonable = nullptr;
  for (const auto& row : list->m_listView->getItems())
    for (const auto& c : row->getChildren())
      if (auto* label = dynamic_cast<eng::ui::Text*>(c->findDescendant("Soul_Progress_Label")); label && label->getString() == "可召唤")
        summonable = dynamic_cast<eng::ui::Widget*>(c.get());
  ASSERT_NE(summonable, nullptr);
  run->tap(summonable);
  ASSERT_TRUE(bot.waitUntil([] {
    const HeroData* h = PlayerMgr::getInstance().getHeroData(101030);
    return h && h->IsSummon;
  }));
  ASSERT_NE(bot.waitFor("Name_Label"), nullptr);
  bot.wait(1.2);
  bot.screenshot("summon_reveal");
  ASSERT_TRUE(bot.tap("Confirm_Btn"));
  expectHeroStored(101030);
  EXPECT_EQ(bag(10103000), 0);

  // The detail of 101020.
  bot.wait(0.5);
  eng::ui::Widget* sun = nullptr;
  for (const auto& row : list->m_listView->getItems())
    for (const auto& c : row->getChildren())
      if (c->getName() == "Own_Hero_Bg" &&
          list->m_ownHeroIdList[static_cast<std::size_t>(c->getTag() - 1)] == 101020)
        sun = dynamic_cast<eng::ui::Widget*>(c.get());
  ASSERT_NE(sun, nullptr);
  run->tap(sun);
  ASSERT_NE(bot.waitFor("Capacity_Label"), nullptr);
  bot.wait(0.5);
  bot.screenshot("hero_detail");

  // Skill 2 up (15).
  ASSERT_TRUE(bot.tap("Skill_Btn"));
  bot.wait(0.5);
  bot.screenshot("hero_skills");
  auto* detail = dynamic_cast<HeroInfoLayer*>(list->getChildByName("HeroInfoLayer"));
  ASSERT_NE(detail, nullptr);
  run->tap(dynamic_cast<eng::ui::Widget*>(detail->findDescendant("Skill_Cell_2")->findDescendant("Up_Lv_Btn")));
  ASSERT_TRUE(bot.waitUntil([] { return (*PlayerMgr::getInstance().getHeroData(101020)->SkillLv)[1] == 2; }));
  bot.wait(0.3);
  expectHeroStored(101020);
  expectCurrenciesStored();

  // An exp item (19).
  ASSERT_TRUE(bot.tap("Add_Exp_Btn"));
  bot.wait(0.5);
  bot.screenshot("hero_exp_items");
  auto* items = dynamic_cast<eng::ui::ListView*>(detail->findDescendant("Add_Exp_List_View"));
  eng::ui::Widget* use = nullptr;
  for (const auto& row : items->getItems())
    if (dynamic_cast<eng::ui::Text*>(row->findDescendant("Item_Name_Label"))->getString() == "大经验丸")
      use = dynamic_cast<eng::ui::Widget*>(row->findDescendant("Use_Btn"));
  ASSERT_NE(use, nullptr);
  run->tap(use);
  ASSERT_TRUE(bot.waitUntil([] { return PlayerMgr::getInstance().getItemNum(200012) == 2; }));
  bot.wait(0.3);
  expectHeroStored(101020);
  EXPECT_EQ(bag(200012), 2);

  // The advance (13): a refined slot asks first; the refund comes after the result.
  run->tap(dynamic_cast<eng::ui::Widget*>(detail->findDescendant("Hero_Image_Layout")));
  bot.wait(0.4);
  bot.screenshot("advance_confirm");
  ASSERT_TRUE(bot.tap("Confirm_Btn"));
  ASSERT_NE(bot.waitFor("New_Icon_Light_Bg"), nullptr);
  bot.wait(0.6);
  bot.screenshot("advance_result");
  expectHeroStored(101020);
  EXPECT_EQ(PlayerMgr::getInstance().getHeroData(101020)->classOr1(), 4);
  for (int stone : {200200, 200201, 200202}) EXPECT_EQ(PlayerMgr::getInstance().getItemNum(stone), bag(stone)) << stone;
  ASSERT_TRUE(bot.tap("Info_Layout"));
  ASSERT_NE(bot.waitFor("Reward_List_View"), nullptr);
  bot.wait(0.4);
  bot.screenshot("advance_refund");
  ASSERT_TRUE(bot.tap("Confirm_Btn"));
  bot.wait(0.5);

  // The star-up (22) with exactly the 50 souls two stars need.
  run->tap(dynamic_cast<eng::ui::Widget*>(detail->findDescendant("Soul_Frame")));
  ASSERT_NE(bot.waitFor("New_Star_Layout"), nullptr);
  bot.wait(0.6);
  bot.screenshot("star_up_result");
  expectHeroStored(101020);
  EXPECT_EQ(PlayerMgr::getInstance().getHeroData(101020)->HStar, 3);
  EXPECT_EQ(bag(10102000), 0);
  expectCurrenciesStored();
  EXPECT_GE(bot.screens().size(), 9u);
}

TEST_F(HeroesE2E, ANewPlayerIsLedFromTheHeroesButtonToTheFirstSlotAndWearsItsItem) {
  auto run = login(kNewcomer);
  ASSERT_NE(run, nullptr);
  e2e::TestBot bot(*run);
  ASSERT_TRUE(bot.playStep(36));
  ASSERT_TRUE(bot.playStep(37));
  HeroListLayer* list = HeroListLayer::getLayer();
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->m_ownHeroIdList.empty());
  const int first = list->m_ownHeroIdList.front();
  ASSERT_TRUE(bot.playStep(38));
  ASSERT_TRUE(bot.playStep(39));  // the slot dialog's wear button (12)
  ASSERT_TRUE(bot.waitUntil([&] {
    return gstest::peekCount(server.dbPath(), "SELECT COUNT(*) FROM hero_equips WHERE uid = ? AND hero_id = ? AND slot = 1",
                             {uid(), std::to_string(first)}) == 1;
  })) << server.log();
  ASSERT_TRUE(bot.playStep(40));
  ASSERT_TRUE(bot.waitUntil([] { return IndexScene::live() != nullptr && e2e::shownStep(41) != nullptr; }, 10));
  EXPECT_EQ(IndexScene::getRotationX(), -13);
  bot.wait(1);
  bot.screenshot("hub_step_41");
  EXPECT_EQ(storedGuide().substr(0, 5), "1:41:");
  const HeroData* h = PlayerMgr::getInstance().getHeroData(first);
  ASSERT_TRUE(h && h->EquipList && !h->EquipList->empty());
  EXPECT_TRUE(h->EquipList->front().isEquip);
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kFirstSlotItem), bag(kFirstSlotItem));
  expectHeroStored(first);
  EXPECT_EQ(run->director().errors().errorCount(), 0);
}

TEST_F(HeroesE2E, TheHeroExpSideTutorialUsesAnItemAndTheSummonStepSummons) {
  auto run = login(kSideTutorial);
  ASSERT_NE(run, nullptr);
  e2e::TestBot bot(*run);
  ASSERT_TRUE(bot.playStep(76));
  ASSERT_TRUE(bot.playStep(77));  // it replaced the summon step of the list's first sort
  ASSERT_TRUE(bot.playStep(78));
  ASSERT_TRUE(bot.waitUntil([] { return e2e::shownStep(79) != nullptr; }));
  bot.wait(0.3);
  bot.screenshot("step_79");
  HeroInfoLayer* detail = dynamic_cast<HeroInfoLayer*>(HeroListLayer::getLayer()->getChildByName("HeroInfoLayer"));
  ASSERT_NE(detail, nullptr);
  auto* items = dynamic_cast<eng::ui::ListView*>(detail->findDescendant("Add_Exp_List_View"));
  ASSERT_NE(items, nullptr);
  ASSERT_TRUE(bot.waitUntil([&] { return !items->getItems().empty(); }));
  // The step lets the tap through to the item's own button; the use removes it.
  run->tap(dynamic_cast<eng::ui::Widget*>(items->getItem(0)->findDescendant("Use_Btn")));
  ASSERT_TRUE(bot.waitUntil([] { return PlayerMgr::getInstance().getItemNum(200012) == 2; })) << server.log();
  EXPECT_EQ(e2e::shownStep(79), nullptr);
  bot.wait(0.3);
  expectHeroStored(101020);
  EXPECT_EQ(bag(200012), 2);
  EXPECT_NE(storedGuide().find("\"76\""), std::string::npos) << storedGuide();

  // Back on the list, which reloads: the summon step (22), then checkpoint (6, 75).
  ASSERT_TRUE(bot.tap("Close_Btn"));
  ASSERT_TRUE(bot.playStep(74));
  ASSERT_TRUE(bot.waitUntil([] {
    const HeroData* h = PlayerMgr::getInstance().getHeroData(101030);
    return h && h->IsSummon;
  })) << server.log();
  ASSERT_NE(bot.waitFor("Name_Label"), nullptr);
  bot.wait(1.2);
  bot.screenshot("step_74_reveal");
  ASSERT_TRUE(bot.waitUntil([&] { return storedGuide().substr(0, 5) == "6:75:"; })) << storedGuide();
  expectHeroStored(101030);
  EXPECT_EQ(bag(10103000), 0);
  EXPECT_EQ(run->director().errors().errorCount(), 0);
}
