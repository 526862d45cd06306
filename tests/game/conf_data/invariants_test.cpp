// Rules the whole data set keeps: every id a table names exists, waves are well formed, bosses
// close their last wave, nightmare chapters sit on the boss stages, equipment fits its class and
// colour and can be obtained, and refine lists match the refine ladder.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "ShippedTables.h"
#include "conf/Document.h"
#include "conf/DongTian.h"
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

using Invariants = ShippedTables;

// The star 1 row stands for the whole id, and the returned pointer is used as a yes or no. Both
// tables are asked because waves mix heroes and monsters: "150441|1|1|1-103020|1|1|1" holds one of
// each.
bool isFighter(int id) { return conf::hero::row(id, 1) || conf::monster::row(id, 1); }

// Every stage row of every table with a label for messages.
template <class F>
void forEachStage(F f) {
  // The callback gets stages from four tables, so its parameter has to accept each of those stage
  // types. Labels count from 1 while the containers count from 0: chapters()[0] is reported as
  // chapter 1.
  for (std::size_t c = 0; c < 8; ++c) {
    for (const auto& s : conf::Instance::chapters()[c])
      f(s, "normal " + std::to_string(c + 1) + "-" + std::to_string(s.ClassIndex));
    for (const auto& s : conf::InstanceJ::chapters()[c])
      f(s, "nightmare " + std::to_string(c + 1) + "-" + std::to_string(s.ClassIndex));
  }
  for (std::size_t d = 0; d < conf::DongTian::dungeons().size(); ++d)
    for (const auto& s : conf::DongTian::dungeons()[d])
      f(s, "treasure " + std::to_string(d + 1) + "-" + std::to_string(s.ClassIndex));
  for (std::size_t b = 0; b < conf::QiYu::beasts().size(); ++b)
    for (const auto& s : conf::QiYu::beasts()[b])
      f(s, "beast " + std::to_string(b + 1) + "-" + std::to_string(s.ClassIndex));
}

// The colour an advancement class wears: white 1, green 2-3, blue 4-6, purple 7-9.
int colourOfClass(int totalClass) {
  // The result is a Color number from 1 to 4: class 3 gives 2, class 4 gives 3 and class 7 gives
  // 4. The argument is not range checked, and 0 would fall into the second branch and give 2, so
  // callers pass 1 to 9.
  return totalClass == 1 ? 1 : totalClass <= 3 ? 2 : totalClass <= 6 ? 3 : 4;
}

int sumOfBars(const std::string& text) {
  int sum = 0;
  // The parsed list is held in a local because the loop below walks a reference into it. value()
  // throws when the text does not parse, so a malformed list fails the test instead of adding up
  // to 0. For "10|30|25|20|15" the sum is 100.
  const auto numbers = conf::parseBarNumbers(text);
  for (int n : numbers.value()) sum += n;
  return sum;
}

TEST_F(Invariants, WaveEntriesAreKnownFightersWithValidStarsAndClasses) {
  // Taking the stage as StageCommon lets one lambda check normal, nightmare, treasure and beast
  // stages alike.
  forEachStage([](const conf::StageCommon& s, const std::string& where) {
    for (std::size_t w = 0; w < 3; ++w) {
      for (const auto& e : s.waves[w]) {
        // The trace adds the stage, wave and entry id to the message of each failing check in this
        // loop body, which the bare comparisons would not show.
        SCOPED_TRACE(where + " wave " + std::to_string(w + 1) + " entry " + std::to_string(e.Id));
        EXPECT_TRUE(isFighter(e.Id));
        EXPECT_GE(e.Star, 1);
        EXPECT_LE(e.Star, 5);
        EXPECT_GE(e.TotalClass, 1);
        EXPECT_LE(e.TotalClass, 9);
        EXPECT_GE(e.Lv, 1);
        EXPECT_LE(e.Lv, 80);
      }
      EXPECT_LE(s.waves[w].size(), 5u) << where;  // five sites to a row of the field
    }
  });
}

