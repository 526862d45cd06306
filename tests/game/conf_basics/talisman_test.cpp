// Talismans: the two shown in full, the authored ones of the same form, and the level rules.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "conf/Constant.h"
#include "conf/Document.h"
#include "conf/FaBao.h"

namespace {

// Primary attribute at talisman level L: floor(base + grow x max(L - 1, 0)).
std::int64_t attrAt(const conf::FaBaoRow& r, const std::string& key, int level) {
  // A missing primary key throws from at(), while a missing growth key falls back to a default
  // Milli.
  conf::Milli base = r.Attr.at(key);
  auto g = r.Attr.find(key + "Grow");
  conf::Milli grow = g == r.Attr.end() ? conf::Milli{} : g->second;
  // The floor is taken once, on the finished sum, so fractions of growth add up over the levels.
  // With base 80 and growth 2.5, level 10 gives 80 + 22.5 = 102.5, hence 102. Levels below 1 count
  // as level 1.
  return (base + grow * std::max(level - 1, 0)).floor();
}

// How many extra attributes a talisman of this level has open.
int openExtras(int level) {
  int n = 0;
  // A limit equal to the level counts as reached, so an extra opens on its own level and not one
  // later.
  for (int limit : Constant::TalismanExtraAttrLvLimit) n += level >= limit ? 1 : 0;
  return n;
}

TEST(FaBao, ShownTalismansAsGiven) {
  struct Case {
    int id;
    const char* name;
    int type;
    const char* main;
    const char* atk;
    const char* skill;
  };
  const Case cases[] = {{460100, "诛仙阵", 3, "Vitality", "fg", "fgs"},
                        {460200, "宝莲灯", 2, "Strength", "wg", "gss"}};
  // These arrays are indexed by colour - 1, so each column describes one grade.
  const int enc[] = {10, 20, 30, 50}, base[] = {20, 30, 50, 80}, atk[] = {20, 30, 50, 80},
            def[] = {10, 12, 15, 20};
  const std::int64_t grow[] = {2100, 2200, 2300, 2500};
  const char* pct[] = {"0.02", "0.03", "0.05", "0.08"};
  for (const auto& c : cases) {
    for (int colour = 1; colour <= 4; ++colour) {
      // A row is found by talisman id and colour together; the assertion stops the test before a
      // null row is read.
      const auto* r = conf::FaBao::row(c.id, colour);
      ASSERT_NE(r, nullptr) << c.id << "/" << colour;
      int i = colour - 1;
      EXPECT_EQ(r->Name, c.name);
      EXPECT_EQ(r->Type, c.type);
      EXPECT_EQ(r->Color, colour);
      EXPECT_EQ(r->EncExp, enc[i]);
      EXPECT_EQ(r->Attr.at(c.main), conf::Milli::whole(base[i]));
      EXPECT_EQ(r->Attr.at(std::string(c.main) + "Grow").thousandths, grow[i]);
      // The two attributes that aren't the main one start at 1 and grow by 1, so at any level from
      // 1 up they equal the level.
      for (const char* other : {"Strength", "BodyStep", "Vitality"}) {
        if (std::string(other) == c.main) continue;
        EXPECT_EQ(r->Attr.at(other), conf::Milli::whole(1)) << other;
        EXPECT_EQ(r->Attr.at(std::string(other) + "Grow"), conf::Milli::whole(1)) << other;
      }
      // The order matters, since entry i belongs to unlock level i. For 460100 in colour 1 the
      // list is "fg:20", "bj:20", "wf:10|ff:10", "fgs:0.3_0.02", "level:1"; the third entry packs
      // two attributes with a bar.
      const std::vector<std::string> add = {
          std::string(c.atk) + ":" + std::to_string(atk[i]), "bj:" + std::to_string(atk[i]),
          "wf:" + std::to_string(def[i]) + "|ff:" + std::to_string(def[i]),
          std::string(c.skill) + ":0.3_" + pct[i], "level:1"};
      EXPECT_EQ(r->Add, add) << c.id << "/" << colour;
    }
  }
  // Without a colour the lookup gives the first grade, as the texts show: 20, 10 and 2% are the
  // colour 1 figures above.
  const auto* zhuxian = conf::FaBao::row(460100);
  EXPECT_EQ(zhuxian->ExtraDesc[0], "法攻+20");
  EXPECT_EQ(zhuxian->ExtraDesc[2], "物防+10  法防+10");
  EXPECT_EQ(zhuxian->ExtraDesc[3], "30%几率释放法宝技能，己方法攻上升2%");
  EXPECT_EQ(zhuxian->ExtraDesc[4], "英雄技能等级+1级");
}

TEST(FaBao, PrimaryAttributesByLevel) {
  // Vitality is 80 + 2.5 x 9 = 102.5, floored to 102; the other two are 1 + 1 x 9 = 10.
  const auto* r4 = conf::FaBao::row(460100, 4);
  EXPECT_EQ(attrAt(*r4, "Vitality", 10), 102);
  EXPECT_EQ(attrAt(*r4, "Strength", 10), 10);
  EXPECT_EQ(attrAt(*r4, "BodyStep", 10), 10);
  for (const auto& [id, colours] : conf::FaBao::talismans())
    for (const auto& r : colours)
      for (const char* key : {"Strength", "BodyStep", "Vitality"})
        EXPECT_EQ(attrAt(r, key, 1), r.Attr.at(key).floor()) << id << key;
  // 20 + 2.1 x 29 is 80.9 exactly: floors to 80, whatever binary fractions would say.
  EXPECT_EQ(attrAt(*conf::FaBao::row(460100, 1), "Vitality", 30), 80);
}

TEST(FaBao, ExtraAttributesFollowTheirUnlockLevels) {
  // Level 14 opens the extras of levels 5 and 10 only: the third opens at 15.
  EXPECT_EQ(openExtras(14), 2);
  // The pairs on either side of a limit pin it down: the fifth extra is shut at 29 and open at 30,
  // and the fourth opens somewhere from 16 to 29.
  EXPECT_EQ(openExtras(4), 0);
  EXPECT_EQ(openExtras(15), 3);
  EXPECT_EQ(openExtras(29), 4);
  EXPECT_EQ(openExtras(30), 5);
  EXPECT_EQ(Document::format(Document::LvDesc, Constant::TalismanExtraAttrLvLimit[2]), "15级");
}

TEST(FaBao, EveryTalismanHasFourGradesOfOneForm) {
  std::set<int> types;
  ASSERT_GE(conf::FaBao::talismans().size(), 2u);
  for (const auto& [id, colours] : conf::FaBao::talismans()) {
    EXPECT_GE(id, 459999);
    // Appending a grade digit of up to 4 to the id must stay below 4999990; 460100 gives 4601004.
    EXPECT_LT(id * 10 + 4, 499999 * 10);
    EXPECT_EQ(id % 100, 0) << id;
    // An assertion, because front() on an empty list is undefined.
    ASSERT_EQ(colours.size(), 4u) << id;
    const auto& first = colours.front();
    types.insert(first.Type);
    // Starting from 0 makes the first grade's EncExp positive as well as making the later ones
    // strictly larger.
    int lastEnc = 0;
    for (const auto& r : colours) {
      EXPECT_EQ(r.Name, first.Name) << id;
      EXPECT_EQ(r.Des, first.Des) << id;
      EXPECT_EQ(r.Type, first.Type) << id;
      EXPECT_GT(r.EncExp, lastEnc) << id;
      lastEnc = r.EncExp;
      // Three primary attributes and a Grow key for each make six.
      EXPECT_EQ(r.Attr.size(), 6u) << id;
      // Add, ExtraDesc and the unlock limits run in parallel, so their lengths must agree or an
      // extra would lack its text or its level.
      ASSERT_EQ(r.Add.size(), Constant::TalismanExtraAttrLvLimit.size()) << id;
      ASSERT_EQ(r.ExtraDesc.size(), Constant::TalismanExtraAttrLvLimit.size()) << id;
      EXPECT_EQ(r.Add.back(), "level:1") << id;
      EXPECT_EQ(r.ExtraDesc.back(), "英雄技能等级+1级") << id;
    }
    EXPECT_EQ(conf::FaBao::row(id, 5), nullptr);
  }
  // One talisman at least for every hero type.
  EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(conf::FaBao::row(460999), nullptr);
}

}  // namespace
