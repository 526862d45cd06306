// Arena rank rewards by bracket.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "conf/DFTGet.h"

namespace {

using Gets = std::vector<std::pair<int, int>>;

// Checks the table that turns an arena rank into a reward bracket, first row by row and then
// through the lookups. Rows are compared as id and amount pairs in stored order, so swapping two
// rewards fails as surely as a wrong amount. The lookup cases sit mostly at bracket edges, where
// an off-by-one would show.
Gets getsOf(const conf::DFTGetRow& r) {
  Gets out;
  for (const auto& g : r.Gets) out.emplace_back(g.Id, g.Num);
  return out;
}

TEST(DFTGet, TwentyNineBracketsAsGiven) {
  ASSERT_EQ(conf::DFTGet::rows().size(), 29u);
  const auto& rows = conf::DFTGet::rows();
  EXPECT_EQ(getsOf(rows[0]), (Gets{{299998, 550}, {299997, 100000}, {299994, 700}, {200015, 10}}));
  EXPECT_EQ(getsOf(rows[10]), (Gets{{299998, 200}, {299997, 45000}, {299994, 400}, {200013, 6}}));
  EXPECT_EQ(getsOf(rows[23]), (Gets{{299998, 45}, {299997, 7000}, {299994, 60}, {200011, 1}}));
  EXPECT_EQ(getsOf(rows[26]), (Gets{{299998, 40}, {299997, 4000}, {299994, 20}, {200010, 3}}));
  EXPECT_EQ(getsOf(rows[27]), (Gets{{299997, 3000}, {200010, 2}}));
  EXPECT_EQ(getsOf(rows[28]), (Gets{{299997, 1500}}));
  // The last Begin repeats the End of the row before, yet rank 15000 belongs to bracket 28 and the
  // last range reads 15001+. An End of 0 means no upper limit.
  EXPECT_EQ(rows[28].Begin, 15000);
  EXPECT_EQ(rows[28].End, 0);
  // Brackets tile the ranks: each begins one past the end of the one before (but the open last).
  for (std::size_t i = 1; i + 1 < rows.size(); ++i)
    EXPECT_EQ(rows[i].Begin, rows[i - 1].End + 1) << i;
  // The exp item steps down with the brackets.
  const int item[] = {200015, 200015, 200015, 200015, 200015, 200014, 200014, 200014, 200014,
                      200014, 200013, 200013, 200013, 200013, 200012, 200012, 200012, 200012,
                      200012, 200011, 200011, 200011, 200011, 200011, 200010, 200010, 200010};
  // Only the first 27 rows are walked: the last two hold two rewards and one, so at(3) would throw
  // there.
  for (std::size_t i = 0; i < std::size(item); ++i)
    EXPECT_EQ(rows[i].Gets.at(3).Id, item[i]) << i + 1;
}

TEST(DFTGet, BracketOfRank) {
  struct Case {
    int rank;
    int bracket;
    const char* range;
    int next;
    const char* nextRange;
  };
  // Index counts from one, so bracket 28 is rows[27]. Rank 1 has nothing better and gets its own
  // bracket back, so nextBetter gives no null for a ranked player.
  const Case cases[] = {{1, 1, "1", 1, "1"},
                        {2, 2, "2", 1, "1"},
                        {15, 11, "11-20", 10, "10"},
                        {70, 15, "51-70", 14, "41-50"},
                        {10000, 27, "7001-10000", 26, "5001-7000"},
                        {15000, 28, "10001-15000", 27, "7001-10000"},
                        {15001, 29, "15001+", 28, "10001-15000"},
                        {2000000000, 29, "15001+", 28, "10001-15000"}};
  for (const auto& c : cases) {
    const auto* b = conf::DFTGet::bracketOf(c.rank);
    ASSERT_NE(b, nullptr) << c.rank;
    EXPECT_EQ(b->Index, c.bracket) << c.rank;
    EXPECT_EQ(conf::DFTGet::rangeText(*b), c.range) << c.rank;
    const auto* n = conf::DFTGet::nextBetter(c.rank);
    EXPECT_EQ(n->Index, c.next) << c.rank;
    EXPECT_EQ(conf::DFTGet::rangeText(*n), c.nextRange) << c.rank;
  }
  EXPECT_EQ(getsOf(*conf::DFTGet::bracketOf(15000)), (Gets{{299997, 3000}, {200010, 2}}));
  // Ranks start at 1; zero and negative ranks give null, which callers must check before reading
  // rewards.
  EXPECT_EQ(conf::DFTGet::bracketOf(0), nullptr);
  EXPECT_EQ(conf::DFTGet::bracketOf(-5), nullptr);
}

}  // namespace
