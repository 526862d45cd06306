// Every text of the catalogue as the screens show it.
#include "conf/Document.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace Document;

// One catalogue text next to its expected wording. The key serves only to name the entry in a
// failure message; it is not used for any lookup.
struct TextCase {
  const char* key;
  // Both are views, so EXPECT_EQ compares the characters and not the addresses. The expected side
  // views string literals, which live as long as the program.
  std::string_view actual, expected;
};

TEST(Document, PlainTextsAndFormats) {
  // The match is byte for byte, so punctuation width counts: BuySuccess has an ASCII comma where
  // SellResultMsg has a full-width one. Placeholders are pinned as well, in number and order. They
  // come in two forms, printf style such as %s and %d, and named ones such as {NAME}. RelationRule
  // uses named ones and ends in a plain percent sign, so it is not a printf format.
  const TextCase cases[] = {
      {"MoneyName.DFB", MoneyName::DFB, "斗法币"},
      {"MoneyName.Gold", MoneyName::Gold, "元宝"},
      {"MoneyName.Silver", MoneyName::Silver, "银币"},
      {"CommonMsg.ItemShortage", CommonMsg::ItemShortage, "道具数量不足"},
      {"CommonMsg.OpSuccess", CommonMsg::OpSuccess, "操作成功"},
      {"CommonMsg.SellOut", CommonMsg::SellOut, "已售完"},
      {"CommonMsg.SilverShortage", CommonMsg::SilverShortage, "银币不足"},
      {"CommonMsg.GoldShortage", CommonMsg::GoldShortage, "元宝不足"},
      {"BuySuccess", BuySuccess, "购买%s成功,消耗%d%s"},
      {"SellResultMsg", SellResultMsg, "出售成功，获得%d银币"},
      {"PieceName.Equip", PieceName::Equip, "%s(碎片)"},
      {"PieceName.Hero", PieceName::Hero, "%s(魂魄)"},
      {"PieceName.Talisman", PieceName::Talisman, "%s碎片%s"},
      {"EquipPieceDesc", EquipPieceDesc, "{NAME}的碎片,可合成{NAME}"},
      {"TalismanPieceDesc", TalismanPieceDesc, "{NAME}的碎片{IDX_NAME},可合成{NAME}"},
      {"ItemInfoTitle.Acquire", ItemInfoTitle::Acquire, "获得途径"},
      {"ItemInfoTitle.CanEquip", ItemInfoTitle::CanEquip, "可装备英雄"},
      {"ItemInfoTitle.CanSynth", ItemInfoTitle::CanSynth, "可合成装备"},
      {"ExpPropEffectDesc", ExpPropEffectDesc, "英雄使用获得%d经验"},
      {"StackLimitTip", StackLimitTip,
       "您的%s数量已快达到上限，是否继续领取奖励\n（物品达到上限后，超出的数量将被系统回收）"},
      {"SynthSuccess", SynthSuccess, "合成%s成功"},
      {"SynthMaterialShortage", SynthMaterialShortage, "材料不足，无法合成"},
      {"TaskUnfinishedDesc", TaskUnfinishedDesc, "任务未完成"},
      {"TaskCompleteTitle", TaskCompleteTitle, "完成任务:%s"},
      {"InstanceLockedDesc", InstanceLockedDesc, "该关卡还未开启"},
      {"LvDesc", LvDesc, "%d级"},
      {"RequireLv", RequireLv, "等级需要：%d"},
      {"HeroLvLimit", HeroLvLimit, "达到等级上限"},
      {"SkillLockedDesc", SkillLockedDesc, "进阶到%s后解锁"},
      {"ExtraAttrDesc", ExtraAttrDesc, "附加属性"},
      {"RelationDesc", RelationDesc, "羁绊关系"},
      {"RelationTip.ActiveRule", RelationTip::ActiveRule, "和羁绊英雄同时上阵，可激活属性加成"},
      {"RelationTip.Locked", RelationTip::Locked, "英雄进化到紫色可开启羁绊功能"},
      {"RelationUnlockCondDesc", RelationUnlockCondDesc, "进阶到%s可以获得英雄羁绊技能"},
      {"RelationUnlockDesc", RelationUnlockDesc, "英雄羁绊开启"},
      {"RelationRule", RelationRule, "英雄{QUALITY}，{ATTR}增加{VALUE}%"},
      {"EnchantLvLimitDesc", EnchantLvLimitDesc, "精炼达到上限"},
      {"EnchSuccess", EnchSuccess, "精炼成功"},
      {"EnchNoSelEquip", EnchNoSelEquip, "请选择装备"},
      {"RefineEquip.ExpFull", RefineEquip::ExpFull, "经验已满"},
      {"RefineEquip.NoMaterial", RefineEquip::NoMaterial, "请选择材料"},
      {"RefineEquip.OutOfMaterial", RefineEquip::OutOfMaterial, "此材料已经用完"},
      {"TalismanEquipedDesc", TalismanEquipedDesc, "已被%s装备"},
      {"TalismanUpSkillLvDesc", TalismanUpSkillLvDesc, "%s的%s技能等级+1级"},
      {"TalismanSynthSuccess", TalismanSynthSuccess, "法宝合成成功，获得%s品法宝%s"},
      {"TalismanLockDesc", TalismanLockDesc, "英雄升级到蓝色才可以装备法宝"},
      {"EquipTalismanTitle", EquipTalismanTitle, "请选择一个法宝，进行装备"},
      {"RefineTalismanTitle", RefineTalismanTitle, "请选择一个法宝，进行精炼"},
      {"TalismanMergeSelTitle.Main", TalismanMergeSelTitle::Main, "请选择一个主法宝，进行融合"},
      {"TalismanMergeSelTitle.Source", TalismanMergeSelTitle::Source, "请选择一个法宝进行融合献祭"},
      {"TalismanRobCD", TalismanRobCD, "抢夺冷却中，请稍后"},
      {"HeroConvert2Soul", HeroConvert2Soul,
       "已拥有此英雄，{STAR_NUM}星英雄转化为魂魄{SOUL_NUM}个，魂魄可用于英雄飞升"},
      {"UpGradeNeedEquip", UpGradeNeedEquip, "英雄穿齐了装备才可以进阶"},
      {"UpGradeConfirm", UpGradeConfirm,
       "您确定要进阶%s？ 进阶后此英雄的装备精炼效果将消失，并返还部分精炼材料"},
      {"UpGradePaybackTitle", UpGradePaybackTitle, "材料返回"},
      {"DrawCard.Free", DrawCard::Free, "免费"},
      {"DrawCard.FreeRemainTimeDesc", DrawCard::FreeRemainTimeDesc, "后可以免费招募"},
      {"DrawCard.FreeTimesRunOut", DrawCard::FreeTimesRunOut, "今日免费次数已用完"},
      {"SignVIPDoubleTip", SignVIPDoubleTip, "VIP%d可领取双倍奖励"},
      {"DayDesc", DayDesc, "%d日"},
      {"ActivityEmpty", ActivityEmpty, "暂无活动进行中，敬请期待"},
      {"MsgEmptyTip", MsgEmptyTip, "消息内容不能为空"},
      {"SearchCondEmptyTip", SearchCondEmptyTip, "搜索条件不能为空"},
      {"FriendRequestSuccess", FriendRequestSuccess, "好友邀请已发送，请等待对方接受"},
      {"RemoveFriendConfirm", RemoveFriendConfirm, "确定要和%s解除好友关系吗?"},
      {"MakeFriendSuccess", MakeFriendSuccess, "交友成功"},
      {"VersionStr", VersionStr, "版本号:%s"}};
  // EXPECT lets the loop go on after a mismatch, so a single run names every text that differs.
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.key;
}

