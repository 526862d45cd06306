// The talisman refine screen: previews worked by hand, the top level, worn materials, the
// refusals' order, the picker and the request with its reply.
#include <gtest/gtest.h>

#include "Layer/Refine/RefineSelTalisman.h"
#include "Layer/Refine/RefineTalismanLayer.h"
#include "common/PlayerMgr.h"
#include "conf/Constant.h"
#include "engine/sprite/Sprite.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/ListView.h"
#include "socket/Command.h"
#include "tests/game/support/Probes.h"
#include "tests/game/workshop/WorkshopWorld.h"

using namespace workshoptest;
using gametest::Answer;

namespace {

// Works the refine screen as a player does: log in with a made-up inventory, open the screen on
// one talisman, tap materials, then read the labels, toasts and requests. The fixture's helpers
// find the screen, its material slots and its extra attribute marks, and the tests compare these
// with results worked by hand. Material slots hold free talismans before worn ones, so the slot
// numbers used in the tests follow from the inventory given at login. A server answer has to be
// queued before the tap that asks for it.
class TalismanRefine : public ::testing::Test {
 protected:
  // Passing std::nullopt opens the screen with no talisman on it. The returned pointer keeps the
  // screen alive, so a test can go on using it after removeFromParent.
  eng::Ptr<RefineTalismanLayer> open(std::optional<std::string> uk) {
    auto screen = RefineTalismanLayer::create(std::move(uk));
    world.scene()->addChild(screen, 0);
    world.runFor(0.2);
    return screen;
  }
  // n counts from 1 across rows of four: n = 3 is row 0, Item_Node_3, and n = 5 is row 1,
  // Item_Node_1. The row for n has to be in the list already.
  eng::ui::Widget* material(RefineTalismanLayer* screen, int n) {
    auto* list = dynamic_cast<eng::ui::ListView*>(screen->findDescendant("Item_ListView"));
    const int row = (n - 1) / 4, k = (n - 1) % 4 + 1;
    return WorkshopWorld::widget(list->getItem(static_cast<std::size_t>(row)), "Item_Node_" + std::to_string(k));
  }
  // The extra attribute lines' marks, lit or not, in order.
  static std::vector<bool> litMarks(RefineTalismanLayer* screen) {
    std::vector<bool> out;
    auto* node = screen->findDescendant("Extra_Attr_Node");
    // No node gives an empty vector, which the caller's size check of 5 then reports.
    if (!node) return out;
    // Lit marks are told apart by their texture object, so this relies on the cache handing back
    // the same object the sprite uses.
    auto active = eng::TextureCache::getInstance().addImage(std::string(Constant::ResName::AttrActiveMark));
    for (const auto& c : node->getChildren())
      if (auto* s = dynamic_cast<eng::Sprite*>(c.get())) out.push_back(s->getTexture() == active);
    return out;
  }
  WorkshopWorld world;
};

// A sacrificeColour of 0 stands for the pair of purple and green, 50 + 20 = 70 exp; 3 and 4 pick
// the single blue or purple.
struct RefineCase {
  const char* what;
  int lv, exp, sacrificeColour;  // EncExp 10, 20, 30, 50 for colours 1-4
  const char* newLv;
  const char* expLabel;
  int price;
};

}  // namespace

