// Card facts and rules, and the description texts: the ladder, skill slots, bonds, souls,
// levels and caps, equipment states, drop ways, stage availability, talisman lines, feature
// gates, pictures and frames.
#include <gtest/gtest.h>

#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/DocHelper.h"
#include "conf/Constant.h"
#include "lib/Data.h"
#include "lib/config.h"
#include "tests/game/model/ModelWorld.h"

namespace {

using namespace modeltest;
namespace Q = Constant::Quality;
namespace SS = Constant::SkillState;
namespace RS = Constant::RelationState;
namespace ES = Constant::EquipState;

// An empty fixture: it only gives the tests below their own suite name on top of ModelTest, whose
// helpers they use. GoogleTest builds a new fixture object for each TEST_F, so each test sets up
// the heroes, bag or progress it reads. Ladder and SkillSlots are plain TESTs because they pass
// every input as an argument.
class Rules : public ModelTest {};

// A class splits into a quality and a rank within it: 2-3 are green, 4-6 blue, and 7 starts
// purple. Class 6, for example, is the third step of blue, so its rank is 2 and its text ends in
// +2. A missing class counts as class 1.
TEST(Ladder, QualityAndRankByClass) {
  struct Case {
    std::optional<int> cls;
    int quality, rank;
    const char* desc;
  };
  const Case cases[] = {
      {std::nullopt, Q::WHITE, 0, "白色"}, {1, Q::WHITE, 0, "白色"},  {2, Q::GREEN, 0, "绿色"},
      {3, Q::GREEN, 1, "绿色+1"},          {4, Q::BULE, 0, "蓝色"},   {5, Q::BULE, 1, "蓝色+1"},
      {6, Q::BULE, 2, "蓝色+2"},           {7, Q::PURPLE, 0, "紫色"}, {9, Q::PURPLE, 2, "紫色+2"}};
  for (const Case& c : cases) {
    // The trace names the failing row; -1 stands for the row with no class.
    SCOPED_TRACE(c.cls.value_or(-1));
    EXPECT_EQ(CardInfo::getCardQuality(c.cls), c.quality);
    EXPECT_EQ(CardInfo::getCardRealClass(c.cls), c.rank);
    // getQualityDesc takes a plain class number, so the row without a class skips the text check.
    if (c.cls) {
      EXPECT_EQ(DocHelper::getQualityDesc(*c.cls), c.desc);
    }
  }
  // Blue gives 4, the class at which the table above enters blue with rank 0. A quality outside
  // the ladder falls back to 1.
  EXPECT_EQ(CardInfo::getTotalClassByQuality(Q::BULE), 4);
  EXPECT_EQ(CardInfo::getTotalClassByQuality(9), 1);
}

// The rows come in pairs around each boundary. The skill level cap follows the hero level less an
// amount that depends on the slot: slot 3 at hero level 25 stops at 5, slot 4 at level 80 stops at
// 40, and slot 1 at level 10 stops at 10. Class decides the lock: slot 3 is still closed at class
// 3 and open at 4, slot 4 is closed at 6 and open at 7.
TEST(SkillSlots, LockedThenLevelLimitThenNormal) {
  struct Case {
    int slot, heroLv, skillLv, cls, state;
  };
  const Case cases[] = {{3, 25, 5, 4, SS::LvLimit},  {3, 25, 4, 4, SS::Normal},
                        {1, 10, 10, 1, SS::LvLimit}, {1, 10, 9, 1, SS::Normal},
                        {3, 60, 1, 3, SS::Locked},   {2, 60, 1, 3, SS::Normal},
                        {2, 60, 1, 1, SS::Locked},   {4, 80, 40, 7, SS::LvLimit},
                        {4, 80, 39, 7, SS::Normal},  {4, 80, 1, 6, SS::Locked}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + "/" + std::to_string(c.heroLv) + "/" +
                 std::to_string(c.skillLv));
    EXPECT_EQ(CardInfo::getSkillState(c.slot, c.heroLv, c.skillLv, c.cls), c.state);
  }
}