TEST(Document, MapsByEnumerationOrIndex) {
  // The map name and key only label a failure. The lookup itself happens while the table is being
  // built, where each row calls at() with its own key, and the loop then compares finished texts.
  struct Case {
    const char* map;
    int key;
    std::string_view actual, expected;
  };
  // The index maps start at 1, apart from EnchantDesc, whose key 0 stands for equipment that has
  // not been refined. The Quality rows look up keys 1 to 4 and print the matching constant in the
  // label.
  const Case cases[] = {{"TalismanPieceIdx2Desc", 1, TalismanPieceIdx2Desc.at(1), "天"},
                        {"TalismanPieceIdx2Desc", 2, TalismanPieceIdx2Desc.at(2), "地"},
                        {"TalismanPieceIdx2Desc", 3, TalismanPieceIdx2Desc.at(3), "玄"},
                        {"TalismanPieceIdx2Desc", 4, TalismanPieceIdx2Desc.at(4), "黄"},
                        {"SpecailDropWayDes", 1, SpecailDropWayDes.at(1), "通过斗法台兑换获得"},
                        {"SpecailDropWayDes", 2, SpecailDropWayDes.at(2), "通过累计充值获得"},
                        {"SpecailDropWayDes", 3, SpecailDropWayDes.at(3), "通过开启秘境获得"},
                        {"Quality", Constant::Quality::WHITE, Quality.at(1), "白色"},
                        {"Quality", Constant::Quality::GREEN, Quality.at(2), "绿色"},
                        {"Quality", Constant::Quality::BULE, Quality.at(3), "蓝色"},
                        {"Quality", Constant::Quality::PURPLE, Quality.at(4), "紫色"},
                        {"EnchantDesc", 0, EnchantDesc.at(0), "未精炼"},
                        {"EnchantDesc", 1, EnchantDesc.at(1), "1星精炼"},
                        {"EnchantDesc", 2, EnchantDesc.at(2), "2星精炼"},
                        {"EnchantDesc", 3, EnchantDesc.at(3), "3星精炼"},
                        {"EnchantDesc", 4, EnchantDesc.at(4), "4星精炼"},
                        {"EnchantDesc", 5, EnchantDesc.at(5), "5星精炼"},
                        {"TalismanQuality", 1, TalismanQuality.at(1), "凡"},
                        {"TalismanQuality", 2, TalismanQuality.at(2), "极"},
                        {"TalismanQuality", 3, TalismanQuality.at(3), "仙"},
                        {"TalismanQuality", 4, TalismanQuality.at(4), "神"},
                        {"ChatSysTypeTitle", 1, ChatSysTypeTitle.at(1), "【系统】"}};
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.map << "[" << c.key << "]";
  // Purple, key 4, is the last quality with a name, so a caller must not ask for 5.
  EXPECT_FALSE(Quality.contains(5));
  // The levels run from 0 to TopEnchantLv inclusive, hence the extra one: six texts for a top
  // level of 5. Raising the top level needs a new text too. The cast avoids comparing signed with
  // unsigned.
  EXPECT_EQ(EnchantDesc.size(), static_cast<std::size_t>(Constant::TopEnchantLv + 1));
}

