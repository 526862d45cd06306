// Reading of wave texts ("id|level|star|class" joined by "-") and of bar-joined drop lists.
#include <gtest/gtest.h>

#include "conf/FightEntry.h"

namespace {

using conf::FightEntry;

// When parses is false, entries stays empty and is not compared, since a refused text yields no
// value to compare it with.
struct WaveCase {
  const char* text;
  bool parses;
  std::vector<FightEntry> entries;
};

// An entry with id 0 is an empty slot and is left out even when its other fields are set, so
// "0|5|1|1" parses to no entries. That is a different result from a refusal: "150441|1|1" has
// three fields instead of four and gives no value.
TEST(FightEntry, WavesReadIntoEntriesAndDropEmptySlots) {
  const WaveCase cases[] = {
      {"150441|1|1|1", true, {{150441, 1, 1, 1}}},
      {"150441|1|1|1-103020|3|2|4", true, {{150441, 1, 1, 1}, {103020, 3, 2, 4}}},
      {"", true, {}},
      {"0|0|0|0-150301|2|1|1", true, {{150301, 2, 1, 1}}},
      {"0|5|1|1", true, {}},
      {"105130|40|2|4", true, {{105130, 40, 2, 4}}},
      {"150441|1|1", false, {}},
      {"150441|1|1|1|1", false, {}},
      {"150441|1|1|1-", false, {}},
      {"150441|1|a|1", false, {}},
      {"150441||1|1", false, {}},
      {"150441|1|1|1--150301|1|1|1", false, {}},
      {"150441|1.5|1|1", false, {}},
  };
  for (const auto& c : cases) {
    auto wave = conf::parseWave(c.text);
    ASSERT_EQ(wave.has_value(), c.parses) << c.text;
    if (wave) {
      EXPECT_EQ(*wave, c.entries) << c.text;
    }
  }
}

TEST(FightEntry, BarNumbersAndPieceDrops) {
  EXPECT_EQ(conf::parseBarNumbers("80|301010|301014"), (std::vector<int>{80, 301010, 301014}));
  EXPECT_EQ(conf::parseBarNumbers("35|10202500"), (std::vector<int>{35, 10202500}));
  // An empty text is a valid list without numbers, while an empty part between two bars refuses
  // the whole text.
  EXPECT_EQ(conf::parseBarNumbers(""), std::vector<int>{});
  EXPECT_FALSE(conf::parseBarNumbers("80|x").has_value());
  EXPECT_FALSE(conf::parseBarNumbers("80||1").has_value());

  EXPECT_EQ(conf::parsePieceDrops("31000800_5|32002400_5"),
            (std::vector<conf::PieceDrop>{{31000800, 5}, {32002400, 5}}));
  // A drop needs exactly an id and a count around one underscore; a missing, extra or empty part
  // refuses the list.
  EXPECT_FALSE(conf::parsePieceDrops("31000800").has_value());
  EXPECT_FALSE(conf::parsePieceDrops("31000800_5_1").has_value());
  EXPECT_FALSE(conf::parsePieceDrops("31000800_").has_value());
}

}  // namespace