// The first case lands exactly on the step: 50 + 70 = 120 leaves level 3 with nothing over. In the
// second, 190 + 30 = 220 passes level 4's 200 by 20. The third reaches level 31, where the limit
// text replaces the fraction. The prices are no flat rate per exp: 914 for 30, but 634 for 50.
TEST_F(TalismanRefine, PreviewsWorkedByHand) {
  const RefineCase cases[] = {
      {"3/50 + 70 (a purple and a green)", 3, 50, 0, "Lv4", "0/200", 1959},
      {"4/190 + 30 (a blue)", 4, 190, 3, "Lv5", "20/300", 914},
      {"30/9280 + 50 (a purple)", 30, 9280, 4, "Lv31", "精炼达到上限", 634},
  };
  for (const RefineCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Talisman 1 is the one being refined and takes no material slot. The other three share level
    // 1 and no exp, so they differ in what they give by colour alone.
    json list = json::array({talisman(1, 460100, c.lv, c.exp, 2), talisman(2, 460200, 1, 0, 4), talisman(3, 460300, 1, 0, 3),
                             talisman(4, 460400, 1, 0, 2)});
    world.login(json::array(), json::array(), list);
    auto screen = open("1");
    // Free ones by level, colour, exp: 2 (purple), 3 (blue), 4 (green).
    if (c.sacrificeColour == 0) {
      world.tapOn(material(screen.get(), 1));
      world.tapOn(material(screen.get(), 3));
    } else {
      world.tapOn(material(screen.get(), c.sacrificeColour == 4 ? 1 : 2));
    }
    EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "New_Lv_Label"), c.newLv);
    EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "Exp_Pgr_Label"), c.expLabel);
    EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "Price_Label"), std::to_string(c.price));
    // The one case that ends on level 5.
    if (c.lv == 4) {
      std::vector<bool> lit = litMarks(screen.get());
      ASSERT_EQ(lit.size(), 5u);
      EXPECT_TRUE(lit[0]) << "level 5 lights the first extra line";
      EXPECT_FALSE(lit[1]);
    }
    if (c.lv == 30) {
      // The purple already fills level 30, so the blue in slot 2 is turned away and the choice
      // stays at one.
      world.tapOn(material(screen.get(), 2));
      EXPECT_EQ(world.toasts().back(), "经验已满");
      EXPECT_EQ(screen->m_curSelMaterial.size(), 1u);
    }
    screen->removeFromParent();
  }
}

// The worn talisman has colour 4 against the free one's 1, yet it takes slot 2: being free counts
// before colour.
TEST_F(TalismanRefine, TheTopLevelAndWornMaterialsRefuse) {
  world.login(json::array({owned(101020, 3, 40, 6)}), json::array(),
              json::array({talisman(1, 460100, 31, 0, 2), talisman(2, 460200, 1, 0, 4, 101020), talisman(3, 460300, 1, 0, 1)}));
  auto screen = open("1");
  EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "Exp_Pgr_Label"), "精炼达到上限");
  world.tapOn(material(screen.get(), 2));  // the worn one comes after the free one
  EXPECT_TRUE(world.toasts().empty()) << "a worn talisman does nothing";
  EXPECT_TRUE(WorkshopWorld::widget(material(screen.get(), 2), "Equiped_Tip")->isVisible());
  // At level 31 the free one is refused too, so nothing is chosen and the button then asks for a
  // material. The two toasts follow the order of these two taps.
  world.tapOn(material(screen.get(), 1));
  world.tapOn(WorkshopWorld::widget(screen.get(), "Refine_Btn"));
  EXPECT_EQ(world.toasts(), (std::vector<std::string>{"经验已满", "请选择材料"}));
  EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "Price_Label"), "0");
}

// Both screens write to the same toast list, so the expected pair is the empty screen's refusal
// first and the second screen's silver refusal after it.
TEST_F(TalismanRefine, SilverIsCheckedBeforeTheMaterialAndWithoutATalismanNothingIsChosen) {
  world.login(json::array(), json::array(), json::array({talisman(1, 460100, 1, 0, 1), talisman(2, 460200, 1, 0, 3)}),
              json::array(), {{"Gold", 900}});
  auto empty = open(std::nullopt);
  EXPECT_FALSE(WorkshopWorld::widget(empty.get(), "Item_Name_Label")->isVisible());
  world.tapOn(material(empty.get(), 1));
  EXPECT_TRUE(empty->m_curSelMaterial.empty()) << "no talisman shown, nothing chosen";
  // With no talisman shown there is none to leave out, so the count is 2 and not 1.
  EXPECT_EQ(empty->m_materialList.size(), 2u) << "every talisman is listed";
  world.tapOn(WorkshopWorld::widget(empty.get(), "Refine_Btn"));
  empty->removeFromParent();
  auto screen = open("1");
  world.tapOn(material(screen.get(), 1));  // 30 exp: 914 > 900
  world.tapOn(WorkshopWorld::widget(screen.get(), "Refine_Btn"));
  EXPECT_EQ(world.toasts(), (std::vector<std::string>{"请选择材料", "银币不足"}));
  EXPECT_TRUE(world.net.sent().empty());
}

