// The workshop and talisman screens against a real gameserver, played through the test bot: a
// talisman worn through the picker (65), an enchant (21), a talisman refine (54), a skill merge
// of two talismans of level 30 (55, `ty` 2) and a synthesis (53). After each the client's heroes,
// talismans, pieces, bag and currencies equal what the server stored; each screen is saved.
#include <gtest/gtest.h>

#include "Layer/Refine/RefineLayer.h"
#include "Layer/Refine/RefineSelHeroLayer.h"
#include "Layer/Refine/RefineSelTalisman.h"
#include "Layer/Refine/RefineTalismanLayer.h"
#include "Layer/Refine/TalismanMergeLayer.h"
#include "Layer/Talisman/TalismanMgr.h"
#include "Layer/Talisman/TalismanPackage.h"
#include "Layer/Talisman/TalismanSynthLayer.h"
#include "common/FuncType.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "engine/director/Director.h"
#include "engine/ui/ListView.h"
#include "lib/Data.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/StoredRecord.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

// Seeds one account into a gameserver, logs a client in as that account and changes its items
// screen by screen, comparing the client's data with the database after each change. fixture()
// fills the server as the test object is built, login() starts the client with the same key, and
// the check helpers query by the logged-in uid, so they need login() first. The steps share one
// run and depend on their order: the talisman worn first is the later merge target, and the
// synthesis then adds a second talisman of the same id.
const std::string kKey = "e2eKey-28";
// Used in the seeded account and again in login(); the two must match for the client to start with
// the seeded heroes and items.
const std::string kMac = "5a6e0000000000000000000000000028";

json allWorn() {
  json f = json::object();
  // Keys run from "1" to "6", while the client's EquipList is indexed from 0, so slot 4 here is
  // entry 3 in the checks below.
  for (int i = 1; i <= 6; ++i) f[std::to_string(i)] = {{"L", 0}, {"E", 0}};
  return f;
}

std::string fixture() {
  // 101020 at class 6 wears its six items (slot 4 purple); 102020 at class 4. Two talismans of
  // level 30 for the skill merge, one to refine and one to sacrifice, the four pieces of 460100.
  json heroes = json::array({{{"Id", 101020}, {"a", 1}, {"b", 3}, {"d", 40}, {"g", 6}, {"f", allWorn()}},
                             {{"Id", 102020}, {"a", 2}, {"b", 2}, {"d", 40}, {"g", 4}, {"f", allWorn()}}});
  json pack = json::array({{{"Id", 200201}, {"c", 20}}, {{"Id", 200200}, {"c", 10}}});
  json talismans = json::array({{{"Id", 460100}, {"l", 30}, {"exp", 0}, {"c", 4}},
                                {{"Id", 460200}, {"l", 30}, {"exp", 0}, {"c", 1}},
                                {{"Id", 460400}, {"l", 3}, {"exp", 50}, {"c", 2}},
                                {{"Id", 460300}, {"l", 1}, {"exp", 0}, {"c", 4}}});
  json pieces = json::array();
  // Ids 4601001 to 4601004, the same four that expectPiecesStored() walks. The synthesis is
  // expected to use them up.
  for (int i = 1; i <= 4; ++i) pieces.push_back({{"Id", 4601000 + i}, {"c", 1}});
  // Past the tutorial, its side steps done: no step covers the screens.
  json guide = {{"ty", 6},
                {"done", 74},
                {"data", {{"complete", {{"76", 1}, {"80", 1}, {"82", 1}}}, {"detail", json::object()}}}};
  // The merge step expects exactly 1000 - 400 YB, so changing YB here, or spending it in an
  // earlier step, breaks that check.
  json user = {{"Level", 40}, {"Gold", 1000000}, {"YB", 1000}};
  json accounts = json::array({{{"Mac", kMac}, {"User", user}, {"Heros", heroes}, {"Pack", pack},
                                {"FaBaos", {{"a", talismans}, {"b", pieces}}}, {"Guide", guide}}});
  return json{{"accounts", accounts}}.dump();
}

class WorkshopE2E : public ::testing::Test {
 protected:
  gstest::ServerProcess server{gstest::ServerConfig{0, fixture(), {"--skew", "604800", "--key", kKey, "--seed", "28"}}};
  gstest::TempDir home;
  // Built from paths inside home, so it must stay declared after it: members are constructed in
  // declaration order and destroyed in reverse.
  e2e::Installation inst{home.file("data"), home.file("config")};

