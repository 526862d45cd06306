// The card catalogue: kinds by id range, row lookups of every kind, piece cards, shared rows
// against copies, the seed lists, and the table reads of ConfigReader.
#include <gtest/gtest.h>

#include <string>

#include "common/ConfigReader.h"
#include "common/PieceCard.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/Tools.h"
#include "conf/Constant.h"
#include "tests/game/model/ModelWorld.h"

namespace {

using namespace modeltest;
namespace CT = Constant::CardType;
namespace CS = Constant::CardSubType;

// The kind of record a looked-up row really holds, which can differ from the kind its id range
// suggests.
enum class Row { Empty, Hero, Monster, Equip, Prop, Talisman, Piece };

// Asks each accessor in turn and takes the first that yields a record. A row that answers to none
// of them counts as Empty.
Row rowKind(const CardRow& r) {
  if (r.hero()) return Row::Hero;
  if (r.monster()) return Row::Monster;
  if (r.equip()) return Row::Equip;
  if (r.prop()) return Row::Prop;
  if (r.talisman()) return Row::Talisman;
  if (r.piece()) return Row::Piece;
  return Row::Empty;
}

// One id and star with everything expected of it. The kind, the subtype and the row are kept apart
// because they can disagree: 299999 is typed Equip by its range, yet its row is a Prop.
struct Lookup {
  int id;
  int star;
  int kind;     // by the id's range
  int subType;  // a piece by its whole card
  Row row;
  const char* name;  // "" for an empty row
};

// Adds nothing to ModelTest; it only gives these tests their own suite name.
class Catalogue : public ModelTest {};

TEST_F(Catalogue, LooksUpEveryIdRange) {
  const Lookup cases[] = {
      {99999, 1, CT::Error, CS::Error, Row::Empty, ""},
      {103020, 1, CT::Hero, CS::Hero, Row::Hero, "小龙女"},
      {103020, 6, CT::Hero, CS::Hero, Row::Empty, ""},  // no sixth star
      {150301, 2, CT::Monster, CS::Monster, Row::Monster, "草妖"},
      {150301, 0, CT::Monster, CS::Monster, Row::Empty, ""},
      {200010, 1, CT::Props, CS::Props, Row::Prop, "小经验丸"},
      {299997, 1, CT::Props, CS::Props, Row::Prop, "银币"},  // a currency
      {299994, 1, CT::Props, CS::Props, Row::Prop, "斗法币"},
      {299991, 1, CT::Props, CS::Props, Row::Empty, ""},        // a currency id without a row
      {299999, 1, CT::Equip, CS::Equip, Row::Prop, "魂魄"},     // typed Equip, held by Tool
      {301010, 3, CT::Equip, CS::Equip, Row::Equip, "夜行衣"},  // the star is ignored
      {460100, 4, CT::Talisman, CS::Talisman, Row::Talisman, "诛仙阵"},
      {460100, 5, CT::Talisman, CS::Talisman, Row::Empty, ""},
      {10302000, 1, CT::Piece, CS::HeroPiece, Row::Piece, "小龙女(魂魄)"},
      {30101000, 1, CT::Piece, CS::EquipPiece, Row::Piece, "夜行衣(碎片)"},
      {4601002, 1, CT::Piece, CS::TalismanPiece, Row::Piece, "诛仙阵碎片地"},
      {999990, 1, CT::Piece, CS::Error, Row::Piece, ""},  // its whole card 99999 is no card
  };
  for (const Lookup& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " star " + std::to_string(c.star));
    EXPECT_EQ(Tools::getCardTypeById(static_cast<int64_t>(c.id)), c.kind);
    EXPECT_EQ(CardInfo::getCardSubType(c.id), c.subType);
    CardRow row = cards().getCardRawInfo(c.id, c.star);
    EXPECT_EQ(rowKind(row), c.row);
    // An absent name is read as empty text, so this covers both an empty row and a row without a
    // name, such as the one for 999990.
    EXPECT_EQ(row.Name().value_or(""), c.name);
  }
}

TEST_F(Catalogue, StarAndColourRowsAreTheirOwn) {
  // With no star given, the lookup uses 1. For a talisman the same argument selects the colour, as
  // the two 460100 lines show.
  EXPECT_EQ(cards().getCardRawInfo(103020).hero()->HStar, 1);
  EXPECT_EQ(cards().getCardRawInfo(103020, 5).hero()->HStar, 5);
  EXPECT_EQ(cards().getCardRawInfo(460100, 4).Color(), 4);
  EXPECT_EQ(cards().getCardRawInfo(460100).Color(), 1);
  // This row's Gold is also the price of a hero piece, which getPiecePrice() and the soul card are
  // checked against below.
  EXPECT_EQ(cards().getCardRawInfo(299999).Gold(), 4000);
}

