// The bag, the piece screen, the slot dialog and exp feeding against a real gameserver, played
// through the test bot: the bag fetched (18), a sale (14), a synthesis from pieces (20), the slot
// dialog making a material, then the item, then wearing it (20, 20, 12), and feeding two heroes
// (19 twice). After each the client's bag, heroes and silver equal what the server stored, and
// each screen reached is saved as a PNG.
#include <gtest/gtest.h>

#include "Layer/Hero/HeroInfoLayer.h"
#include "Layer/Hero/WearEquipAlert.h"
#include "Layer/Piece/PieceLayer.h"
#include "Layer/Piece/PieceSynthAlert.h"
#include "Layer/PlayerPackage/AddExpLayer.h"
#include "Layer/PlayerPackage/ItemSellLayer.h"
#include "Layer/PlayerPackage/PackageLayer.h"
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

const std::string kKey = "e2eKey-27";
const std::string kMac = "5a6e0000000000000000000000000027";

// 101020 at class 8 wears 320034 in slot 6: 320032 + 310062 + 320016, and 310062 is made of
// 310028, 310032 and 310048. 310008 takes ten pieces. 102020 is a second hero to feed.
constexpr int kStaff = 320034, kSpear = 310062, kArmour = 310008, kArmourPiece = 31000800;
constexpr int kGoldBar = 200100, kPill = 200012;

std::string fixture() {
  json heroes = json::array({{{"Id", 101020}, {"b", 3}, {"d", 50}, {"g", 8}, {"e", {{"1", 5}, {"2", 1}, {"3", 1}}}},
                             {{"Id", 102020}, {"b", 3}, {"d", 10}, {"g", 1}, {"e", {{"1", 1}, {"2", 0}, {"3", 0}}}}});
  json pack = json::array({{{"Id", 320032}, {"c", 1}}, {{"Id", 320016}, {"c", 1}}, {{"Id", 310028}, {"c", 1}},
                           {{"Id", 310032}, {"c", 1}}, {{"Id", 310048}, {"c", 1}}, {{"Id", kArmourPiece}, {"c", 10}},
                           {{"Id", kGoldBar}, {"c", 3}}, {{"Id", kPill}, {"c", 5}}});
  json guide = {{"ty", 6},
                {"done", 74},
                {"data", {{"complete", {{"76", 1}, {"80", 1}, {"82", 1}}}, {"detail", json::object()}}}};
  json user = {{"Level", 50}, {"Gold", 100000}, {"YB", 100}};
  json accounts = json::array({{{"Mac", kMac}, {"User", user}, {"Heros", heroes}, {"Pack", pack}, {"Guide", guide}}});
  return json{{"accounts", accounts}}.dump();
}