// SBoss is stored apart from the wave text, so the two can drift when one is edited. lastFight3Id
// gives the id of the last entry of the third wave: "150441|1|1|1-103020|1|1|1" must go with SBoss
// 103020.
TEST_F(Invariants, TheBossClosesTheLastWave) {
  for (std::size_t c = 0; c < 8; ++c) {
    for (const auto& s : conf::Instance::chapters()[c])
      EXPECT_EQ(s.SBoss, s.lastFight3Id()) << c + 1 << "-" << s.ClassIndex;
    for (const auto& s : conf::InstanceJ::chapters()[c])
      EXPECT_EQ(s.SBoss, s.lastFight3Id()) << c + 1 << "-" << s.ClassIndex;
  }
  for (const auto& d : conf::DongTian::dungeons())
    for (const auto& s : d) EXPECT_EQ(s.SBoss, s.lastFight3Id()) << s.ClassName << s.Diff;
  for (const auto& b : conf::QiYu::beasts())
    for (const auto& s : b) {
      EXPECT_EQ(s.Sboss, s.lastFight3Id()) << s.ClassName << s.ClassIndex;
      // A beast stands alone in its last wave. The item source test reads waves[2][0] as the beast
      // and depends on this.
      EXPECT_EQ(s.waves[2].size(), 1u) << s.ClassName << s.ClassIndex;
    }
}

// Two lists are built per chapter: the normal stages that are boss stages, and the CIndex of each
// nightmare stage. Comparing them as vectors checks number, order and values at once. In chapter 1
// the nightmare stages carry 1, 4, 7, 10 and 13.
TEST_F(Invariants, NightmareStagesSitOnTheBossStagesOfTheirChapter) {
  for (std::size_t c = 0; c < 8; ++c) {
    SCOPED_TRACE("chapter " + std::to_string(c + 1));
    std::vector<int> bossStages, carried;
    for (const auto& s : conf::Instance::chapters()[c]) {
      ASSERT_TRUE(s.IsHard == 0 || s.IsHard == 1) << s.ClassIndex;
      if (s.isBossStage()) bossStages.push_back(s.ClassIndex);
    }
    for (const auto& j : conf::InstanceJ::chapters()[c]) {
      // CIndex is optional and is dereferenced on the next lines, so the test has to stop here
      // when it is absent.
      ASSERT_TRUE(j.CIndex.has_value());
      carried.push_back(*j.CIndex);
      const auto* carrier = conf::Instance::stage(static_cast<int>(c + 1), *j.CIndex);
      ASSERT_NE(carrier, nullptr);
      // The dot in this prefix is not the one used in the nightmare chapter names, so the two
      // prefixes cannot be swapped.
      EXPECT_EQ(j.ClassName, "噩梦·" + carrier->ClassName);
      EXPECT_EQ(j.Equ, carrier->Equ) << j.ClassIndex;
      // A soul id is the hero id times 100, so boss 102025 must give exactly one soul, 10202500.
      EXPECT_EQ(j.soulIds, std::vector<int>{j.SBoss * 100}) << j.ClassIndex;
      EXPECT_NE(conf::hero::row(j.SBoss, 1), nullptr) << "the soul is of a hero: " << j.SBoss;
      EXPECT_EQ(j.Power, 12);
      // Both lists are shares of 100: "10|25|30|20|15" and "40|50|10" each add up to it. Changing
      // one number means adjusting another.
      EXPECT_EQ(sumOfBars(j.GetNum), 100);
      EXPECT_EQ(sumOfBars(j.Rate), 100);
    }
    EXPECT_EQ(carried, bossStages);
    // The chapter map always ends on a boss stage.
    EXPECT_TRUE(conf::Instance::chapters()[c].back().isBossStage());
  }
}

TEST_F(Invariants, ChaptersHaveNoGaps) {
  for (std::size_t c = 0; c < 8; ++c) {
    const auto& normal = conf::Instance::chapters()[c];
    const auto& elite = conf::InstanceJ::chapters()[c];
    // Asking for ClassIndex s + 1 at position s rules out gaps, duplicates and wrong order in one
    // comparison.
    for (std::size_t s = 0; s < normal.size(); ++s)
      EXPECT_EQ(normal[s].ClassIndex, static_cast<int>(s + 1));
    for (std::size_t s = 0; s < elite.size(); ++s)
      EXPECT_EQ(elite[s].ClassIndex, static_cast<int>(s + 1));
    // InstanceLen repeats the number of stages in another table, so adding or removing a stage
    // means changing both. Chapter 1 has 13 normal and 5 nightmare stages.
    EXPECT_EQ(conf::InstanceName::row(static_cast<int>(c + 1))->InstanceLen,
              static_cast<int>(normal.size()));
    EXPECT_EQ(conf::InstanceJName::row(static_cast<int>(c + 1))->InstanceLen,
              static_cast<int>(elite.size()));
  }
  EXPECT_EQ(conf::InstanceName::rows().size(), 8u);
  EXPECT_EQ(conf::InstanceJName::rows().size(), 8u);
  EXPECT_EQ(conf::QiYuName::rows().size(), 4u);
  for (int b = 1; b <= 4; ++b)
    EXPECT_EQ(conf::QiYuName::row(b)->InstanceName, conf::QiYu::stage(b, 1)->ClassName);
}