TEST_F(Catalogue, PieceIdsAndWholeCards) {
  // Hero and equipment pieces are the whole card's id times 100: 103020 becomes 10302000, and
  // dividing by 100 leads back.
  EXPECT_EQ(CardInfo::getPieceId(103020), 10302000);
  EXPECT_EQ(CardInfo::getWholeCardId(10302000), 103020);
  EXPECT_EQ(CardInfo::getWholeCardId(30101000), 301010);
  // Talisman pieces are numbered differently. 4601003 belongs to card 460100, and its last digit,
  // 3, says which piece it is.
  EXPECT_EQ(CardInfo::getWholeCardId(4601003), 460100);
  EXPECT_EQ(CardInfo::getTalismanPieceIdx(4601003), 3);
  EXPECT_EQ(CardInfo::getCardSubType(301010 * 100), CS::EquipPiece);
  EXPECT_EQ(CardInfo::getPiecePrice(), 4000);
}

TEST_F(Catalogue, PieceCardsOfEachKind) {
  const PieceCard& soul = cards().getPieceInfo(10302000);
  EXPECT_EQ(soul.Id, 10302000);
  // The catalogue describes the piece itself, so the count starts at 0 and says nothing about what
  // the player owns.
  EXPECT_EQ(soul.Num, 0);
  EXPECT_EQ(soul.Des, "集齐10个小龙女魂魄可召唤小龙女");
  EXPECT_EQ(soul.Gold, 4000);  // the price row 299999
  EXPECT_EQ(soul.Color, 1);

  const PieceCard& equip = cards().getPieceInfo(30101000);
  EXPECT_EQ(equip.Des, "夜行衣的碎片,可合成夜行衣");
  // Equipment and talisman pieces take their price from a constant, whereas a hero's piece takes
  // it from a table row.
  EXPECT_EQ(equip.Gold, Constant::EquipPiecePrice);
  EXPECT_EQ(equip.Color, 1);

  // 320018 锁子黄金甲: five three-byte characters keep the first two and the last two.
  const PieceCard& longName = cards().getPieceInfo(32001800);
  EXPECT_EQ(longName.Name, "锁子黄金甲(碎片)");
  EXPECT_EQ(longName.ShortName, "锁子金甲(碎片)");
  EXPECT_EQ(longName.Color, cards().getCardRawInfo(320018).Color().value());
  // For a piece, getCardName gives the shortened name, not the full one still held in Name.
  EXPECT_EQ(cards().getCardName(32001800), "锁子金甲(碎片)");

  const PieceCard& talisman = cards().getPieceInfo(4601002);
  // A talisman piece carries a name from its own row; it is not built by adding a suffix to the
  // whole card's name as for the hero and equipment pieces.
  EXPECT_EQ(talisman.Name, "诛仙阵碎片地");
  EXPECT_EQ(talisman.Des, "诛仙阵的碎片地,可合成诛仙阵");
  EXPECT_EQ(talisman.Gold, Constant::TalismanPiecePrice);
  EXPECT_EQ(talisman.Color, 1);

  // An id whose whole card does not exist still gives a card with its id and colour 1. Name and
  // price stay unset, so callers must check them before use.
  const PieceCard& stray = cards().getPieceInfo(999990);
  EXPECT_EQ(stray.Id, 999990);
  EXPECT_FALSE(stray.Name.has_value());
  EXPECT_FALSE(stray.Gold.has_value());
  EXPECT_EQ(stray.Color, 1);
}

// The limits count UTF-8 bytes, and each Chinese character here takes three, so a cut at a fixed
// byte could fall inside one and leave invalid text.
TEST(PieceNames, ShorteningCutsOnlyBetweenCharacters) {
  // Rule A: at most 12 bytes stay; else 6 bytes' worth of whole characters from each end.
  EXPECT_EQ(PieceCard::shortenA("黄金甲胄"), "黄金甲胄");      // 12 bytes
  // 15 bytes is over the limit of 12, so 锁子 and 金甲 stay, 6 bytes each, and the middle character
  // goes.
  EXPECT_EQ(PieceCard::shortenA("锁子黄金甲"), "锁子金甲");    // 15 bytes
  EXPECT_EQ(PieceCard::shortenA("ab锁子黄金甲"), "ab锁金甲");  // 子 would pass the 6 bytes
  // From the front, a and 锁 make 4 bytes and 子 would make 7; from the back, b and 甲 make 4 and 金
  // would make 7. Each end stops at 4, so only 8 bytes remain.
  EXPECT_EQ(PieceCard::shortenA("a锁子黄金甲b"), "a锁甲b");    // neither end splits a character
  // Rule B: the first 9 bytes, never half a character.
  EXPECT_EQ(PieceCard::shortenB("诛仙阵"), "诛仙阵");
  // Four characters are 12 bytes, and the first three fill the 9 exactly.
  EXPECT_EQ(PieceCard::shortenB("四字法宝"), "四字法");
  EXPECT_EQ(PieceCard::shortenB("ab四字法宝"), "ab四字");  // 2 + 3 + 3 bytes; 法 would pass 9
  EXPECT_EQ(PieceCard::shortenB(""), "");
}