class EquipmentE2E : public ::testing::Test {
 protected:
  gstest::ServerProcess server{gstest::ServerConfig{0, fixture(), {"--skew", "604800", "--key", kKey, "--seed", "27"}}};
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};

  std::unique_ptr<e2e::ClientRun> login() {
    return e2e::loginAs(inst, server.port(), kKey, kMac);
  }

  std::string uid() { return e2e::clientUid(); }
  std::int64_t bag(int itemId) {
    return gstest::peekCount(server.dbPath(), "SELECT COALESCE(SUM(count), 0) FROM bag WHERE uid = ? AND item_id = ?",
                             {uid(), std::to_string(itemId)});
  }
  std::int64_t heroColumn(const char* column, int heroId) {
    return gstest::peekCount(server.dbPath(), std::string("SELECT ") + column + " FROM heroes WHERE uid = ? AND hero_id = ?",
                             {uid(), std::to_string(heroId)});
  }
  // Every bag count of the client against the server's rows, and the silver.
  void expectBagAndSilverStored() {
    for (const auto& [id, item] : *PlayerMgr::getInstance().getPackage())
      if (item.count() > 0 || bag(id) > 0) EXPECT_EQ(item.count(), bag(id)) << id;
    EXPECT_EQ(PlayerMgr::getInstance().m_silver,
              gstest::peekCount(server.dbPath(), "SELECT gold FROM accounts WHERE uid = ?", {uid()}));
  }
  void expectHeroStored(int heroId) {
    const HeroData* h = PlayerMgr::getInstance().getHeroData(heroId);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->lvOr1(), heroColumn("level", heroId));
    EXPECT_EQ(h->Exp.value_or(0), heroColumn("exp", heroId));
    int worn = 0;
    for (const EquipSlot& s : *h->EquipList) worn += s.isEquip;
    EXPECT_EQ(worn, gstest::peekCount(server.dbPath(), "SELECT COUNT(*) FROM hero_equips WHERE uid = ? AND hero_id = ?",
                                      {uid(), std::to_string(heroId)}));
  }
  // The grid cell showing the item.
  static eng::ui::Widget* cellOf(ItemGridLayer* grid, int itemId) {
    for (const auto& row : grid->m_itemList->getItems())
      for (int i = 1; i <= ItemGridLayer::kCellsPerRow; ++i) {
        auto* cell = row->findOptional<eng::ui::Widget>("Item_Node_" + std::to_string(i));
        PackageItem* item = cell ? grid->itemAt(cell->getTag()) : nullptr;
        if (item && item->Id() == itemId) return cell;
      }
    return nullptr;
  }
  static eng::ui::Widget* under(eng::Node* root, const char* name) {
    return dynamic_cast<eng::ui::Widget*>(root->findDescendant(name));
  }
  template <class T>
  static T* onScene() {
    return e2e::firstOfType<T>(eng::Director::getInstance()->getRunningScene());
  }
  // The drop menu's button, the menu opened first when it is folded; the tap waits for the menu
  // to stand still, as its buttons fly in one over the other.
  void openFromDropMenu(e2e::TestBot& bot, const char* button) {
    if (!bot.find(button)) bot.tap("Button_drop_down");
    bot.wait(1.0);
    ASSERT_TRUE(bot.tap(button));
  }
};

}  // namespace