  std::unique_ptr<e2e::ClientRun> login() {
    return e2e::loginAs(inst, server.port(), kKey, kMac);
  }

  std::string uid() { return e2e::clientUid(); }
  std::int64_t stored(const std::string& sql, std::vector<std::string> more = {}) {
    // The uid goes in front, so the first ? of every query passed here must be the uid; {uk}
    // becomes {uid, uk}.
    more.insert(more.begin(), uid());
    return gstest::peekCount(server.dbPath(), sql, more);
  }
  // The uq of the client's talisman of that id.
  static std::string ukOf(int talismanId) {
    // Returns the first match, which is ambiguous once two talismans share an id. An empty string
    // means none was found.
    for (auto& [uk, t] : PlayerMgr::getInstance().getTalismanList())
      if (t.Id == talismanId) return uk;
    return std::string();
  }
  void expectTalismansStored() {
    auto& list = PlayerMgr::getInstance().getTalismanList();
    // The loop below only visits talismans the client knows; comparing the sizes catches a stored
    // row that the client lacks.
    EXPECT_EQ(static_cast<std::int64_t>(list.size()), stored("SELECT COUNT(*) FROM talismans WHERE uid = ?"));
    for (auto& [uk, t] : list) {
      // A value the client does not have counts as 0, so a talisman worn by nobody agrees with a
      // stored hero_id of 0.
      EXPECT_EQ(t.Lv.value_or(0), stored("SELECT level FROM talismans WHERE uid = ? AND uq = ?", {uk})) << uk;
      EXPECT_EQ(t.Exp.value_or(0), stored("SELECT exp FROM talismans WHERE uid = ? AND uq = ?", {uk})) << uk;
      EXPECT_EQ(t.Color.value_or(0), stored("SELECT color FROM talismans WHERE uid = ? AND uq = ?", {uk})) << uk;
      EXPECT_EQ(t.HId.value_or(0), stored("SELECT hero_id FROM talismans WHERE uid = ? AND uq = ?", {uk})) << uk;
    }
  }
  void expectPiecesStored() {
    // SUM over no rows is NULL, and COALESCE turns it into 0, so a used-up piece agrees with the
    // client whether its row was deleted or set to 0.
    for (int i = 1; i <= 4; ++i)
      EXPECT_EQ(PlayerMgr::getInstance().getTalismanPieceNum(4601000 + i),
                stored("SELECT COALESCE(SUM(count), 0) FROM talisman_pieces WHERE uid = ? AND piece_id = ?",
                       {std::to_string(4601000 + i)}));
  }
  void expectBagStored() {
    // Only the two seeded item ids are compared; other bag items are not looked at.
    for (int id : {200200, 200201})
      EXPECT_EQ(PlayerMgr::getInstance().getItemNum(id),
                stored("SELECT COALESCE(SUM(count), 0) FROM bag WHERE uid = ? AND item_id = ?", {std::to_string(id)}))
          << id;
  }
  void expectCurrenciesStored() {
    EXPECT_EQ(Data::userInt("Gold"), stored("SELECT gold FROM accounts WHERE uid = ?"));
    EXPECT_EQ(Data::userInt("YB"), stored("SELECT yb FROM accounts WHERE uid = ?"));
    // The client keeps this amount in two places, m_silver and the user data's Gold, and both must
    // follow the one gold column.
    EXPECT_EQ(PlayerMgr::getInstance().m_silver, stored("SELECT gold FROM accounts WHERE uid = ?"));
  }
  void expectAllStored() {
    expectTalismansStored();
    expectPiecesStored();
    expectBagStored();
    expectCurrenciesStored();
  }
  // Chooses the talisman of that key in the open talisman picker of screen and confirms.
  static bool pick(e2e::ClientRun& run, e2e::TestBot& bot, eng::Node* screen, const std::string& uk) {
    RefineSelTalisman* picker = nullptr;
    // Waits for the picker and for enough rows of five to hold its list: 6 talismans need 2 rows,
    // as 1 * 5 is below 6. Tapping earlier could ask for a row that is not there yet. Only direct
    // children of screen are searched, so callers must pass the picker's parent itself.
    if (!bot.waitUntil([&] {
          for (const auto& c : screen->getChildren())
            if (auto* p = dynamic_cast<RefineSelTalisman*>(c.get())) picker = p;
          return picker && picker->rowsShown() * 5 >= static_cast<int>(picker->m_list.size());
        }))
      return false;
    auto at = std::find(picker->m_list.begin(), picker->m_list.end(), uk);
    if (at == picker->m_list.end()) return false;
    const auto index = static_cast<std::size_t>(at - picker->m_list.begin());
    auto* row = picker->m_listView->getItem(index / 5);
    // Rows count from 0 and cells from 1: index 7 is row 7 / 5 = 1 and cell 7 % 5 + 1 = 3,
    // "Item_Node_3".
    run.tap(dynamic_cast<eng::ui::Widget*>(row->findDescendant("Item_Node_" + std::to_string(index % 5 + 1))));
    bot.wait(0.1);
    return bot.tap("Confirm_Btn");
  }
  template <class T>
  static T* onScene() {
    return e2e::firstOfType<T>(eng::Director::getInstance()->getRunningScene());
  }
};

}  // namespace

