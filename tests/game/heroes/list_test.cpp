// The hero list: its order, its timed build and rebuild, row tabs, summons, the soul popup and
// the slot marks of owned cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Layer/AcquireHeroLayer.h"
#include "Layer/Hero/HeroInfoLayer.h"
#include "Layer/Hero/HeroListLayer.h"
#include "Layer/Hero/SoulAcquireAlert.h"
#include "common/PlayerMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/heroes/HeroWorld.h"
#include "tests/game/support/Probes.h"

using namespace herotest;
using gametest::Answer;

namespace {

// Drives the hero list screen over a fixed account and checks what it holds and shows. The fixture
// logs in three owned heroes and gives souls to two unowned ones, and open() then creates the list
// on the scene. The list's hero vectors are filled by the time open() returns, while its cells
// arrive on timed steps, so a test runs the world's clock before it reads cells. Changes to
// PlayerMgr or Data that the list should show at its build come before open(). Taps then lead on
// to the detail, a summon request or the soul popup.
std::vector<int> idsOf(const std::vector<HeroData*>& heroes) {
  std::vector<int> out;
  for (const HeroData* h : heroes) out.push_back(h->Id);
  return out;
}

// The cells of every row of the list, in list order (separator rows give none).
std::vector<eng::ui::Widget*> cellsOf(eng::ui::ListView* list) {
  std::vector<eng::ui::Widget*> out;
  // Looks at direct children of a row, so a cell wrapped in a further node would not be found.
  for (const auto& row : list->getItems())
    for (const auto& c : row->getChildren())
      if (auto* w = dynamic_cast<eng::ui::Widget*>(c.get()); w && (w->getName() == "Own_Hero_Bg" || w->getName() == "UnOwn_Hero_Bg"))
        out.push_back(w);
  return out;
}

class HeroList : public ::testing::Test {
 protected:
  HeroList() {
    // 5 stars level 30 blue: 101020 and 102020; 4 stars level 60 purple: 103030. 101030 has the
    // 10 souls a 1-star summon needs.
    world.login(json::array({owned(101020, 5, 30, 4), owned(102020, 5, 30, 4), owned(103030, 4, 60, 7)}));
    // A soul item's id here is the hero's id times 100: 101030 gives 10103000.
    PlayerMgr::getInstance().addPackageItemNum(10103000, 10);
    // Seven souls are too few to summon 101040 but more than the other unowned heroes hold, which
    // puts it first among them.
    PlayerMgr::getInstance().addPackageItemNum(10104000, 7);
  }
  // Does not advance the clock: the caller decides how much of the timed build has happened.
  eng::Ptr<HeroListLayer> open() {
    auto list = HeroListLayer::create();
    world.scene()->addChild(list, 5);
    return list;
  }

  HeroWorld world;
};

}  // namespace

TEST_F(HeroList, OwnedByStarsLevelQualityThenHigherIdWithTheSummonableFirst) {
  // A boss never shows.
  PlayerMgr::getInstance().getHeroData(104010)->IsBoss = 1;
  auto list = open();
  // 102020 and 101020 tie on stars, level and quality, so the higher id leads. 103030 comes last
  // despite level 60 and purple, because its 4 stars are compared first.
  EXPECT_EQ(list->m_ownHeroIdList, (std::vector<int>{102020, 101020, 103030}));
  EXPECT_EQ(list->m_summonAbleNum, 1);
  // m_ownHeroList puts the summonable 101030 in front, while m_ownHeroIdList leaves it out. The
  // two therefore differ by m_summonAbleNum places.
  EXPECT_EQ(idsOf(list->m_ownHeroList), (std::vector<int>{101030, 102020, 101020, 103030}));
  std::vector<int> unowned = idsOf(list->m_unownHeroList);
  EXPECT_EQ(std::count(unowned.begin(), unowned.end(), 104010), 0);
  EXPECT_EQ(unowned.front(), 101040) << "the most souls first";
  world.runFor(1);
  auto cells = cellsOf(list->m_listView);
  ASSERT_GE(cells.size(), 4u);
  // The summonable hero sits among the owned rows but still uses the unowned cell.
  EXPECT_EQ(cells[0]->getName(), "UnOwn_Hero_Bg");
  EXPECT_EQ(cells[0]->find<eng::ui::Text>("Soul_Progress_Label")->getString(), "可召唤");
  // Tags are one-based places in m_ownHeroIdList, so the summonable cell in front does not shift
  // them: cells[1] has tag 1.
  EXPECT_EQ(cells[1]->getTag(), 1);
  EXPECT_EQ(cells[3]->getTag(), 3);
  world.screenshot("hero_list");
}