TEST_F(EquipmentE2E, SellMakeFromPiecesMakeThroughTheRecipeWearAndFeed) {
  auto run = login();
  ASSERT_NE(run, nullptr);
  e2e::TestBot bot(*run);
  bot.wait(2.5);

  // The bag, fetched (18) the first time.
  PlayerMgr::getInstance().m_package.reset();
  openFromDropMenu(bot, "Button_drop_pack");
  ASSERT_TRUE(bot.waitUntil([] { return onScene<PackageLayer>() != nullptr; }));
  PackageLayer* pack = onScene<PackageLayer>();
  bot.wait(1.0);
  bot.screenshot("bag");
  expectBagAndSilverStored();

  // A sale (14) of the three gold bars.
  ASSERT_NE(cellOf(pack, kGoldBar), nullptr);
  run->tap(cellOf(pack, kGoldBar));
  run->tap(under(pack, "Sell_Btn"));
  ASSERT_TRUE(bot.waitUntil([] { return onScene<ItemSellLayer>() != nullptr; }));
  ItemSellLayer* sell = onScene<ItemSellLayer>();
  run->tap(under(sell, "Max_Num_Btn"));
  bot.screenshot("sell");
  run->tap(under(sell, "Sell_Btn"));
  ASSERT_TRUE(bot.waitUntil([] { return PlayerMgr::getInstance().getItemNum(kGoldBar) == 0; }));
  bot.wait(1.0);
  expectBagAndSilverStored();
  run->tap(under(pack, "Return_Btn"));
  bot.wait(0.5);

  // A synthesis from pieces (20).
  openFromDropMenu(bot, "Button_drop_mix");
  ASSERT_TRUE(bot.waitUntil([] { return onScene<PieceLayer>() != nullptr; }));
  PieceLayer* pieces = onScene<PieceLayer>();
  bot.wait(1.0);
  bot.screenshot("pieces");
  run->tap(under(pieces, "Synth_Btn"));
  ASSERT_TRUE(bot.waitUntil([] { return onScene<PieceSynthAlert>() != nullptr; }));
  bot.wait(0.4);
  bot.screenshot("piece_synth");
  run->tap(under(onScene<PieceSynthAlert>(), "Synth_Btn"));
  ASSERT_TRUE(bot.waitUntil([] { return PlayerMgr::getInstance().getItemNum(kArmour) == 1; }));
  bot.wait(1.0);
  expectBagAndSilverStored();
  run->tap(under(pieces, "Return_Btn"));
  bot.wait(0.5);

  // The slot dialog of slot 6: make the material (20), the item (20), wear it (12).
  NavigationMgr::getInstance().jumpToLayer(FuncType::HeroInfo, 101020);
  ASSERT_NE(bot.waitFor("Capacity_Label"), nullptr);
  bot.wait(0.5);
  HeroInfoLayer* detail = onScene<HeroInfoLayer>();
  ASSERT_NE(detail, nullptr);
  run->tap(under(detail, "Equip_Btn_6"));
  ASSERT_TRUE(bot.waitUntil([] { return onScene<WearEquipAlert>() != nullptr; }));
  WearEquipAlert* dialog = onScene<WearEquipAlert>();
  bot.wait(0.4);
  bot.screenshot("slot_dialog");
  run->tap(under(dialog->m_infoLayer, "Equip_Btn"));
  ASSERT_TRUE(bot.waitUntil([dialog] { return dialog->m_curSubLayer != nullptr; }));
  run->tap(under(dialog->m_curSubLayer, "Material_Btn_2"));
  bot.wait(0.2);
  ASSERT_EQ(dialog->curEquipInfo()->Id(), kSpear);
  bot.screenshot("slot_dialog_material");
  run->tap(under(dialog->m_synthLayer, "Synthesis_Btn"));
  ASSERT_TRUE(bot.waitUntil([dialog] { return dialog->m_equipQueue.size() == 1; }));
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(kSpear), 1);
  expectBagAndSilverStored();
  bot.wait(0.5);
  run->tap(under(dialog->m_synthLayer, "Synthesis_Btn"));
  ASSERT_TRUE(bot.waitUntil([] { return PlayerMgr::getInstance().getItemNum(kStaff) == 1; }));
  bot.wait(0.5);
  bot.screenshot("slot_dialog_made");
  expectBagAndSilverStored();
  run->tap(under(dialog->m_infoLayer, "Equip_Btn"));
  ASSERT_TRUE(bot.waitUntil([] { return (*PlayerMgr::getInstance().getHeroData(101020)->EquipList)[5].isEquip; }));
  bot.wait(0.6);
  EXPECT_EQ(onScene<WearEquipAlert>(), nullptr);
  bot.screenshot("hero_worn");
  expectHeroStored(101020);
  expectBagAndSilverStored();
  detail->close();
  bot.wait(0.5);

  // Feeding two heroes (19 twice): two pills to 101020, then one to 102020 sent on closing.
  openFromDropMenu(bot, "Button_drop_pack");
  ASSERT_TRUE(bot.waitUntil([] { return onScene<PackageLayer>() != nullptr; }));
  pack = onScene<PackageLayer>();
  bot.wait(1.0);
  run->tap(cellOf(pack, kPill));
  run->tap(under(pack, "Detail_Btn"));
  ASSERT_TRUE(bot.waitUntil([] { return onScene<AddExpLayer>() != nullptr; }));
  AddExpLayer* feed = onScene<AddExpLayer>();
  bot.wait(0.4);
  ASSERT_EQ(feed->m_heroList[0].hero.Id, 101020);
  run->tap(feed->cellOf(1));
  run->tap(feed->cellOf(1));
  run->tap(feed->cellOf(2));
  ASSERT_TRUE(bot.waitUntil([] { return PlayerMgr::getInstance().getItemNum(kPill) == 3; }));
  bot.wait(0.6);
  bot.screenshot("feeding");
  run->tap(under(feed, "Close_Btn"));
  ASSERT_TRUE(bot.waitUntil([] { return PlayerMgr::getInstance().getItemNum(kPill) == 2; }));
  bot.wait(1.0);
  expectHeroStored(101020);
  expectHeroStored(102020);
  expectBagAndSilverStored();
  bot.screenshot("bag_after_feeding");
  EXPECT_GE(bot.screens().size(), 9u);
}
