// The text catalogue: every user-facing text that several screens share, exactly as shown.
// Plain texts, %s/%d format strings, {NAME} templates, maps by enumeration or field, coloured
// segment lists and lists of lines; fill them through TextFormat, never through printf.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "conf/Constant.h"
#include "conf/FixedMap.h"
#include "conf/TextFormat.h"

namespace Document {

namespace detail {
// Text joined at compile time, for the members that are built from other members.
template <std::size_t N>
struct JoinedText {
  // The array holds exactly N bytes with no terminating zero. The empty braces initialise it,
  // which lets join and fillOnce declare their result without a value inside a constant
  // expression.
  std::array<char, N> chars{};
  // The view points into this object, so the object must outlive it. The members below take views
  // of named inline constexpr objects, which last as long as the program; a view of a temporary
  // would dangle.
  constexpr std::string_view view() const { return {chars.data(), N}; }
};
// N must be a.size() + b.size(), counted in bytes. A smaller N would write past the array, which
// fails to compile in a constant expression; a larger one leaves zero bytes at the end of the
// view.
template <std::size_t N>
constexpr JoinedText<N> join(std::string_view a, std::string_view b) {
  JoinedText<N> out;
  std::size_t i = 0;
  for (char c : a) out.chars[i++] = c;
  for (char c : b) out.chars[i++] = c;
  return out;
}
// The format text with its one %s replaced by the argument.
template <std::size_t N>
constexpr JoinedText<N> fillOnce(std::string_view format, std::string_view arg) {
  // Here N is format.size() - 2 + arg.size(), since the two bytes of the placeholder drop out.
  JoinedText<N> out;
  // The format must contain %s: without it find gives npos, the first loop runs past the end of
  // the text and the constant evaluation is rejected.
  std::size_t at = format.find("%s"), i = 0;
  for (std::size_t k = 0; k < at; ++k) out.chars[i++] = format[k];
  for (char c : arg) out.chars[i++] = c;
  // Copying resumes behind the two placeholder bytes. For TalismanLockFormat in UTF-8, %s stands
  // at byte 15, the six bytes of "蓝色" fill 15 to 20, and the rest is read from 17 on and written
  // from 21 on.
  for (std::size_t k = at + 2; k < format.size(); ++k) out.chars[i++] = format[k];
  return out;
}
}  // namespace detail

// Currencies and common toasts.
namespace MoneyName {
// Gold and Silver also feed the joined shortage texts below, so renaming either one changes its
// toast and trips the matching static_assert in Document.cpp until that is updated as well.
inline constexpr std::string_view DFB = "斗法币";
inline constexpr std::string_view Gold = "元宝";
inline constexpr std::string_view Silver = "银币";
}  // namespace MoneyName
namespace detail {
inline constexpr std::string_view Shortage = "不足";
// The length is computed from the same two texts that are joined, so it follows a change to
// either. The result is a named object because CommonMsg needs storage for its view to point at.
inline constexpr auto SilverShortage =
    join<MoneyName::Silver.size() + Shortage.size()>(MoneyName::Silver, Shortage);
inline constexpr auto GoldShortage =
    join<MoneyName::Gold.size() + Shortage.size()>(MoneyName::Gold, Shortage);
}  // namespace detail
namespace CommonMsg {
inline constexpr std::string_view ItemShortage = "道具数量不足";
inline constexpr std::string_view OpSuccess = "操作成功";
inline constexpr std::string_view SellOut = "已售完";
// This views the joined bytes, which have no terminator, so pass it on with its size and not as a
// C string.
inline constexpr std::string_view SilverShortage = detail::SilverShortage.view();
inline constexpr std::string_view GoldShortage = detail::GoldShortage.view();
}  // namespace CommonMsg
// The arguments go in the order item name, amount, currency name: a price of 100 in gold ends in
// "消耗100元宝".
inline constexpr std::string_view BuySuccess = "购买%s成功,消耗%d%s";
// The currency is part of the text, so this fits sales paid in silver and takes just the amount.
inline constexpr std::string_view SellResultMsg = "出售成功，获得%d银币";

// Pieces, items and tasks.
namespace PieceName {
inline constexpr std::string_view Equip = "%s(碎片)";
inline constexpr std::string_view Hero = "%s(魂魄)";
// Unlike the two formats above, this takes two texts, one on either side of "碎片"; with "天" as the
// second it ends in "碎片天".
inline constexpr std::string_view Talisman = "%s碎片%s";
}  // namespace PieceName
// The characters are the traditional ordinal sequence 天地玄黄, so the order of the keys matters: 1
// reads "天" and 4 reads "黄".
inline constexpr auto TalismanPieceIdx2Desc =
    conf::fixedMap<int, std::string_view>({{1, "天"}, {2, "地"}, {3, "玄"}, {4, "黄"}});
// {NAME} occurs twice, so filling has to replace both places from one value.
inline constexpr std::string_view EquipPieceDesc = "{NAME}的碎片,可合成{NAME}";
// {NAME} again stands twice and {IDX_NAME} once, directly after "碎片".
inline constexpr std::string_view TalismanPieceDesc = "{NAME}的碎片{IDX_NAME},可合成{NAME}";
namespace ItemInfoTitle {
inline constexpr std::string_view Acquire = "获得途径";
inline constexpr std::string_view CanEquip = "可装备英雄";
inline constexpr std::string_view CanSynth = "可合成装备";
}  // namespace ItemInfoTitle
inline constexpr auto SpecailDropWayDes = conf::fixedMap<int, std::string_view>(
    {{1, "通过斗法台兑换获得"}, {2, "通过累计充值获得"}, {3, "通过开启秘境获得"}});
inline constexpr std::string_view ExpPropEffectDesc = "英雄使用获得%d经验";
// The text holds a line break, so the place that shows it needs room for at least two lines.
inline constexpr std::string_view StackLimitTip =
    "您的%s数量已快达到上限，是否继续领取奖励\n（物品达到上限后，超出的数量将被系统回收）";
inline constexpr std::string_view SynthSuccess = "合成%s成功";
inline constexpr std::string_view SynthMaterialShortage = "材料不足，无法合成";
inline constexpr std::string_view RequireHeroLv = "需求英雄等级：%d";
inline constexpr std::string_view ItemUsedUp = "已经用完";
inline constexpr std::string_view TaskUnfinishedDesc = "任务未完成";
inline constexpr std::string_view TaskCompleteTitle = "完成任务:%s";
inline constexpr std::string_view InstanceLockedDesc = "该关卡还未开启";

// Levels, qualities and attributes.
inline constexpr std::string_view LvDesc = "%d级";
inline constexpr std::string_view RequireLv = "等级需要：%d";
inline constexpr std::string_view HeroLvLimit = "达到等级上限";
// The map is also read at compile time: TalismanLockQuality takes its colour name from here, so a
// new name reaches TalismanLockDesc without another edit.
inline constexpr auto Quality =
    conf::fixedMap<int, std::string_view>({{Constant::Quality::WHITE, "白色"},
                                           {Constant::Quality::GREEN, "绿色"},
                                           {Constant::Quality::BULE, "蓝色"},
                                           {Constant::Quality::PURPLE, "紫色"}});
// The placeholder takes a text and not a level number, for example "紫色" from Quality.
inline constexpr std::string_view SkillLockedDesc = "进阶到%s后解锁";
// Display names by attribute key; the key set is also the list of bond attribute fields.
inline constexpr auto Attribute =
    conf::fixedMap<std::string_view, std::string_view>({{"Body", "身法"},
                                                        {"BodyStep", "身法"},
                                                        {"Crit", "暴击"},
                                                        {"Dodge", "闪避"},
                                                        {"LifeReg", "生命回复"},
                                                        {"Live", "生命"},
                                                        {"MagAtk", "法攻"},
                                                        {"MagAtt", "法攻"},
                                                        {"MagDef", "法防"},
                                                        {"PhyAtk", "物攻"},
                                                        {"PhyAtt", "物攻"},
                                                        {"PhyDef", "物防"},
                                                        {"PowerReg", "能量回复"},
                                                        {"Speed", "攻速"},
                                                        {"Strength", "力道"},
                                                        {"UpCrue", "治疗成效"},
                                                        {"Vitality", "元气"}});
inline constexpr std::string_view ExtraAttrDesc = "附加属性";

// Bonds.
inline constexpr std::string_view RelationDesc = "羁绊关系";
namespace RelationTip {
inline constexpr std::string_view ActiveRule = "和羁绊英雄同时上阵，可激活属性加成";
inline constexpr std::string_view Locked = "英雄进化到紫色可开启羁绊功能";
}  // namespace RelationTip
inline constexpr std::string_view RelationUnlockCondDesc = "进阶到%s可以获得英雄羁绊技能";
inline constexpr std::string_view RelationUnlockDesc = "英雄羁绊开启";
// The trailing % is a plain percent sign: fill with fillTemplate only.
inline constexpr std::string_view RelationRule = "英雄{QUALITY}，{ATTR}增加{VALUE}%";
// Text and colour are kept together by state. The arguments depend on the state: UnOwn and
// Inactive have a %s for the bond partner's name, while Locked and Active take none. UnOwn also
// spans two lines.
inline constexpr auto RelationStateDesc = conf::fixedMap<int, Segment>(
    {{Constant::RelationState::Locked, {"英雄还未升级到紫", Constant::COLOR::RED}},
     {Constant::RelationState::UnOwn,
      {"未与%s同时上阵\n您还没有这个英雄，快去收集吧！", Constant::COLOR::RED}},
     {Constant::RelationState::Active, {"已激活", Constant::Rgb{255, 244, 92}}},
     {Constant::RelationState::Inactive, {"未与%s同时上阵", Constant::COLOR::GREEN}}});

// Refine and talismans.
inline constexpr auto EnchantDesc = conf::fixedMap<int, std::string_view>({{0, "未精炼"},
                                                                           {1, "1星精炼"},
                                                                           {2, "2星精炼"},
                                                                           {3, "3星精炼"},
                                                                           {4, "4星精炼"},
                                                                           {5, "5星精炼"}});
inline constexpr std::string_view EnchantLvLimitDesc = "精炼达到上限";
inline constexpr std::string_view EnchSuccess = "精炼成功";
inline constexpr std::string_view EnchNoSelEquip = "请选择装备";
namespace RefineEquip {
inline constexpr std::string_view ExpFull = "经验已满";
inline constexpr std::string_view NoMaterial = "请选择材料";
inline constexpr std::string_view OutOfMaterial = "此材料已经用完";
}  // namespace RefineEquip
// These are bare grade characters without "品", because texts such as TalismanSynthSuccess supply
// that themselves.
inline constexpr auto TalismanQuality =
    conf::fixedMap<int, std::string_view>({{1, "凡"}, {2, "极"}, {3, "仙"}, {4, "神"}});
inline constexpr std::string_view TalismanEquipedDesc = "已被%s装备";
// The first text is the owner of the skill and the second the skill's name; the gain of one level
// is fixed in the wording.
inline constexpr std::string_view TalismanUpSkillLvDesc = "%s的%s技能等级+1级";
// The grade character comes before the talisman's name: "仙" as the first argument gives "获得仙品法宝"
// followed by the name.
inline constexpr std::string_view TalismanSynthSuccess = "法宝合成成功，获得%s品法宝%s";
namespace detail {
// This must keep its single %s, since fillOnce replaces the first one and would leave a second in
// the shown text.
inline constexpr std::string_view TalismanLockFormat = "英雄升级到%s才可以装备法宝";
// The colour name is looked up from the limit constant, so the message follows the limit when that
// changes. The static_assert in Document.cpp spells out the blue text and has to be changed along
// with it.
inline constexpr std::string_view TalismanLockQuality = Quality.at(Constant::TalismanQualityLimit);
inline constexpr auto TalismanLockDesc =
    fillOnce<TalismanLockFormat.size() - 2 + TalismanLockQuality.size()>(TalismanLockFormat,
                                                                         TalismanLockQuality);
}  // namespace detail
// This text is already complete and takes no arguments, unlike the format it is built from.
inline constexpr std::string_view TalismanLockDesc = detail::TalismanLockDesc.view();
inline constexpr std::string_view EquipTalismanTitle = "请选择一个法宝，进行装备";
inline constexpr std::string_view RefineTalismanTitle = "请选择一个法宝，进行精炼";
namespace TalismanMergeSelTitle {
inline constexpr std::string_view Main = "请选择一个主法宝，进行融合";
inline constexpr std::string_view Source = "请选择一个法宝进行融合献祭";
}  // namespace TalismanMergeSelTitle
inline constexpr std::string_view TalismanRobCD = "抢夺冷却中，请稍后";
// The count is written out by hand: one line too many fails to compile, but removing a line
// without lowering the 9 leaves an empty entry at the end. The limits in the lines, such as 15
// tries and 10 minutes, are plain text and must be edited when the rules change.
inline constexpr std::array<std::string_view, 9> TalismanRobRule{
    "玩家每日可进行15次夺宝。胜利不产生CD，失败有10分钟的冷却CD。",
    "VIP可使用元宝购买额外的夺宝次数",
    "每日0点-7点无法进行碎片夺宝",
    "自己的碎片被玩家夺走之后，在1小时内可进行反击。如果反击成功，则有几率返还碎片。",
    "碎片列表名字为红色的玩家是您的仇人（抢夺过您的法宝碎片）",
    "碎片抢夺之后请及时合成，否则会被其他玩家夺走",
    "设置防守阵容能更好的保护碎片",
    "夺宝记录里能查看近期自己防守和进攻的战斗记录",
    "点刷新列表按钮可刷新有碎片的玩家"};

// Heroes.
inline constexpr std::string_view HeroConvert2Soul =
    "已拥有此英雄，{STAR_NUM}星英雄转化为魂魄{SOUL_NUM}个，魂魄可用于英雄飞升";
inline constexpr std::string_view UpGradeNeedEquip = "英雄穿齐了装备才可以进阶";
// The placeholder is the hero's name, and the question mark and space after it belong to the text.
inline constexpr std::string_view UpGradeConfirm =
    "您确定要进阶%s？ 进阶后此英雄的装备精炼效果将消失，并返还部分精炼材料";
inline constexpr std::string_view UpGradePaybackTitle = "材料返回";

// Draws, sign-in, activities, social and the loading screen.
namespace DrawCard {
inline constexpr std::string_view Free = "免费";
// This is the tail of a sentence: it starts with "后", so the remaining time has to be shown in
// front of it.
inline constexpr std::string_view FreeRemainTimeDesc = "后可以免费招募";
inline constexpr std::string_view FreeTimesRunOut = "今日免费次数已用完";
}  // namespace DrawCard
// The argument is the bare VIP number, as "VIP" is already in the text: 3 gives "VIP3可领取双倍奖励".
inline constexpr std::string_view SignVIPDoubleTip = "VIP%d可领取双倍奖励";
inline constexpr std::string_view DayDesc = "%d日";
inline constexpr std::string_view ActivityEmpty = "暂无活动进行中，敬请期待";
inline constexpr std::string_view MsgEmptyTip = "消息内容不能为空";
inline constexpr std::string_view SearchCondEmptyTip = "搜索条件不能为空";
inline constexpr auto ChatSysTypeTitle = conf::fixedMap<int, std::string_view>({{1, "【系统】"}});
inline constexpr std::string_view FriendRequestSuccess = "好友邀请已发送，请等待对方接受";
inline constexpr std::string_view RemoveFriendConfirm = "确定要和%s解除好友关系吗?";
inline constexpr std::string_view MakeFriendSuccess = "交友成功";
inline constexpr std::string_view VersionStr = "版本号:%s";

// Coloured segment lists; a segment without a colour is white.
namespace TipsMsg {
using Constant::Rgb;
namespace C = Constant::COLOR;
// The segments are read in order as one sentence, and the %d sits in the second alone: a price of
// 50 reads "确认要花费50元宝购买10个技能点". The 10 points are fixed text. The outer double braces are those of
// std::array and the plain array inside it.
inline constexpr std::array<Segment, 4> BuySkillConfirm{
    {{"确认要花费", {}}, {"%d元宝", C::LIGHT_ORANGE}, {"购买", {}}, {"10个技能点", C::GREEN}}};
// The price is an argument, but the 8 goods are fixed wording and must match what the shop
// refreshes.
inline constexpr std::array<Segment, 3> RefreshGoodsConfirm{
    {{"是否消耗", {}}, {"%d元宝", C::LIGHT_ORANGE}, {"刷新商店内的8个物品", {}}}};
// The same sentence for the other currency. Its name is written out here and not taken from
// MoneyName::DFB, so a rename has to be made in both places.
inline constexpr std::array<Segment, 3> RefreshDFGoodsConfirm{
    {{"是否消耗", {}}, {"%d斗法币", C::LIGHT_ORANGE}, {"刷新商店内的8个物品", {}}}};
// The punctuation sits in the white segments, so the colour covers just the VIP level and the
// reward. The single argument is the VIP number in the second segment.
inline constexpr std::array<Segment, 5> SignVIPDouble{{{"每日签到的奖励已领取，是否提升到", {}},
                                                       {"VIP%d", C::LIGHT_ORANGE},
                                                       {",可获得", {}},
                                                       {"双倍奖励", C::GREEN},
                                                       {"，是否充值。", {}}}};
// No segment takes an argument. The two grade names carry their own literal colours, which a
// change of grade colours elsewhere would not reach.
inline constexpr std::array<Segment, 5> TalismanSynthDesc{{{"法宝合成过程中，有几率出现", {}},
                                                           {"仙品", Rgb{0, 160, 233}},
                                                           {"和", {}},
                                                           {"神品", Rgb{255, 0, 255}},
                                                           {"法宝哦~", {}}}};
// The day count is a {TOTAL_DAY} template and not a %d. The three segments set their colours
// explicitly because a segment without one would come out white. With 12 days it reads
// "本月已累积登陆12天".
inline constexpr std::array<Segment, 3> SignTotalDay{{{"本月已累积登陆", Rgb{106, 57, 6}},
                                                      {"{TOTAL_DAY}", Rgb{230, 0, 18}},
                                                      {"天", Rgb{106, 57, 6}}}};
}  // namespace TipsMsg

}  // namespace Document
