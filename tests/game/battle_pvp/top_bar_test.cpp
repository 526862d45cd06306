// The arena and robbing top bar: the player on the left and the opponent on the right, swapped
// in a replay of a fight the player defended, heads centred 3 px up and the right one mirrored.
#include <gtest/gtest.h>

#include "lib/Data.h"
#include "scene/battle/BattleFieldPvp.h"
#include "scene/battle/BattleWidgets.h"
#include "tests/game/battle_pvp/PvpWorld.h"

namespace {

using pvptest::PvpWorld;
using pvptest::textOf;

// Reads the names and heads of the top bar once start() has filled it; widgets ending in 1 are on
// the left and those ending in 2 on the right. A plain fight puts the player on the left. In a
// replay the stored hero records decide, through playerDefended(), whether the two change places.
// Those records and the table's replay fields must therefore be set after the world is built, as
// its constructor empties the records, and before start().
eng::Node* topBar(PvpWorld& w) {
  return BattleWidgets::find(w.battle().scene().uiLayer.get(), "Panel_top_pvp");
}

TEST(PvpTopBar, ThePlayerLeftTheOpponentRightInBothKinds) {
  for (int kind : {1, 2}) {
    PvpWorld w(kind);
    w.start();
    eng::Node* bar = topBar(w);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(textOf(bar, "Label_pvp_top_name1"), "玩家") << kind;
    EXPECT_EQ(textOf(bar, "Label_pvp_top_name2"), "对手") << kind;
  }
}

TEST(PvpTopBar, HeadsSitAtTheImageCentreRaisedAndTheRightOneMirrored) {
  PvpWorld w(1);
  w.start();
  for (int i : {1, 2}) {
    eng::Node* image = BattleWidgets::find(topBar(w), "Image_pvp_top_head" + std::to_string(i));
    ASSERT_TRUE(image);
    // One child only, so front() is sure to be the head.
    ASSERT_EQ(image->getChildren().size(), 1u);
    eng::Node* head = image->getChildren().front().get();
    EXPECT_DOUBLE_EQ(head->getPositionX(), image->getContentSize().width / 2);
    EXPECT_DOUBLE_EQ(head->getPositionY(), image->getContentSize().height / 2 + 3);
    EXPECT_DOUBLE_EQ(head->getScaleY(), 0.8);
    // Mirroring changes just the sign of the x scale, so both heads keep the same size.
    EXPECT_DOUBLE_EQ(head->getScaleX(), i == 2 ? -0.8 : 0.8);
  }
}

TEST(PvpTopBar, AReplayOfADefenceShowsThePlayerOnTheRight) {
  using nlohmann::json;
  struct Case {
    const char* what;
    json records;
    bool swapped;
  };
  const json attacker = {{"a", 9001}, {"c", 102020}};
  const json defender = {{"a", pvptest::kPlayer}, {"c", 101030}};
  // The enemy list is the second one, at index 1 of an array or under key "2" of an object. Its
  // first entry alone is compared with the player's id 501, as a number or as text. In the fourth
  // case 9001 comes first, so the player behind it swaps nothing, and without a second list the
  // sides stay as they are.
  const Case cases[] = {
      {"record: the player defended", json::array({json::array({attacker}), json::array({defender})}), true},
      {"record: the player attacked", json::array({json::array({defender}), json::array({attacker})}), false},
      {"grouped by side", json{{"1", json::array({attacker})}, {"2", json::array({defender})}}, true},
      {"only the first enemy counts", json::array({json::array(), json::array({attacker, defender})}), false},
      {"the owner as text", json::array({json::array(), json::array({{{"a", "501"}}})}), true},
      {"no enemy list", json::array({json::array({defender})}), false},
  };
  for (const Case& c : cases) {
    PvpWorld w(1);
    w.table()->PvpStep = 2;
    w.table()->pvpRecord = 1;
    Data::PvpHeroList = c.records;
    EXPECT_EQ(BattleFieldPvp::playerDefended(), c.swapped) << c.what;
    w.start();
    EXPECT_EQ(textOf(topBar(w), "Label_pvp_top_name1"), c.swapped ? "对手" : "玩家") << c.what;
    EXPECT_EQ(textOf(topBar(w), "Label_pvp_top_name2"), c.swapped ? "玩家" : "对手") << c.what;
  }
}

}  // namespace