TEST_F(Catalogue, CopiesAreTheCallersOwn) {
  // Both a plain field and an entry of the nested Attribute map are changed, so a copy that still
  // shared the map would show up in the checks on the raw row.
  CardConfig copy = cards().getCardInfoById(301010);
  std::get<conf::EquipRecord>(copy.row()).Name = "changed";
  std::get<conf::EquipRecord>(copy.row()).Attribute["Live"] = 999;
  CardRow shared = cards().getCardRawInfo(301010);
  EXPECT_EQ(shared.Name(), "夜行衣");
  EXPECT_EQ(shared.equip()->Attribute.at("Live"), 10);
  // The raw row of equipment is the table's own record; a hero's is the catalogue's copy.
  EXPECT_EQ(shared.equip(), conf::Equip::record(301010));
  EXPECT_NE(cards().getCardRawInfo(101020).hero(), conf::hero::row(101020, 1));
  // Three names for one table, so a change made through one is seen through the others.
  EXPECT_EQ(&cards().m_heroConfig, &cards().m_cardConfig);
  EXPECT_EQ(&cards().m_hero_monsterConfig, &cards().m_cardConfig);
}

TEST_F(Catalogue, NamesAndDescriptionsByKind) {
  EXPECT_EQ(cards().getCardName(103020), "小龙女");
  // An id that matches no card gives empty text instead of an error.
  EXPECT_EQ(cards().getCardName(12345), "");
  EXPECT_EQ(cards().getCardDesc(150301), "");  // monsters give nothing
  EXPECT_EQ(cards().getCardDesc(460100), "上古四剑布成的杀阵，适合法术英雄佩戴");
  EXPECT_EQ(cards().getCardDesc(301000), "白色装备，可提升护身。");
  EXPECT_EQ(cards().getCardDesc(200010), "英雄使用后获得10点经验");
  EXPECT_EQ(cards().getCardDesc(10302000), "集齐10个小龙女魂魄可召唤小龙女");
  // Hero texts come from the HeroES table and not from the hero row itself.
  EXPECT_EQ(cards().getCardDesc(103020), conf::HeroES::record(103020)->Des);
}

TEST_F(Catalogue, SeedListsAndCaches) {
  // The item list covers equipment and props, including currencies, but neither heroes nor
  // talismans, which have their own lists.
  auto items = cards().getAllItemList();
  EXPECT_TRUE(items.count(301010));
  EXPECT_TRUE(items.count(299997));  // pseudo-items included
  EXPECT_TRUE(items.count(299999));
  EXPECT_FALSE(items.count(103020));
  EXPECT_FALSE(items.count(460100));

  auto heroes = cards().getAllheroList();
  EXPECT_EQ(heroes.size(), 32u);  // the four beasts are not open to the player
  EXPECT_FALSE(heroes.count(105130));
  // The list holds one row per hero, and the one for 101020 is its first star.
  EXPECT_EQ(heroes.at(101020).HStar, 1);

  auto talismans = cards().getAllTalisman();
  ASSERT_EQ(talismans.size(), 4u);
  EXPECT_EQ(talismans.front().Id, 460100);
  EXPECT_EQ(talismans.front().Color, 1);
  auto pieces = cards().getAllTalismanPiece();
  // Four talismans with four pieces each make 16, listed talisman by talisman: index 3 is the last
  // piece of the first, and index 4 opens the second.
  ASSERT_EQ(pieces.size(), 16u);
  EXPECT_EQ(pieces[0].Id, 4601001);
  EXPECT_EQ(pieces[3].Id, 4601004);
  EXPECT_EQ(pieces[4].Id, 4602001);
  EXPECT_EQ(cards().getDefaultTalisman()->Id, 460100);
  EXPECT_EQ(cards().getDefaultTalismanPiece()->Id, 4601001);

  auto ids = cards().getExpPropIds();
  // Sorted first, so the test does not depend on the order in which the ids are returned.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{200010, 200011, 200012, 200013, 200014, 200015}));
}