TEST_F(Invariants, NormalStagesCostAndRewardAlike) {
  for (std::size_t c = 0; c < 8; ++c)
    for (const auto& s : conf::Instance::chapters()[c]) {
      SCOPED_TRACE(std::to_string(c + 1) + "-" + std::to_string(s.ClassIndex));
      EXPECT_EQ(s.Power, 6);
      EXPECT_EQ(s.TeamExp, 6);
      // Equipment drops and boss stages go together in both directions: a boss stage without Equ
      // fails here, and so does an ordinary stage with one.
      EXPECT_EQ(s.Equ.has_value(), s.isBossStage());
      EXPECT_EQ(sumOfBars(s.GetNum), 100);
      EXPECT_EQ(sumOfBars(s.Rate), 100);
      EXPECT_FALSE(s.Soul.has_value());
    }
}

TEST_F(Invariants, StageDropsNameRealItems) {
  // The lambda takes a CampaignStage so that normal and nightmare stages share it. equIds leaves
  // out the leading number of Equ: "80|301000|301020" gives 301000 and 301020.
  auto checkEqu = [](const conf::CampaignStage& s, const std::string& where) {
    for (int id : s.equIds) {
      const auto* e = conf::Equip::record(id);
      EXPECT_NE(e, nullptr) << where << " drops " << id;
    }
  };
  for (std::size_t c = 0; c < 8; ++c) {
    for (const auto& s : conf::Instance::chapters()[c])
      checkEqu(s, "normal " + std::to_string(c + 1));
    for (const auto& s : conf::InstanceJ::chapters()[c])
      checkEqu(s, "nightmare " + std::to_string(c + 1));
  }
  for (const auto& d : conf::DongTian::dungeons())
    for (const auto& s : d) {
      ASSERT_FALSE(s.toolIds.empty());
      for (int id : s.toolIds) {
        // The accepted range includes 199999 and excludes 299999, which keeps equipment ids such
        // as 301010 out of the treasure drops.
        EXPECT_GE(id, 199999) << "a prop id";
        EXPECT_LT(id, 299999) << "a prop id";
      }
      auto rates = s.Rate;
      conf::Milli sum;
      std::size_t parts = 0;
      // The bound is <= so that an empty part after a trailing bar is still counted. For
      // "0.2|0.8", seven characters long, the parts end at 3 and 7, then at becomes 8 and the loop
      // stops with parts at 2.
      for (std::size_t at = 0; at <= rates.size(); ++parts) {
        std::size_t end = rates.find('|', at);
        if (end == std::string::npos) end = rates.size();
        sum = sum + conf::Milli::parse(rates.substr(at, end - at).c_str());
        at = end + 1;
      }
      EXPECT_EQ(sum, conf::Milli::whole(1)) << s.ClassName << s.Diff;
      // Rates and tools are matched by position, so each tool needs exactly one rate.
      EXPECT_EQ(parts, s.toolIds.size()) << s.ClassName << s.Diff;
    }
  for (const auto& b : conf::QiYu::beasts())
    for (const auto& s : b)
      for (const auto& g : s.gets) {
        SCOPED_TRACE(s.ClassName + " drops " + std::to_string(g.Id));
        // A piece id is the item id times 100, so 32002400 leads to item 320024. The remainder is
        // checked first because the division below would silently drop other last digits.
        ASSERT_EQ(g.Id % 100, 0);
        const auto* e = conf::Equip::record(g.Id / 100);
        ASSERT_NE(e, nullptr);
        EXPECT_GE(e->Color, 3);
        EXPECT_TRUE(e->Esp.has_value()) << "the pieces make something";
      }
}

