// Daily tasks and the growth-task chain.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "conf/DailyTask.h"
#include "conf/GrowTask.h"
#include "conf/Instance.h"
#include "conf/Tool.h"

namespace {

using Opt = std::optional<int>;
using Rewards = std::vector<std::pair<int, int>>;

// Plain pairs can be compared and printed by the test macros as one value, so a wrong item,
// number, order or count of rewards all show up in a single check.
Rewards rewardsOf(const conf::TaskRow& t) {
  Rewards out;
  for (const auto& r : t.Reward) out.emplace_back(r.Id, r.Num);
  return out;
}

TEST(DailyTask, TheWholeTable) {
  struct Case {
    int id;
    const char* name;
    const char* icon;
    Opt jump, type, times, level;
    int sort;
    Rewards reward;
  };
  // An empty optional, not 0: the comparisons below tell a field that is absent from one that is
  // present with the value 0.
  const Opt no;
  const Case cases[] = {
      {605000, "蟠桃盛宴", "RestorePro", no, no, no, no, 12, {{299995, 60}}},
      {605001, "召财进宝", "Treasure", 1, 1, 1, no, 8, {{299996, 60}, {200100, 1}}},
      {605002, "神运天降", "DrawCard", 2, 2, 5, no, 7, {{299996, 100}}},
      {605003, "征战杀场", "Raid", 3, 3, 10, no, 1, {{299996, 100}, {200011, 3}}},
      {605004, "噩梦征战杀场", "HeroicRaid", 4, 4, 3, 11, 2, {{299996, 60}, {200013, 1}}},
      {605005, "挑战斗法台", "ChallengeArena", 5, 5, 3, 15, 3, {{299996, 90}, {200100, 1}}},
      {605006, "斗法台胜利", "Arena", 5, 6, 2, 15, 4, {{299996, 100}, {200100, 1}}},
      {605007, "技能升级", "UpSkill", 6, 7, 2, no, 5, {{299996, 60}, {200100, 1}}},
      {605008, "装备精炼", "RefineEquip", 7, 8, 1, 20, 9, {{299996, 50}, {200200, 1}}},
      {605009, "月卡", "MonthCard", no, no, 1, no, 13, {{299998, 120}}},
      {605010, "洞天福地", "Treasure", 8, 9, 2, 13, 6, {{299996, 80}}},
      {605011, "洪荒四兽", "FourBeast", 9, 10, 5, 25, 10, {{299996, 80}}},
      {605012, "法宝抢夺", "RobTalismanPiece", 10, 11, 5, 40, 11, {{299996, 80}}}};
  for (const auto& c : cases) {
    const auto* t = conf::DailyTask::row(c.id);
    ASSERT_NE(t, nullptr) << c.id;
    EXPECT_EQ(t->Name, c.name) << c.id;
    EXPECT_EQ(t->Icon, c.icon) << c.id;
    EXPECT_EQ(t->Jump, c.jump) << c.id;
    EXPECT_EQ(t->Type, c.type) << c.id;
    EXPECT_EQ(t->Times, c.times) << c.id;
    EXPECT_EQ(t->NeedLevel, c.level) << c.id;
    // None of these thirteen tasks is tied to a VIP level; that field belongs to the VIP rewards
    // tested next.
    EXPECT_FALSE(t->NeedVip.has_value()) << c.id;
    EXPECT_EQ(t->Sort, c.sort) << c.id;
    EXPECT_EQ(rewardsOf(*t), c.reward) << c.id;
  }
  EXPECT_EQ(conf::DailyTask::row(605003)->Des, "通关任意战场10次");
  EXPECT_EQ(conf::DailyTask::row(605000)->Des, "每天12：00-14：00和18：00-20：00可领取60点体力");
  EXPECT_EQ(conf::DailyTask::row(605009)->Des, "购买月卡，每天领取120元宝");
  // The 13 tasks above and the 15 VIP rewards make 28, so an extra row can't slip in unnoticed.
  EXPECT_EQ(conf::DailyTask::rows().size(), 28u);
}

TEST(DailyTask, VipRewardsRiseByFiveScrolls) {
  for (int v = 1; v <= 15; ++v) {
    // VIP level v sits at id 605012 + v, so the rewards fill 605013 to 605027 and follow directly
    // on the last ordinary task.
    const auto* t = conf::DailyTask::row(605012 + v);
    ASSERT_NE(t, nullptr) << v;
    EXPECT_EQ(t->Name, "VIP" + std::to_string(v) + "每日奖励");
    EXPECT_EQ(t->Icon, "SweepTicket");
    EXPECT_FALSE(t->Jump.has_value());
    EXPECT_EQ(t->Type, 12);
    EXPECT_EQ(t->Sort, 14);
    // The reward for VIP 1 carries no NeedVip at all; from VIP 2 on the field equals the level.
    EXPECT_EQ(t->NeedVip, v == 1 ? Opt() : Opt(v)) << v;
    // Each level adds five to a start of 20: VIP 1 gets 20, VIP 2 gets 25 and VIP 15 gets 20 + 5 x
    // 14 = 90.
    EXPECT_EQ(rewardsOf(*t), (Rewards{{200300, 20 + 5 * (v - 1)}})) << v;
  }
  EXPECT_EQ(conf::DailyTask::row(605013)->Des, "每日可领取20张扫荡券");
  EXPECT_EQ(conf::DailyTask::row(605028), nullptr);
  // A daily id is no growth task.
  EXPECT_EQ(conf::GrowTask::row(605013), nullptr);
}

TEST(GrowTask, FirstSevenRowsAsGiven) {
  struct Case {
    int id;
    const char* pass;
    int ingots;
    int equip;
  };
  const Case cases[] = {{600000, "1|1|1", 10, 301010},  {600001, "1|1|4", 10, 301020},
                        {600002, "1|1|7", 10, 301040},  {600003, "1|1|10", 10, 301039},
                        {600004, "1|1|13", 15, 301038}, {600005, "1|2|3", 15, 301057},
                        {600006, "1|2|6", 15, 302027}};
  for (const auto& c : cases) {
    const auto* t = conf::GrowTask::row(c.id);
    ASSERT_NE(t, nullptr) << c.id;
    EXPECT_EQ(t->PassCondition, c.pass) << c.id;
    // The ingots come first and a single piece of equipment second; the comparison depends on that
    // order.
    EXPECT_EQ(rewardsOf(*t), (Rewards{{299998, c.ingots}, {c.equip, 1}})) << c.id;
    EXPECT_EQ(t->IdHead, 600000);
    EXPECT_EQ(t->Jump, 3);
    EXPECT_EQ(t->Sort, 2);
    EXPECT_EQ(t->Type, 1);
    EXPECT_EQ(t->Icon, "RaidComplete");
    // Each task waits for the one with the id before it, and the first waits for nothing, which
    // marks it as the head of the chain.
    EXPECT_EQ(t->NeedTask, c.id == 600000 ? Opt() : Opt(c.id - 1));
  }
  const auto* first = conf::GrowTask::row(600000);
  EXPECT_EQ(first->Name, "战场-天有异变");
  EXPECT_EQ(first->Des, "通过关卡<珞珈山-天有异变>");
  EXPECT_EQ(conf::GrowTask::row(600001)->Name, "战场-潮音洞");
}

TEST(GrowTask, PassConditionsParse) {
  EXPECT_EQ(conf::GrowTask::parsePassCondition("1|1|4"), (conf::StageRef{1, 1, 4}));
  EXPECT_EQ(conf::GrowTask::parsePassCondition("1|8|20"), (conf::StageRef{1, 8, 20}));
  // The form is exactly three unsigned numbers with a bar between them. A missing part, an extra
  // bar at either end, a letter, a sign or a trailing space gives an empty optional instead of a
  // partly read stage.
  for (const char* bad : {"", "1|1", "1|1|4|", "1|x|4", "1|1|-4", "1|1|4 ", "|1|1"})
    EXPECT_FALSE(conf::GrowTask::parsePassCondition(bad).has_value()) << bad;
}

TEST(GrowTask, OneChainThroughEveryBossStageToLevelFifty) {
  // Walk the chain from its head by NeedTask links.
  std::map<int, int> nextOf;
  // 0 means no head found yet, so a second row without NeedTask is caught by head being already
  // set.
  int head = 0;
  for (const auto& [id, t] : conf::GrowTask::rows()) {
    EXPECT_EQ(t.IdHead, 600000) << id;
    if (!t.NeedTask) {
      EXPECT_EQ(head, 0) << "two heads: " << head << " and " << id;
      head = id;
    } else {
      // Two tasks waiting for the same one would overwrite each other in nextOf, and one branch
      // would silently drop out of the walk.
      EXPECT_FALSE(nextOf.count(*t.NeedTask)) << "chain forks after " << *t.NeedTask;
      nextOf[*t.NeedTask] = id;
    }
  }
  ASSERT_EQ(head, 600000);
  std::vector<conf::StageRef> walked;
  // The step to the next id runs only after the break test has found a successor, so at() can't
  // throw. The walk must end: a task has just one predecessor and the head has none, so no loop
  // can be entered from the head.
  for (int id = head;; id = nextOf.at(id)) {
    const auto* t = conf::GrowTask::row(id);
    ASSERT_TRUE(t->PassCondition.has_value()) << id;
    auto ref = conf::GrowTask::parsePassCondition(*t->PassCondition);
    ASSERT_TRUE(ref.has_value()) << id;
    walked.push_back(*ref);
    for (const auto& r : t->Reward) EXPECT_GT(r.Num, 0) << id;
    if (!nextOf.count(id)) break;
  }
  // Rows the walk can't reach, such as a ring of tasks or one waiting for an unknown id, would
  // make the walk shorter than the table.
  EXPECT_EQ(walked.size(), conf::GrowTask::rows().size());
  // Every boss stage of the campaign, in campaign order, each once.
  std::vector<conf::StageRef> bosses;
  const auto& chapters = conf::Instance::chapters();
  // Chapters are stored from 0 but named from 1, hence c + 1. The leading 1 matches the first part
  // of each pass condition, as in "1|8|20".
  for (std::size_t c = 0; c < chapters.size(); ++c)
    for (const auto& s : chapters[c])
      if (s.isBossStage()) bosses.push_back({1, static_cast<int>(c) + 1, s.ClassIndex});
  EXPECT_EQ(walked, bosses);
  // Needed before back(): two empty lists would satisfy the comparison above.
  ASSERT_FALSE(walked.empty());
  EXPECT_EQ(walked.back().chapter, 8);
  // The last task asks for a stage whose enemies stand at level 50 or more.
  const auto* last = conf::Instance::stage(walked.back().chapter, walked.back().stage);
  ASSERT_NE(last, nullptr);
  // The strongest enemy of all the waves decides, so a single one at level 50 is enough.
  int top = 0;
  for (const auto& wave : last->waves)
    for (const auto& e : wave) top = std::max(top, e.Lv);
  EXPECT_GE(top, 50);
}

TEST(Tasks, EveryRewardIsAKnownItemOrCurrency) {
  for (const auto* table : {&conf::DailyTask::rows(), &conf::GrowTask::rows()})
    for (const auto& [id, t] : *table)
      for (const auto& r : t.Reward) {
        // Ids from 299999 to 459998 are accepted as equipment by range alone, without a lookup.
        // Anything else needs a Tool row, including currencies such as 299998, which lies just
        // below the range.
        bool equipment = r.Id >= 299999 && r.Id < 459999;
        EXPECT_TRUE(equipment || conf::Tool::row(r.Id)) << id << " names " << r.Id;
      }
}

}  // namespace
