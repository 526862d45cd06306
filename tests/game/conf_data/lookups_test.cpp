// Lookups of the rows the game ships as its fixed data, a handful per table.
#include <gtest/gtest.h>

#include <string>

#include "ShippedTables.h"
#include "conf/DongTian.h"
#include "conf/DongTianName.h"
#include "conf/Enchant.h"
#include "conf/Equip.h"
#include "conf/HeroES.h"
#include "conf/HeroR.h"
#include "conf/HeroS.h"
#include "conf/HeroSoul.h"
#include "conf/Instance.h"
#include "conf/InstanceJ.h"
#include "conf/InstanceJName.h"
#include "conf/InstanceName.h"
#include "conf/QiYu.h"
#include "conf/QiYuName.h"
#include "conf/hero.h"
#include "conf/monster.h"
#include "conf/monsterS.h"

namespace {

using Lookups = ShippedTables;

TEST_F(Lookups, HeroStarRows) {
  // The growth numbers s, b and v are kept as decimal text and go through milli() before the
  // comparison, so the expected values are written the way a reader knows them.
  struct Case {
    int id, star;
    const char* name;
    int pos, type;
    const char* s;
    const char* b;
    const char* v;
  };
  const Case cases[] = {
      {103020, 1, "小龙女", 1, 2, "2.4", "2.4", "1.2"},
      {103020, 3, "小龙女", 1, 2, "4.6", "5.2", "3.2"},
      {103020, 5, "小龙女", 1, 2, "7.6", "10", "5.8"},
      {103025, 2, "至尊宝", 2, 2, "3.2", "3.6", "2.2"},
      {103025, 5, "至尊宝", 2, 2, "7.7", "10.2", "5.8"},
  };
  for (const auto& c : cases) {
    const auto* r = conf::hero::row(c.id, c.star);
    // The checks below read through r, so a missing row has to end the test here instead of being
    // dereferenced.
    ASSERT_NE(r, nullptr) << c.id << " star " << c.star;
    EXPECT_EQ(r->Name, c.name);
    EXPECT_EQ(r->HStar, c.star);
    EXPECT_EQ(r->HOpen, 1);
    EXPECT_EQ(r->HPosition, c.pos);
    EXPECT_EQ(r->HType, c.type);
    EXPECT_EQ(r->SValue, milli(c.s));
    EXPECT_EQ(r->BValue, milli(c.b));
    EXPECT_EQ(r->VValue, milli(c.v));
    // IsBoss must be absent from a hero row, which is stricter than being 0.
    EXPECT_FALSE(r->IsBoss.has_value());
  }
  // One star per hero is enough for the base values, because the star row test in the invariants
  // holds Strength, Live, PhyAtt, MagDef and Speed equal across stars.
  const auto* xl = conf::hero::row(103020, 4);
  EXPECT_EQ(xl->Strength, conf::Milli::whole(19));
  EXPECT_EQ(xl->BodyStep, conf::Milli::whole(21));
  EXPECT_EQ(xl->Vitality, conf::Milli::whole(11));
  EXPECT_EQ(xl->Live, conf::Milli::whole(830));
  EXPECT_EQ(xl->PhyAtt, conf::Milli::whole(85));
  EXPECT_EQ(xl->PhyDef, conf::Milli::whole(70));
  EXPECT_EQ(xl->MagAtt, conf::Milli::whole(75));
  EXPECT_EQ(xl->MagDef, conf::Milli::whole(25));
  EXPECT_EQ(xl->Dodge, conf::Milli::whole(13));
  EXPECT_EQ(xl->Speed, milli("2.3"));
  const auto* zzb = conf::hero::row(103025, 1);
  EXPECT_EQ(zzb->Strength, conf::Milli::whole(16));
  EXPECT_EQ(zzb->PhyAtt, conf::Milli::whole(90));
  EXPECT_EQ(zzb->MagDef, conf::Milli::whole(30));
  EXPECT_EQ(zzb->Speed, milli("1.7"));
  // Stars run from 1 to 5, and a star on either side gives null instead of the nearest row. The
  // monster id below gives null as well: row looks in the hero table only.
  EXPECT_EQ(conf::hero::row(103020, 6), nullptr);
  EXPECT_EQ(conf::hero::row(103020, 0), nullptr);
  EXPECT_EQ(conf::hero::row(150301, 1), nullptr);
}

TEST_F(Lookups, MonsterStarRows) {
  // The growth arrays are indexed by star - 1 and shared by both monsters, so star 3 expects 5.6,
  // 4.7 and 1.9 for either id.
  const char* growthS[] = {"2.4", "3.7", "5.6", "8.1", "11"};
  const char* growthB[] = {"2.3", "3.3", "4.7", "6.2", "8"};
  const char* growthV[] = {"1.5", "1.7", "1.9", "2.1", "2.3"};
  for (int id : {150301, 150321}) {
    for (int star = 1; star <= 5; ++star) {
      const auto* r = conf::monster::row(id, star);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->HPosition, 1);
      EXPECT_EQ(r->HType, 2);
      EXPECT_EQ(r->Goal, 1);
      EXPECT_EQ(r->Strength, conf::Milli::whole(13));
      EXPECT_EQ(r->BodyStep, conf::Milli::whole(9));
      EXPECT_EQ(r->Live, conf::Milli::whole(370));
      EXPECT_EQ(r->PhyDef, conf::Milli::whole(33));
      EXPECT_EQ(r->MagAtt, conf::Milli::whole(35));
      EXPECT_EQ(r->SValue, milli(growthS[star - 1]));
      EXPECT_EQ(r->BValue, milli(growthB[star - 1]));
      EXPECT_EQ(r->VValue, milli(growthV[star - 1]));
      // Only the star 1 row carries a description; the other four must leave the field out rather
      // than hold an empty text.
      EXPECT_EQ(r->Des.has_value(), star == 1);
    }
  }
  // Name, Dodge and Speed differ between the two monsters, so they are checked outside the shared
  // loop.
  EXPECT_EQ(conf::monster::row(150301, 1)->Name, "草妖");
  EXPECT_EQ(conf::monster::row(150301, 2)->Dodge, conf::Milli::whole(5));
  EXPECT_EQ(conf::monster::row(150301, 3)->Speed, milli("1.8"));
  EXPECT_EQ(conf::monster::row(150321, 1)->Name, "树妖");
  EXPECT_EQ(conf::monster::row(150321, 5)->Dodge, conf::Milli::whole(6));
  EXPECT_EQ(conf::monster::row(150321, 5)->Speed, milli("1.9"));
}