TEST(Document, AttributeNames) {
  struct Case {
    std::string_view key, name;
  };
  // Several keys are synonyms that must show the same name: Body and BodyStep, MagAtk and MagAtt,
  // PhyAtk and PhyAtt. That makes 17 keys for 14 names, so a name cannot be mapped back to a
  // single key.
  const Case cases[] = {{"Body", "身法"},         {"BodyStep", "身法"},    {"Crit", "暴击"},
                        {"Dodge", "闪避"},        {"LifeReg", "生命回复"}, {"Live", "生命"},
                        {"MagAtk", "法攻"},       {"MagAtt", "法攻"},      {"MagDef", "法防"},
                        {"PhyAtk", "物攻"},       {"PhyAtt", "物攻"},      {"PhyDef", "物防"},
                        {"PowerReg", "能量回复"}, {"Speed", "攻速"},       {"Strength", "力道"},
                        {"UpCrue", "治疗成效"},   {"Vitality", "元气"}};
  // Together with the lookups below this makes the list exact: each of the 17 distinct keys has to
  // be found, and an equal size leaves no room for an eighteenth.
  EXPECT_EQ(Attribute.size(), std::size(cases));
  for (const auto& c : cases) EXPECT_EQ(Attribute.at(c.key), c.name) << c.key;
}

TEST(Document, BondStateLinesCarryTheirColours) {
  using Constant::Rgb;
  // Text and colour are checked as a pair, because the state picks both from one map entry.
  struct Case {
    int state;
    std::string_view text;
    Rgb colour;
  };
  // The UnOwn text is the Inactive line plus a second line urging the player to collect the hero,
  // and the two differ in colour as well, red against green. Both take the partner's name through
  // %s, whereas Locked and Active take no argument. The Active colour is given as plain numbers,
  // not through a COLOR constant.
  const Case cases[] = {
      {Constant::RelationState::Locked, "英雄还未升级到紫", Constant::COLOR::RED},
      {Constant::RelationState::UnOwn, "未与%s同时上阵\n您还没有这个英雄，快去收集吧！",
       Constant::COLOR::RED},
      {Constant::RelationState::Active, "已激活", Rgb{255, 244, 92}},
      {Constant::RelationState::Inactive, "未与%s同时上阵", Constant::COLOR::GREEN}};
  for (const auto& c : cases) {
    // Looked up by state, so the order of the cases above does not matter.
    const auto& seg = RelationStateDesc.at(c.state);
    EXPECT_EQ(seg.Str, c.text) << c.state;
    EXPECT_EQ(seg.Color, c.colour) << c.state;
  }
}

