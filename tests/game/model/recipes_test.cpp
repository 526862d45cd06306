// Synthesis over recipes the shipped tables do not have: a material needed twice that has a
// recipe of its own, reservations shared across the whole check, recipes that come back to
// themselves, and special sources. The tables are served from the run-time root with those
// rows added.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/ToolFuncs/CardInfo.h"
#include "conf/Constant.h"
#include "conf/TableFiles.h"
#include "tests/game/model/ModelWorld.h"

namespace {

using namespace modeltest;
namespace ES = Constant::EquipState;

constexpr int kA = 399001;      // needs B twice
constexpr int kB = 399002;      // made of one C
constexpr int kC = 399003;      // a leaf
constexpr int kX = 399004;      // needs C once and B twice
constexpr int kLoop1 = 399010;  // needs kLoop2, which needs kLoop1
constexpr int kLoop2 = 399011;
constexpr int kSelf = 399020;  // needs itself

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

json equipRow(const json& like, int id, const char* name, std::vector<int> recipe) {
  json r = like;
  r["Id"] = id;
  r["Name"] = name;
  r.erase("Esp");
  if (recipe.empty())
    r.erase("Synthesis");
  else
    r["Synthesis"] = recipe;
  return r;
}

// The run-time root's tables, with the test recipes and a special source added.
conf::FileReader overlayReader() {
  return [](const std::string& relative) -> std::optional<std::string> {
    auto text = readFile(std::string(GAME_ROOT_DIR) + "/" + relative);
    if (!text) return text;
    if (relative == "src/conf/Equip.json") {
      json doc = json::parse(*text);
      const json like = doc["301010"];
      doc[std::to_string(kA)] = equipRow(like, kA, "甲", {kB, kB});
      doc[std::to_string(kB)] = equipRow(like, kB, "乙", {kC});
      doc[std::to_string(kC)] = equipRow(like, kC, "丙", {});
      doc[std::to_string(kX)] = equipRow(like, kX, "丁", {kC, kB, kB});
      doc[std::to_string(kLoop1)] = equipRow(like, kLoop1, "环一", {kLoop2});
      doc[std::to_string(kLoop2)] = equipRow(like, kLoop2, "环二", {kLoop1});
      doc[std::to_string(kSelf)] = equipRow(like, kSelf, "自环", {kSelf});
      return doc.dump();
    }
    if (relative == "src/conf/ItemDropWay.json") {
      json doc = json::parse(*text);
      doc[std::to_string(kA)] = {{"Name", "甲"}, {"special", {1, 3, 7}}, {"normal", {{"1", {2}}}}};
      return doc.dump();
    }
    return text;
  };
}

class Recipes : public ModelTest {
 protected:
  Recipes() { conf::setFileReader(overlayReader()); }
  void holding(std::initializer_list<std::pair<int, int>> counts) {
    json bag = json::array();
    for (auto [id, n] : counts) bag.push_back({{"Id", id}, {"c", n}});
    player().setPackage(bag);
  }
};

TEST_F(Recipes, AShortMaterialIsMadeFromItsOwnRecipe) {
  holding({{kB, 1}, {kC, 1}});
  EXPECT_TRUE(CardInfo::isSynthesisEnable(kA));
  EXPECT_EQ(CardInfo::getEquipState(kA), ES::ToSynthesis);
  CardInfo::Reservation reserved;
  EXPECT_TRUE(CardInfo::isSynthesisEnable(kA, 1, &reserved));
  EXPECT_EQ(reserved[kB], 1);
  EXPECT_EQ(reserved[kC], 1);
  holding({{kB, 1}});
  EXPECT_FALSE(CardInfo::isSynthesisEnable(kA));
  EXPECT_EQ(CardInfo::getEquipState(kA), ES::UnOwn);

  auto tree = CardInfo::getSynthesisMaterial(kA, 2);
  EXPECT_EQ(tree.Num, 2);
  EXPECT_EQ(tree.Material->at(kB).Num, 2);  // listed twice: needed twice
  EXPECT_EQ(tree.Material->at(kB).Material->at(kC).Num, 1);
}

TEST_F(Recipes, ReservationsAreSharedAcrossTheCheck) {
  // B is short by one and its recipe takes the only C, which X also needs directly.
  holding({{kB, 1}, {kC, 1}});
  EXPECT_FALSE(CardInfo::isSynthesisEnable(kX));
  holding({{kB, 1}, {kC, 2}});
  EXPECT_TRUE(CardInfo::isSynthesisEnable(kX));
  holding({{kB, 2}, {kC, 1}});
  EXPECT_TRUE(CardInfo::isSynthesisEnable(kX));
}

TEST_F(Recipes, RecipesThatComeBackToThemselvesEnd) {
  holding({});
  auto tree = CardInfo::getSynthesisMaterial(kLoop1);
  ASSERT_TRUE(tree.Material.has_value());
  const auto& inner = tree.Material->at(kLoop2);
  ASSERT_TRUE(inner.Material.has_value());
  EXPECT_FALSE(inner.Material->at(kLoop1).Material.has_value());  // not expanded again
  EXPECT_FALSE(CardInfo::isSynthesisEnable(kLoop1));
  EXPECT_EQ(CardInfo::getEquipState(kLoop1), ES::UnOwn);
  EXPECT_FALSE(CardInfo::isSynthesisEnable(kSelf));
  EXPECT_EQ(CardInfo::getEquipState(kSelf), ES::UnOwn);
  holding({{kLoop2, 1}});
  EXPECT_TRUE(CardInfo::isSynthesisEnable(kLoop1));  // one held unit is a real recipe
}

TEST_F(Recipes, SpecialSourcesReadAsTexts) {
  auto info = CardInfo::getItemDetailInfo(kA);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->special, (std::vector<std::string>{"通过斗法台兑换获得", "通过开启秘境获得"}));
  auto ways = CardInfo::getEquipAcquireChannel(kA);
  EXPECT_EQ(ways.Special, info->special);
  ASSERT_EQ(ways.Acquire.size(), 1u);
  EXPECT_EQ(ways.Acquire[0].Chapter, 1);
  EXPECT_EQ(ways.Acquire[0].Level, 2);
}

}  // namespace