TEST_F(Lookups, MonsterAttackLooks) {
  // An empty optional here demands that the field is absent from the row. It is not a wildcard,
  // and a stored 0 would not match it.
  struct Case {
    int id;
    const char* name;
    std::optional<int> isMove, suffer, gid;
  };
  const Case cases[] = {
      {150301, "草妖", {}, 20, {}},         {150321, "树妖", 1, 21, {}},
      {150341, "莲花妖", 1, {}, {}},        {150380, "大熊", {}, 20, {}},
      {150401, "小熊", {}, 21, {}},         {150441, "神秘人", {}, 21, {}},
      {150625, "魔化盾兵", {}, 20, {}},     {150630, "魔化弩兵", 1, {}, {}},
      {150721, "狐妖", 1, {}, {}},          {180001, "财神", {}, {}, {}},
      {180021, "善财童子", {}, {}, 102030}, {180101, "神秘土匪", {}, {}, 150441},
      {180121, "净瓶龙女", {}, {}, 103020}, {180141, "蟠桃", {}, {}, {}},
  };
  for (const auto& c : cases) {
    // Without an index, record returns the look with index 0, as the Index check below confirms.
    const auto* r = conf::monsterS::record(c.id);
    ASSERT_NE(r, nullptr) << c.id;
    EXPECT_EQ(r->Id, c.id);
    EXPECT_EQ(r->Index, 0);
    EXPECT_EQ(r->Name, c.name);
    EXPECT_EQ(r->IsMove, c.isMove) << c.id;
    EXPECT_EQ(r->SufferStatus, c.suffer) << c.id;
    EXPECT_EQ(r->Gid, c.gid) << c.id;
    EXPECT_FALSE(r->delaytime.has_value());
  }
  // These monsters have a single look, so index 1 gives null. Hero ids are not in this table at
  // all, even when a monster borrows a hero through Gid.
  EXPECT_EQ(conf::monsterS::record(150301, 1), nullptr);
  EXPECT_EQ(conf::monsterS::record(103020), nullptr);
}

