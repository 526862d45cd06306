// The game's shared constants: limits, prices, id sets, enumerations, colours, text style,
// event names, resource paths and the fighting-power weights. Fixed at build time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "conf/FixedMap.h"
#include "conf/Milli.h"

namespace Constant {

using conf::Milli;
using conf::operator""_milli;

// Holds compile-time values that nothing changes at run time: numbers, colours, strings and small
// fixedMap tables. Later entries build on earlier ones, for instance the quality maps take their
// keys from Quality and their colours from COLOR, so those namespaces must stay above their users.
// The enumerations are bare ints, so the compiler does not notice a value of one passed where
// another is meant, and equal numbers often mean different things. Only colorByName is a real
// function, defined in Constant.cpp.
struct Rgb {
  // A default Rgb equals COLOR::BLACK, so it cannot stand for "no colour"; colorByName returns an
  // empty optional for that.
  std::uint8_t r = 0, g = 0, b = 0;
  // Compares all three channels, so two names with the same numbers are equal.
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// Limits, prices and single values.
inline constexpr int RestoreSkillTime = 600;
inline constexpr int MaxSkillPoint = 10;
inline constexpr int EnchantQualityLimit = 1;
// The trailing slash lets a file name be appended as it is.
inline constexpr std::string_view WidgetFilePath = "res/resource/";
inline constexpr int TopEnchantLv = 5;
inline constexpr int StackLimit = 999;
inline constexpr int LvLimitExp = -1;
inline constexpr int TalismanMergeSkillLv = 30;
inline constexpr int TalismanSynthPrice = 4000;
inline constexpr int ACTIVE_TAG_ZORDER = 3;
inline constexpr int INACTIVE_TAG_ZORDER = 0;
inline constexpr std::string_view ACQUIRE_HERO_ANIM =
    "res/resource/images/ui/common/Acquire_Hero_Animation.plist";
inline constexpr int EquipPiecePrice = 200;
// Equal to EquipPiecePrice but independent of it; changing one leaves the other alone.
inline constexpr int TalismanPiecePrice = 200;
inline constexpr int ChatPrice = 10;
// Comes right after the ids of GOLD_IDS and SILVER_IDS but belongs to neither set.
inline constexpr int PieceIdInProp = 299999;
inline constexpr int PieceEnchExp = 3;
inline constexpr int MaxRelationNum = 3;

// Id sets: an id maps to true when it is a member.
inline constexpr auto GOLD_IDS = conf::fixedMap<int, bool>({{299991, true},
                                                            {299992, true},
                                                            {299993, true},
                                                            {299994, true},
                                                            {299995, true},
                                                            {299996, true},
                                                            {299998, true}});
// 299997 is the one id GOLD_IDS leaves out between 299991 and 299998, so the two sets never
// overlap. An id added to one must stay out of the other to keep that.
inline constexpr auto SILVER_IDS = conf::fixedMap<int, bool>({{299997, true}});
namespace ItemId {
inline constexpr int ShopRefrehsToken = 200301;
}

// Enumerations.
namespace CardType {
// Piece is a single type here; CardSubType has no 7 and splits pieces by what they belong to.
inline constexpr int Error = 0, All = 1, Hero = 2, Monster = 3, Props = 4, Equip = 5, Talisman = 6,
                     Piece = 7;
}
namespace CardSubType {
// Values 0 to 6 match CardType one for one, so renumbering either list breaks that match.
inline constexpr int Error = 0, All = 1, Hero = 2, Monster = 3, Props = 4, Equip = 5, Talisman = 6;
// The offset is 10 here, giving 16, but 100 for the two below, giving 102 and 105. Subtracting one
// common offset therefore does not recover the base type of every piece.
inline constexpr int TalismanPiece = Talisman + 10;
inline constexpr int HeroPiece = Hero + 100;
inline constexpr int EquipPiece = Equip + 100;
}  // namespace CardSubType
namespace HeroType {
inline constexpr int Tank = 1, Physical = 2, Mage = 3, Healer = 4;
}
namespace EquipPieceType {
// All is 1 here, as in CardType, but 0 in TalismanType and HeroPosition, so an "all" value cannot
// be carried from one list to another.
inline constexpr int All = 1, EquipPiece = 2, BlueprintPiece = 3;
}
namespace TalismanType {
// 1 to 4 carry the same names as in HeroType; only the 0 for All is extra.
inline constexpr int All = 0, Tank = 1, Physical = 2, Mage = 3, Healer = 4;
}
namespace HeroPosition {
// ALL is no row of its own: CapacityFactorHeroSite has keys 1 to 3 only, so 0 finds no weight
// there.
inline constexpr int ALL = 0, Front = 1, Middle = 2, Back = 3;
}
namespace Quality {
// Numbered from 1, so 0 is not a quality. These numbers are the keys of Quality2TextColor and
// QualityBasicClass and the values of SkillUnlock, so renumbering them changes all three, along
// with RelationUnlockCond and TalismanQualityLimit.
inline constexpr int WHITE = 1, GREEN = 2, BULE = 3, PURPLE = 4;
}
namespace SkillState {
inline constexpr int Locked = 1, Normal = 2, LvLimit = 3;
}
namespace EquipState {
inline constexpr int UnKnow = 0, UnEquip = 1, CanEquip = 2, ToSynthesis = 3, UnOwn = 4, Equip = 5;
}
namespace RelationState {
// Locked is 1 as in SkillState, but 2 and 3 differ: Normal and LvLimit there, Inactive and Active
// here.
inline constexpr int Locked = 1, Inactive = 2, Active = 3, UnOwn = 4;
}
namespace ActivityType {
inline constexpr int ContinueSign = 1, UpLv = 2;
}
namespace RewardType {
inline constexpr int Item = 1, Hero = 2, Hero2Soul = 3;
}
namespace Func {
inline constexpr int Adventure = 8;
}

// Named colours.
namespace COLOR {
// Channels run red, green, blue, each 0 to 255. Several names are palette shades and not pure
// primaries: BLUE is 0, 160, 233 and RED is 255, 3, 22.
inline constexpr Rgb YELLOW{255, 245, 97};
inline constexpr Rgb BLACK{0, 0, 0};
inline constexpr Rgb RED{255, 3, 22};
inline constexpr Rgb GREEN{2, 255, 44};
inline constexpr Rgb BLUE{0, 160, 233};
inline constexpr Rgb WHITE{255, 255, 255};
inline constexpr Rgb PURPLE{255, 0, 255};
inline constexpr Rgb ORANGE{255, 128, 0};
inline constexpr Rgb LIGHT_ORANGE{223, 140, 7};
inline constexpr Rgb GRAY{137, 137, 137};
inline constexpr Rgb BROWN{106, 57, 6};
inline constexpr Rgb VIPB_BROWN{155, 88, 7};
inline constexpr Rgb VIP_RED{230, 0, 18};
inline constexpr Rgb UNABLE_ACQUIRE{222, 222, 222};
}  // namespace COLOR

// The colour named by its key ("VIP_RED"), for tables that name colours; nothing when unknown.
std::optional<Rgb> colorByName(std::string_view key);

// Values keyed by quality or by slot.
inline constexpr int RelationUnlockCond = Quality::PURPLE;
// Resolves to 3, one step below the quality that RelationUnlockCond names.
inline constexpr int TalismanQualityLimit = Quality::BULE;
// Quality 3 is spelled BULE on the key side and BLUE on the colour side; both names are needed as
// they stand.
inline constexpr auto Quality2TextColor =
    conf::fixedMap<int, Rgb>({{Quality::WHITE, COLOR::WHITE},
                              {Quality::GREEN, COLOR::GREEN},
                              {Quality::BULE, COLOR::BLUE},
                              {Quality::PURPLE, COLOR::PURPLE}});
// The steps grow by one each time (1, 2, 4, 7), so the class has to be looked up and cannot be had
// by scaling the quality.
inline constexpr auto QualityBasicClass = conf::fixedMap<int, int>(
    {{Quality::WHITE, 1}, {Quality::GREEN, 2}, {Quality::BULE, 4}, {Quality::PURPLE, 7}});
// Skill slot 1-4 -> the quality at which the slot opens.
inline constexpr auto SkillUnlock = conf::fixedMap<int, int>(
    {{1, Quality::WHITE}, {2, Quality::GREEN}, {3, Quality::BULE}, {4, Quality::PURPLE}});
// Skill slot 1-4 -> gap between hero level and skill level at which the slot stops rising.
inline constexpr auto SkillLvLimit = conf::fixedMap<int, int>({{1, 0}, {2, 0}, {3, 20}, {4, 40}});
// Talisman levels that open extra bonus 1 to 5 (entry i - 1 for bonus i).
inline constexpr std::array<int, 5> TalismanExtraAttrLvLimit{5, 10, 15, 20, 30};

// Fighting-power weights; a key not listed weighs 0.
inline constexpr auto CapacityFactor =
    conf::fixedMap<std::string_view, Milli>({{"Body", 2_milli},
                                             {"Crit", 1_milli},
                                             {"Dodge", 0.5_milli},
                                             {"LifeReg", 0.1_milli},
                                             {"Live", 0.05_milli},
                                             {"MagAtk", 0.5_milli},
                                             {"MagDef", 0.5_milli},
                                             {"PhyAtk", 0.5_milli},
                                             {"PhyDef", 0.5_milli},
                                             {"PowerReg", 0.1_milli},
                                             {"Strength", 2_milli},
                                             {"Vitality", 2_milli}});
// By battle row 1-3.
inline constexpr auto CapacityFactorHeroSite =
    conf::fixedMap<int, Milli>({{1, 0.69_milli}, {2, 0.74_milli}, {3, 0.78_milli}});
// By job 1-4.
inline constexpr auto CapacityFactorHeroJob =
    conf::fixedMap<int, Milli>({{1, 0.58_milli}, {2, 0.6_milli}, {3, 0.75_milli}, {4, 0.8_milli}});
// By skill slot 1-3: points per skill level.
inline constexpr auto CapacityFactorSkillLv =
    conf::fixedMap<int, Milli>({{1, 6_milli}, {2, 4_milli}, {3, 4.5_milli}});
// BodyStep is listed here but not in CapacityFactor, so it counts as primary yet weighs 0, while
// Body, Strength and Vitality weigh 2 each.
inline constexpr auto PrimaryAttr = conf::fixedMap<std::string_view, bool>(
    {{"Body", true}, {"BodyStep", true}, {"Strength", true}, {"Vitality", true}});

// Default text style.
namespace TEXT_CONFIG {
// The same path as the global FONT_NAME in common.h, there a const char* and here a string_view; a
// new font has to be set in both places.
inline constexpr std::string_view FONT_NAME = "res/resource/font/SimHei.ttf";
inline constexpr int FONT_SIZE = 24;
}  // namespace TEXT_CONFIG

// Custom events that screens exchange.
namespace EventName {
// Sender and listener meet only through the text, so both should use the constant. The text does
// not always follow the name: RefreshPackage is "Refresh_Package_And_Piece".
inline constexpr std::string_view RefreshPlayerInfo = "Refresh_Player_Info";
inline constexpr std::string_view RefreshHeroInfo = "Refresh_Hero_Info";
inline constexpr std::string_view RefreshHeroList = "Refresh_Hero_List";
inline constexpr std::string_view RefreshPackage = "Refresh_Package_And_Piece";
inline constexpr std::string_view RefreshEnchant = "Refresh_Enchant";
inline constexpr std::string_view Global_Refresh = "Global_Refresh";
inline constexpr std::string_view GoodsSellOut = "Goods_Sell_Out";
inline constexpr std::string_view DrawAgain = "Draw_Again";
}  // namespace EventName

// Resource paths (Icon_DFB is a sprite-frame name).
namespace ResName {
inline constexpr std::string_view AttrActiveMark =
    "res/resource/images/ui/common/active_diamond.png";
inline constexpr std::string_view AttrInactiveMark =
    "res/resource/images/ui/common/inactive_diamond.png";
inline constexpr std::string_view DEFAULT_ICON_FRAME =
    "res/resource/images/ui/common/icon_frame_1.png";
inline constexpr std::string_view EVENT_ICON_BG_H =
    "res/resource/images/ui/event/event_icon_bg_h.png";
inline constexpr std::string_view EVENT_ICON_BG_N =
    "res/resource/images/ui/event/event_icon_bg_n.png";
inline constexpr std::string_view HeroIconBg = "res/resource/images/ui/common/hero_icon_bg.png";
// Has no folder because it is looked up among loaded sprite frames; code that expects a file path,
// as the neighbouring constants give, cannot use it. The number in it is one of GOLD_IDS.
inline constexpr std::string_view Icon_DFB = "s_299994.png";
inline constexpr std::string_view Icon_Gold = "res/resource/images/ui/common/icon_gold.png";
inline constexpr std::string_view Icon_Silver = "res/resource/images/ui/common/icon_silver.png";
inline constexpr std::string_view LOCKED_ICON = "res/resource/images/ui/common/locked.png";
inline constexpr std::string_view TEXT_SOUL_H = "res/resource/images/PicText/text_soul_1.png";
inline constexpr std::string_view TEXT_SOUL_DARK = "res/resource/images/PicText/text_soul_2.png";
inline constexpr std::string_view TEXT_TALISMAN_H =
    "res/resource/images/PicText/text_talisman_1.png";
inline constexpr std::string_view TEXT_TALISMAN_DARK =
    "res/resource/images/PicText/text_talisman_2.png";
}  // namespace ResName

// Has one entry for each ActivityType value; a new activity needs its icon added here, or the
// lookup finds nothing.
inline constexpr auto ActivityIcon = conf::fixedMap<int, std::string_view>(
    {{ActivityType::ContinueSign, "res/resource/images/small/act_continue_sign.png"},
     {ActivityType::UpLv, "res/resource/images/small/act_up_lv.png"}});

// Key-value store keys.
namespace UserDefault {
// Changing this text orphans whatever was already stored under the old key.
inline constexpr std::string_view GameVerStr = "Game_Ver_Str_Key";
}

}  // namespace Constant