TEST_F(WorkshopE2E, WearEnchantRefineMergeAndSynthesise) {
  auto run = login();
  ASSERT_NE(run, nullptr);
  e2e::TestBot bot(*run);
  // The keys are taken before anything changes, because after the synthesis ukOf(460100) could
  // return the new talisman instead of the worn one.
  const std::string big = ukOf(460100), second = ukOf(460200), refined = ukOf(460400), sacrifice = ukOf(460300);
  ASSERT_FALSE(big.empty() || second.empty() || refined.empty() || sacrifice.empty());

  // Wear 460100 on 101020 through the hero detail's talisman picker (65).
  NavigationMgr::getInstance().jumpToLayer(FuncType::HeroInfo, 101020, false);
  ASSERT_NE(bot.waitFor("Capacity_Label"), nullptr);
  bot.wait(0.5);
  ASSERT_TRUE(bot.tap("Talisman_Frame"));
  // Climbs from the tapped frame to the hero detail layer, since pick() looks for the picker among
  // that layer's direct children. If the top is reached without a match, detail ends up null and
  // the assertion stops the test.
  eng::Node* detail = bot.find("Talisman_Frame");
  while (detail && detail->getName() != "HeroInfoLayer") detail = detail->getParent();
  ASSERT_NE(detail, nullptr);
  bot.wait(0.3);
  bot.screenshot("talisman_picker");
  ASSERT_TRUE(pick(*run, bot, detail, big));
  // The client's own record has to name the hero before the comparison with the database means
  // anything.
  ASSERT_TRUE(bot.waitUntil([&] { return PlayerMgr::getInstance().getTalismanInfo(big)->HId == 101020; }));
  bot.wait(0.3);
  bot.screenshot("hero_detail_with_talisman");
  expectAllStored();
  ASSERT_TRUE(bot.tap("Close_Btn"));
  bot.wait(0.3);

  // Enchant slot 4 (purple, 0/0) with 17 blue stones: 1020 exp, level 1 with 20 over (21).
  ASSERT_TRUE(bot.tap("Button_enchant"));
  ASSERT_NE(bot.waitFor("Refine_Btn"), nullptr);
  auto* enchant = onScene<RefineLayer>();
  ASSERT_NE(enchant, nullptr);
  ASSERT_TRUE(bot.tap("Change_Btn"));
  ASSERT_TRUE(bot.tap("Hero_Icon_1"));  // the highest level and star: 101020
  ASSERT_TRUE(bot.tap("Confirm_Btn"));
  bot.wait(0.2);
  ASSERT_TRUE(bot.tap("Equip_4"));
  bot.wait(0.3);
  auto* list = dynamic_cast<eng::ui::ListView*>(enchant->findDescendant("Item_ListView"));
  auto* blue = dynamic_cast<eng::ui::Widget*>(list->getItem(0)->findDescendant("Item_Node_2"));  // 200200, 200201
  // One stone a tap: 1020 / 17 = 60 exp each. 16 stones would give 960, short of the 1000 for
  // level 1, and the wait below would time out.
  for (int i = 0; i < 17; ++i) run->tap(blue);
  bot.screenshot("enchant");
  ASSERT_TRUE(bot.tap("Refine_Btn"));
  ASSERT_TRUE(bot.waitUntil([] {
    const HeroData* h = PlayerMgr::getInstance().getHeroData(101020);
    // Entry 3 is slot 4, matching slot = 4 in the queries that follow.
    return (*h->EquipList)[3].EnchantLv.value_or(0) == 1;
  }));
  bot.wait(0.3);
  bot.screenshot("enchant_done");
  const EquipSlot& slot = (*PlayerMgr::getInstance().getHeroData(101020)->EquipList)[3];
  // Checks agreement with the server only; the 20 exp left over is not itself asserted.
  EXPECT_EQ(slot.EnchantExp.value_or(0),
            stored("SELECT enchant_exp FROM hero_equips WHERE uid = ? AND hero_id = 101020 AND slot = 4"));
  EXPECT_EQ(slot.EnchantLv.value_or(0),
            stored("SELECT enchant_level FROM hero_equips WHERE uid = ? AND hero_id = 101020 AND slot = 4"));
  expectAllStored();

  // The refine tab: 460400 (3/50) takes the purple 460300 (50 exp) (54).
  ASSERT_TRUE(bot.tap("Refine_Talisman_Btn"));
  bot.wait(0.3);
  auto* refine = onScene<RefineTalismanLayer>();
  ASSERT_NE(refine, nullptr);
  ASSERT_TRUE(bot.tap("Change_Btn"));
  ASSERT_TRUE(pick(*run, bot, refine, refined));
  bot.wait(0.3);
  // Makes sure the picker's choice arrived before the material list is read, as the loop below
  // works on the materials of the chosen talisman.
  ASSERT_EQ(refine->m_curTalismanUK, refined);
  auto* materials = dynamic_cast<eng::ui::ListView*>(refine->findDescendant("Item_ListView"));
  // This list has four cells a row, not five as in the picker: index 6 is row 1, cell 3.
  for (std::size_t i = 0; i < refine->m_materialList.size(); ++i)
    if (refine->m_materialList[i]->UK == sacrifice)
      run->tap(dynamic_cast<eng::ui::Widget*>(materials->getItem(i / 4)->findDescendant("Item_Node_" + std::to_string(i % 4 + 1))));
  // The loop says nothing when the sacrifice is not in the list; this check catches that, and also
  // a tap that selected nothing.
  ASSERT_EQ(refine->m_curSelMaterial.size(), 1u);
  bot.screenshot("talisman_refine");
  ASSERT_TRUE(bot.tap("Refine_Btn"));
  // The sacrifice leaving the client's list is the sign that the refine went through.
  ASSERT_TRUE(bot.waitUntil([&] { return PlayerMgr::getInstance().getTalismanInfo(sacrifice) == nullptr; }));
  bot.wait(0.3);
  expectAllStored();

  // The merge tab: 460200 merged into the worn 460100, both at 30, for a skill (55, ty 2).
  ASSERT_TRUE(bot.tap("Talisman_Merge_Btn"));
  bot.wait(0.3);
  auto* merge = onScene<TalismanMergeLayer>();
  ASSERT_NE(merge, nullptr);
  // The roles decide which one survives: the target 460100 stays with its wearer, and the source
  // 460200 is used up.
  ASSERT_TRUE(bot.tap("Target_Item_Bg"));
  ASSERT_TRUE(pick(*run, bot, merge, big));
  bot.wait(0.2);
  ASSERT_TRUE(bot.tap("Source_Item_Bg"));
  ASSERT_TRUE(pick(*run, bot, merge, second));
  bot.wait(0.2);
  ASSERT_TRUE(merge->skillMergePossible());
  ASSERT_TRUE(bot.tap("Merge_Skill_Check"));
  bot.screenshot("talisman_merge");
  ASSERT_TRUE(bot.tap("Merge_Btn"));
  ASSERT_TRUE(bot.waitUntil([&] { return PlayerMgr::getInstance().getTalismanInfo(second) == nullptr; }));
  bot.wait(0.3);
  // Looked up again after the merge, so the skill is read from the client's current record.
  const TalismanData* merged = PlayerMgr::getInstance().getTalismanInfo(big);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->Skill.HeroId, 101020) << "a skill of its wearer";
  // The price of the skill merge, leaving 600; it also shows that the enchant and the refine took
  // no YB.
  EXPECT_EQ(Data::userInt("YB"), 1000 - 400);
  expectAllStored();
  ASSERT_TRUE(bot.tap("Close_Btn"));
  bot.wait(0.3);

  // Synthesis of 460100 from its four pieces (53), from the hub's drop menu.
  if (!bot.find("Button_drop_fabao")) ASSERT_TRUE(bot.tap("Button_drop_down"));
  bot.wait(1.0);
  ASSERT_TRUE(bot.tap("Button_drop_fabao"));
  ASSERT_NE(bot.waitFor("Merge_Btn"), nullptr);
  auto* synth = onScene<TalismanSynthLayer>();
  ASSERT_NE(synth, nullptr);
  ASSERT_TRUE(synth->m_curTarget);
  EXPECT_EQ(synth->m_curTarget->Id, 460100);
  bot.wait(1.0);
  bot.screenshot("talisman_synthesis");
  // The new talisman's key is not known beforehand, so the wait goes by the size of the list. Of
  // the four seeded, the refine and the merge used one each, so it grows from 2 to 3.
  const auto before = PlayerMgr::getInstance().getTalismanList().size();
  ASSERT_TRUE(bot.tap("Merge_Btn"));
  ASSERT_TRUE(bot.waitUntil([&] { return PlayerMgr::getInstance().getTalismanList().size() == before + 1; }));
  bot.wait(0.3);
  bot.screenshot("talisman_synthesised");
  EXPECT_EQ(PlayerMgr::getInstance().getTalismanPieceNum(4601001), 0);
  expectAllStored();

  // The package over the synthesis screen: the talismans as the server keeps them, the new one
  // among them; its merge button opens the merge screen with the selected talisman as target.
  ASSERT_TRUE(bot.tap("Package_Btn"));
  ASSERT_NE(bot.waitFor("Item_Info_Layout"), nullptr);
  auto* package = onScene<TalismanPackage>();
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(static_cast<std::int64_t>(package->m_itemTab.size()), stored("SELECT COUNT(*) FROM talismans WHERE uid = ?"));
  EXPECT_TRUE(package->m_pieceTab.empty()) << "the four pieces went into the synthesis";
  bot.wait(0.5);
  bot.screenshot("talisman_package");
  ASSERT_TRUE(bot.tap("Piece_Btn"));
  bot.wait(0.5);
  // With no pieces left, the piece tab must clear the selection and not keep the talisman chosen
  // on the other tab.
  EXPECT_EQ(package->selected(), nullptr) << "no piece left";
  bot.screenshot("talisman_package_pieces");
  ASSERT_TRUE(bot.tap("Talisman_Btn"));
  bot.wait(0.5);
  // No row is tapped after the switch back, so the talisman tab has to select one by itself.
  ASSERT_NE(package->selected(), nullptr);
  // Copied into a string because the package is gone from the scene once the merge screen opens,
  // and the key is still needed for the comparison.
  const std::string chosen = package->selected()->key();
  ASSERT_TRUE(bot.tap("Synth_Btn"));
  // The merge screen used earlier was closed, so finding one here means that the package's button
  // opened it.
  ASSERT_TRUE(bot.waitUntil([&] { return onScene<TalismanMergeLayer>() != nullptr; }));
  bot.wait(0.3);
  auto* fromPackage = onScene<TalismanMergeLayer>();
  ASSERT_NE(fromPackage->m_targetInfo, nullptr);
  EXPECT_EQ(fromPackage->m_targetInfo->UK, chosen);
  // Only the target is carried over; the source is still to be chosen.
  EXPECT_EQ(fromPackage->m_sourceInfo, nullptr);
  EXPECT_EQ(onScene<TalismanPackage>(), nullptr) << "the package made way for the merge screen";
  bot.screenshot("talisman_merge_from_package");
  expectAllStored();
  // The test takes 11 screenshots under different names and ignores their results, so this is
  // where a picture that could not be written shows up.
  EXPECT_GE(bot.screens().size(), 11u);
}