TEST_F(Rules, BondsByClassAndLineUp) {
  // 101020's bonds: 103025 (Crit), 102020 (PhyAtt), 101130 (PhyDef).
  login(json::array({ownedHero(101020, 3, 40, 7), ownedHero(102020, 1, 10, 1)}));
  // The line-up holds 103025, which is not among the owned heroes, and leaves out 102020, which
  // is. This separates being fielded from being owned in the checks that follow.
  Data::PlayHeroList = json::array({101020, 103025});
  auto locked = CardInfo::getRelationInfo(101020, 6);
  ASSERT_EQ(locked.size(), 3u);
  // Class 6 is one short of purple, so even the bond with the fielded 103025 stays locked.
  for (const auto& b : locked) EXPECT_EQ(b.State, RS::Locked);
  auto bonds = CardInfo::getRelationInfo(101020, 7);
  EXPECT_EQ(bonds[0].Rid, 103025);
  EXPECT_EQ(bonds[0].State, RS::Active);
  EXPECT_EQ(bonds[0].AttrField, "Crit");
  EXPECT_EQ(bonds[0].Value, 1);  // plain purple takes the first value
  // Owning 102020 is not enough; the bond needs it in the line-up.
  EXPECT_EQ(bonds[1].State, RS::Inactive);
  EXPECT_EQ(CardInfo::getRelationInfo(101020, 8)[1].Value, 4);
  // A hero without bonds gives an empty list, not locked entries.
  EXPECT_TRUE(CardInfo::getRelationInfo(150301, 7).empty());

  auto owned = CardInfo::getRelateWithInfo(101020, 7, 102020);
  EXPECT_EQ(owned.State, RS::Inactive);
  EXPECT_EQ(owned.StateDes, "未与唐僧同时上阵");
  ASSERT_EQ(owned.Des.size(), 4u);
  EXPECT_EQ(owned.Des[0], "英雄紫色+1，物攻增加2%");
  EXPECT_EQ(owned.Des[3], "英雄紫色+4，物攻增加12%");
  // The state tells an owned but unfielded partner from one the player does not have, and the text
  // for the latter gains a second line after the newline.
  auto absent = CardInfo::getRelateWithInfo(101020, 7, 101130);  // open, not owned
  EXPECT_EQ(absent.State, RS::UnOwn);
  EXPECT_EQ(absent.StateDes, "未与猪八戒同时上阵\n您还没有这个英雄，快去收集吧！");
  // Only the line-up changes here; the same query now turns from Inactive to Active.
  Data::PlayHeroList = json::array({101020, 102020});
  EXPECT_EQ(CardInfo::getRelateWithInfo(101020, 7, 102020).State, RS::Active);
  EXPECT_EQ(CardInfo::getRelateWithInfo(101020, 7, 102020).StateDes, "已激活");
  // Both heroes are fielded at this point, so this shows that the class condition is tested ahead
  // of the line-up.
  EXPECT_EQ(CardInfo::getRelateWithInfo(101020, 6, 102020).StateDes, "英雄还未升级到紫");
  EXPECT_TRUE(DocHelper::getRelateWithInfo(101020, 104010).Des.empty());  // no such bond
}

// The flag chooses between summoning (true) and raising the star (false), which have different
// costs and different upper ends. -1 means the step does not exist, so callers must test for it
// before comparing it with a soul count.
TEST_F(Rules, SoulNeeds) {
  EXPECT_EQ(CardInfo::getNeedSoulNum(1, true), 10);
  EXPECT_EQ(CardInfo::getNeedSoulNum(std::nullopt, false), 20);
  EXPECT_EQ(CardInfo::getNeedSoulNum(3, true), 80);
  EXPECT_EQ(CardInfo::getNeedSoulNum(4, true), -1);  // cannot be summoned at star 4
  EXPECT_EQ(CardInfo::getNeedSoulNum(4, false), 150);
  EXPECT_EQ(CardInfo::getNeedSoulNum(5, false), -1);  // the top star
  EXPECT_EQ(CardInfo::getNeedSoulNum(6, false), -1);
  // The summon cost comes from the hero's starting star: star 3 gives the same 80 as
  // getNeedSoulNum(3, true) above.
  EXPECT_EQ(CardInfo::getSummonNeedSoul(101020), 80);  // starts at star 3
  EXPECT_EQ(CardInfo::getSummonNeedSoul(101070), 30);
  EXPECT_EQ(CardInfo::getSummonNeedSoul(150301), -1);  // no HeroES row
  EXPECT_EQ(CardInfo::getHeroBaseStar(150301), 0);
  login(json::array({ownedHero(101020, 3, 40, 7)}));
  // A soul takes its quality from the owned hero's current class, here 7, so the login must come
  // first. A hero the player does not own counts as white.
  EXPECT_EQ(CardInfo::getSoulQuality(101020), Q::PURPLE);
  EXPECT_EQ(CardInfo::getSoulQuality(101030), Q::WHITE);
}

