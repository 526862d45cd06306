// The data set is complete enough to play from level 1 to 50: every chapter and dungeon, and a
// full record for every hero and monster the game names.
#include <gtest/gtest.h>

#include "ShippedTables.h"
#include "conf/DongTian.h"
#include "conf/HeroES.h"
#include "conf/HeroR.h"
#include "conf/HeroS.h"
#include "conf/Instance.h"
#include "conf/InstanceJ.h"
#include "conf/QiYu.h"
#include "conf/hero.h"
#include "conf/monster.h"
#include "conf/monsterS.h"

namespace {

using Extent = ShippedTables;

// Heroes the game code names by id: the special cases of the battle, the tutorial line-ups and
// heads, the skeleton fall-back, and the bosses and partners of the shipped rows.
const int kNamedHeroes[] = {101020, 101030, 101040, 101050, 101060, 101065, 101075, 101080,
                            101085, 101090, 101095, 101100, 101110, 101115, 101125, 101130,
                            101150, 102020, 102025, 102030, 103020, 103025, 104010, 104060,
                            104070, 105130, 105140, 105150, 105160};

TEST_F(Extent, CampaignChaptersAreAllThere) {
  const std::size_t lens[] = {13, 18, 18, 18, 17, 17, 20, 20},
                    eliteLens[] = {5, 7, 6, 6, 6, 6, 8, 7};
  ASSERT_EQ(conf::Instance::chapters().size(), 8u);
  ASSERT_EQ(conf::InstanceJ::chapters().size(), 8u);
  for (std::size_t c = 0; c < 8; ++c) {
    EXPECT_EQ(conf::Instance::chapters()[c].size(), lens[c]) << "chapter " << c + 1;
    EXPECT_EQ(conf::InstanceJ::chapters()[c].size(), eliteLens[c]) << "nightmare chapter " << c + 1;
  }
}

TEST_F(Extent, EveryStageHasThreeNonEmptyWaves) {
  auto check = [](const conf::StageCommon& s, const std::string& where) {
    for (std::size_t w = 0; w < 3; ++w)
      EXPECT_FALSE(s.waves[w].empty()) << where << " wave " << w + 1;
  };
  for (std::size_t c = 0; c < 8; ++c) {
    for (const auto& s : conf::Instance::chapters()[c])
      check(s, "normal " + std::to_string(c + 1) + "-" + s.ClassName);
    for (const auto& s : conf::InstanceJ::chapters()[c])
      check(s, "nightmare " + std::to_string(c + 1) + "-" + s.ClassName);
  }
  for (const auto& d : conf::DongTian::dungeons())
    for (const auto& s : d) check(s, "treasure " + s.ClassName);
  for (const auto& b : conf::QiYu::beasts())
    for (const auto& s : b) check(s, "beast " + s.ClassName);
}

TEST_F(Extent, DungeonsAndTheirDifficulties) {
  ASSERT_EQ(conf::DongTian::dungeons().size(), 2u);
  for (const auto& d : conf::DongTian::dungeons()) EXPECT_EQ(d.size(), 4u);
  ASSERT_EQ(conf::QiYu::beasts().size(), 4u);
  for (const auto& b : conf::QiYu::beasts()) EXPECT_EQ(b.size(), 4u);
}

TEST_F(Extent, EveryNamedHeroIsComplete) {
  for (int id : kNamedHeroes) {
    SCOPED_TRACE(id);
    for (int star = 1; star <= 5; ++star)
      EXPECT_NE(conf::hero::row(id, star), nullptr) << "star " << star;
    for (int index = 0; index <= 3; ++index)
      EXPECT_NE(conf::HeroS::attack(id, index), nullptr) << "attack " << index;
    EXPECT_NE(conf::HeroES::record(id), nullptr);
    ASSERT_NE(conf::HeroR::bonds(id), nullptr);
    EXPECT_EQ(conf::HeroR::bonds(id)->size(), 3u);
  }
}

TEST_F(Extent, EveryHeroOfTheCatalogueIsComplete) {
  int playable = 0;
  for (const auto& [id, stars] : conf::hero::all()) {
    SCOPED_TRACE(id);
    EXPECT_EQ(stars.size(), 5u);
    ASSERT_NE(conf::HeroS::attacks(id), nullptr);
    EXPECT_EQ(conf::HeroS::attacks(id)->size(), 4u);
    EXPECT_NE(conf::HeroES::record(id), nullptr);
    ASSERT_NE(conf::HeroR::bonds(id), nullptr);
    EXPECT_EQ(conf::HeroR::bonds(id)->size(), 3u);
    if (stars[0].HOpen == 1) ++playable;
  }
  // Enough heroes for five-hero line-ups of every kind (the four beasts are enemies only).
  EXPECT_GE(playable, 25);
  for (int beast : {105130, 105140, 105150, 105160}) EXPECT_EQ(conf::hero::row(beast, 1)->HOpen, 0);
}

TEST_F(Extent, MonsterRowsForEveryMonsterLook) {
  EXPECT_EQ(conf::monsterS::all().size(), 42u);
  for (const auto& [id, looks] : conf::monsterS::all()) {
    EXPECT_EQ(looks.size(), 1u) << id;
    EXPECT_TRUE(looks.count(0)) << id;
    for (int star = 1; star <= 5; ++star)
      EXPECT_NE(conf::monster::row(id, star), nullptr) << id << " star " << star;
  }
  EXPECT_NE(conf::monster::row(150301, 1), nullptr);  // the stand-in for unknown wave ids
}

}  // namespace