TEST_F(Invariants, MonsterLooksBorrowRealCards) {
  for (const auto& [id, looks] : conf::monsterS::all()) {
    // Looks are keyed by index, and at(0) throws if a monster has no look 0.
    const auto& r = looks.at(0);
    EXPECT_EQ(r.Name, conf::monster::row(id, 1)->Name) << id;
    // Gid is optional, and its target may be a hero or a monster: 180021 borrows hero 102030 and
    // 180101 borrows monster 150441.
    if (r.Gid) {
      EXPECT_TRUE(isFighter(*r.Gid)) << id << " borrows " << *r.Gid;
    }
    if (r.IsMove) {
      EXPECT_EQ(*r.IsMove, 1) << id;
    }
  }
}

TEST_F(Invariants, StarRowsDifferOnlyInStarAndGrowth) {
  // The generic lambda serves the hero and the monster table, whose rows have the same field
  // names. Fixed fields are compared with the first row, growth fields with the row before.
  auto check = [](const auto& table) {
    for (const auto& [id, stars] : table) {
      SCOPED_TRACE(id);
      const auto& first = stars[0];
      EXPECT_GE(first.HPosition, 1);
      EXPECT_LE(first.HPosition, 3);
      EXPECT_GE(first.HType, 1);
      EXPECT_LE(first.HType, 4);
      EXPECT_GT(first.Speed, conf::Milli::whole(0));
      // The loop starts at 1 because each step looks back at k - 1. Growth must rise strictly, so
      // equal values at two neighbouring stars fail; for 103020 SValue goes from 2.4 at star 1 to
      // 4.6 at star 3 and 7.6 at star 5.
      for (std::size_t k = 1; k < stars.size(); ++k) {
        const auto& r = stars[k];
        EXPECT_EQ(r.Name, first.Name);
        EXPECT_EQ(r.HPosition, first.HPosition);
        EXPECT_EQ(r.HType, first.HType);
        EXPECT_EQ(r.Strength, first.Strength);
        EXPECT_EQ(r.Live, first.Live);
        EXPECT_EQ(r.PhyAtt, first.PhyAtt);
        EXPECT_EQ(r.MagDef, first.MagDef);
        EXPECT_EQ(r.Speed, first.Speed);
        EXPECT_GT(r.SValue, stars[k - 1].SValue);
        EXPECT_GT(r.BValue, stars[k - 1].BValue);
        EXPECT_GT(r.VValue, stars[k - 1].VValue);
      }
    }
  };
  check(conf::hero::all());
  check(conf::monster::all());
}

TEST_F(Invariants, AttacksAreWellFormed) {
  for (const auto& [id, attacks] : conf::HeroS::all()) {
    EXPECT_NE(conf::hero::row(id, 1), nullptr) << id;
    for (const auto& [index, a] : attacks) {
      SCOPED_TRACE(std::to_string(id) + "/" + std::to_string(index));
      EXPECT_GE(a.Type, 1);
      EXPECT_LE(a.Type, 3);
      EXPECT_EQ(a.Name, conf::hero::row(id, 1)->Name);
      // Attack 0 is the unnamed one, and its Range is 0. Each other attack needs an Sname, so the
      // comparison tests both directions at once.
      EXPECT_EQ(a.Sname.empty(), index == 0);
      if (index == 0) {
        EXPECT_EQ(a.Range, 0);
      }
      // An empty Effect would let the loop below pass without checking anything. An attack without
      // an effect still carries the single code 0.
      ASSERT_FALSE(a.Effect.empty());
      for (std::size_t i = 0; i < a.Effect.size(); ++i) {
        EXPECT_GE(a.Effect[i], 0);
        EXPECT_LE(a.Effect[i], 26);
        // A code that needs values carries {a, b}; a code without them carries {0}.
        bool valued = a.Effect[i] != 0 && a.EffectE[i].size() == 2;
        if (!valued) {
          EXPECT_EQ(a.EffectE[i], std::vector<conf::Milli>{conf::Milli::whole(0)});
        }
      }
      if (a.IsMove) {
        EXPECT_EQ(*a.IsMove, 1);
      }
    }
  }
}