// The slots are 2 (blue), then 3. Both get chosen, then slot 1's minus button takes 2 back, which
// leaves 3 as the sacrifice and 2 as the one material still listed at the end.
TEST_F(TalismanRefine, TheRequestAndItsReply) {
  world.login(json::array(), json::array(),
              json::array({talisman(1, 460100, 1, 0, 1), talisman(2, 460200, 1, 0, 3), talisman(3, 460300, 1, 0, 1)}));
  auto screen = open("1");
  world.tapOn(material(screen.get(), 1));
  auto* sub = WorkshopWorld::widget(material(screen.get(), 1), "Sub_Btn");
  EXPECT_TRUE(sub->isVisible());
  world.tapOn(material(screen.get(), 2));
  world.tapOn(sub);
  EXPECT_EQ(screen->m_curSelMaterial, (std::set<std::string>{"3"}));
  // The reply carries talisman 1 after the 10 exp of a colour 1 sacrifice, hence the 10/20 below.
  world.net.answerCommand(Command::TalismanRefine, Answer::reply(talisman(1, 460100, 1, 10, 1)));
  world.tapOn(WorkshopWorld::widget(screen.get(), "Refine_Btn"));
  ASSERT_EQ(world.net.sent().size(), 1u);
  EXPECT_EQ(world.net.last().p["Id"], "1");
  EXPECT_EQ(world.net.last().p["UFB"], json::array({"3"}));
  EXPECT_EQ(world.net.last().p["UTool"], json::object());
  // The reply is handled while the world runs, so the checks on PlayerMgr have to come after this.
  world.runFor(0.4);
  EXPECT_EQ(PlayerMgr::getInstance().getTalismanInfo("3"), nullptr) << "the sacrifice is gone";
  // The screen has to take up PlayerMgr's current record and not hold on to the one it opened
  // with.
  EXPECT_EQ(screen->m_talismanInfo, PlayerMgr::getInstance().getTalismanInfo("1"));
  EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "Exp_Pgr_Label"), "10/20");
  EXPECT_EQ(screen->m_materialList.size(), 1u);
  world.screenshot("talisman_refine");
}

// Worn talisman 2 leads in spite of its level 1; the free ones follow by level, 3 before 2, which
// gives 2, 1, 3. So Item_Node_3 is talisman 3, whose level 2 shows on the screen after the choice.
TEST_F(TalismanRefine, ThePickerListsWornFirstAndSwitchesTheTalisman) {
  world.login(json::array({owned(101020, 3, 40, 6)}), json::array(),
              json::array({talisman(1, 460100, 3, 0, 1), talisman(2, 460200, 1, 0, 4, 101020), talisman(3, 460300, 2, 0, 1)}));
  auto screen = open("1");
  world.tapOn(WorkshopWorld::widget(screen.get(), "Change_Btn"));
  // The picker hangs on the refine screen, so it is looked up there and not on the scene.
  auto pickers = gametest::childrenOf<RefineSelTalisman>(screen.get());
  ASSERT_EQ(pickers.size(), 1u);
  EXPECT_EQ(WorkshopWorld::textOf(pickers[0], "Title_Label"), "请选择一个法宝，进行精炼");
  EXPECT_EQ(pickers[0]->m_list, (std::vector<std::string>{"2", "1", "3"}));
  world.runFor(0.1);
  world.tapOn(WorkshopWorld::widget(pickers[0], "Item_Node_3"));
  world.tapOn(WorkshopWorld::widget(pickers[0], "Confirm_Btn"));
  world.step(2);
  EXPECT_EQ(screen->m_curTalismanUK, "3");
  EXPECT_EQ(WorkshopWorld::textOf(screen.get(), "Cur_Lv_Label"), "Lv2");
}