TEST_F(Catalogue, HeroEquipmentByClass) {
  EXPECT_EQ(cards().getHeroEquip(101020, 1),
            (std::vector<int>{301010, 301020, 301024, 301030, 301054, 301061}));
  // A class without a row and an id that is no hero both give an empty list, so callers need no
  // separate check.
  EXPECT_TRUE(cards().getHeroEquip(101020, 10).empty());
  EXPECT_TRUE(cards().getHeroEquip(150301, 1).empty());
}

TEST_F(Catalogue, DestroyingBuildsAFreshCatalogue) {
  // Looking up a piece stores it in m_pieceConfig, which gives the test something that must be
  // gone after the catalogue is rebuilt.
  cards().getPieceInfo(10302000);
  EXPECT_EQ(cards().m_pieceConfig.size(), 1u);
  // cards() asks for the instance on each call, so the lines below reach the new catalogue. A
  // reference kept from before this call would no longer be valid.
  CardFactory::destroyInstance();
  EXPECT_TRUE(cards().m_pieceConfig.empty());
  // The card table is already filled in the new instance, while the piece table fills only as
  // pieces are looked up.
  EXPECT_FALSE(cards().m_cardConfig.empty());
}

TEST_F(Catalogue, ConfigReaderDefaults) {
  EXPECT_EQ(ConfigReader::getSkillInfo(101020, 1)->Sname, "七十二变");
  EXPECT_FALSE(ConfigReader::getSkillInfo(101020, 7).has_value());
  // An enchant step that does not exist is returned as a record with -1 in both fields, not as an
  // empty optional like the other lookups, so callers must test for -1.
  conf::EnchantStep none = ConfigReader::getEnchantInfo(0, 1);
  EXPECT_EQ(none.Exp, -1);
  EXPECT_EQ(none.Price, -1);
  EXPECT_EQ(ConfigReader::getEnchantInfo(1, 4).Exp, 1100);

  // 101020's second bond: PhyAtt 2, 4, 7, 12 with 102020; real class 2 takes the third value.
  auto bonds = ConfigReader::getRelationInfo(101020, 2);
  // Checked as an assertion because the lines below index into the list.
  ASSERT_EQ(bonds.size(), 3u);
  EXPECT_EQ(bonds[1].Rid, 102020);
  EXPECT_EQ(bonds[1].AttrField, "PhyAtt");
  EXPECT_EQ(bonds[1].Value, 7);
  // Class 9 is past the four values of a bond. The bond is still listed, but its Value is unset.
  EXPECT_FALSE(ConfigReader::getRelationInfo(101020, 9)[0].Value.has_value());
  EXPECT_TRUE(ConfigReader::getRelationInfo(150301, 0).empty());

  EXPECT_EQ(ConfigReader::getHeroDesc(999), "");
  // For a hero's piece this gives the row of the hero it belongs to, hence 103020. An equipment
  // piece has none here.
  EXPECT_EQ(ConfigReader::getPieceInfo(10302000)->Id, 103020);
  EXPECT_EQ(ConfigReader::getPieceInfo(30101000), nullptr);
  EXPECT_FALSE(ConfigReader::getEquipInfo(1).has_value());
  EXPECT_FALSE(ConfigReader::getTaskInfo(605000, false).has_value());  // a daily id
  // The flag chooses the daily table. Icon is the bare name as the table has it;
  // DataParser::parseTask adds the .png.
  EXPECT_EQ(ConfigReader::getTaskInfo(605000, true)->Icon, "RestorePro");
  EXPECT_EQ(ConfigReader::getHeroExpInfo(1)->HExp, 25);
  EXPECT_EQ(ConfigReader::getHeroExpInfo(81), nullptr);
  EXPECT_FALSE(ConfigReader::getChapterInfo(99, false).has_value());

  // The result is a variant, so the type held tells which table answered: a campaign stage here, a
  // dungeon stage below, and monostate when no stage matches.
  auto stage = ConfigReader::getInstanceInfo(1, 1, false);
  ASSERT_TRUE(std::holds_alternative<conf::CampaignStage>(stage));
  auto dungeon = ConfigReader::getInstanceInfo(1, 2, true, 2);  // the family wins over the flag
  EXPECT_TRUE(std::holds_alternative<conf::DongTianStage>(dungeon));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(ConfigReader::getInstanceInfo(99, 1, false)));
}

}  // namespace
