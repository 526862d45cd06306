// Every shared constant with the value the game gives it.
#include "conf/Constant.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace Constant;

// Pins the shared constants to literal values, so that changing one by accident fails a test. Most
// tests list actual and expected values in a local table and walk it with one loop, while the
// keyed tables are read through at, get, contains and size. The tests share no state and can run
// in any order. When a constant is changed on purpose, its literal here has to change with it.
struct IntCase {
  const char* name;
  int actual, expected;
};

TEST(Constant, LimitsAndPrices) {
  // PieceIdInProp, 299999, lies just past the currency ids 299991 to 299998 and belongs to neither
  // GOLD_IDS nor SILVER_IDS, so a currency check does not catch it.
  const IntCase cases[] = {{"RestoreSkillTime", RestoreSkillTime, 600},
                           {"MaxSkillPoint", MaxSkillPoint, 10},
                           {"EnchantQualityLimit", EnchantQualityLimit, 1},
                           {"TopEnchantLv", TopEnchantLv, 5},
                           {"StackLimit", StackLimit, 999},
                           {"LvLimitExp", LvLimitExp, -1},
                           {"TalismanMergeSkillLv", TalismanMergeSkillLv, 30},
                           {"TalismanSynthPrice", TalismanSynthPrice, 4000},
                           {"ACTIVE_TAG_ZORDER", ACTIVE_TAG_ZORDER, 3},
                           {"INACTIVE_TAG_ZORDER", INACTIVE_TAG_ZORDER, 0},
                           {"EquipPiecePrice", EquipPiecePrice, 200},
                           {"TalismanPiecePrice", TalismanPiecePrice, 200},
                           {"ChatPrice", ChatPrice, 10},
                           {"PieceIdInProp", PieceIdInProp, 299999},
                           {"PieceEnchExp", PieceEnchExp, 3},
                           {"MaxRelationNum", MaxRelationNum, 3},
                           {"ItemId.ShopRefrehsToken", ItemId::ShopRefrehsToken, 200301},
                           {"RelationUnlockCond", RelationUnlockCond, 4},
                           {"TalismanQualityLimit", TalismanQualityLimit, 3},
                           {"Func.Adventure", Func::Adventure, 8},
                           {"TEXT_CONFIG.FONT_SIZE", TEXT_CONFIG::FONT_SIZE, 24}};
  // EXPECT and not ASSERT, so one run reports all the mismatches; the name is streamed because two
  // bare integers would not tell which constant failed.
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
  EXPECT_EQ(WidgetFilePath, "res/resource/");
  EXPECT_EQ(ACQUIRE_HERO_ANIM, "res/resource/images/ui/common/Acquire_Hero_Animation.plist");
  EXPECT_EQ(TEXT_CONFIG::FONT_NAME, "res/resource/font/SimHei.ttf");
  EXPECT_EQ(UserDefault::GameVerStr, "Game_Ver_Str_Key");
}

TEST(Constant, IdSets) {
  // The list skips 299997, which is the silver id. Seven ids found together with a size of seven
  // prove that the set holds these and nothing else.
  for (int id : {299991, 299992, 299993, 299994, 299995, 299996, 299998})
    EXPECT_TRUE(GOLD_IDS.contains(id)) << id;
  EXPECT_EQ(GOLD_IDS.size(), 7u);
  EXPECT_FALSE(GOLD_IDS.contains(299997));
  EXPECT_TRUE(SILVER_IDS.contains(299997));
  EXPECT_EQ(SILVER_IDS.size(), 1u);
  EXPECT_FALSE(SILVER_IDS.contains(299998));
}

