// Skill descriptions filled from the skill's numbers: known keys between braces become the
// number, anything else stays as stored, and table text is never read as a format.
#include <gtest/gtest.h>

#include "common/ToolFuncs/DocHelper.h"
#include "tests/game/model/ModelWorld.h"

namespace {

using BattleFieldAttackNumerical::Numbers;
using conf::Milli;
using conf::operator""_milli;
using namespace modeltest;

// Checks the text side of skill numbers in three parts. The first fills a template from a map of
// keys, the second turns a Milli into text, and both are value tables that call DocHelper
// directly, with PrintTo labelling a failing row. The last part logs a player in, then asks for
// the descriptions of table skills.
struct FillCase {
  const char* text;
  const char* expected;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class FillSkillNumbers : public ::testing::TestWithParam<FillCase> {};

// The map holds a whole, a fractional and a negative value. It has no hurt, so that key shows what
// happens to a name the numbers lack.
TEST_P(FillSkillNumbers, KnownKeysOnly) {
  const Numbers numbers{{"cure", Milli::whole(152)}, {"buff3", 0.25_milli}, {"pHurt", Milli::whole(-3)}};
  EXPECT_EQ(DocHelper::fillSkillNumbers(GetParam().text, numbers), GetParam().expected);
}

// In "{{cure}}" the inner pair is used up and the outer pair stays, giving "{152}". The "%s%d%n"
// row would misbehave if the text reached a printf-style call, as no arguments match it.
INSTANTIATE_TEST_SUITE_P(
    Texts, FillSkillNumbers,
    ::testing::Values(FillCase{"每秒回复{cure}点生命。", "每秒回复152点生命。"},
                      FillCase{"{cure}/{cure}", "152/152"},
                      FillCase{"物防提升{buff3}，伤害{pHurt}", "物防提升0.25，伤害-3"},
                      FillCase{"未知{hurt}与{}不变", "未知{hurt}与{}不变"},
                      FillCase{"%s%d%n{cure}%", "%s%d%n152%"},
                      FillCase{"{cure", "{cure"},
                      FillCase{"{{cure}}", "{152}"},
                      FillCase{"", ""}));

struct NumberCase {
  std::int64_t thousandths;
  const char* text;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.thousandths << " thousandths"; }

class NumberText : public ::testing::TestWithParam<NumberCase> {};

// Milli counts thousandths, so 1050 is 1.05 with its trailing zero dropped. For -250 the integer
// part is 0, which carries no sign, so the minus has to be written separately.
TEST_P(NumberText, WholeOrShortestDecimal) {
  EXPECT_EQ(DocHelper::numberText(Milli{GetParam().thousandths}), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, NumberText,
                         ::testing::Values(NumberCase{152000, "152"}, NumberCase{0, "0"},
                                           NumberCase{250, "0.25"}, NumberCase{1050, "1.05"},
                                           NumberCase{5, "0.005"}, NumberCase{-3000, "-3"},
                                           NumberCase{-250, "-0.25"}));

class SkillDesc : public ModelTest {};

TEST_F(SkillDesc, ShippedTextsStandAsStored) {
  login(json::array({ownedHero(103025, 1, 30, 1, {{"e", {{"1", 4}, {"2", 3}, {"3", 7}}}})}));
  EXPECT_EQ(DocHelper::getSkillDesc(101020, 3), "对敌方中排造成物理伤害，并使其眩晕2秒。");
  EXPECT_EQ(DocHelper::getSkillDesc(103025, 9), "");
}

}  // namespace