TEST_F(Rules, LevelsAndCaps) {
  EXPECT_EQ(CardInfo::upLvExp(1), 25);
  // 80 is the last hero level, so there is no next step to pay for; levels beyond it answer the
  // same way.
  EXPECT_EQ(CardInfo::upLvExp(80), -1);
  EXPECT_EQ(CardInfo::upLvExp(81), -1);
  Data::setUserList({{"Level", 1}});
  // The hero cap is looked up by player level: level 1 allows heroes up to 10. The experience
  // limit is then the cost of leaving that capped level, upLvExp(10).
  EXPECT_EQ(CardInfo::getHeroLvLimit(), 10);
  EXPECT_EQ(CardInfo::getheroExpLimit(), CardInfo::upLvExp(10));
  player().m_lv = 80;
  EXPECT_EQ(CardInfo::getHeroLvLimit(), 80);
  EXPECT_EQ(CardInfo::getheroExpLimit(), -1);  // at the top nothing more is held
  player().m_lv = 0;
  EXPECT_EQ(CardInfo::getHeroLvLimit(), 0);  // no row: the player's own level
  EXPECT_EQ(CardInfo::upPlayerLvExp(999), -1);
  EXPECT_EQ(CardInfo::upEnchantLvExp(3, 2), 500);
  // For a first argument of 3, the steps end before 3, and -1 marks the end.
  EXPECT_EQ(CardInfo::upEnchantLvExp(3, 3), -1);
  EXPECT_EQ(CardInfo::upTalismanLvExp(2), 60);
  // Past its last level the talisman lookup returns the LvLimitExp constant, unlike the -1 of the
  // hero and player lookups.
  EXPECT_EQ(CardInfo::upTalismanLvExp(31), Constant::LvLimitExp);
  EXPECT_EQ(CardInfo::getMaxVIPLv(), 15);
}

