// The talisman merge screen: prices worked by hand, the skill merge at equal levels of 30, the
// source picker refusing worn talismans, opening with a target, and the reply.
#include <gtest/gtest.h>

#include "Layer/Refine/RefineSelTalisman.h"
#include "Layer/Refine/TalismanMergeLayer.h"
#include "common/PlayerMgr.h"
#include "conf/Constant.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "socket/Command.h"
#include "tests/game/support/Probes.h"
#include "tests/game/workshop/WorkshopWorld.h"

using namespace workshoptest;
using gametest::Answer;

namespace {

// Puts talismans into the target and source slots of the merge screen and checks the price, the
// cost icon, the button and the request. Most tests set the slots directly through fill(), while
// one goes through the source picker. The levels of the two talismans decide the kind of merge:
// two at 30 move the skill for ingots, and the other pairs here move exp for silver. Talismans are
// numbered with ints in the account but looked up and sent by their text keys.
class Merge : public ::testing::Test {
 protected:
  // Without a key the screen opens with both slots empty; with one it opens with that talisman as
  // the target.
  eng::Ptr<TalismanMergeLayer> open(std::optional<std::string> uk = std::nullopt) {
    auto screen = TalismanMergeLayer::create(std::move(uk));
    world.scene()->addChild(screen, 0);
    world.runFor(0.05);
    return screen;
  }
  static void fill(TalismanMergeLayer* screen, const std::string& target, const std::string& source) {
    // setSlot takes just a key, and m_bSelTarget tells it which side to fill. The flag is left
    // false, so a further setSlot call would replace the source.
    screen->m_bSelTarget = true;
    screen->setSlot(target);
    screen->m_bSelTarget = false;
    screen->setSlot(source);
  }
  static std::string price(eng::Node* screen) { return WorkshopWorld::textOf(screen, "Price_Label"); }
  static bool mergeEnabled(eng::Node* screen) {
    // The widget must exist and be a button, as the cast is used unchecked.
    return dynamic_cast<eng::ui::Button*>(WorkshopWorld::widget(screen, "Merge_Btn"))->isTouchEnabled();
  }
  static std::string costIcon(eng::Node* screen) {
    return dynamic_cast<eng::ui::ImageView*>(WorkshopWorld::widget(screen, "Cost_Img"))->getTextureName();
  }
  WorkshopWorld world;
};

}  // namespace

TEST_F(Merge, AnExpMergeIsPricedFromTheSourcesTotalExp) {
  world.login(json::array(), json::array(),
              json::array({talisman(1, 460100, 30, 0, 2), talisman(2, 460200, 5, 0, 1), talisman(3, 460300, 1, 10, 1),
                           talisman(4, 460400, 1, 0, 1)}));
  auto screen = open();
  EXPECT_EQ(price(screen.get()), "0");
  EXPECT_FALSE(mergeEnabled(screen.get())) << "both slots empty";
  // Source 2 is at level 5 with no exp left over, so its price of 6824 comes from the levels
  // behind it. Source 3 is at level 1 with 10 exp and costs 246. Source 4 has gathered nothing and
  // costs 0, yet the merge stays enabled: a price of 0 does not block an exp merge.
  const std::pair<const char*, const char*> cases[] = {{"2", "6824"}, {"3", "246"}, {"4", "0"}};
  for (auto [source, expected] : cases) {
    fill(screen.get(), "1", source);
    EXPECT_EQ(price(screen.get()), expected) << source;
    EXPECT_TRUE(mergeEnabled(screen.get())) << source;
    EXPECT_EQ(costIcon(screen.get()), Constant::ResName::Icon_Silver);
    // The target is at 30 and these sources are below it, so the skill box cannot be ticked.
    EXPECT_FALSE(WorkshopWorld::widget(screen.get(), "Merge_Skill_Check")->isTouchEnabled());
  }
}

TEST_F(Merge, EqualThirtiesMergeOnlyTheSkillForIngots) {
  world.login(json::array(), json::array(),
              json::array({talisman(1, 460100, 30, 0, 4), talisman(2, 460200, 30, 0, 1), talisman(3, 460300, 29, 0, 1)}));
  auto screen = open();
  fill(screen.get(), "1", "2");
  // The icon changes to ingots as soon as both are at 30, before the box is ticked. The price of
  // 400 and the button wait for the tick.
  EXPECT_EQ(costIcon(screen.get()), Constant::ResName::Icon_Gold);
  EXPECT_EQ(price(screen.get()), "0");
  EXPECT_FALSE(mergeEnabled(screen.get())) << "only once the box is ticked";
  auto* box = dynamic_cast<eng::ui::CheckBox*>(WorkshopWorld::widget(screen.get(), "Merge_Skill_Check"));
  world.tapOn(box);
  EXPECT_TRUE(box->isSelected());
  EXPECT_EQ(price(screen.get()), "400");
  EXPECT_TRUE(mergeEnabled(screen.get()));
  world.screenshot("talisman_merge_skill");
  // The reply holds the target alone. The client has to drop the source from the model itself,
  // which is checked below.
  world.net.answerCommand(Command::TalismanMerge, Answer::reply(talisman(1, 460100, 30, 0, 4, 0, "101020_2")));
  world.tapOn(WorkshopWorld::widget(screen.get(), "Merge_Btn"));
  ASSERT_EQ(world.net.sent().size(), 1u);
  EXPECT_EQ(world.net.last().p["Id"], "1");
  EXPECT_EQ(world.net.last().p["IdB"], "2");
  // Type 2 is the skill merge; an exp merge sends 1.
  EXPECT_EQ(world.net.last().p["ty"], 2);
  world.runFor(0.3);
  EXPECT_EQ(PlayerMgr::getInstance().getTalismanInfo("2"), nullptr) << "the source is gone";
  EXPECT_EQ(screen->m_sourceInfo, nullptr);
  EXPECT_FALSE(WorkshopWorld::widget(screen.get(), "Source_Item_Frame")->isVisible());
  // The screen must point at the record now in the model, not at the one from before the reply.
  EXPECT_EQ(screen->m_targetInfo, PlayerMgr::getInstance().getTalismanInfo("1"));
  // The hero id is the part of "101020_2" before the underscore.
  EXPECT_EQ(screen->m_targetInfo->Skill.HeroId, 101020);
  EXPECT_EQ(price(screen.get()), "0");
  EXPECT_EQ(costIcon(screen.get()), Constant::ResName::Icon_Silver);
  EXPECT_FALSE(mergeEnabled(screen.get()));
  // With the source gone the pair of thirties is gone too, so the box is cleared and locked again.
  EXPECT_FALSE(box->isSelected());
  EXPECT_FALSE(box->isTouchEnabled());
}