TEST(Constant, Enumerations) {
  // The values go in without a cast, which works only while they convert to int by themselves; a
  // scoped enumeration would not compile here. Mind that All is 1 for CardType, CardSubType and
  // EquipPieceType but 0 for TalismanType and HeroPosition. The piece subtypes follow no single
  // formula either: HeroPiece is 100 + 2 and EquipPiece 100 + 5, but TalismanPiece is 16.
  // TalismanType and HeroType agree from 1 to 4, so changing one alone breaks that match.
  const IntCase cases[] = {{"CardType.Error", CardType::Error, 0},
                           {"CardType.All", CardType::All, 1},
                           {"CardType.Hero", CardType::Hero, 2},
                           {"CardType.Monster", CardType::Monster, 3},
                           {"CardType.Props", CardType::Props, 4},
                           {"CardType.Equip", CardType::Equip, 5},
                           {"CardType.Talisman", CardType::Talisman, 6},
                           {"CardType.Piece", CardType::Piece, 7},
                           {"CardSubType.Error", CardSubType::Error, 0},
                           {"CardSubType.All", CardSubType::All, CardType::All},
                           {"CardSubType.Hero", CardSubType::Hero, 2},
                           {"CardSubType.Monster", CardSubType::Monster, 3},
                           {"CardSubType.Props", CardSubType::Props, 4},
                           {"CardSubType.Equip", CardSubType::Equip, 5},
                           {"CardSubType.Talisman", CardSubType::Talisman, 6},
                           {"CardSubType.TalismanPiece", CardSubType::TalismanPiece, 16},
                           {"CardSubType.HeroPiece", CardSubType::HeroPiece, 102},
                           {"CardSubType.EquipPiece", CardSubType::EquipPiece, 105},
                           {"HeroType.Tank", HeroType::Tank, 1},
                           {"HeroType.Physical", HeroType::Physical, 2},
                           {"HeroType.Mage", HeroType::Mage, 3},
                           {"HeroType.Healer", HeroType::Healer, 4},
                           {"EquipPieceType.All", EquipPieceType::All, 1},
                           {"EquipPieceType.EquipPiece", EquipPieceType::EquipPiece, 2},
                           {"EquipPieceType.BlueprintPiece", EquipPieceType::BlueprintPiece, 3},
                           {"TalismanType.All", TalismanType::All, 0},
                           {"TalismanType.Tank", TalismanType::Tank, 1},
                           {"TalismanType.Physical", TalismanType::Physical, 2},
                           {"TalismanType.Mage", TalismanType::Mage, 3},
                           {"TalismanType.Healer", TalismanType::Healer, 4},
                           {"HeroPosition.ALL", HeroPosition::ALL, 0},
                           {"HeroPosition.Front", HeroPosition::Front, 1},
                           {"HeroPosition.Middle", HeroPosition::Middle, 2},
                           {"HeroPosition.Back", HeroPosition::Back, 3},
                           {"Quality.WHITE", Quality::WHITE, 1},
                           {"Quality.GREEN", Quality::GREEN, 2},
                           {"Quality.BULE", Quality::BULE, 3},
                           {"Quality.PURPLE", Quality::PURPLE, 4},
                           {"SkillState.Locked", SkillState::Locked, 1},
                           {"SkillState.Normal", SkillState::Normal, 2},
                           {"SkillState.LvLimit", SkillState::LvLimit, 3},
                           {"EquipState.UnKnow", EquipState::UnKnow, 0},
                           {"EquipState.UnEquip", EquipState::UnEquip, 1},
                           {"EquipState.CanEquip", EquipState::CanEquip, 2},
                           {"EquipState.ToSynthesis", EquipState::ToSynthesis, 3},
                           {"EquipState.UnOwn", EquipState::UnOwn, 4},
                           {"EquipState.Equip", EquipState::Equip, 5},
                           {"RelationState.Locked", RelationState::Locked, 1},
                           {"RelationState.Inactive", RelationState::Inactive, 2},
                           {"RelationState.Active", RelationState::Active, 3},
                           {"RelationState.UnOwn", RelationState::UnOwn, 4},
                           {"ActivityType.ContinueSign", ActivityType::ContinueSign, 1},
                           {"ActivityType.UpLv", ActivityType::UpLv, 2},
                           {"RewardType.Item", RewardType::Item, 1},
                           {"RewardType.Hero", RewardType::Hero, 2},
                           {"RewardType.Hero2Soul", RewardType::Hero2Soul, 3}};
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(Constant, QualityAndSlotTables) {
  // Quality 3 is compared with raw numbers; they equal the BLUE that the colour test below
  // expects.
  EXPECT_EQ(Quality2TextColor.at(3), (Rgb{0, 160, 233}));
  EXPECT_EQ(Quality2TextColor.at(1), COLOR::WHITE);
  EXPECT_EQ(Quality2TextColor.at(2), COLOR::GREEN);
  EXPECT_EQ(Quality2TextColor.at(4), COLOR::PURPLE);
  // get returns its second argument for a key the table lacks: 9 is past the four qualities, so
  // white comes back.
  EXPECT_EQ(Quality2TextColor.get(9, COLOR::WHITE), COLOR::WHITE);
  // The first class of each quality, with steps that grow by one: 1, then +1 is 2, +2 is 4, +3 is
  // 7. The tables are keyed from 1 and this array from 0, hence q - 1: quality 3 reads basic[2],
  // which is 4.
  const int basic[] = {1, 2, 4, 7};
  for (int q = 1; q <= 4; ++q) {
    EXPECT_EQ(QualityBasicClass.at(q), basic[q - 1]) << q;
    // SkillUnlock maps each key from 1 to 4 to itself.
    EXPECT_EQ(SkillUnlock.at(q), q) << q;
  }
  // Slots 1 and 2 have no gap, slot 3 has 20 and slot 4 has 40.
  const int gap[] = {0, 0, 20, 40};
  for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(SkillLvLimit.at(slot), gap[slot - 1]) << slot;
  // The length is part of the array's type, so adding or dropping a limit stops this line from
  // compiling until the expected list is changed too.
  EXPECT_EQ(TalismanExtraAttrLvLimit, (std::array<int, 5>{5, 10, 15, 20, 30}));
}

TEST(Constant, CapacityWeightsAreExact) {
  // Weights are held as whole thousandths, so they compare exactly, with no floating-point
  // tolerance: 2000 stands for 2 and 50 for 0.05.
  struct Case {
    std::string_view key;
    std::int64_t thousandths;
  };
  const Case cases[] = {{"Body", 2000},  {"Crit", 1000},    {"Dodge", 500},     {"LifeReg", 100},
                        {"Live", 50},    {"MagAtk", 500},   {"MagDef", 500},    {"PhyAtk", 500},
                        {"PhyDef", 500}, {"PowerReg", 100}, {"Strength", 2000}, {"Vitality", 2000}};
  // An equal size, with each of these twelve different keys found below, means the table has no
  // further weight. A new weighted attribute therefore needs a row here.
  EXPECT_EQ(CapacityFactor.size(), std::size(cases));
  for (const auto& c : cases)
    EXPECT_EQ(CapacityFactor.at(c.key).thousandths, c.thousandths) << c.key;
  // An attribute without a weight is absent, not stored as zero, so code that may meet one should
  // ask contains before at.
  EXPECT_FALSE(CapacityFactor.contains("Speed"));
  // These three tables are keyed from 1, so key 1 is compared with element 0: 690 thousandths, or
  // 0.69. The skill weights do not rise or fall steadily: 6, then 4, then 4.5.
  const std::int64_t site[] = {690, 740, 780}, job[] = {580, 600, 750, 800},
                     skill[] = {6000, 4000, 4500};
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(CapacityFactorHeroSite.at(i).thousandths, site[i - 1]);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(CapacityFactorHeroJob.at(i).thousandths, job[i - 1]);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(CapacityFactorSkillLv.at(i).thousandths, skill[i - 1]);
  // BodyStep counts as primary but has no entry among the twelve capacity weights, so a loop over
  // the primary attributes cannot look each one up with at.
  for (auto key : {"Body", "BodyStep", "Strength", "Vitality"})
    EXPECT_TRUE(PrimaryAttr.contains(key)) << key;
  EXPECT_EQ(PrimaryAttr.size(), 4u);
}

TEST(Constant, NamedColours) {
  struct Case {
    const char* key;
    Rgb rgb;
  };
  const Case cases[] = {{"YELLOW", {255, 245, 97}},      {"BLACK", {0, 0, 0}},
                        {"RED", {255, 3, 22}},           {"GREEN", {2, 255, 44}},
                        {"BLUE", {0, 160, 233}},         {"WHITE", {255, 255, 255}},
                        {"PURPLE", {255, 0, 255}},       {"ORANGE", {255, 128, 0}},
                        {"LIGHT_ORANGE", {223, 140, 7}}, {"GRAY", {137, 137, 137}},
                        {"BROWN", {106, 57, 6}},         {"VIPB_BROWN", {155, 88, 7}},
                        {"VIP_RED", {230, 0, 18}},       {"UNABLE_ACQUIRE", {222, 222, 222}}};
  // colorByName returns an optional. Comparing it directly with a colour is false when it is
  // empty, so a lost name fails the check without an empty value being read.
  for (const auto& c : cases) EXPECT_EQ(colorByName(c.key), c.rgb) << c.key;
  // The same colours are reachable as constants and by name, and both ways must give equal
  // numbers; change the two together.
  EXPECT_EQ(COLOR::VIP_RED, (Rgb{230, 0, 18}));
  EXPECT_EQ(COLOR::LIGHT_ORANGE, (Rgb{223, 140, 7}));
  // An unknown name gives an empty optional and not some default colour, so the caller has to
  // choose its own fallback.
  EXPECT_FALSE(colorByName("BLEU").has_value());
}

TEST(Constant, EventNames) {
  // Views make EXPECT_EQ compare characters; with two plain char pointers it would compare
  // addresses.
  struct Case {
    std::string_view actual, expected;
  };
  // The text does not always follow from the constant's name: RefreshPackage is
  // Refresh_Package_And_Piece. Senders and listeners should both use the constant, because a
  // string rebuilt from the name would not match.
  const Case cases[] = {{EventName::RefreshPlayerInfo, "Refresh_Player_Info"},
                        {EventName::RefreshHeroInfo, "Refresh_Hero_Info"},
                        {EventName::RefreshHeroList, "Refresh_Hero_List"},
                        {EventName::RefreshPackage, "Refresh_Package_And_Piece"},
                        {EventName::RefreshEnchant, "Refresh_Enchant"},
                        {EventName::Global_Refresh, "Global_Refresh"},
                        {EventName::GoodsSellOut, "Goods_Sell_Out"},
                        {EventName::DrawAgain, "Draw_Again"}};
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Constant, ResourcePaths) {
  struct Case {
    std::string_view actual, expected;
  };
  // Icon_DFB is a bare file name, while the other entries carry the full path from res/resource/,
  // so it cannot be treated as a path like them. The two ActivityIcon keys are the ActivityType
  // values, 1 for ContinueSign and 2 for UpLv, so a new activity type needs an icon under its own
  // number.
  const Case cases[] = {
      {ResName::AttrActiveMark, "res/resource/images/ui/common/active_diamond.png"},
      {ResName::AttrInactiveMark, "res/resource/images/ui/common/inactive_diamond.png"},
      {ResName::DEFAULT_ICON_FRAME, "res/resource/images/ui/common/icon_frame_1.png"},
      {ResName::EVENT_ICON_BG_H, "res/resource/images/ui/event/event_icon_bg_h.png"},
      {ResName::EVENT_ICON_BG_N, "res/resource/images/ui/event/event_icon_bg_n.png"},
      {ResName::HeroIconBg, "res/resource/images/ui/common/hero_icon_bg.png"},
      {ResName::Icon_DFB, "s_299994.png"},
      {ResName::Icon_Gold, "res/resource/images/ui/common/icon_gold.png"},
      {ResName::Icon_Silver, "res/resource/images/ui/common/icon_silver.png"},
      {ResName::LOCKED_ICON, "res/resource/images/ui/common/locked.png"},
      {ResName::TEXT_SOUL_H, "res/resource/images/PicText/text_soul_1.png"},
      {ResName::TEXT_SOUL_DARK, "res/resource/images/PicText/text_soul_2.png"},
      {ResName::TEXT_TALISMAN_H, "res/resource/images/PicText/text_talisman_1.png"},
      {ResName::TEXT_TALISMAN_DARK, "res/resource/images/PicText/text_talisman_2.png"},
      {ActivityIcon.at(1), "res/resource/images/small/act_continue_sign.png"},
      {ActivityIcon.at(2), "res/resource/images/small/act_up_lv.png"}};
  // No label is streamed, since a failure already prints both texts and the path itself shows
  // which entry differs.
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

}  // namespace