TEST_F(Rules, EquipmentStates) {
  // The two piece counts sit on either side of a need of 10: 31000800 has exactly enough and
  // 31001400 is one short.
  player().setPackage(json::array(
      {{{"Id", 301010}, {"c", 1}}, {{"Id", 31000800}, {"c", 10}}, {{"Id", 31001400}, {"c", 9}}}));
  // The optional second argument is the hero level to test against. A held item can be worn only
  // if that level reaches its requirement.
  EXPECT_EQ(CardInfo::getEquipState(301010, 1), ES::CanEquip);
  EXPECT_EQ(CardInfo::getEquipState(302020, 1), ES::UnOwn);  // no recipe, none held
  player().setPackageItemNum(302020, 1);
  EXPECT_EQ(CardInfo::getEquipState(302020, 9), ES::UnEquip);  // needs level 10
  // Without a hero level, a held item reports UnEquip.
  EXPECT_EQ(CardInfo::getEquipState(302020), ES::UnEquip);
  EXPECT_EQ(CardInfo::getEquipState(302020, 10), ES::CanEquip);
  EXPECT_EQ(CardInfo::getEquipState(310008), ES::ToSynthesis);  // Esp 10, 10 pieces
  EXPECT_EQ(CardInfo::getEquipState(310014), ES::UnOwn);        // 9 of 10
  // 锁子甲 needs 夜行衣 once and 幌金绳 twice.
  EXPECT_EQ(CardInfo::getEquipState(301062), ES::UnOwn);
  // One rope leaves the recipe short, since the repeated entry has to be met twice. The second one
  // completes it.
  player().setPackageItemNum(301020, 1);
  EXPECT_FALSE(CardInfo::isSynthesisEnable(301062));
  player().setPackageItemNum(301020, 2);
  EXPECT_TRUE(CardInfo::isSynthesisEnable(301062));
  EXPECT_EQ(CardInfo::getEquipState(301062), ES::ToSynthesis);
  // Two units would need two 301010 and four 301020, and the bag holds one and two.
  EXPECT_FALSE(CardInfo::isSynthesisEnable(301062, 2));
  EXPECT_FALSE(CardInfo::isSynthesisEnable(301010));  // a leaf has no recipe

  auto tree = CardInfo::getSynthesisMaterial(301062);
  EXPECT_EQ(tree.Num, 1);
  // ASSERT stops the test here if the tree has no materials, before the next line dereferences the
  // optional.
  ASSERT_TRUE(tree.Material.has_value());
  EXPECT_EQ(tree.Material->at(301020).Num, 2);
  EXPECT_FALSE(tree.Material->at(301020).Material.has_value());
  auto pieces = CardInfo::getSynthesisMaterial(310008, 3);
  // The requested count stays on the root. The child still says 10, the need for one unit, not 30,
  // so a caller wanting the total must multiply.
  EXPECT_EQ(pieces.Num, 3);
  EXPECT_EQ(pieces.Material->at(31000800).Num, 10);

  EXPECT_EQ(CardInfo::getEquipPieceSynthRequire(31000800), 10);
  // An id with no piece recipe gives an empty optional, not zero.
  EXPECT_FALSE(CardInfo::getEquipPieceSynthRequire(30101000).has_value());
  // The type is read from the name text alone; both names end in the same piece suffix, and 图纸 is
  // what sets the blueprint apart.
  EXPECT_EQ(CardInfo::getEquipPieceTypeByName("法杖图纸(碎片)"),
            Constant::EquipPieceType::BlueprintPiece);
  EXPECT_EQ(CardInfo::getEquipPieceTypeByName("夜行衣(碎片)"),
            Constant::EquipPieceType::EquipPiece);
}

TEST_F(Rules, RefineMaterialExp) {
  EXPECT_EQ(CardInfo::getMaterailEnchExp(200201, 1), 60);  // a refine stone's Effect
  EXPECT_EQ(CardInfo::getMaterailEnchExp(200300, 1), 0);   // a prop without Effect
  EXPECT_EQ(CardInfo::getMaterailEnchExp(301010, 1), 5);   // EncExp
  // Pieces share one constant value instead of having their own.
  EXPECT_EQ(CardInfo::getMaterailEnchExp(31000800, 1), Constant::PieceEnchExp);
  EXPECT_EQ(CardInfo::getMaterailEnchExp(460100, 3), 30);
  // A hero id is not refining material and yields 0.
  EXPECT_EQ(CardInfo::getMaterailEnchExp(103020, 1), 0);
}

TEST_F(Rules, EquipmentAttributeLines) {
  using conf::Milli;
  auto plain = CardInfo::getEquipAttrComponent(310026);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0].AttrField, "BodyStep");  // a primary first
  EXPECT_EQ(plain[1].AttrField, "MagDef");
  EXPECT_FALSE(plain[0].Extra.has_value());
  auto refined = CardInfo::getEquipAttrComponent(310026, 2);
  // Base remains the unrefined value at refine level 2, and Extra holds only the gain, so a total
  // is Base plus Extra: 4 + 3 = 7.
  EXPECT_EQ(refined[0].Base, Milli::whole(4));
  EXPECT_EQ(refined[0].Extra, Milli::whole(3));   // 7 - 4
  EXPECT_EQ(refined[1].Extra, Milli::whole(12));  // 32 - 20
  // The values 1 to 4 follow the input order, so the result shows that the order depends on the
  // attribute's key, not on its amount or place in the input.
  auto sorted = CardInfo::getSortedAttrList({{"Live", Milli::whole(1)},
                                             {"Vitality", Milli::whole(2)},
                                             {"Body", Milli::whole(3)},
                                             {"Dodge", Milli::whole(4)}});
  std::vector<std::string> keys;
  for (const auto& l : sorted) keys.push_back(l.AttrField);
  EXPECT_EQ(keys, (std::vector<std::string>{"Body", "Vitality", "Dodge", "Live"}));
  EXPECT_TRUE(CardInfo::getSortedAttrList({}).empty());
}