TEST_F(Invariants, HeroExtrasAreConsistent) {
  for (const auto& [id, h] : conf::HeroES::all()) {
    SCOPED_TRACE(id);
    const auto* row = conf::hero::row(id, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(h.Name, row->Name);
    EXPECT_TRUE(h.Sex == 0 || h.Sex == 1);
    // BeginS picks the soul row whose Call is the summoning price. Call is -1 at stars 4 and 5, so
    // only stars 1 to 3 pass. The price must also appear in SoulDes: "10" for a hero that begins
    // at star 1, "80" at star 3.
    const auto* soul = conf::HeroSoul::row(h.BeginS);
    ASSERT_NE(soul, nullptr);
    ASSERT_GT(soul->Call, 0) << "a hero is summoned at a star that has a soul price";
    EXPECT_NE(h.SoulDes.find(std::to_string(soul->Call)), std::string::npos) << h.SoulDes;
    for (const auto& cycle : {h.Skill1, h.Skill2})
      for (int k : cycle) EXPECT_TRUE(k == 0 || k == 2 || k == 3) << k;
    for (int cls = 1; cls <= 9; ++cls) {
      for (int eid : *h.equipOfClass(cls)) {
        const auto* e = conf::Equip::record(eid);
        ASSERT_NE(e, nullptr) << "class " << cls << " wears " << eid;
        EXPECT_FALSE(e->isBlueprint()) << eid;
        // An item may have the colour of the class or the one above. Class 3 gives colour 2, so it
        // may wear 302045 (colour 2) next to 310008 (colour 3), but nothing purple.
        EXPECT_GE(e->Color, colourOfClass(cls)) << "class " << cls << " wears " << eid;
        EXPECT_LE(e->Color, colourOfClass(cls) + 1) << "class " << cls << " wears " << eid;
      }
    }
    const auto& first = *h.equipOfClass(1);
    // A set drops duplicates, so its size is 6 only if all six slots differ. Only class 1 is held
    // to this.
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 6u) << "six different items";
  }
}

TEST_F(Invariants, BondPartnersAreHeroes) {
  for (const auto& [id, bonds] : conf::HeroR::all()) {
    EXPECT_NE(conf::hero::row(id, 1), nullptr) << id;
    for (const auto& b : bonds) {
      SCOPED_TRACE(std::to_string(id) + " bond " + std::to_string(b.Index));
      // Known exception kept as shipped: bond 2 of 103025 names 10115, which is no hero id.
      if (id == 103025 && b.Index == 2) {
        // The exception is pinned to its exact values: if the row or the hero table changes, these
        // checks fail and the special case has to be revisited. The continue below skips the
        // partner checks, which need a hero row.
        EXPECT_EQ(b.Rid, 10115);
        EXPECT_EQ(conf::hero::row(b.Rid, 1), nullptr);
        continue;
      }
      const auto* partner = conf::hero::row(b.Rid, 1);
      ASSERT_NE(partner, nullptr);
      EXPECT_NE(b.Rid, id);
      EXPECT_EQ(b.Name, conf::hero::row(id, 1)->Name);
      // rfind with position 0 can match only at the start, so this tests for a prefix. Bond 1 of
      // 103020 names partner 102030 and must begin with that hero's name from the hero table.
      EXPECT_EQ(b.Des.rfind("与" + partner->Name + "同时上阵，", 0), 0u) << b.Des;
      EXPECT_TRUE(Document::Attribute.contains(b.AttrKey)) << b.AttrKey;
      EXPECT_EQ(b.Values.size(), 4u);
      for (std::size_t i = 1; i < b.Values.size(); ++i) EXPECT_GT(b.Values[i], b.Values[i - 1]);
    }
  }
}

TEST_F(Invariants, RefineListsAreAsLongAsTheColoursCap) {
  for (const auto& [id, e] : conf::Equip::all()) {
    SCOPED_TRACE(id);
    // The cap depends on colour alone: 0, 1, 3 and 5 for colours 1 to 4. White items therefore
    // keep their attribute keys in EncAttr, each with an empty list.
    int cap = conf::Enchant::refineCap(e.Color);
    std::set<std::string> attrKeys, encKeys;
    for (const auto& [k, v] : e.Attribute) attrKeys.insert(k);
    for (const auto& [k, list] : e.EncAttr) {
      encKeys.insert(k);
      EXPECT_EQ(static_cast<int>(list.size()), cap) << k;
      // Starting from the base attribute makes the first refined value beat the unrefined one, and
      // later values must beat the one before. A key without a base starts from 0 here and is
      // reported by the key comparison after the loop.
      int prev = e.Attribute.count(k) ? e.Attribute.at(k) : 0;
      for (int v : list) {
        EXPECT_GT(v, prev) << k;
        prev = v;
      }
    }
    EXPECT_EQ(encKeys, attrKeys);
  }
}