TEST_F(Lookups, HeroAttacks) {
  using M = std::optional<conf::Milli>;
  // In the optional number fields z asks for a stored zero and {} for no value: delay is {} for
  // most attacks and 0.06 for attack 1 of both heroes.
  struct Case {
    int id, index;
    const char* sname;
    int type, range;
    const char* base;
    const char* grow;
    M bodyStep, phyAtt, strength;
    std::vector<int> effect;
    std::vector<std::vector<conf::Milli>> effectE;
    const char* effectT;
    std::optional<int> suffer, isMove;
    M delay;
  };
  const auto z = conf::Milli::whole(0);
  // This is the form of an effect without values: one inner list per effect code, holding a single
  // 0. The one valued case is attack 2 of 103025, with {5, 5} for code 2.
  const std::vector<std::vector<conf::Milli>> none = {{z}};
  const Case cases[] = {
      {103020, 0, "", 1, 0, "0", "0", z, z, z, {0}, none, "0", 20, {}, {}},
      {103020,
       1,
       "龙啸阵",
       1,
       15,
       "10",
       "10",
       milli("0.5"),
       milli("0.55"),
       z,
       {0},
       none,
       "0",
       0,
       {},
       milli("0.06")},
      {103020,
       2,
       "三月剑",
       1,
       1,
       "10",
       "6",
       milli("0.1"),
       milli("1"),
       z,
       {0},
       none,
       "0",
       20,
       {},
       {}},
      {103020,
       3,
       "迅龙斩",
       2,
       12,
       "10",
       "1",
       milli("0.1"),
       milli("0.6"),
       z,
       {3},
       none,
       "5",
       12,
       {},
       {}},
      {103025, 0, "", 1, 0, "0", "0", z, z, z, {0}, none, "0", 20, 1, {}},
      {103025,
       1,
       "盖世英雄",
       1,
       15,
       "10",
       "13",
       z,
       milli("0.65"),
       milli("0.3"),
       {0},
       none,
       "0",
       0,
       {},
       milli("0.06")},
      {103025,
       2,
       "破魔剑法",
       1,
       15,
       "6",
       "6",
       z,
       milli("0.1"),
       z,
       {2},
       {{milli("5"), milli("5")}},
       "2",
       20,
       {},
       {}},
      {103025, 3, "破红尘", 2, 15, "20", "1", z, z, z, {3}, none, "5", 0, 1, {}},
  };
  for (const auto& c : cases) {
    const auto* a = conf::HeroS::attack(c.id, c.index);
    ASSERT_NE(a, nullptr) << c.id << "/" << c.index;
    SCOPED_TRACE(std::to_string(c.id) + "/" + std::to_string(c.index));
    EXPECT_EQ(a->Sname, c.sname);
    EXPECT_EQ(a->Type, c.type);
    EXPECT_EQ(a->Range, c.range);
    EXPECT_EQ(a->Base, milli(c.base));
    EXPECT_EQ(a->Grow, milli(c.grow));
    // Add, EVitality and EMagAtt are zero in all eight rows, so they are compared with z here
    // instead of being columns of the case table. A new case with another value needs a column.
    EXPECT_EQ(a->Add, z);
    EXPECT_EQ(a->EBodyStep, c.bodyStep);
    EXPECT_EQ(a->EPhyAtt, c.phyAtt);
    EXPECT_EQ(a->Estrength, c.strength);
    EXPECT_EQ(a->EVitality, z);
    EXPECT_EQ(a->EMagAtt, z);
    EXPECT_EQ(a->Effect, c.effect);
    EXPECT_EQ(a->EffectE, c.effectE);
    EXPECT_EQ(a->EffectT, milli(c.effectT));
    EXPECT_EQ(a->SufferStatus, c.suffer);
    EXPECT_EQ(a->IsMove, c.isMove);
    EXPECT_EQ(a->delaytime, c.delay);
    // Attack 0 has neither a name nor a description, while the numbered attacks need a
    // description.
    EXPECT_EQ(a->Des.empty(), c.index == 0);
  }
  // The two lookups fail at different levels: attack gives null for an index past the hero's last
  // one, and attacks gives null for an id that has no attacks.
  EXPECT_EQ(conf::HeroS::attack(103020, 4), nullptr);
  EXPECT_EQ(conf::HeroS::attacks(150301), nullptr);
}

TEST_F(Lookups, HeroExtras) {
  const auto* xl = conf::HeroES::record(103020);
  ASSERT_NE(xl, nullptr);
  EXPECT_EQ(xl->Name, "小龙女");
  EXPECT_EQ(xl->Sex, 0);
  EXPECT_EQ(xl->BeginS, 1);
  // A cycle has five places filled with 0, 2 or 3. Both cycles of this hero are the same, while
  // those of 103025 below differ, so the two fields cannot be mixed up unnoticed.
  EXPECT_EQ(xl->Skill1, (std::array<int, 5>{3, 2, 0, 2, 3}));
  EXPECT_EQ(xl->Skill2, (std::array<int, 5>{3, 2, 0, 2, 3}));
  // The text must contain the soul price of the beginning star: 10 for star 1 here, and 80 for
  // 103025, which begins at star 3.
  EXPECT_NE(xl->SoulDes.find("10"), std::string::npos);
  // Row i lists the six items of class i + 1. Neighbouring classes may share items: 302045 and
  // 302056 close the row of class 2 and open the row of class 3.
  const std::array<std::array<int, 6>, 9> equip = {{
      {301010, 301020, 301024, 301030, 301054, 301061},
      {302020, 302026, 302030, 302040, 302045, 302056},
      {302045, 302056, 310008, 310014, 310034, 310018},
      {310006, 310010, 310040, 310036, 310026, 310028},
      {310040, 310036, 310026, 310052, 310044, 310032},
      {310032, 310058, 310062, 320044, 320032, 320010},
      {320032, 320058, 320054, 320022, 320028, 320018},
      {320054, 320022, 320028, 320040, 320020, 320034},
      {320062, 320040, 320034, 320012, 320026, 320042},
  }};
  EXPECT_EQ(xl->Equip, equip);
  // Classes count from 1, so class 9 is the last row, equip[8]. A class past the end gives a null
  // pointer, not an empty list.
  EXPECT_EQ(*xl->equipOfClass(9), equip[8]);
  EXPECT_EQ(xl->equipOfClass(10), nullptr);

  const auto* zzb = conf::HeroES::record(103025);
  EXPECT_EQ(zzb->Sex, 1);
  EXPECT_EQ(zzb->BeginS, 3);
  EXPECT_EQ(zzb->Skill1, (std::array<int, 5>{0, 2, 3, 2, 3}));
  EXPECT_EQ(zzb->Skill2, (std::array<int, 5>{2, 3, 2, 3, 0}));
  EXPECT_NE(zzb->SoulDes.find("80"), std::string::npos);
  const auto* ts = conf::HeroES::record(102020);
  EXPECT_EQ(ts->Name, "唐僧");
  EXPECT_EQ(ts->Sex, 1);
  EXPECT_EQ(ts->BeginS, 3);
  EXPECT_EQ(ts->Skill1, (std::array<int, 5>{3, 2, 0, 2, 3}));
  EXPECT_EQ(ts->Skill2, (std::array<int, 5>{3, 2, 0, 2, 3}));
  EXPECT_EQ(conf::HeroES::record(150301), nullptr);
}