TEST_F(Rules, DropWaysAndStageAvailability) {
  // Normal progress stands at 2-3 and elite progress at 1-5. So normal 1-4 and elite 1-2 are open,
  // while normal 2-9 and elite 2-3 lie ahead.
  Data::setUserList({{"MaxIns", 2}, {"MaxClass", 3}, {"MaxJIns", 1}, {"MaxJClass", 5}});
  // 官帽: normal 1-4 and 2-9, elite 1-2 and 2-3.
  auto ways = CardInfo::getEquipAcquireChannel(301000);
  // Each entry is chapter, level, elite flag and open flag. The expected order is by chapter, with
  // the normal stage before the elite one.
  std::vector<CardInfo::AcquireEntry> expected{
      {1, 4, false, true}, {1, 2, true, true}, {2, 9, false, false}, {2, 3, true, false}};
  EXPECT_EQ(ways.Acquire, expected);
  EXPECT_TRUE(ways.Special.empty());
  auto beast = CardInfo::getEquipAcquireChannel(31000800);
  EXPECT_TRUE(beast.Acquire.empty());
  EXPECT_EQ(beast.Adventure.size(), 2u);
  // An id with no drop row gives empty lists.
  EXPECT_TRUE(CardInfo::getEquipAcquireChannel(1).Acquire.empty());

  player().m_maxChapter = 3;
  player().m_maxLevel = 4;
  // The stage right after the furthest one cleared is open too: with progress at 3-4, 3-5 can be
  // played and 3-6 cannot. Earlier chapters are open whatever the level.
  EXPECT_TRUE(CardInfo::isInstanceAvaliable(3, 5, false));
  EXPECT_FALSE(CardInfo::isInstanceAvaliable(3, 6, false));
  EXPECT_TRUE(CardInfo::isInstanceAvaliable(2, 10, false));
  EXPECT_FALSE(CardInfo::isInstanceAvaliable(4, 1, false));
}

TEST_F(Rules, TalismanLines) {
  TalismanData t = TalismanData::fromRecord({{"uq", 1}, {"Id", 460100}, {"l", 14}, {"c", 1}});
  // Growth counts the levels above the first, 13 here: Strength is 1 + 13 = 14, and Vitality is 20
  // + 2.1 * 13 = 47.3, which becomes the whole number 47. Collecting into a map keeps the check
  // independent of the order of the lines.
  auto attrs = CardInfo::getTalismanBasicAttr(t);
  std::map<std::string, std::int64_t> byKey;
  for (const auto& a : attrs) byKey[a.AttrField] = a.Value;
  // Colour 1: Strength 1 + 1/level, BodyStep 1 + 1/level, Vitality 20 + 2.1/level; level 14.
  EXPECT_EQ(byKey, (std::map<std::string, std::int64_t>{
                       {"BodyStep", 14}, {"Strength", 14}, {"Vitality", 47}}));
  // A level passed in replaces the talisman's own 14, so only the starting value is left.
  EXPECT_EQ(CardInfo::getTalismanBasicAttr(t, 1)[0].Value, 1);

  auto lines = CardInfo::getTalismanExtraAttrDesc(t);
  ASSERT_EQ(lines.size(), 5u);
  // Every line is returned, reached or not, and isLocked tells them apart. Level 14 has passed the
  // first two unlock levels but not the third.
  EXPECT_FALSE(lines[0].isLocked);
  EXPECT_FALSE(lines[1].isLocked);
  EXPECT_TRUE(lines[2].isLocked);
  EXPECT_TRUE(lines[4].isLocked);
  EXPECT_EQ(lines[0].Desc, "5级:法攻+20");
  EXPECT_EQ(lines[4].Desc, "30级:英雄技能等级+1级");
  // The s field joins a hero id and a skill slot. With it, the generic skill line names that hero
  // and skill, the same name getSkillName(101020, 3) gives. Level 30 exactly meets the last line's
  // requirement.
  TalismanData merged =
      TalismanData::fromRecord({{"uq", 2}, {"Id", 460100}, {"l", 30}, {"c", 1}, {"s", "101020_3"}});
  auto mergedLines = CardInfo::getTalismanExtraAttrDesc(merged);
  EXPECT_EQ(mergedLines[4].Desc, "30级:孙悟空的火眼金睛技能等级+1级");
  EXPECT_FALSE(mergedLines[4].isLocked);
  EXPECT_TRUE(CardInfo::getTalismanExtraAttrDesc(TalismanData{}).empty());
}

