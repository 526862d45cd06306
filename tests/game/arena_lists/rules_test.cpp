// The rules panel by rank: the bracket's range and rewards, the next better bracket, and the
// open last bracket, which every rank past the others falls in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Layer/Index/pvp/PvpRules.h"
#include "common/ToolFuncs/CardInfo.h"
#include "lib/Data.h"
#include "tests/game/arena_lists/ArenaListsWorld.h"

namespace {

using arenatest::ArenaListsWorld;

// Checks the rules panel against a table of ranks, comparing headings and rewards for the rank's
// own bracket and for the next better one. The panel takes the rank from Data::PvpList, so a test
// fills that before calling PvpRules::updateData and then reads the panel inside the arena layout.
// expectRewards goes through the four slots of a group, top2 for the own bracket and top3 for the
// next.
constexpr int kIngots = 299998, kSilver = 299997, kCoins = 299994, kLayoutFrame = 0;

struct Reward {
  int id;  // kLayoutFrame: the slot keeps what the layout gives it
  std::string count;
};

struct Case {
  int rank;
  std::string own, next;
  std::vector<Reward> ownRewards, nextRewards;
};

// The ranks cover the different kinds of bracket. Rank 1 has nothing better, so its next bracket
// is itself. Rank 7 is a bracket of one and leads to 6, while 15 falls in 11-20 and leads to the
// single rank 10. 15000 is the last rank inside its range, and 20000 falls in the bracket without
// an upper end, shown as 15001+.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {1, "第1名奖励：", "下一级可获得奖励为（第1名）：",
       {{kIngots, "550"}, {kSilver, "100000"}, {kCoins, "700"}, {200015, "10"}},
       {{kIngots, "550"}, {kSilver, "100000"}, {kCoins, "700"}, {200015, "10"}}},
      {7, "第7名奖励：", "下一级可获得奖励为（第6名）：",
       {{kIngots, "280"}, {kSilver, "65000"}, {kCoins, "480"}, {200014, "7"}},
       {{kIngots, "290"}, {kSilver, "70000"}, {kCoins, "500"}, {200014, "8"}}},
      {15, "第11-20名奖励：", "下一级可获得奖励为（第10名）：",
       {{kIngots, "200"}, {kSilver, "45000"}, {kCoins, "400"}, {200013, "6"}},
       {{kIngots, "250"}, {kSilver, "50000"}, {kCoins, "420"}, {200014, "4"}}},
      {75, "第71-100名奖励：", "下一级可获得奖励为（第51-70名）：",
       {{kIngots, "100"}, {kSilver, "20000"}, {kCoins, "300"}, {200012, "7"}},
       {{kIngots, "120"}, {kSilver, "25000"}, {kCoins, "320"}, {200012, "8"}}},
      {15000, "第10001-15000名奖励：", "下一级可获得奖励为（第7001-10000名）：",
       {{kSilver, "3000"}, {200010, "2"}, {kLayoutFrame, ""}, {kLayoutFrame, ""}},
       {{kIngots, "40"}, {kSilver, "4000"}, {kCoins, "20"}, {200010, "3"}}},
      {20000, "第15001+名奖励：", "下一级可获得奖励为（第10001-15000名）：",
       {{kSilver, "1500"}, {kLayoutFrame, ""}, {kLayoutFrame, ""}, {kLayoutFrame, ""}},
       {{kSilver, "3000"}, {200010, "2"}, {kLayoutFrame, ""}, {kLayoutFrame, ""}}},
  };
  return all;
}

void expectRewards(eng::Node* panel, const std::string& group, const std::vector<Reward>& rewards, int rank) {
  // Widget names count from 1, so the first reward of top2 is checked in Image_top2_chest1 and
  // Label_top2_chest1. A bracket with fewer rewards, such as the single one for rank 20000, leaves
  // its remaining slots with the plain frame and no count.
  for (size_t i = 0; i < rewards.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string picture = rewards[i].id == kLayoutFrame ? "res/resource/images/ui/common/icon_frame_1.png"
                                                              : CardInfo::getCardIconName(rewards[i].id);
    EXPECT_EQ(ArenaListsWorld::pictureOf(panel, "Image_" + group + "_chest" + n), picture) << rank << " " << group << n;
    EXPECT_EQ(ArenaListsWorld::textOf(panel, "Label_" + group + "_chest" + n), rewards[i].count)
        << rank << " " << group << n;
  }
}

TEST(ArenaRules, EachRankShowsItsBracketAndTheNextBetterOne) {
  for (const Case& c : cases()) {
    ArenaListsWorld world;  // a fresh arena layout: slots past a bracket's rewards are as laid out
    // Replaces the whole of the shared data, so nothing that an earlier case or test left there
    // can reach the panel.
    Data::PvpList = {{"Rank", c.rank}};
    PvpRules::updateData(world.arena.get());
    eng::Node* panel = world.arena->findOptional(PvpRules::kPanelName);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ArenaListsWorld::textOf(panel, "AtlasLabel_rank_num"), std::to_string(c.rank));
    EXPECT_EQ(ArenaListsWorld::textOf(panel, "Label_top_rank"),
              "您当前的排名为" + std::to_string(c.rank) + "，每日可获得奖励为：");
    EXPECT_EQ(ArenaListsWorld::textOf(panel, "Label_top2_rank_num"), c.own) << c.rank;
    EXPECT_EQ(ArenaListsWorld::textOf(panel, "Label_top3_rank_num"), c.next) << c.rank;
    expectRewards(panel, "top2", c.ownRewards, c.rank);
    expectRewards(panel, "top3", c.nextRewards, c.rank);
    // One case is enough for a picture. The panel is made visible and the world stepped first, so
    // that it is on the scene when the screenshot is taken.
    if (c.rank == 15) {
      panel->setVisible(true);
      world.step();
      EXPECT_FALSE(world.screenshot("arena_rules").empty());
    }
  }
}

TEST(ArenaRules, WithoutARankOnlyTheNumberIsCleared) {
  ArenaListsWorld world;
  // The object has no Rank key at all, which is not the same as a rank of 0. The headings then
  // stay empty, with no bracket chosen and no sentence built around a missing number.
  Data::PvpList = nlohmann::json::object();
  PvpRules::updateData(world.arena.get());
  eng::Node* panel = world.arena->findOptional(PvpRules::kPanelName);
  EXPECT_EQ(ArenaListsWorld::textOf(panel, "AtlasLabel_rank_num"), "");
  EXPECT_EQ(ArenaListsWorld::textOf(panel, "Label_top2_rank_num"), "");
  EXPECT_EQ(ArenaListsWorld::textOf(panel, "Label_top_rank"), "");
}

}  // namespace