TEST_F(HeroList, CellsArriveOnTheirStepsAndARebuildCancelsThePendingOnes) {
  auto list = open();
  const std::size_t unowned = list->m_unownHeroList.size();
  // With more than three unowned heroes the build needs several unowned rows, so the first step
  // cannot already have finished it.
  ASSERT_GT(unowned, 3u);
  EXPECT_EQ(list->m_listView->getItemCount(), 0u) << "nothing before the first step";
  world.step();
  // One frame (1/60 s) holds the four owned-list cells (two rows), the separator at 0.005 s and
  // the unowned cells of 0.006 s and 0.016 s, still waiting for their row.
  EXPECT_EQ(list->m_listView->getItemCount(), 3u);
  // Unowned cells come 0.01 s apart, so 0.02 s for each leaves time to spare.
  world.runFor(0.02 * static_cast<double>(unowned));
  // Two owned rows and the separator make 3; the rest is the unowned count divided by three,
  // rounded up. Seven unowned heroes would give (7 + 2) / 3 = 3 rows, 6 items in all.
  const std::size_t full = 3 + (unowned + 2) / 3;
  EXPECT_EQ(list->m_listView->getItemCount(), full);

  // A tab touched mid-build: the old steps never land.
  list->reload();
  // One step lets part of the first rebuild land, so the second reload has both placed rows to
  // clear and pending steps to cancel.
  world.step();
  list->reload();
  world.runFor(0.02 * static_cast<double>(unowned) + 0.1);
  // A leftover step from either earlier build would push the count past full.
  EXPECT_EQ(list->m_listView->getItemCount(), full);
  const auto& rows = list->m_listView->getItems();
  const double w = HeroListLayer::kRowWidth;
  auto* first = rows[0]->getChildren()[0].get();
  auto* third = rows[0]->getChildren()[2].get();
  // The outer cells lie flush with the row's ends. With a row of 600 and cells of 180, the first
  // is at 300 - 210 = 90, half its width from the left, and the third at 510.
  EXPECT_DOUBLE_EQ(first->getPositionX(), w / 2 - (w - first->getContentSize().width) / 2);
  EXPECT_DOUBLE_EQ(third->getPositionX(), w / 2 + (w - third->getContentSize().width) / 2);
}

TEST_F(HeroList, RowTabsFilterAndTheDetailPagesThroughThatRow) {
  auto list = open();
  world.runFor(1);
  auto* front = dynamic_cast<eng::ui::Button*>(HeroWorld::widget(list.get(), "Front_Btn"));
  world.tapOn(front);
  world.runFor(1);
  EXPECT_EQ(list->m_curPosType, 1);
  for (HeroData* h : list->m_ownHeroList) EXPECT_EQ(h->HPosition, 1) << h->Id;
  for (HeroData* h : list->m_unownHeroList) EXPECT_EQ(h->HPosition, 1) << h->Id;
  // Of the three owned heroes 101020 alone stands in this row.
  EXPECT_EQ(list->m_ownHeroIdList, (std::vector<int>{101020}));
  EXPECT_FALSE(front->isTouchEnabled()) << "the current tab is not touchable";

  // Tapping the current tab rebuilds nothing.
  eng::ui::Widget* firstRow = list->m_listView->getItem(0);
  // A rebuild would put new row widgets in the list, so an unchanged pointer at index 0 shows that
  // none took place.
  world.tapOn(front);
  world.runFor(0.5);
  EXPECT_EQ(list->m_listView->getItem(0), firstRow);

  // The first cell may belong to a summonable hero, whose tap asks for a summon, so the owned cell
  // is searched for by name.
  eng::ui::Widget* ownCell = nullptr;
  for (auto* c : cellsOf(list->m_listView))
    if (!ownCell && c->getName() == "Own_Hero_Bg") ownCell = c;
  ASSERT_NE(ownCell, nullptr);
  world.tapOn(ownCell);
  world.runFor(0.1);
  auto details = gametest::childrenOf<HeroInfoLayer>(list.get());
  ASSERT_EQ(details.size(), 1u);
  // The detail is handed the filtered ids, not the whole roster, and m_curIdx counts from 1.
  EXPECT_EQ(details[0]->m_heroIdList, (std::vector<int>{101020}));
  EXPECT_EQ(details[0]->m_curIdx, 1);
  // The list view is hidden while the detail is open, and closing the detail has to bring it back.
  EXPECT_FALSE(list->m_listView->isVisible());
  details[0]->close();
  EXPECT_TRUE(list->m_listView->isVisible());
}