TEST_F(Rules, FeatureGatesAndOtherFacts) {
  // 24 and 25 bracket the gate and show that the required level itself is enough.
  player().m_lv = 24;
  EXPECT_FALSE(CardInfo::isFuncAvailable(Constant::Func::Adventure));
  player().m_lv = 25;
  EXPECT_TRUE(CardInfo::isFuncAvailable(Constant::Func::Adventure));
  EXPECT_TRUE(CardInfo::isFuncAvailable(99));  // no row: level 0
  EXPECT_TRUE(CardInfo::getVIPPrivilege(99).empty());
  EXPECT_FALSE(CardInfo::getVIPPrivilege(1).empty());
  EXPECT_FALSE(CardInfo::getTaskInfo(1, true).has_value());
  EXPECT_EQ(CardInfo::getTaskInfo(605000, true)->Icon, "RestorePro.png");
  EXPECT_EQ(CardInfo::getSkillName(101020, 3), "火眼金睛");
  EXPECT_EQ(CardInfo::getSkillName(101020, 9), "");
  // Comparing with the table row keeps this check valid when the description text is edited.
  EXPECT_EQ(CardInfo::getHeroDesc(103020), conf::HeroES::record(103020)->Des);
  // The result is a variant; a false last argument selects the ordinary campaign stage type.
  EXPECT_TRUE(std::holds_alternative<conf::CampaignStage>(CardInfo::getInstanceInfo(1, 2, false)));
}

TEST_F(Rules, FramesCornersAndPictures) {
  const std::string common = "res/resource/images/ui/common/";
  EXPECT_EQ(CardInfo::getItemIconFrame(103020), std::string(Constant::ResName::HeroIconBg));
  // Souls and pieces borrow the frame of what they build, while an id that matches nothing, such
  // as 12 below, gets frame 1.
  EXPECT_EQ(CardInfo::getItemIconFrame(10302000), common + "icon_frame_4.png");  // a soul
  EXPECT_EQ(CardInfo::getItemIconFrame(30202000), common + "icon_frame_2.png");  // its equipment's
  EXPECT_EQ(CardInfo::getItemIconFrame(4601004), common + "icon_frame_1.png");
  EXPECT_EQ(CardInfo::getItemIconFrame(200202), common + "icon_frame_4.png");
  EXPECT_EQ(CardInfo::getItemIconFrame(460100), common + "icon_frame_1.png");
  EXPECT_EQ(CardInfo::getItemIconFrame(12), common + "icon_frame_1.png");
  EXPECT_EQ(CardInfo::getPieceCorner(4601004), common + "talisman_piece_corner_4.png");
  EXPECT_EQ(CardInfo::getPieceCorner(10302000), common + "soul_corner_4.png");
  EXPECT_EQ(CardInfo::getPieceCorner(30202000), common + "piece_corner_2.png");
  // Corners mark pieces and souls only; the finished equipment has none.
  EXPECT_FALSE(CardInfo::getPieceCorner(302020).has_value());
  // A missing quality and 0 both use the first frame, so no name is built with a number 0.
  EXPECT_EQ(CardInfo::getHeroNameFrame(std::nullopt), common + "hero_name_frame_1.png");
  EXPECT_EQ(CardInfo::getHeroNameFrame(0), common + "hero_name_frame_1.png");
  EXPECT_EQ(CardInfo::getHeroNameFrame(5), common + "hero_name_frame_5.png");
  EXPECT_EQ(CardInfo::getHeroIconLightBg(std::nullopt), common + "icon_light_bg_1.png");
  EXPECT_EQ(CardInfo::getTextColorByQuality(3), Constant::COLOR::BLUE);
  EXPECT_EQ(CardInfo::getTextColorByQuality(8), Constant::COLOR::WHITE);
  EXPECT_EQ(CardInfo::getCardBigPicName(460100), "res/resource/images/big/talisman/s_460100.png");
  EXPECT_FALSE(CardInfo::getCardBigPicName(103020).has_value());
  EXPECT_EQ(CardInfo::getSkillPicByIdx(101020, 2), "s_101020_2.png");
  EXPECT_EQ(CardInfo::getHeroActDataName(101020), "battle/act/101020/skeleton.json");
  EXPECT_EQ(CardInfo::getTalismanSynthParticle(460100).ParticeBg,
            "res/resource/images/particle/460100_particle_bg.plist");
  // An unknown id still gets a usable path, the whole picture of hero 103020.
  EXPECT_EQ(CardInfo::getCardWholePicName(999999), "res/resource/images/whole/w_103020.png");
}