TEST_F(Invariants, EquipmentFamiliesAndRecipes) {
  const std::pair<int, int> families[] = {{301000, 1}, {302000, 2}, {310000, 3}, {320000, 4}};
  for (const auto& [id, e] : conf::Equip::all()) {
    SCOPED_TRACE(id);
    EXPECT_EQ(e.Id, id);
    // An id outside the four ranges leaves colour at 0. The upper bound is inclusive: 301062 is
    // still white.
    int colour = 0;
    for (const auto& [base, c] : families)
      if (id >= base && id <= base + 62) colour = c;
    EXPECT_EQ(e.Color, colour);
    EXPECT_FALSE(e.Esp && e.Synthesis) << "one recipe at most";
    if (e.Esp) {
      EXPECT_GT(*e.Esp, 0);
    }
    if (e.Synthesis) {
      EXPECT_FALSE(e.Synthesis->empty());
      for (int m : *e.Synthesis) EXPECT_NE(conf::Equip::record(m), nullptr) << "material " << m;
    }
    if (e.isBlueprint()) {
      EXPECT_TRUE(e.Attribute.empty());
      EXPECT_EQ(e.CanEqu, 0);
    } else {
      EXPECT_FALSE(e.Attribute.empty());
      // One display line per attribute, in any order.
      std::multiset<std::string> want, have;
      // Both sides are multisets, so the order of the lines is ignored but a line shown twice is
      // still noticed.
      for (const auto& [k, v] : e.Attribute) {
        ASSERT_TRUE(Document::Attribute.contains(k)) << k;
        want.insert("增加" + std::string(Document::Attribute.at(k)) + "+" + std::to_string(v));
      }
      for (std::size_t at = 0, end; at < e.AttributeDesc.size(); at = end + 1) {
        end = e.AttributeDesc.find('\n', at);
        // The test has to stop here if no line break is found: end would be npos, end + 1 wraps to
        // 0, and the loop would start over without end.
        ASSERT_NE(end, std::string::npos) << "every line ends with a line break";
        have.insert(e.AttributeDesc.substr(at, end - at));
      }
      EXPECT_EQ(have, want);
    }
  }
  // Recipes never loop back to the item they make.
  std::function<bool(int, std::set<int>&)> loops = [&](int id, std::set<int>& path) {
    const auto* e = conf::Equip::record(id);
    if (!e || !e->Synthesis) return false;
    // path holds the items on the current branch only. If the insert fails, the item is already
    // among those being expanded, so the recipe leads back to itself.
    if (!path.insert(id).second) return true;
    for (int m : *e->Synthesis)
      if (loops(m, path)) return true;
    // Removing the item on the way out lets two materials share an ingredient without being taken
    // for a loop. Returning true above skips this step, which has no effect since each top item
    // starts with a fresh set.
    path.erase(id);
    return false;
  };
  for (const auto& [id, e] : conf::Equip::all()) {
    std::set<int> path;
    EXPECT_FALSE(loops(id, path)) << id;
  }
}

TEST_F(Invariants, EveryWornItemCanBeObtained) {
  std::set<int> dropped, pieces;
  for (std::size_t c = 0; c < 8; ++c) {
    for (const auto& s : conf::Instance::chapters()[c])
      dropped.insert(s.equIds.begin(), s.equIds.end());
    for (const auto& s : conf::InstanceJ::chapters()[c])
      dropped.insert(s.equIds.begin(), s.equIds.end());
  }
  for (const auto& b : conf::QiYu::beasts())
    for (const auto& s : b)
      for (const auto& g : s.gets) pieces.insert(g.Id);
  // An item can be had if a stage drops it, if a beast gives its pieces, or if each material can
  // be had in turn. An item with Esp is decided by its pieces alone. No path is tracked, so the
  // recursion ends only because recipes do not loop, which the recipe test checks.
  std::function<bool(int)> obtainable = [&](int id) {
    if (dropped.count(id)) return true;
    const auto* e = conf::Equip::record(id);
    if (!e) return false;
    if (e->Esp) return pieces.count(id * 100) > 0;
    if (!e->Synthesis) return false;
    for (int m : *e->Synthesis)
      if (!obtainable(m)) return false;
    return true;
  };
  for (const auto& [hid, h] : conf::HeroES::all())
    for (const auto& list : h.Equip)
      for (int eid : list) EXPECT_TRUE(obtainable(eid)) << hid << " wears " << eid;
}

}  // namespace