TEST_F(Merge, AnotherLevelClearsTheTickedBox) {
  world.login(json::array(), json::array(),
              json::array({talisman(1, 460100, 30, 0, 4), talisman(2, 460200, 30, 0, 1), talisman(3, 460300, 29, 0, 1)}));
  auto screen = open();
  fill(screen.get(), "1", "2");
  world.tapOn(WorkshopWorld::widget(screen.get(), "Merge_Skill_Check"));
  // The check after the swap proves something only if the box was ticked before it.
  ASSERT_TRUE(screen->m_bMergeSkill);
  screen->m_bSelTarget = false;
  // The new source is at 29 against a target of 30. The tick must fall, or the request below would
  // still ask for a skill merge.
  screen->setSlot("3");
  EXPECT_FALSE(screen->m_bMergeSkill);
  EXPECT_EQ(costIcon(screen.get()), Constant::ResName::Icon_Silver);
  world.net.answerCommand(Command::TalismanMerge, Answer::reply(talisman(1, 460100, 31, 0, 4)));
  world.tapOn(WorkshopWorld::widget(screen.get(), "Merge_Btn"));
  ASSERT_EQ(world.net.sent().size(), 1u);
  EXPECT_EQ(world.net.last().p["ty"], 1);
}

TEST_F(Merge, AWornTalismanCanBeTheTargetButNotTheSource) {
  world.login(json::array({owned(101020, 3, 40, 6)}), json::array(),
              json::array({talisman(1, 460100, 10, 0, 4, 101020), talisman(2, 460200, 5, 0, 1)}));
  auto screen = open("1");
  EXPECT_TRUE(WorkshopWorld::widget(screen.get(), "Target_Item_Frame")->isVisible()) << "opened with its target";
  EXPECT_FALSE(WorkshopWorld::widget(screen.get(), "Source_Item_Frame")->isVisible());
  EXPECT_FALSE(mergeEnabled(screen.get()));
  // Set straight on the screen, since the target would otherwise be left out of the list and no
  // worn talisman could be tapped.
  screen->m_targetInfo = nullptr;  // the source picker then lists both
  world.tapOn(WorkshopWorld::widget(screen.get(), "Source_Item_Bg"));
  auto pickers = gametest::childrenOf<RefineSelTalisman>(screen.get());
  ASSERT_EQ(pickers.size(), 1u);
  EXPECT_EQ(WorkshopWorld::textOf(pickers[0], "Title_Label"), "请选择一个法宝进行融合献祭");
  EXPECT_EQ(pickers[0]->m_list, (std::vector<std::string>{"2", "1"})) << "free ones first";
  world.runFor(0.1);
  // Cells follow the sorted list and not the keys: Item_Node_2 is talisman "1", which hero 101020
  // wears, and Item_Node_1 is the free talisman "2".
  world.tapOn(WorkshopWorld::widget(pickers[0], "Item_Node_2"));
  EXPECT_FALSE(pickers[0]->m_curUK) << "a worn one is not taken";
  EXPECT_FALSE(WorkshopWorld::widget(pickers[0], "Focus_Img_2")->isVisible());
  EXPECT_FALSE(dynamic_cast<eng::ui::Button*>(WorkshopWorld::widget(pickers[0], "Confirm_Btn"))->isTouchEnabled());
  world.tapOn(WorkshopWorld::widget(pickers[0], "Item_Node_1"));
  world.tapOn(WorkshopWorld::widget(pickers[0], "Confirm_Btn"));
  world.step(2);
  // Cell 1 was confirmed, so the source is talisman "2".
  EXPECT_EQ(screen->m_sourceInfo, PlayerMgr::getInstance().getTalismanInfo("2"));
}

TEST_F(Merge, AnEmptySlotIsRefusedOnTheClient) {
  world.login(json::array(), json::array(), json::array({talisman(1, 460100, 10, 0, 4)}));
  auto screen = open("1");
  // Called directly because the button is disabled while a slot is empty, so a tap would not reach
  // this check.
  screen->merge();
  EXPECT_EQ(world.toasts(), (std::vector<std::string>{"请选择法宝"}));
  EXPECT_TRUE(world.net.sent().empty());
}