TEST_F(Rules, IconNamesFallBackToTheLockedIcon) {
  // SET_MODE is global and outlives this test, so it is saved here and put back on the last line.
  // The checks between are EXPECTs, which carry on after a failure; an ASSERT would return before
  // the restore.
  const int mode = config::SET_MODE;
  const std::string lockedPath(Constant::ResName::LOCKED_ICON);
  config::SET_MODE = 2;
  std::string name = CardInfo::getCardIconName(123);
  // Mode 2 may answer with either the bare file name or the full path, so both are accepted.
  EXPECT_TRUE(name == "locked.png" || name == lockedPath) << name;
  // A soul shows its hero's icon.
  EXPECT_EQ(CardInfo::getCardIconName(10302000), CardInfo::getCardIconName(103020));
  config::SET_MODE = 0;
  EXPECT_EQ(CardInfo::getCardIconName(123), lockedPath);
  // getCardIconNames gives the bare file name even in mode 0, where getCardIconName gives the
  // path.
  EXPECT_EQ(CardInfo::getCardIconNames(123), "locked.png");
  config::SET_MODE = mode;
}

TEST(Texts, CatalogueTemplates) {
  // This test has no fixture, so it creates its own world, which must stay in scope for the
  // lookups below.
  gametest::RuntimeWorld world;
  EXPECT_EQ(DocHelper::getRequireLvDoc(30), "等级需要：30");
  EXPECT_EQ(DocHelper::getSkillLockedDesc(3), "进阶到蓝色后解锁");
  // The named qualities agree with the SkillSlots rows: slot 3 opens at class 4, the first blue,
  // and slot 4 at class 7, the first purple.
  EXPECT_EQ(DocHelper::getSkillLockedDesc(4), "进阶到紫色后解锁");
  EXPECT_EQ(DocHelper::getRelationUnLockCondDesc(), "进阶到紫色可以获得英雄羁绊技能");
  EXPECT_EQ(DocHelper::getAttrDesc("UpCrue"), "治疗成效");
  EXPECT_EQ(DocHelper::getAttrDesc("Nothing"), "");
  EXPECT_EQ(DocHelper::getEnchantDesc(3), "3星精炼");
  // A star count outside the known range reads as unrefined.
  EXPECT_EQ(DocHelper::getEnchantDesc(6), "未精炼");
  EXPECT_EQ(DocHelper::getChapterName(2, false), "长安城");
  EXPECT_EQ(DocHelper::getChapterName(1, true), "噩梦・珞珈山");
  // The third argument selects another set of chapter names, so chapter 2 reads differently from
  // the line above it.
  EXPECT_EQ(DocHelper::getChapterName(2, true, 2), "洞天福地之福星高照");
  EXPECT_EQ(DocHelper::getChapterName(40, false), "");
  EXPECT_EQ(DocHelper::getExpPropEffectDesc(200012), "英雄使用获得100经验");
  // A prop without an Effect value still fills the template, with 0, whereas an unknown skill,
  // chapter or attribute gives an empty string.
  EXPECT_EQ(DocHelper::getExpPropEffectDesc(200300), "英雄使用获得0经验");
  EXPECT_EQ(DocHelper::getSkillDesc(101020, 1), "对敌方全体造成物理伤害。");
  EXPECT_EQ(DocHelper::getSkillDesc(150301, 1), "");
  EXPECT_FALSE(DocHelper::getVIPPrivilegeDoc().empty());
}

}  // namespace
