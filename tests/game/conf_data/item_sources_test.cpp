// The item sources agree with the tables they describe: the stages that drop an item, the
// recipes (or, for a piece, the item) it is a material of, the heroes that wear it, and the beasts
// whose pieces make it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ShippedTables.h"
#include "conf/Equip.h"
#include "conf/HeroES.h"
#include "conf/Instance.h"
#include "conf/InstanceJ.h"
#include "conf/QiYu.h"

namespace {

using ItemSources = ShippedTables;
using StageMap = std::map<int, std::set<int>>;  // chapter -> stage indices
using Json = nlohmann::json;

// Everything known about where one item comes from and goes to. Each fitOut pair is a hero id and
// the class at which that hero wears the item; sets make the order and repetition in the tables
// irrelevant.
struct Sources {
  StageMap normal, elite;
  std::set<int> mi;
  std::set<std::pair<int, int>> fitOut;
};

// What the stage, equipment and hero tables say about every item.
std::map<int, Sources> sourcesFromTables() {
  // The tables list items per stage, recipe and hero, and this turns them around to list sources
  // per item. operator[] creates an entry at the first mention, so an item that nothing names is
  // absent from the result.
  std::map<int, Sources> out;
  for (std::size_t c = 0; c < 8; ++c) {
    int chapter = static_cast<int>(c + 1);
    for (const auto& s : conf::Instance::chapters()[c])
      for (int id : s.equIds) out[id].normal[chapter].insert(s.ClassIndex);
    for (const auto& s : conf::InstanceJ::chapters()[c]) {
      for (int id : s.equIds) out[id].elite[chapter].insert(s.ClassIndex);
      // Nightmare souls are recorded like equipment, under their own ids such as 10202500.
      for (int id : s.soulIds) out[id].elite[chapter].insert(s.ClassIndex);
    }
  }
  for (const auto& [id, e] : conf::Equip::all()) {
    if (e.Synthesis)
      for (int m : *e.Synthesis) out[m].mi.insert(id);
    // The piece id is the key here and the finished item the value, so pieces of 320024 appear
    // under 32002400 with mi holding 320024.
    if (e.Esp) out[id * 100].mi.insert(id);  // the item's own pieces make it
  }
  for (const auto& [hid, h] : conf::HeroES::all())
    for (int cls = 1; cls <= 9; ++cls)
      for (int eid : *h.equipOfClass(cls)) out[eid].fitOut.insert({hid, cls});
  return out;
}

StageMap stageMap(const Json& record, const char* key) {
  StageMap m;
  // A missing key gives an empty map, which equals the expectation for an item without such
  // stages. Chapters are text keys in the JSON, hence the stoi below.
  if (!record.contains(key)) return m;
  for (const auto& [chapter, stages] : record[key].items())
    for (const auto& s : stages) m[std::stoi(chapter)].insert(s.get<int>());
  return m;
}

class ItemDropWayTable : public ItemSources {
 protected:
  void SetUp() override {
    // The base set-up runs first because it comes before the table load. A TableError skips the
    // test body; another exception would still fail the test.
    ItemSources::SetUp();
    try {
      table_ = conf::loadTable("ItemDropWay");
    } catch (const conf::TableError&) {
      GTEST_SKIP() << "ItemDropWay is not shipped in this build";
    }
  }
  Json table_;
};

TEST_F(ItemDropWayTable, RecordsAgreeWithStagesRecipesAndHeroes) {
  auto expected = sourcesFromTables();
  for (const auto& [key, record] : table_.items()) {
    int id = std::stoi(key);
    SCOPED_TRACE("item " + key);
    // operator[] adds an empty Sources for an id the tables do not mention, so such a record must
    // list no sources either.
    const Sources& want = expected[id];
    EXPECT_EQ(stageMap(record, "normal"), want.normal);
    EXPECT_EQ(stageMap(record, "elite"), want.elite);
    std::set<int> mi;
    if (record.contains("Mi"))
      for (const auto& m : record["Mi"]) mi.insert(m.get<int>());
    EXPECT_EQ(mi, want.mi);
    std::set<std::pair<int, int>> fit;
    if (record.contains("FitOut"))
      for (const auto& f : record["FitOut"])
        fit.insert({f["Id"].get<int>(), f["TotalClass"].get<int>()});
    EXPECT_EQ(fit, want.fitOut);
    if (record.contains("Adventure"))
      for (const auto& a : record["Adventure"]) {
        int beast = a["Id"].get<int>(), star = a["Star"].get<int>();
        // One record form serves pieces and finished items, so a beast's drop matches by its own
        // id or by the item id times 100. The product uses long long because a piece id times 100,
        // such as 3200240000, does not fit a 32-bit int.
        bool found = false;
        for (const auto& b : conf::QiYu::beasts())
          for (const auto& s : b)
            for (const auto& g : s.gets)
              found = found || (s.Sboss == beast && s.waves[2][0].Star == star &&
                                (g.Id == id || static_cast<long long>(g.Id) == id * 100LL));
        EXPECT_TRUE(found) << "beast " << beast << " at star " << star;
      }
  }
}

TEST_F(ItemDropWayTable, EveryDroppedOrWornItemHasARecord) {
  for (const auto& [id, s] : sourcesFromTables()) {
    // Items known only as a material or as pieces are not required to have a record.
    if (s.normal.empty() && s.elite.empty() && s.fitOut.empty()) continue;
    EXPECT_TRUE(table_.contains(std::to_string(id))) << id;
  }
}

TEST_F(ItemDropWayTable, TheFourShownRecordsMatchTheTables) {
  // 301010 is dropped by normal 1-1 and 2-3 and nightmare 1-1 and 2-1, makes 301062, and is worn by
  // 27 heroes at class 1; the other three likewise.
  struct Case {
    int id;
    StageMap normal, elite;
    std::set<int> mi;
    std::size_t wearers;
  };
  const Case cases[] = {
      {301010, {{1, {1}}, {2, {3}}}, {{1, {1}}, {2, {1}}}, {301062}, 27},
      {301014, {{1, {1}}, {2, {6}}}, {{1, {1}}, {2, {2}}}, {}, 12},
      {301000, {{1, {4}}, {2, {9}}}, {{1, {2}}, {2, {3}}}, {}, 5},
      {301020, {{1, {4}}, {2, {12}}}, {{1, {2}}, {2, {4}}}, {301062}, 11},
  };
  auto tables = sourcesFromTables();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const Sources& s = tables[c.id];
    EXPECT_EQ(s.normal, c.normal);
    EXPECT_EQ(s.elite, c.elite);
    EXPECT_EQ(s.mi, c.mi);
    EXPECT_EQ(s.fitOut.size(), c.wearers);
    // These are white items, and each of their wearers has them at class 1, so the set size equals
    // the number of heroes.
    for (const auto& [hero, cls] : s.fitOut) EXPECT_EQ(cls, 1);
    const Json& record = table_.at(std::to_string(c.id));
    EXPECT_EQ(record.value("FitOut", Json::array()).size(), c.wearers);
  }
}

}  // namespace