TEST_F(Lookups, Bonds) {
  struct Case {
    int hero;
    const char* name;
    int index, rid;
    const char* key;
    std::vector<int> values;
  };
  // All fifteen bonds use one of these two ladders, so a case names its ladder instead of
  // repeating four numbers.
  const std::vector<int> a = {1, 3, 6, 10}, b = {2, 4, 7, 12};
  const Case cases[] = {
      {103020, "小龙女", 1, 102030, "PhyAtt", a}, {103020, "小龙女", 2, 101065, "Crit", a},
      {103020, "小龙女", 3, 101020, "PhyAtt", b}, {103025, "至尊宝", 1, 101020, "Crit", b},
      {103025, "至尊宝", 2, 10115, "PhyAtt", a},  {103025, "至尊宝", 3, 102025, "PhyAtt", a},
      {102020, "唐僧", 1, 101020, "MagAtt", b},   {102020, "唐僧", 2, 101130, "MagAtt", b},
      {102020, "唐僧", 3, 101125, "PhyDef", a},   {102025, "白晶晶", 1, 101090, "MagAtt", a},
      {102025, "白晶晶", 2, 101020, "PhyDef", b}, {102025, "白晶晶", 3, 101150, "Live", a},
      {102030, "红孩儿", 1, 101030, "MagAtt", a}, {102030, "红孩儿", 2, 101050, "PhyDef", a},
      {102030, "红孩儿", 3, 101040, "MagAtt", a},
  };
  for (const auto& c : cases) {
    const auto* bonds = conf::HeroR::bonds(c.hero);
    ASSERT_NE(bonds, nullptr);
    // The size is asserted before the subscript below, which does no bounds check of its own.
    ASSERT_EQ(bonds->size(), 3u);
    // Bonds are numbered from 1 but stored from 0, so bond 3 sits at position 2. The Index check
    // confirms that the stored order follows the numbering.
    const auto& r = (*bonds)[static_cast<std::size_t>(c.index) - 1];
    EXPECT_EQ(r.Id, c.hero);
    EXPECT_EQ(r.Name, c.name);
    EXPECT_EQ(r.Index, c.index);
    EXPECT_EQ(r.Rid, c.rid);
    EXPECT_EQ(r.AttrKey, c.key);
    EXPECT_EQ(r.Values, c.values);
    // Only the opening character is compared for each bond; two complete texts are checked after
    // the loop.
    EXPECT_EQ(r.Des.rfind("与", 0), 0u) << r.Des;
  }
  // The shipped text of this bond names magic attack while its key raises physical defence.
  EXPECT_EQ(conf::HeroR::bonds(102025)->at(1).Des, "与孙悟空同时上阵，法攻增加");
  EXPECT_EQ(conf::HeroR::bonds(103020)->at(0).Des, "与红孩儿同时上阵，物攻增加");
}

TEST_F(Lookups, SoulThresholds) {
  // A value of -1 stands for no price: Call has none from star 4 on, and Up has none at star 5,
  // the last row. Code that compares soul counts with these fields must test for -1 first, since
  // each count is greater than it.
  const int call[] = {10, 30, 80, -1, -1}, up[] = {20, 50, 100, 150, -1};
  ASSERT_EQ(conf::HeroSoul::rows().size(), 5u);
  for (int star = 1; star <= 5; ++star) {
    const auto* r = conf::HeroSoul::row(star);
    EXPECT_EQ(r->Star, star);
    EXPECT_EQ(r->Call, call[star - 1]);
    EXPECT_EQ(r->Up, up[star - 1]);
  }
  // There is no row past star 5, and the lookup answers with null instead of the last row.
  EXPECT_EQ(conf::HeroSoul::row(6), nullptr);
}