TEST(Document, SegmentLists) {
  using Constant::Rgb;
  using Opt = std::optional<Rgb>;
  // A segment as it should appear. The colour is optional, so that a segment without a colour of
  // its own can be told from one that sets it.
  struct Expected {
    std::string_view str;
    Opt colour;
  };
  // Compares one list segment by segment, in order. ASSERT needs a function returning void, which
  // this lambda is, and on failure it leaves only the lambda, so the later check calls still run.
  auto check = [](std::span<const Segment> actual, std::initializer_list<Expected> expected,
                  const char* key) {
    // Has to come before the loop, which indexes the actual list by the length of the expected one
    // and would read past the end of a shorter list.
    ASSERT_EQ(actual.size(), expected.size()) << key;
    // An initializer_list has no index operator, so the loop walks it by range and counts
    // alongside to reach the matching actual segment.
    std::size_t i = 0;
    for (const auto& e : expected) {
      EXPECT_EQ(actual[i].Str, e.str) << key << " " << i;
      EXPECT_EQ(actual[i].Color, e.colour) << key << " " << i;
      ++i;
    }
  };
  // Left empty on purpose: it expects a segment that sets no colour at all. A segment that set
  // white explicitly as an Rgb value would not compare equal to it.
  const Opt white;
  const Opt orange = Constant::COLOR::LIGHT_ORANGE, green = Constant::COLOR::GREEN;
  // A sentence is cut wherever its colour changes, and the pieces joined in order give the full
  // prompt. The price placeholder and its unit share one orange piece, so the number is coloured
  // together with its currency.
  check(TipsMsg::BuySkillConfirm,
        {{"确认要花费", white}, {"%d元宝", orange}, {"购买", white}, {"10个技能点", green}},
        "BuySkillConfirm");
  check(TipsMsg::RefreshGoodsConfirm,
        {{"是否消耗", white}, {"%d元宝", orange}, {"刷新商店内的8个物品", white}},
        "RefreshGoodsConfirm");
  // Differs from the list before it only in the currency of the coloured piece. The wording and
  // colours around it are the same, so an edit to one prompt probably belongs in the other too.
  check(TipsMsg::RefreshDFGoodsConfirm,
        {{"是否消耗", white}, {"%d斗法币", orange}, {"刷新商店内的8个物品", white}},
        "RefreshDFGoodsConfirm");
  // Two highlights in one sentence, each with its own colour: the VIP level in orange and the
  // reward in green. The plain pieces between them are needed to carry the rest of the wording.
  check(TipsMsg::SignVIPDouble,
        {{"每日签到的奖励已领取，是否提升到", white},
         {"VIP%d", orange},
         {",可获得", white},
         {"双倍奖励", green},
         {"，是否充值。", white}},
        "SignVIPDouble");
  // The two quality names have colours of their own, given here as numbers because they are not
  // among the two shared constants above.
  check(TipsMsg::TalismanSynthDesc,
        {{"法宝合成过程中，有几率出现", white},
         {"仙品", Rgb{0, 160, 233}},
         {"和", white},
         {"神品", Rgb{255, 0, 255}},
         {"法宝哦~", white}},
        "TalismanSynthDesc");
  // No piece is left without a colour here. The first and last share one colour, and the named
  // placeholder stands alone in the middle so that the day count can be coloured separately.
  check(TipsMsg::SignTotalDay,
        {{"本月已累积登陆", Rgb{106, 57, 6}},
         {"{TOTAL_DAY}", Rgb{230, 0, 18}},
         {"天", Rgb{106, 57, 6}}},
        "SignTotalDay");
}

TEST(Document, RobbingRulesInOrder) {
  // The limits quoted in the rules, such as 15 attempts, a 10 minute cooldown and the closed hours
  // from 0 to 7, are plain text. Nothing here links them to the values the game applies, so a
  // change to those values means editing the wording by hand.
  const std::string_view lines[] = {
      "玩家每日可进行15次夺宝。胜利不产生CD，失败有10分钟的冷却CD。",
      "VIP可使用元宝购买额外的夺宝次数",
      "每日0点-7点无法进行碎片夺宝",
      "自己的碎片被玩家夺走之后，在1小时内可进行反击。如果反击成功，则有几率返还碎片。",
      "碎片列表名字为红色的玩家是您的仇人（抢夺过您的法宝碎片）",
      "碎片抢夺之后请及时合成，否则会被其他玩家夺走",
      "设置防守阵容能更好的保护碎片",
      "夺宝记录里能查看近期自己防守和进攻的战斗记录",
      "点刷新列表按钮可刷新有碎片的玩家"};
  // Stops the test on a different count, since the loop below indexes the rules by the length of
  // this array.
  ASSERT_EQ(TalismanRobRule.size(), std::size(lines));
  // The failure label adds 1, so it gives the rule's position counted from one.
  for (std::size_t i = 0; i < std::size(lines); ++i)
    EXPECT_EQ(TalismanRobRule[i], lines[i]) << i + 1;
}

}  // namespace
