// The formatter fills catalogue texts and never reads an argument as a format.
#include <gtest/gtest.h>

#include <string>

#include "conf/Document.h"
#include "conf/TextFormat.h"

namespace {

using Document::fillTemplate;
using Document::format;

TEST(TextFormat, FillsPlaceholdersInOrder) {
  EXPECT_EQ(format(Document::BuySuccess, "扫荡卷轴", 50, Document::MoneyName::Gold),
            "购买扫荡卷轴成功,消耗50元宝");
  EXPECT_EQ(format(Document::SellResultMsg, 4000), "出售成功，获得4000银币");
  EXPECT_EQ(format(Document::PieceName::Talisman, "诛仙阵", Document::TalismanPieceIdx2Desc.at(2)),
            "诛仙阵碎片地");
  EXPECT_EQ(format(Document::LvDesc, -3), "-3级");
  // 2 to the power of 40 doesn't fit in 32 bits, so this shows that %d takes a 64-bit argument
  // without cutting it.
  EXPECT_EQ(format(Document::RequireLv, std::int64_t{1} << 40), "等级需要：1099511627776");
}

TEST(TextFormat, WidthsFlagsAndPercentSigns) {
  struct Case {
    const char* text;
    std::string expected;
  };
  // Only known placeholders are replaced. A lone percent sign, or one followed by other text,
  // stays as written, and %x uses up no argument, so the %d after it still receives the 7.
  const Case cases[] = {{"%02d:%02d", "07:05"}, {"[%3d]", "[  7]"},     {"[%-3d]", "[7  ]"},
                        {"100%%", "100%"},      {"30%几率", "30%几率"}, {"%", "%"},
                        {"%x%d", "%x7"}};
  // This case takes two arguments and is checked apart; the loop then starts at 1 and passes a
  // single 7 to the rest.
  EXPECT_EQ(format(cases[0].text, 7, 5), cases[0].expected);
  for (std::size_t i = 1; i < std::size(cases); ++i)
    EXPECT_EQ(format(cases[i].text, 7), cases[i].expected) << cases[i].text;
  // The width includes the sign, and the zeros go after it: three characters in all, "-07".
  EXPECT_EQ(format("%03d", -7), "-07");
}

TEST(TextFormat, ArgumentTextIsNeverReadAsAFormat) {
  // A name sent by the server or typed by a player, full of placeholders.
  const std::string hostile = "%s%d%n%p%%{NAME}";
  EXPECT_EQ(format(Document::RemoveFriendConfirm, hostile),
            "确定要和" + hostile + "解除好友关系吗?");
  EXPECT_EQ(format(Document::TalismanUpSkillLvDesc, hostile, "x"), hostile + "的x技能等级+1级");
  // Inserted text isn't scanned again. The value contains its own key, so a second pass over the
  // result would replace it once more.
  EXPECT_EQ(fillTemplate(Document::EquipPieceDesc, {{"NAME", "{NAME}%s"}}),
            "{NAME}%s的碎片,可合成{NAME}%s");
}

TEST(TextFormat, MissingArgumentsKeepTheirPlaceholdersAndSurplusIsIgnored) {
  // Arguments are taken from left to right; once they run out, the remaining placeholders stay
  // visible in the text.
  EXPECT_EQ(format(Document::BuySuccess, "金条"), "购买金条成功,消耗%d%s");
  EXPECT_EQ(format(Document::DayDesc, 3, 4, "five"), "3日");
  EXPECT_EQ(format(Document::DayDesc), "%d日");
  // %d given a text inserts the text itself.
  EXPECT_EQ(format(Document::DayDesc, "12"), "12日");
}

TEST(TextFormat, TemplatesReplaceEveryOccurrence) {
  EXPECT_EQ(fillTemplate(Document::EquipPieceDesc, {{"NAME", "夜行衣"}}),
            "夜行衣的碎片,可合成夜行衣");
  EXPECT_EQ(fillTemplate(Document::TalismanPieceDesc, {{"NAME", "诛仙阵"}, {"IDX_NAME", "地"}}),
            "诛仙阵的碎片地,可合成诛仙阵");
  EXPECT_EQ(fillTemplate(Document::HeroConvert2Soul, {{"STAR_NUM", "3"}, {"SOUL_NUM", "30"}}),
            "已拥有此英雄，3星英雄转化为魂魄30个，魂魄可用于英雄飞升");
  // The bonus line keeps its trailing percent sign: it never goes through the % formatter.
  EXPECT_EQ(fillTemplate(Document::RelationRule,
                         {{"QUALITY", "紫色"}, {"ATTR", "物攻"}, {"VALUE", "10"}}),
            "英雄紫色，物攻增加10%");
  // A key not given stays, as do lone braces.
  EXPECT_EQ(fillTemplate("{A}{B}{", {{"A", "1"}}), "1{B}{");
}

TEST(TextFormat, OnlySegmentsWithPlaceholdersTakeArguments) {
  // The single argument passes over the first segment, which has no placeholder, and lands in the
  // second. The 10 in the last segment is fixed text.
  auto segs = Document::formatSegments(Document::TipsMsg::BuySkillConfirm, 50);
  ASSERT_EQ(segs.size(), 4u);
  EXPECT_EQ(segs[0].Str, "确认要花费");
  EXPECT_EQ(segs[1].Str, "50元宝");
  EXPECT_EQ(segs[1].Color, Constant::COLOR::LIGHT_ORANGE);
  EXPECT_EQ(segs[2].Str, "购买");
  EXPECT_EQ(segs[3].Str, "10个技能点");
  // The plain segment in the middle must not use up an argument: 1 goes to the first segment and
  // "x" to the third.
  const Document::Segment two[] = {{"%d+", {}}, {"plain", {}}, {"%s!", {}}};
  auto filled = Document::formatSegments(std::span<const Document::Segment>(two), 1, "x");
  EXPECT_EQ(Document::joinSegments(filled), "1+plainx!");
  auto days =
      Document::fillTemplateSegments(Document::TipsMsg::SignTotalDay, {{"TOTAL_DAY", "12"}});
  EXPECT_EQ(Document::joinSegments(days), "本月已累积登陆12天");
  // Filling a segment changes its text only; the colour is carried over.
  EXPECT_EQ(days[1].Color, (Constant::Rgb{230, 0, 18}));
}

TEST(TextFormat, CountsPlaceholders) {
  EXPECT_EQ(Document::placeholderCount(Document::BuySuccess), 3);
  // Names in braces and a trailing percent sign aren't counted, since the % formatter wouldn't
  // fill them.
  EXPECT_EQ(Document::placeholderCount(Document::RelationRule), 0);
  // The escaped %% is no placeholder, while %02d counts as one despite its flag and width.
  EXPECT_EQ(Document::placeholderCount("100%% %02d"), 1);
}

}  // namespace