TEST_F(Lookups, WhiteEquipment) {
  // attr holds the complete attribute map, so an extra attribute in the table fails just as a
  // missing one does.
  struct Case {
    int id;
    const char* name;
    int needLevel, gold;
    std::map<std::string, int> attr;
  };
  const Case cases[] = {
      {301000, "官帽", 3, 60, {{"Live", 30}, {"Vitality", 2}}},
      {301004, "纶巾", 4, 60, {{"Live", 30}, {"PhyDef", 2}}},
      {301010, "夜行衣", 1, 70, {{"Live", 10}, {"MagDef", 3}}},
      {301014, "道袍", 2, 70, {{"Live", 10}, {"Vitality", 2}}},
      {301020, "幌金绳", 3, 80, {{"PhyDef", 4}}},
      {301024, "金丝绣鞋", 4, 80, {{"MagDef", 4}}},
      {301030, "木鱼", 5, 80, {{"PhyAtt", 5}}},
      {301034, "桃木剑", 6, 80, {{"PhyAtt", 5}}},
  };
  for (const auto& c : cases) {
    const auto* e = conf::Equip::record(c.id);
    ASSERT_NE(e, nullptr) << c.id;
    EXPECT_EQ(e->Name, c.name);
    EXPECT_EQ(e->Color, 1);
    EXPECT_EQ(e->NeedLevel, c.needLevel);
    EXPECT_EQ(e->Gold, c.gold);
    EXPECT_EQ(e->EncExp, 5);
    EXPECT_EQ(e->CanEqu, 1);
    EXPECT_EQ(e->Attribute, c.attr);
    // Equal sizes together with the key check in the loop show that EncAttr and Attribute have the
    // same keys. The lists are empty because white equipment has a refine cap of 0.
    ASSERT_EQ(e->EncAttr.size(), c.attr.size());
    for (const auto& [key, list] : e->EncAttr) {
      EXPECT_TRUE(c.attr.count(key)) << key;
      EXPECT_TRUE(list.empty()) << key;
    }
    EXPECT_FALSE(e->isBlueprint());
  }
  // The single attribute PhyDef 4 becomes one line, and the line break at its end is part of the
  // stored text.
  EXPECT_EQ(conf::Equip::record(301020)->AttributeDesc, "增加物防+4\n");
  // An unknown id gives null, not a default record.
  EXPECT_EQ(conf::Equip::record(299999), nullptr);
}

TEST_F(Lookups, RefineLadder) {
  // A step is found by the pair of level and colour, with levels counted from 0. Exp and price
  // belong to that pair: level 0 takes 50, 300 and 1000 for colours 2, 3 and 4.
  struct Cell {
    int level, colour, exp, price;
  };
  const Cell cells[] = {{0, 2, 50, 100},  {0, 3, 300, 100}, {0, 4, 1000, 50},
                        {1, 3, 400, 100}, {1, 4, 1100, 80}, {2, 3, 500, 100},
                        {2, 4, 1200, 80}, {3, 4, 1300, 80}, {4, 4, 1500, 80}};
  for (const auto& c : cells) {
    const auto* s = conf::Enchant::step(c.level, c.colour);
    ASSERT_NE(s, nullptr) << c.level << "/" << c.colour;
    EXPECT_EQ(s->Exp, c.exp);
    EXPECT_EQ(s->Price, c.price);
  }
  // These pairs lie just past the edges of the ladder: colour 1 has no step, colours 2, 3 and 4
  // end after levels 0, 2 and 4, and a negative level must also give null.
  const int missing[][2] = {{0, 1}, {1, 2}, {3, 3}, {5, 4}, {-1, 4}};
  for (const auto& m : missing)
    EXPECT_EQ(conf::Enchant::step(m[0], m[1]), nullptr) << m[0] << "/" << m[1];
  // The cap is the number of steps a colour has: colour 3 has levels 0, 1 and 2, so its cap is 3.
  // The refined attribute lists in the equipment table must be this long.
  EXPECT_EQ(conf::Enchant::refineCap(1), 0);
  EXPECT_EQ(conf::Enchant::refineCap(2), 1);
  EXPECT_EQ(conf::Enchant::refineCap(3), 3);
  EXPECT_EQ(conf::Enchant::refineCap(4), 5);
  // The file keeps its empty entry under the key "".
  auto doc = conf::loadTable("Enchant");
  // The key must be confirmed first: on a non-const document operator[] adds a missing key with a
  // null value, and empty() is true for null, so the next check would pass without the entry.
  ASSERT_TRUE(doc.contains(""));
  EXPECT_TRUE(doc[""].empty());
}