TEST_F(HeroList, ASummonableHeroIsSummonedAndItsSoulsSpent) {
  auto list = open();
  world.runFor(1);
  auto cells = cellsOf(list->m_listView);
  // Queued before the tap that sends the request. The summon star of 101030 is 1 but "b" is 2, so
  // a reveal drawn from the hero's own data would show one star and fail below.
  world.net.answerNext(Answer::reply({{"Id", 101030}, {"a", 0}, {"b", 2}, {"c", 0}, {"d", 1}, {"g", 1}, {"i", 1},
                                      {"e", {{"1", 1}, {"2", 0}, {"3", 0}}}}));
  world.tapOn(cells[0]);
  world.runFor(0.2);
  ASSERT_EQ(world.net.sent().size(), 1u);
  // A summon goes out under the same command as a star-up.
  EXPECT_EQ(world.net.last().c, Command::HeroStarUp);
  EXPECT_EQ(world.net.last().p["Id"], 101030);
  // The reply carries no soul count: the client takes the 10 souls off itself.
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(10103000), 0);
  const HeroData* hero = PlayerMgr::getInstance().getHeroData(101030);
  EXPECT_TRUE(hero->IsSummon);
  EXPECT_EQ(hero->CurSoulNum, 0);
  auto reveals = gametest::childrenOf<AcquireHeroLayer>(world.scene());
  ASSERT_EQ(reveals.size(), 1u);
  EXPECT_EQ(reveals[0]->findDescendant("Star_Node")->getChildren().size(), 2u) << "the reveal shows the star the server gave";
  // The open list moves the hero from summonable to owned without being reopened.
  EXPECT_NE(std::find(list->m_ownHeroIdList.begin(), list->m_ownHeroIdList.end(), 101030), list->m_ownHeroIdList.end());
  EXPECT_EQ(list->m_summonAbleNum, 0);
}

TEST_F(HeroList, AHeroWithoutASummonShowsADashAndOpensItsSoulSources) {
  HeroData* hero = PlayerMgr::getInstance().getHeroData(101040);
  // -1 means there is no soul need, which the cell shows as a dash. It is set before open()
  // because the cell's text is made from it.
  hero->NeedSoulNum = -1;
  auto list = open();
  world.runFor(1);
  eng::ui::Widget* cell = nullptr;
  // Cells carry their hero id as user data. The pointer form of any_cast gives null for another
  // type instead of throwing.
  for (auto* c : cellsOf(list->m_listView))
    if (const int* id = std::any_cast<int>(&c->getUserData()); id && *id == 101040) cell = c;
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->find<eng::ui::Text>("Soul_Progress_Label")->getString(), "7/-");
  world.tapOn(cell);
  world.runFor(0.5);
  EXPECT_TRUE(world.net.sent().empty());
  auto popups = gametest::childrenOf<SoulAcquireAlert>(list.get());
  ASSERT_EQ(popups.size(), 1u);
  world.screenshot("soul_sources");
}

TEST_F(HeroList, OwnedCellsMarkSlotsWhereSomethingCanBeDone) {
  // 101020's class-4 slot 1 item in the bag: wearable at level 30.
  const HeroData* hero = PlayerMgr::getInstance().getHeroData(101020);
  const int item = (*hero->EquipList)[0].Id;
  PlayerMgr::getInstance().setPackageItemNum(item, 1);
  // Cleared first, so the 1 expected at the end can only have been set after this point.
  Data::setState({{"EquipState", 0}});
  auto list = open();
  world.runFor(1);
  for (auto* c : cellsOf(list->m_listView)) {
    if (c->getName() != "Own_Hero_Bg") continue;
    // The tag is one-based and the vector zero-based: 101020 has tag 2 and index 1. The other two
    // owned heroes must show no mark.
    const bool isSun = list->m_ownHeroIdList[static_cast<std::size_t>(c->getTag() - 1)] == 101020;
    EXPECT_EQ(c->find("Equip_State_Img")->isVisible(), isSun) << c->getTag();
    if (isSun) {
      EXPECT_TRUE(c->find("Hero_Equip_1")->find("State_Img")->isVisible());
    }
  }
  EXPECT_EQ(Data::State.EquipState, 1);
}

// An owned cell shows its hero's head whole, with level and stars, and its name, kind, slot
// marks and to-do mark each whole inside the cell: none lies over another.
TEST_F(HeroList, AnOwnedCellShowsItsHeadNameAndSlotsEachWhole) {
  // Something to do for 101020: its to-do mark shows.
  PlayerMgr::getInstance().setPackageItemNum((*PlayerMgr::getInstance().getHeroData(101020)->EquipList)[0].Id, 1);
  auto list = open();
  world.runFor(1);
  // With the six slots added there are ten parts, so the inner loop compares 45 pairs in each
  // cell; starting at i + 1 takes each pair once.
  std::vector<std::string> parts = {"Hero_Icon_Img", "Hero_Name_Label", "Hero_Type_Img", "Equip_State_Img"};
  for (int i = 1; i <= 6; ++i) parts.push_back("Hero_Equip_" + std::to_string(i));
  int owned = 0;
  for (auto* c : cellsOf(list->m_listView)) {
    if (c->getName() != "Own_Hero_Bg") continue;
    ++owned;
    const eng::Rect cell = c->getWorldBoundingBox();
    for (size_t i = 0; i < parts.size(); ++i) {
      const eng::Rect box = c->find(parts[i])->getWorldBoundingBox();
      EXPECT_TRUE(gametest::boxInside(box, cell))
          << parts[i] << " reaches out of cell " << c->getTag();
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(gametest::boxesOverlap(box, c->find(parts[j])->getWorldBoundingBox()))
            << parts[i] << " lies over " << parts[j] << " in cell " << c->getTag();
    }
  }
  // Without this count the test would pass if no owned cell were found and the checks above never
  // ran.
  EXPECT_EQ(owned, 3);
}
