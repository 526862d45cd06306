// The enemy side of a stage: waves parsed, empty slots dropped, unknown cards replaced, each wave
// in battle order in Data.EPlayHeroList and in the stat blocks; and the enemy preview of the
// stage detail, one slot per card id text.
#include <gtest/gtest.h>

#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/point/PointsData.h"
#include "lib/Data.h"
#include "tests/game/campaign/CampaignWorld.h"

namespace {

using campaigntest::CampaignWorld;
using nlohmann::json;

// Stage 1 of normal chapter 1 with these waves.
Data::StageRecordPtr holdStage(const std::string& w1, const std::string& w2, const std::string& w3) {
  conf::CampaignStage row;
  row.ClassIndex = 1;
  row.ClassName = "试炼";
  row.Fight1 = w1;
  row.Fight2 = w2;
  row.Fight3 = w3;
  auto stage = std::make_shared<Data::StageRecord>();
  stage->row = row;
  Data::pointsOf(1)[1].Detail = {stage};
  return stage;
}

std::vector<int> idsOf(const std::vector<HeroPro>& wave) {
  std::vector<int> ids;
  for (const auto& p : wave) ids.push_back(p.Id);
  return ids;
}

TEST(EnemyWaves, EachWaveComesInBattleOrderInTheStoreAndTheBlocks) {
  CampaignWorld w;
  // 150341 back, 101020 and 150301 front of the same type; 0 an empty slot; 999999 unknown.
  holdStage("150341|1|1|1-101020|2|1|1-150301|3|1|1", "0|1|1|1-150301|4|1|1-150301|4|1|1",
            "999999|7|1|2-150301|1|1|1");
  auto waves = PointsData::countMonster(1, 1, 1);
  ASSERT_EQ(waves.size(), 3u);
  EXPECT_EQ(idsOf(waves[0]), (std::vector<int>{101020, 150301, 150341}));
  EXPECT_EQ(idsOf(waves[1]), (std::vector<int>{150301, 150301}));  // two alike stay two
  EXPECT_EQ(idsOf(waves[2]), (std::vector<int>{150301, 150301}));
  const json& stored = Data::EPlayHeroList;
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0], json::parse("[[101020,2,1,1],[150301,3,1,1],[150341,1,1,1]]"));
  EXPECT_EQ(stored[1].size(), 2u);
  // The unknown card fights as 150301 with its own level, star and class, also in the store.
  EXPECT_EQ(stored[2][0], json::parse("[150301,7,1,2]"));
  EXPECT_EQ(waves[2][0].Lv, 7);
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(stored[k].size(), waves[k].size()) << k;
}

TEST(EnemyWaves, AStageNotHeldGivesThreeEmptyWaves) {
  CampaignWorld w;
  auto waves = PointsData::countMonster(1, 4, 2);
  ASSERT_EQ(waves.size(), 3u);
  for (const auto& wave : waves) EXPECT_TRUE(wave.empty());
  EXPECT_EQ(Data::EPlayHeroList, json::parse("[[],[],[]]"));
}

TEST(EnemyWaves, AnEntryThatIsNotFourNumbersIsLeftOut) {
  EXPECT_EQ(PointsData::parseWave("150301|1|1|1-abc|1|1|1-150321|2|1"), (std::vector<conf::FightEntry>{{150301, 1, 1, 1}}));
  EXPECT_TRUE(PointsData::parseWave("").empty());
}

std::vector<int> previewIds(const PointsLayer& p) {
  std::vector<int> ids;
  for (const json& u : p.preview()) ids.push_back(u["Id"].get<int>());
  return ids;
}

TEST(EnemyPreview, OneSlotPerIdTextAndTheBossesLast) {
  CampaignWorld w;
  holdStage("150301|1|1|1-150321|1|1|1", "150301|9|1|1-150361|1|1|1", "150341|1|1|1");
  eng::Ptr<PointsLayer> p = PointsLayer::new_(1, nullptr, 1, 1);
  // 150301 again in wave 2 with another level is not previewed twice; largest ids first.
  EXPECT_EQ(previewIds(*p), (std::vector<int>{150361, 150341, 150321, 150301}));
  EXPECT_EQ(p->preview()[3]["Lv"], 1);

  // Six monsters and two bosses (hero cards): the four highest monsters, then the boss taken last.
  holdStage("150301|1|1|1-150321|1|1|1-150341|1|1|1", "150361|1|1|1-150401|1|1|1-101020|1|1|1",
            "150421|1|1|1-103020|1|1|1");
  p = PointsLayer::new_(1, nullptr, 1, 1);
  EXPECT_EQ(previewIds(*p), (std::vector<int>{150421, 150401, 150361, 150341, 103020}));
  EXPECT_EQ(p->preview()[4]["IsBoss"], 1);
  EXPECT_EQ(p->preview()[0]["IsBoss"], 0);
  // Five slots shown: slot 1 itself and four copies beside it, 20 px apart.
  eng::Node* first = w.find(p->uiLayer.get(), "Button_hero1");
  eng::Node* fifth = w.find(p->uiLayer.get(), "Button_hero5_preview");
  EXPECT_DOUBLE_EQ(fifth->getPositionX() - first->getPositionX(), 4 * (first->getContentSize().width + 20));
  EXPECT_EQ(fifth->getTag(), 5);
}

}  // namespace