TEST_F(Lookups, FirstNormalChapter) {
  // equ is empty for the stages that drop no equipment. In these cases they are the ones with
  // isHard 0, and the field must then be absent, not an empty text.
  struct Case {
    int stage;
    const char* name;
    int isHard, sBoss;
    const char* fight3;
    std::optional<std::string> equ;
    int heroExp;
  };
  const Case cases[] = {
      {1, "天有异变", 1, 101020, "101020|1|1|1", "80|301010|301014", 12},
      {2, "黑雾", 0, 150421, "150301|1|1|1-150421|1|1|1", {}, 13},
      {3, "莲花池", 0, 150341, "150321|1|1|1-150341|1|1|1", {}, 14},
      {4, "潮音洞", 1, 103020, "150441|1|1|1-103020|1|1|1", "80|301000|301020", 15},
      {5, "寻找草药", 0, 102020, "101020|2|1|1-102020|2|1|1", {}, 16},
  };
  for (const auto& c : cases) {
    const auto* s = conf::Instance::stage(1, c.stage);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ClassIndex, c.stage);
    EXPECT_EQ(s->ClassName, c.name);
    EXPECT_EQ(s->IsHard, c.isHard);
    EXPECT_EQ(s->SBoss, c.sBoss);
    EXPECT_EQ(s->Fight3, c.fight3);
    EXPECT_EQ(s->Equ, c.equ);
    EXPECT_EQ(s->Power, 6);
    EXPECT_EQ(s->TeamExp, 6);
    EXPECT_EQ(s->HeroExp, c.heroExp);
    // The flag picks between two fixed drop lists. Each adds up to 100: 10, 30, 25, 20 and 15 for
    // hard stages, 10 and 90 for the others.
    EXPECT_EQ(s->GetNum, c.isHard ? "10|30|25|20|15" : "10|90");
    EXPECT_EQ(s->Rate, c.isHard ? "40|50|10" : "60|30|10");
    // CIndex links a nightmare stage to its normal one, so a normal stage has none.
    EXPECT_FALSE(s->CIndex.has_value());
  }
  EXPECT_EQ(conf::Instance::stage(1, 1)->Fight1, "150301|1|1|1");
  EXPECT_EQ(conf::Instance::stage(1, 1)->Fight2, "150321|1|1|1");
  EXPECT_EQ(conf::Instance::stage(1, 4)->Fight2, "150341|1|1|1-150361|1|1|1");
  // The leading 80 of "80|301000|301020" is not an item and must not show up in equIds.
  EXPECT_EQ(conf::Instance::stage(1, 4)->equIds, (std::vector<int>{301000, 301020}));
  EXPECT_EQ(conf::Instance::stage(1, 4)->lastFight3Id(), 103020);
  EXPECT_EQ(conf::Instance::stage(1, 5)->Fight2, "150321|2|1|1-150341|2|1|1");
  // Chapter 1 has 13 stages and there are eight chapters, so both lookups miss by one and must
  // give null. Stage 20 below is the last one of chapter 8 and must still be found.
  EXPECT_EQ(conf::Instance::stage(1, 14), nullptr);
  EXPECT_EQ(conf::Instance::stage(9, 1), nullptr);
  EXPECT_EQ(conf::Instance::stage(8, 20)->ClassIndex, 20);
}

TEST_F(Lookups, FirstNightmareChapter) {
  // cIndex is the number of the normal stage this one repeats: nightmare stage 2 carries 4, and
  // its name is that of normal stage 4 with the prefix.
  struct Case {
    int stage, cIndex;
    const char* name;
    const char* fight3;
    int sBoss;
    const char* equ;
    const char* soul;
    int heroExp;
  };
  const Case cases[] = {
      {1, 1, "噩梦·天有异变", "102025|3|2|1", 102025, "80|301010|301014", "35|10202500", 24},
      {2, 4, "噩梦·潮音洞", "150441|3|2|1-103020|3|2|1", 103020, "80|301000|301020", "35|10302000",
       30},
      {3, 7, "噩梦·善财童子", "101030|4|2|1-102030|4|2|1", 102030, "80|301004|301024",
       "35|10203000", 36},
      {4, 10, "噩梦·擒下黑熊精", "150341|5|2|1-101030|5|2|1", 101030, "80|301040|301046",
       "35|10103000", 40},
      {5, 13, "噩梦·火烧紫竹林", "101030|6|2|1-150421|6|2|1-101075|6|2|1", 101075,
       "80|301030|301039", "35|10107500", 40},
  };
  // The size is asserted so that the five cases cover the whole chapter and not just its start.
  ASSERT_EQ(conf::InstanceJ::chapters()[0].size(), 5u);
  for (const auto& c : cases) {
    const auto* s = conf::InstanceJ::stage(1, c.stage);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->CIndex, c.cIndex);
    EXPECT_EQ(s->ClassName, c.name);
    EXPECT_EQ(s->Fight3, c.fight3);
    EXPECT_EQ(s->SBoss, c.sBoss);
    EXPECT_EQ(s->Equ, c.equ);
    // The number after the bar is the boss id times 100: boss 102025 gives "35|10202500".
    EXPECT_EQ(s->Soul, c.soul);
    EXPECT_EQ(s->Power, 12);
    EXPECT_EQ(s->TeamExp, 12);
    // Stage 1 gives 24, twice the 12 of normal stage 1, and stage 2 gives 30, twice the 15 of
    // normal stage 4.
    EXPECT_EQ(s->HeroExp, c.heroExp);
    EXPECT_EQ(s->GetNum, "10|25|30|20|15");
    EXPECT_EQ(s->Rate, "40|50|10");
    // The first wave stays at star 1 and the next two are at star 2. The star is the third field
    // of an entry, as in "102025|3|2|1".
    for (const auto& e : s->waves[0]) EXPECT_EQ(e.Star, 1);
    for (int w = 1; w < 3; ++w)
      for (const auto& e : s->waves[static_cast<std::size_t>(w)]) EXPECT_EQ(e.Star, 2);
  }
  // The drop preview of nightmare stage 1: the ids after the leading numbers of Equ and Soul.
  EXPECT_EQ(conf::InstanceJ::stage(1, 1)->equIds, (std::vector<int>{301010, 301014}));
  EXPECT_EQ(conf::InstanceJ::stage(1, 1)->soulIds, (std::vector<int>{10202500}));
}

