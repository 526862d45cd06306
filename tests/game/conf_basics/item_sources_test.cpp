// Item sources: the four rows shown in full and the form of every row.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "conf/Document.h"
#include "conf/ItemDropWay.h"

namespace {

using Stages = std::map<int, std::vector<int>>;

TEST(ItemDropWay, ShownRows) {
  // The stage maps go from chapter to the stages in it. For the wearers only their number is
  // given, and the heroes themselves are checked for repeats.
  struct Case {
    int id;
    const char* name;
    Stages normal, elite;
    std::vector<int> mi;
    std::size_t wearers;
  };
  // Reading the first row: normal chapter 1 stage 1 and chapter 2 stage 3, elite stage 1 in both
  // chapters, item 301062 in Mi and 27 wearers.
  const Case cases[] = {
      {301010, "夜行衣", {{1, {1}}, {2, {3}}}, {{1, {1}}, {2, {1}}}, {301062}, 27},
      {301014, "道袍", {{1, {1}}, {2, {6}}}, {{1, {1}}, {2, {2}}}, {}, 12},
      {301000, "官帽", {{1, {4}}, {2, {9}}}, {{1, {2}}, {2, {3}}}, {}, 5},
      {301020, "幌金绳", {{1, {4}}, {2, {12}}}, {{1, {2}}, {2, {4}}}, {301062}, 11}};
  for (const auto& c : cases) {
    const auto* r = conf::ItemDropWay::row(c.id);
    ASSERT_NE(r, nullptr) << c.id;
    EXPECT_EQ(r->Name, c.name);
    EXPECT_EQ(r->normal, c.normal) << c.id;
    EXPECT_EQ(r->elite, c.elite) << c.id;
    EXPECT_EQ(r->Mi, c.mi) << c.id;
    EXPECT_EQ(r->FitOut.size(), c.wearers) << c.id;
    // A set drops repeats, so its size equals the wearer count only if every hero id is different.
    std::set<int> heroes;
    for (const auto& f : r->FitOut) {
      EXPECT_EQ(f.TotalClass, 1) << c.id;
      heroes.insert(f.Id);
    }
    EXPECT_EQ(heroes.size(), c.wearers) << c.id << ": a hero listed twice";
    EXPECT_TRUE(r->special.empty());
  }
}

TEST(ItemDropWay, EveryRowIsWellFormed) {
  ASSERT_FALSE(conf::ItemDropWay::rows().empty());
  for (const auto& [id, r] : conf::ItemDropWay::rows()) {
    EXPECT_FALSE(r.Name.empty()) << id;
    // Pointers let one loop check both maps without copying them.
    for (const auto* m : {&r.normal, &r.elite})
      for (const auto& [chapter, stages] : *m) {
        EXPECT_GE(chapter, 1) << id;
        EXPECT_LE(chapter, 8) << id;
        EXPECT_FALSE(stages.empty()) << id;
        // Strictly ascending order also rules out a stage listed twice. A single stage has nothing
        // to compare.
        for (std::size_t i = 1; i < stages.size(); ++i) EXPECT_LT(stages[i - 1], stages[i]) << id;
      }
    // Each special code must have a text in the catalogue.
    for (int code : r.special) EXPECT_TRUE(Document::SpecailDropWayDes.contains(code)) << id;
    for (const auto& f : r.FitOut) {
      EXPECT_GE(f.TotalClass, 1) << id;
      EXPECT_LE(f.TotalClass, 9) << id;
    }
    for (const auto& a : r.Adventure) {
      EXPECT_GE(a.Star, 1) << id;
      EXPECT_LE(a.Star, 5) << id;
    }
    bool any = !r.normal.empty() || !r.elite.empty() || !r.Mi.empty() || !r.FitOut.empty() ||
               !r.special.empty() || !r.Adventure.empty();
    EXPECT_TRUE(any) << id << " has no source and no use";
  }
  // 200010 is a prop id, and props need not have a row here.
  EXPECT_EQ(conf::ItemDropWay::row(200010), nullptr);
}

TEST(ItemDropWay, EverySoulHasASourceAndSpecialOnlyStandsForMissingStages) {
  int souls = 0;
  for (const auto& [id, r] : conf::ItemDropWay::rows()) {
    bool staged = !r.normal.empty() || !r.elite.empty();
    // The soul dialog shows special sources in place of the stage list, so both never meet.
    if (!r.special.empty()) {
      EXPECT_FALSE(staged) << id;
      EXPECT_GE(id, 10000000) << id << ": only hero souls carry special sources";
    }
    // Soul ids are multiples of 100 whose quotient lies in 100000 to 149999, so 10000000 to
    // 14999900. For example, 10000100 counts and 10000150 does not.
    bool soul = id >= 10000000 && id % 100 == 0 && id / 100 >= 100000 && id / 100 < 150000;
    if (!soul) continue;
    ++souls;
    EXPECT_TRUE(staged || !r.special.empty()) << id << " cannot be had";
  }
  // Without this the test would pass with nothing checked if the id filter matched no row.
  EXPECT_GT(souls, 0);
}

}  // namespace