TEST_F(Lookups, ChapterNames) {
  const char* names[] = {"珞珈山", "长安城",   "花果山",   "东海龙宫",
                         "火焰山", "鬼城酆都", "阴曹地府", "忘川"};
  // The lengths are listed by chapter. A nightmare chapter has one stage per boss stage of the
  // normal chapter, hence 5 against 13 in the first.
  const int lens[] = {13, 18, 18, 18, 17, 17, 20, 20}, eliteLens[] = {5, 7, 6, 6, 6, 6, 8, 7};
  for (int c = 1; c <= 8; ++c) {
    const auto* n = conf::InstanceName::row(c);
    const auto* j = conf::InstanceJName::row(c);
    ASSERT_NE(n, nullptr);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(n->InstanceName, names[c - 1]);
    EXPECT_EQ(j->InstanceName,
              std::string("噩梦・") + names[c - 1]);  // U+30FB, unlike the stage names
    EXPECT_EQ(n->InstanceLen, lens[c - 1]);
    EXPECT_EQ(j->InstanceLen, eliteLens[c - 1]);
  }
  EXPECT_EQ(conf::InstanceName::row(9), nullptr);
  // The two prefixes look almost alike, so this line fails if an editor or a conversion ever turns
  // both dots of this source into the same character.
  EXPECT_NE(std::string("噩梦·"), std::string("噩梦・"));
}

TEST_F(Lookups, TreasureDungeons) {
  // tool and rate are parallel lists, so "200100|200101" with "0.2|0.8" gives the second tool the
  // rate 0.8.
  struct Case {
    int dungeon, diff, level;
    const char* tool;
    const char* rate;
    const char* getNum;
    int boss, bossLv, bossStar;
  };
  const Case cases[] = {
      {1, 1, 10, "200100|200101", "0.2|0.8", "6|8", 180001, 11, 1},
      {1, 2, 30, "200100|200101|200102", "0.5|0.3|0.2", "6|9", 180001, 35, 2},
      {1, 3, 50, "200100|200101|200102", "0.3|0.4|0.3", "6|10", 180001, 55, 3},
      {1, 4, 70, "200100|200101|200102|200103", "0.4|0.4|0.1|0.1", "6|11", 180001, 75, 3},
      {2, 1, 10, "200012|200013", "0.7|0.3", "4|6", 180081, 11, 1},
      {2, 2, 30, "200012|200013|200014", "0.4|0.4|0.2", "4|12", 180081, 35, 2},
      {2, 3, 50, "200013|200015", "0.6|0.4", "5|15", 180081, 55, 3},
      {2, 4, 70, "200013|200015", "0.6|0.4", "8|16", 180081, 75, 3},
  };
  for (const auto& c : cases) {
    const auto* s = conf::DongTian::stage(c.dungeon, c.diff);
    ASSERT_NE(s, nullptr);
    // The difficulty is stored twice, as Diff and as ClassIndex, and both must equal the number
    // used for the lookup.
    EXPECT_EQ(s->Diff, c.diff);
    EXPECT_EQ(s->ClassIndex, c.diff);
    EXPECT_EQ(s->Level, c.level);
    EXPECT_EQ(s->Tool, c.tool);
    EXPECT_EQ(s->Rate, c.rate);
    EXPECT_EQ(s->GetNum, c.getNum);
    EXPECT_EQ(s->SBoss, c.boss);
    EXPECT_EQ(s->Boss, c.dungeon == 1 ? "财神" : "福星");
    EXPECT_EQ(s->Power, 6);
    EXPECT_EQ(s->TeamExp, 6);
    // Experience rises by 12 per difficulty, from 12 to 48, while Power and TeamExp stay at 6.
    EXPECT_EQ(s->HeroExp, 12 * c.diff);
    // The boss is the last entry of the third wave. Its level lies above the stage's own Level: 11
    // for 10 at the first difficulty, then 35 for 30, 55 for 50 and 75 for 70.
    const auto& boss = s->waves[2].back();
    EXPECT_EQ(boss.Id, c.boss);
    EXPECT_EQ(boss.Lv, c.bossLv);
    EXPECT_EQ(boss.Star, c.bossStar);
  }
  EXPECT_EQ(conf::DongTian::stage(1, 1)->Fight1, "180041|10|1|1-180061|10|1|1");
  EXPECT_EQ(conf::DongTian::stage(1, 4)->toolIds,
            (std::vector<int>{200100, 200101, 200102, 200103}));
  EXPECT_EQ(conf::DongTian::stage(2, 3)->toolIds.size(), 2u);
  // There are two dungeons, so the third gives null even for a difficulty that exists elsewhere.
  EXPECT_EQ(conf::DongTian::stage(3, 1), nullptr);

  const auto* n1 = conf::DongTianName::row(1);
  const auto* n2 = conf::DongTianName::row(2);
  EXPECT_EQ(n1->InstanceName, "洞天福地之财神降世");
  EXPECT_EQ(n2->InstanceName, "洞天福地之福星高照");
  // Both name rows share these numbers. InstanceLen is 4 because each dungeon has four
  // difficulties.
  for (const auto* n : {n1, n2}) {
    EXPECT_EQ(n->InstanceLen, 4);
    EXPECT_EQ(n->Times, 4);
  }
}

TEST_F(Lookups, FourBeasts) {
  struct Beast {
    const char* name;
    int sboss, limit;
  };
  const Beast beasts[] = {
      {"混沌", 105130, 3}, {"穷奇", 105140, 2}, {"杌", 105150, 1}, {"饕餮", 105160, 0}};
  // Force, level and class depend on the difficulty alone and are indexed by d - 1, so the four
  // beasts share them; name, id and limit come from the beast.
  const int force[] = {3000, 5500, 8234, 13000}, level[] = {25, 40, 55, 75}, cls[] = {2, 4, 6, 7};
  for (int b = 1; b <= 4; ++b) {
    EXPECT_EQ(conf::QiYuName::row(b)->InstanceName, beasts[b - 1].name);
    for (int d = 1; d <= 4; ++d) {
      const auto* s = conf::QiYu::stage(b, d);
      ASSERT_NE(s, nullptr);
      SCOPED_TRACE(std::to_string(b) + "/" + std::to_string(d));
      EXPECT_EQ(s->ClassName, beasts[b - 1].name);
      // The description belongs to the beast, so each difficulty repeats the text of the first
      // one.
      EXPECT_EQ(s->Des, conf::QiYu::stage(b, 1)->Des);
      EXPECT_EQ(s->Sboss, beasts[b - 1].sboss);
      EXPECT_EQ(s->Limit, beasts[b - 1].limit);
      EXPECT_EQ(s->Force, force[d - 1]);
      EXPECT_EQ(s->Power, 12);
      EXPECT_EQ(s->TeamExp, 12);
      EXPECT_EQ(s->HeroExp, 14 + d);
      // The first two waves have the same text, which is why only the entries of the first are
      // examined below.
      EXPECT_EQ(s->Fight1, s->Fight2);
      ASSERT_EQ(s->waves[0].size(), 5u);
      for (const auto& e : s->waves[0]) EXPECT_EQ(e.Lv, level[d - 1]);
      ASSERT_EQ(s->waves[2].size(), 1u);
      // The expected entry is built from the arrays: beast 1 at difficulty 2 gives id 105130,
      // level 40, star 2 and class 4, the same as the text "105130|40|2|4" checked after the loop.
      // The star equals the difficulty.
      EXPECT_EQ(s->waves[2][0],
                (conf::FightEntry{beasts[b - 1].sboss, level[d - 1], d, cls[d - 1]}));
      // The number of different piece drops varies from one to four, but each drop counts 5
      // pieces, the number after the underscore in "32002400_5".
      EXPECT_GE(s->gets.size(), 1u);
      EXPECT_LE(s->gets.size(), 4u);
      for (const auto& g : s->gets) EXPECT_EQ(g.Count, 5);
    }
  }
  EXPECT_EQ(conf::QiYu::stage(1, 2)->Fight3, "105130|40|2|4");
  EXPECT_EQ(conf::QiYu::stage(1, 4)->Get, "32002400_5|32002800_5|32003000_5|32000900_5");
  EXPECT_EQ(conf::QiYu::stage(5, 1), nullptr);
}

}  // namespace
