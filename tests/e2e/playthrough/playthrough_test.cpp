// One player's first hour through the real client: a fresh installation against a real
// gameserver with an empty database. The scripted first battle and the tutorial's steps in
// order, the hub, campaign stages 1-1 to 1-5 won with their result windows, a sweep, the letter,
// a hero's skill and exp item, a draw, the sign-in, an activity, a task; then level 28 through the
// server's test setting: a chat line, the mystic shop, a talisman refined, a rob, the treasure
// dungeon, a four-beast fight, the arena's defence and a challenge, a friend search. After each
// step the client's record and the server's agree, asked through the protocol (player record 5,
// heroes with their worn items 7, bag 18, arena 30) or read from its rows (talismans); a PNG of
// each screen reached; no screen may draw a missing picture, fail a layout or raise a script
// error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "Layer/AcquireHeroLayer.h"
#include "Layer/Hero/HeroInfoLayer.h"
#include "Layer/Hero/HeroListLayer.h"
#include "Layer/Index/BattleLayer.h"
#include "Layer/Index/MailBoxLayer.h"
#include "Layer/Index/PvpLayer.h"
#include "Layer/Shop/ShopLayer.h"
#include "Layer/SignIn/SignInLayer.h"
#include "Layer/task/taskView.h"
#include "Layer/Index/FourBeastLayer.h"
#include "Layer/Index/WonderfulLayer.h"
#include "Layer/Refine/RefineSelTalisman.h"
#include "Layer/Refine/RefineTalismanLayer.h"
#include "Layer/Social/FriendMgr.h"
#include "Layer/Social/FriendSearchLayer.h"
#include "Layer/Talisman/TalismanRobLayer.h"
#include "Layer/Talisman/TalismanSynthLayer.h"
#include "common/FuncType.h"
#include "engine/ui/ListView.h"
#include "Layer/Index/GuideLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "common/PlayerMgr.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/ui/TextField.h"
#include "lib/Data.h"
#include "lib/GuideHelper.h"
#include "lib/LoginSmoke.h"
#include "scene/BattleFieldScene.h"
#include "scene/IndexScene.h"
#include "scene/battle/BattleFieldHttp.h"
#include "socket/socketInit.h"
#include "tests/e2e/support/ClientRun.h"
#include "tests/e2e/support/Player.h"
#include "tests/e2e/support/TestBot.h"
#include "tests/server/support/DbPeek.h"
#include "tests/server/support/FixedClock.h"
#include "tests/server/support/ServerProcess.h"

namespace {

using nlohmann::json;

const std::string kKey = "e2eKey-36p";
constexpr int kSoulFactor = 100;
constexpr int kPiece = 4601001;  // the first piece of the lowest talisman: the rob screen's default

const std::string kFriendMac = "5a6e00000000000000000000000036f0";
const std::string kFriendName = "云游道人";

// Noon of a Sunday two or more days ahead: both treasure dungeons open, robbing is allowed and
// the daily reset is far.
std::int64_t sundayNoon() {
  std::int64_t day = gstest::midnightAhead();
  while (((day / 86400) + 4) % 7 != 0) day += 86400;
  return day + 12 * 3600;
}

class PlayThrough : public ::testing::Test {
 protected:
  const std::int64_t clock = gstest::offsetTo(sundayNoon());
  const std::vector<std::string> serverArgs = {"--skew", "604800", "--key", kKey, "--seed", "36"};
  gstest::ServerProcess server{gstest::ServerConfig{clock, "", serverArgs}};
  gstest::TempDir home;
  e2e::Installation inst{home.file("data"), home.file("config")};
  std::unique_ptr<e2e::ClientRun> run;
  std::unique_ptr<e2e::TestBot> bot;
  std::unique_ptr<e2e::Player> player;

  void SetUp() override { std::filesystem::remove_all(E2E_OUTPUT_DIR); }
  void TearDown() override { stopClient(); }

  // The client started as the player starts it; false when the login road stopped.
  bool startClient() {
    e2e::writeClientSettings(inst, server.port(), kKey);
    BattleFieldScene::resetBattle();
    GuideLayer::reset();
    run = std::make_unique<e2e::ClientRun>(inst);
    bot = std::make_unique<e2e::TestBot>(*run);
    player = std::make_unique<e2e::Player>(*bot);
    return runLoginSmoke(run->runner()) == 0;
  }
  void stopClient() {
    if (bot) expectClean("the last screens");
    player.reset();
    bot.reset();
    run.reset();
  }

  void expectClean(const std::string& where) { EXPECT_EQ(bot->takeFaultText(), "") << where; }
  void shot(const std::string& screen) {
    EXPECT_TRUE(bot->screenshot(screen)) << screen;
    expectClean(screen);
  }

  bool until(const std::function<bool()>& pred, double seconds = 15) { return player->until(pred, seconds); }
  bool tap(const char* name, double seconds = 15) { return player->tap(name, seconds); }

  // ---- the server's record, asked through the protocol ----

  std::optional<json> ask(int command, json p = json::object()) {
    // Held by the callback too: an answer after the wait must not write into a gone frame.
    auto reply = std::make_shared<std::optional<json>>();
    socketInit::new_({{"c", command}, {"p", std::move(p)}}, [reply](const json& r) { *reply = r; }, socketInit::kSilentStep);
    bot->waitUntil([&] { return reply->has_value(); }, 10);
    return *reply;
  }
  // Currencies, stamina, exp, level, the campaign's reach, heroes and bag: the client's against
  // the server's answers to 5, 7 and 18.
  void expectAgrees(const std::string& after) {
    SCOPED_TRACE(after);
    bot->wait(0.3);  // what the last reply started settles
    json mine = json::object();
    for (const char* key : {"Gold", "YB", "Level", "Exp", "Power", "MaxIns", "MaxClass", "Vip"})
      mine[key] = Data::userInt(key);
    PlayerMgr& p = PlayerMgr::getInstance();
    EXPECT_EQ(p.m_silver, mine["Gold"].get<std::int64_t>());
    EXPECT_EQ(p.m_gold, mine["YB"].get<std::int64_t>());
    std::map<int, std::string> heroes;
    for (int id : p.getOwnHeroIdList()) {
      const HeroData* h = p.getHeroData(id);
      const auto& s = h->SkillLv.value_or(std::array<int, 3>{});
      heroes[id] = std::to_string(h->lvOr1()) + "/" + std::to_string(h->Exp.value_or(0)) + "/" +
                   std::to_string(h->starOr1()) + "/" + std::to_string(h->classOr1()) + "/" + std::to_string(s[0]) +
                   std::to_string(s[1]) + std::to_string(s[2]) + "/";
      // Worn slots with their enchant level and exp.
      for (size_t slot = 0; h->EquipList && slot < h->EquipList->size(); ++slot)
        if (const EquipSlot& e = (*h->EquipList)[slot]; e.isEquip)
          heroes[id] += " " + std::to_string(slot + 1) + ":" + std::to_string(e.EnchantLv.value_or(0)) + "." +
                        std::to_string(e.EnchantExp.value_or(0));
      if (h->Talisman) heroes[id] += " t" + std::to_string(h->Talisman->Id.value_or(0));
    }

    auto user = ask(5);
    ASSERT_TRUE(user && user->contains("User")) << server.log();
    for (auto& [key, value] : mine.items()) EXPECT_EQ((*user)["User"].value(key, json()), value) << key;

    auto list = ask(7);
    ASSERT_TRUE(list && list->is_array());
    std::map<int, std::string> theirs;
    for (const json& h : *list) {
      const json& s = h.value("e", json::object());
      auto skill = [&](const char* k) { return std::to_string(s.value(k, 0)); };
      theirs[h["Id"].get<int>()] = std::to_string(h.value("d", 1)) + "/" + std::to_string(h.value("c", 0)) + "/" +
                                   std::to_string(h.value("b", 1)) + "/" + std::to_string(h.value("g", 1)) + "/" +
                                   skill("1") + skill("2") + skill("3") + "/";
      std::map<int, std::string> worn;
      if (const json& f = h.value("f", json::object()); f.is_object())
        for (auto& [slot, e] : f.items())
          worn[std::stoi(slot)] = std::to_string(e.value("L", 0)) + "." + std::to_string(e.value("E", 0));
      for (auto& [slot, e] : worn) theirs[h["Id"].get<int>()] += " " + std::to_string(slot) + ":" + e;
      if (h.contains("l") && h["l"].is_object()) theirs[h["Id"].get<int>()] += " t" + std::to_string(h["l"].value("Id", 0));
    }
    EXPECT_EQ(heroes, theirs);

    auto bag = ask(18);
    ASSERT_TRUE(bag && bag->is_array());
    for (const json& row : *bag) {
      const int id = row["Id"].get<int>();
      const std::int64_t count = row.value("c", row.value("Num", 0));
      if (const HeroData* h = id % kSoulFactor == 0 ? p.getHeroData(id / kSoulFactor) : nullptr)
        EXPECT_EQ(h->CurSoulNum, count) << "souls " << id;
      else
        EXPECT_EQ(p.getItemNum(id), count) << "item " << id;
    }
  }


  // ---- the hub's screens ----

  static eng::Scene* scene() { return eng::Director::getInstance()->getRunningScene(); }
  template <class T>
  static T* onScene() {
    return e2e::firstOfType<T>(scene());
  }
  static eng::ui::Widget* under(eng::Node* root, const char* name) {
    auto found = root ? e2e::visibleWidgets(root, name) : std::vector<eng::ui::Widget*>{};
    return found.empty() ? nullptr : found.back();
  }
  bool tapUnder(eng::Node* root, const char* name) {
    eng::ui::Widget* w = under(root, name);
    if (!w) return false;
    run->tap(w);
    return true;
  }
  // The hub alone again, closing what still stands over it, and the watcher's state request
  // answered.
  bool backOnHub() { return player->backToHub() && (bot->wait(2.5), true); }
  // A building of the hub, the panorama turned first when it stands out of view.
  bool tapBuilding(const char* name) { return e2e::bringIntoView(*bot, name) && tap(name); }
  // A drop-menu button, the menu opened first when it is folded.
  bool tapDropMenu(const char* button) {
    if (!bot->find(button) && !tap("Button_drop_down")) return false;
    bot->wait(1.0);  // the buttons fly in one over the other
    return tap(button);
  }
  // The reward popup a claim opened, saved and closed.
  void closeRewardPopup(const std::string& screen) {
    ASSERT_TRUE(until([&] { return bot->find("Texture_Frame") != nullptr; })) << screen;
    bot->wait(0.4);
    shot(screen);
    ASSERT_TRUE(tap("Confirm_Btn"));
    ASSERT_TRUE(until([&] { return !bot->find("Texture_Frame"); }, 5));
  }
  // Closes each hero reveal as it comes until the widget shows.
  bool throughReveals(const char* untilShown, const std::string& screen) {
    return until(
        [&] {
          if (bot->find(untilShown) && !onScene<AcquireHeroLayer>()) return true;
          if (AcquireHeroLayer* reveal = onScene<AcquireHeroLayer>())
            if (auto* b = under(reveal, "Confirm_Btn")) {
              bot->wait(0.3);
              bot->screenshot(screen);
              run->tap(b);
            }
          return false;
        },
        60);
  }

  void readTheWelcomeLetter() {
    ASSERT_TRUE(tapBuilding("Button_mailbox"));
    MailBoxLayer* box = nullptr;
    ASSERT_TRUE(until([&] { return (box = onScene<MailBoxLayer>()) != nullptr && !box->m_mails.empty(); })) << server.log();
    bot->wait(0.5);
    shot("mailbox");
    ASSERT_TRUE(tap("Button_List_bg1"));
    bot->wait(0.5);
    shot("mailbox_letter");
    ASSERT_TRUE(tap("Button_draw"));
    ASSERT_TRUE(until([&] { return (box = onScene<MailBoxLayer>()) && box->m_mails[0].value("type", 1) == 0; })) << server.log();
    bot->wait(0.5);
    shot("mailbox_claimed");
    expectAgrees("the welcome letter's attachments");
    ASSERT_TRUE(backOnHub());
  }

  // The hero list, the first hero's detail, a skill level, an exp item, and the advance and
  // star-up when the hero can take them.
  void growAHero() {
    ASSERT_TRUE(tapDropMenu("Button_drop_hero"));
    HeroListLayer* list = nullptr;
    ASSERT_TRUE(until([&] { return (list = HeroListLayer::getLayer()) != nullptr && bot->find("Hero_List_View"); }));
    bot->wait(0.5);
    shot("hero_list");
    eng::ui::Widget* first = nullptr;
    int heroId = 0;
    // The first hero the stages raised above its first skill (a drawn hero still stands at 1).
    for (const auto& row : list->m_listView->getItems())
      for (const auto& c : row->getChildren())
        if (!first && c->getName() == "Own_Hero_Bg") {
          const int id = list->m_ownHeroIdList[static_cast<std::size_t>(c->getTag() - 1)];
          const HeroData* h = PlayerMgr::getInstance().getHeroData(id);
          if (!h || !h->SkillLv || (*h->SkillLv)[0] >= h->lvOr1()) continue;
          first = dynamic_cast<eng::ui::Widget*>(c.get());
          heroId = id;
        }
    ASSERT_NE(first, nullptr);
    run->tap(first);
    ASSERT_TRUE(until([&] { return bot->find("Capacity_Label") != nullptr; }));
    bot->wait(0.5);
    shot("hero_detail");
    HeroInfoLayer* detail = onScene<HeroInfoLayer>();
    ASSERT_NE(detail, nullptr);
    auto hero = [&] { return PlayerMgr::getInstance().getHeroData(heroId); };

    // A skill level: skill 1, below the hero's level, for skill points and silver.
    ASSERT_TRUE(tap("Skill_Btn"));
    bot->wait(0.5);
    shot("hero_skills");
    const int skill = (*hero()->SkillLv)[0];
    ASSERT_LT(skill, hero()->lvOr1()) << "the first stages raise the hero above its skills";
    eng::Node* cell = detail->findDescendant("Skill_Cell_1");
    ASSERT_TRUE(tapUnder(cell, "Up_Lv_Btn"));
    ASSERT_TRUE(until([&] { return (*hero()->SkillLv)[0] == skill + 1; })) << server.log();
    expectAgrees("a skill level");

    // An exp item, the first the bag holds.
    ASSERT_TRUE(tap("Add_Exp_Btn"));
    bot->wait(0.5);
    shot("hero_exp_items");
    auto* items = dynamic_cast<eng::ui::ListView*>(detail->findDescendant("Add_Exp_List_View"));
    ASSERT_NE(items, nullptr);
    std::int64_t held = 0;
    int item = 0;
    for (int id : {200010, 200011, 200012, 200013})
      if (!item && PlayerMgr::getInstance().getItemNum(id) > 0) item = id, held = PlayerMgr::getInstance().getItemNum(id);
    if (item) {
      eng::ui::Widget* use = nullptr;
      for (const auto& row : items->getItems())
        if (!use) use = under(row.get(), "Use_Btn");
      ASSERT_NE(use, nullptr);
      const int exp = hero()->Exp.value_or(0), level = hero()->lvOr1();
      run->tap(use);
      ASSERT_TRUE(until([&] { return hero()->Exp.value_or(0) != exp || hero()->lvOr1() != level; })) << server.log();
      EXPECT_LT(PlayerMgr::getInstance().getItemNum(item) + 0, held + 1);
      expectAgrees("an exp item");
    } else {
      ADD_FAILURE() << "the welcome letter and the first stages give no exp item";
    }

    // The star-up, when the souls are there; the advance, when every slot is worn.
    if (hero()->NeedSoulNum > 0 && hero()->CurSoulNum >= hero()->NeedSoulNum) {
      const int star = hero()->starOr1();
      ASSERT_TRUE(tapUnder(detail, "Soul_Frame"));
      ASSERT_TRUE(until([&] { return hero()->starOr1() == star + 1; })) << server.log();
      shot("star_up");
      expectAgrees("a star-up");
    }
    bool allWorn = hero()->EquipList && !hero()->EquipList->empty();
    if (hero()->EquipList)
      for (const EquipSlot& slot : *hero()->EquipList) allWorn = allWorn && slot.isEquip;
    if (allWorn) {
      const int cls = hero()->classOr1();
      ASSERT_TRUE(tapUnder(detail, "Hero_Image_Layout"));
      ASSERT_TRUE(until([&] { return hero()->classOr1() == cls + 1; })) << server.log();
      shot("advance");
      expectAgrees("an advance");
    }
    ASSERT_TRUE(tapUnder(detail, "Close_Btn"));
    ASSERT_TRUE(until([] { return onScene<HeroInfoLayer>() == nullptr; }));
    ASSERT_TRUE(tapUnder(HeroListLayer::getLayer(), "Return_Btn"));
    ASSERT_TRUE(backOnHub());
  }

  // A draw of each kind: the tutorial's step 42 drew the day's free advanced draw; here the free
  // normal draw, through its reveal. (A paid advanced draw would take the ingots the chat line
  // and the silver purchase need.)
  void drawOfEachKind() {
    const std::vector<int>& steps = player->steps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), 42), steps.end()) << "the tutorial's advanced draw";
    ASSERT_TRUE(tapBuilding("Button_call"));
    ASSERT_TRUE(until([&] { return bot->find("Normal_Draw_Btn") != nullptr; })) << server.log();
    bot->wait(0.5);
    shot("draw_card");
    const std::int64_t silver = PlayerMgr::getInstance().m_silver, ingots = PlayerMgr::getInstance().m_gold;
    ASSERT_TRUE(tap("Normal_Draw_Btn"));
    ASSERT_TRUE(throughReveals("Again_Btn", "draw_normal_reveal"));
    shot("draw_normal");
    EXPECT_GE(PlayerMgr::getInstance().m_silver, silver) << "free";
    EXPECT_EQ(PlayerMgr::getInstance().m_gold, ingots);
    expectAgrees("the free normal draw");
    ASSERT_TRUE(backOnHub());
  }

  void signToday() {
    ASSERT_TRUE(tapBuilding("Button_signin"));
    SignInLayer* sign = nullptr;
    ASSERT_TRUE(until([&] { return (sign = onScene<SignInLayer>()) != nullptr && bot->find("Reward_Img_5"); }));
    bot->wait(0.3);
    shot("sign_in");
    ASSERT_NE(sign->cellOf(1), nullptr);
    run->tap(sign->cellOf(1));
    closeRewardPopup("sign_in_claimed");
    expectAgrees("the sign-in");
    ASSERT_TRUE(tap("Close_Btn"));
    ASSERT_TRUE(backOnHub());
  }

  void claimAnActivity() {
    ASSERT_TRUE(tapBuilding("Button_activity"));
    ASSERT_TRUE(until([&] { return bot->find("Receive_Btn") != nullptr; })) << server.log();
    bot->wait(0.3);
    shot("activity");
    ASSERT_TRUE(tap("Receive_Btn"));
    closeRewardPopup("activity_claimed");
    expectAgrees("the activity claim");
    ASSERT_TRUE(tap("Close_Btn"));
    ASSERT_TRUE(backOnHub());
  }

  // The daily silver task: its go button opens the silver window, a purchase completes it, and
  // the task is claimed.
  void claimTheSilverTask() {
    ASSERT_TRUE(tapDropMenu("Button_drop_task_today"));
    ASSERT_TRUE(until([&] { return bot->find("Go_To_Btn") != nullptr; })) << server.log();
    bot->wait(0.3);
    shot("daily_tasks");
    eng::ui::Widget* go = nullptr;
    for (eng::ui::Widget* w : e2e::visibleWidgets(scene(), "Go_To_Btn"))
      if (w->getTag() == FuncType::ExchangeGold) go = w;
    ASSERT_NE(go, nullptr);
    run->tap(go);
    ASSERT_TRUE(until([&] { return bot->find("Button_ok") != nullptr; }));
    const std::int64_t silver = PlayerMgr::getInstance().m_silver;
    ASSERT_TRUE(tap("Button_ok"));
    ASSERT_TRUE(until([&] { return PlayerMgr::getInstance().m_silver > silver; })) << server.log();
    expectAgrees("the silver purchase");
    ASSERT_TRUE(tap("Button_close"));
    eng::ui::Widget* row = nullptr;
    ASSERT_TRUE(until(
        [&] {
          row = nullptr;
          if (TaskView* view = onScene<TaskView>()) {
            auto* list = view->m_widget->find<eng::ui::ListView>("ListView");
            const auto& tasks = view->m_taskInfo.TaskList;
            for (size_t i = 0; i < tasks.size() && i < list->getItemCount(); ++i)
              if (tasks[i].isComplete && !row) row = list->getItem(i);
          }
          return row != nullptr;
        },
        10));
    bot->wait(0.3);
    shot("daily_task_done");
    run->tap(row);
    closeRewardPopup("daily_task_claimed");
    expectAgrees("the task claim");
    ASSERT_TRUE(tap("Close_Btn"));
    ASSERT_TRUE(backOnHub());
  }

  void sayAChatLine() {
    ASSERT_TRUE(tap("Button_chat"));
    ASSERT_TRUE(until([&] { return bot->find("Send_Btn") != nullptr; })) << server.log();
    bot->wait(0.3);
    shot("chat");
    const std::int64_t ingots = PlayerMgr::getInstance().m_gold;
    ASSERT_TRUE(bot->typeInto("Input_Field", "大家好，我刚来"));
    ASSERT_TRUE(tap("Send_Btn"));
    ASSERT_TRUE(until([&] { return PlayerMgr::getInstance().m_gold < ingots; })) << server.log();
    bot->wait(0.5);
    shot("chat_said");
    expectAgrees("the chat line");
    ASSERT_TRUE(tap("Close_Btn"));
    ASSERT_TRUE(backOnHub());
  }


  // The server restarted with its test setting that raises this device's account to a level,
  // the client started again as a returning player; the tutorial's resumed step is followed to
  // the chapter map and back.
  // What a player of that level would have gathered by roads this test does not walk is given
  // with it: two talismans to refine one with the other, a piece of the talisman to rob, and a
  // found dungeon of the four beasts. Another player, to search for, starts on the same server.
  void raiseTo(int level) {
    stopClient();
    std::ifstream in(inst.dataFolder + "/DeviceId");
    std::string mac;
    std::getline(in, mac);
    ASSERT_FALSE(mac.empty());
    json raise = {{"Mac", mac},
                  {"Level", level},
                  {"FaBaos", {{"a", json::array({{{"Id", 460400}, {"l", 1}, {"c", 2}}, {{"Id", 460300}, {"l", 1}, {"c", 1}}})},
                              {"b", json::array({{{"Id", kPiece}, {"c", 1}}})}}},
                  {"FourBeast", {{"fb", json::array({{{"Id", 1}}})}}}};
    json other = {{"Mac", kFriendMac},
                  {"User", {{"Level", 20}, {"Name", kFriendName}}},
                  {"Heros", json::array({{{"Id", 101020}, {"a", 1}, {"d", 20}}})}};
    server.restart(gstest::ServerConfig{clock, json{{"accounts", json::array({other})}, {"raise", json::array({raise})}}.dump(),
                                        serverArgs});
    ASSERT_TRUE(startClient()) << server.log();
    ASSERT_TRUE(until([] { return IndexScene::live() != nullptr; }));
    bot->wait(1.5);
    // The start-up resumes the tutorial's segment that the new level opens.
    player->followTutorial();
    bot->wait(0.5);
    shot("tutorial_end_at_level_" + std::to_string(level));
    ASSERT_TRUE(backOnHub());
    EXPECT_EQ(Data::userInt("Level"), level);
    shot("hub_level_" + std::to_string(level));
    expectAgrees("the level raised to " + std::to_string(level));
  }

  // The mystic shop: the auto-sell offer when it comes, one purchase.
  void buyInTheMysticShop() {
    ASSERT_TRUE(tapBuilding("Button_shop"));
    ASSERT_TRUE(until([&] { return onScene<ShopLayer>() != nullptr && (bot->find("Buy_Btn") || bot->find("Auto_Sell_Bg")); }))
        << server.log();
    bot->wait(0.4);
    if (bot->find("Auto_Sell_Bg")) {
      shot("auto_sell");
      ASSERT_TRUE(tap("Confirm_Btn"));
      ASSERT_TRUE(until([&] { return !bot->find("Auto_Sell_Bg"); }, 10));
      expectAgrees("the auto-sell");
    }
    shot("mystic_shop");
    const std::int64_t silver = PlayerMgr::getInstance().m_silver, ingots = PlayerMgr::getInstance().m_gold;
    ASSERT_TRUE(tap("Buy_Btn"));
    ASSERT_TRUE(until([&] { return PlayerMgr::getInstance().m_silver != silver || PlayerMgr::getInstance().m_gold != ingots; }, 10))
        << server.log();
    bot->wait(0.5);
    shot("mystic_shop_bought");
    expectAgrees("the mystic shop's purchase");
    ASSERT_TRUE(tap("Return_Btn"));
    ASSERT_TRUE(backOnHub());
  }

  // The arena: the defence team saved, one challenge fought to its result.
  void arenaDefenceAndChallenge() {
    ASSERT_TRUE(tapBuilding("Button_pvp"));
    ASSERT_TRUE(until([&] { return PvpLayer::current() != nullptr && bot->find("Button_adjustment"); })) << server.log();
    bot->wait(0.5);
    shot("arena");
    ASSERT_TRUE(tap("Button_adjustment"));
    ASSERT_TRUE(until([&] { return bot->find("Button_start") != nullptr; }));
    bot->wait(0.5);
    shot("arena_defence");
    ASSERT_TRUE(tap("Button_start"));
    ASSERT_TRUE(until([&] { return PointsLayer::current() == nullptr && PvpLayer::current() && bot->find("Button_adjustment"); }))
        << server.log();
    // (Asking the server's arena state now would draw new opponents under the shown ones: the
    // check waits for the challenge.)
    ASSERT_TRUE(tap("Button_gage1"));
    ASSERT_TRUE(until([&] { return PointsLayer::current() != nullptr && bot->find("Button_start"); })) << server.log();
    bot->wait(0.5);
    shot("arena_challenge");
    fightToTheWindow("arena");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(until([&] { return PvpLayer::current() != nullptr && bot->find("Button_adjustment"); }));
    bot->wait(0.5);
    shot("arena_after");
    expectArenaAgrees("the challenge");
    expectAgrees("the challenge");
    ASSERT_TRUE(tap("Button_close"));
    ASSERT_TRUE(backOnHub());
  }
  // The arena's rank, attempts and coins: the client's against the server's state (30).
  void expectArenaAgrees(const std::string& after) {
    SCOPED_TRACE(after);
    const json mine = Data::PvpList;
    auto theirs = ask(30);
    ASSERT_TRUE(theirs && theirs->is_object()) << server.log();
    for (const char* key : {"Rank", "Times", "DFB"}) EXPECT_EQ(mine.value(key, json()), theirs->value(key, json())) << key;
    EXPECT_EQ(mine.value("Team", json()), theirs->value("Team", json()));
  }

  // ---- fights, the workshop and the level-28 features ----

  // The line-up's start, the fight on its own (the player walks on between waves) and its
  // result window, saved as <name>_battle and <name>_result, then the window's back button.
  // Whether it was won is in lastWon.
  bool lastWon = false;
  void fightToTheWindow(const std::string& name) {
    BattleFieldScene::resetBattle();  // no battle runs: the last one's window must not count
    ASSERT_TRUE(tap("Button_start"));
    ASSERT_TRUE(until([&] { return bot->find("Button_top_pause") || bot->find("Panel_top_pvp"); }, 20)) << server.log();
    bot->wait(1.5);
    shot(name + "_battle");
    ASSERT_TRUE(until(
        [&] {
          if (auto* go = bot->find("Button_middle_go")) run->tap(go);
          return BattleFieldHttp::state().resultWindow || bot->find("Image_rotate");
        },
        300))
        << server.log();
    lastWon = BattleFieldScene::battle().gameEnd == 1;
    bot->wait(1);
    shot(name + "_result");
    ASSERT_TRUE(tap("Button_back"));
    // The battle leaves at the next frame; nothing may be tapped through its window meanwhile.
    ASSERT_TRUE(until([] { return !e2e::firstOfType<BattleFieldScene>(scene()); }, 10));
  }

  // The open talisman picker of screen: the talisman of that key chosen and confirmed.
  bool pickTalisman(eng::Node* screen, const std::string& uk) {
    RefineSelTalisman* picker = nullptr;
    if (!until([&] {
          picker = e2e::firstOfType<RefineSelTalisman>(screen);
          return picker && picker->rowsShown() * 5 >= static_cast<int>(picker->m_list.size());
        }))
      return false;
    auto at = std::find(picker->m_list.begin(), picker->m_list.end(), uk);
    if (at == picker->m_list.end()) return false;
    const auto index = static_cast<size_t>(at - picker->m_list.begin());
    run->tap(dynamic_cast<eng::ui::Widget*>(
        picker->m_listView->getItem(index / 5)->findDescendant("Item_Node_" + std::to_string(index % 5 + 1))));
    bot->wait(0.1);
    return tap("Confirm_Btn");
  }
  static std::string talismanOf(int id) {
    for (auto& [uk, t] : PlayerMgr::getInstance().getTalismanList())
      if (t.Id == id) return uk;
    return "";
  }

  // The workshop, its talisman refine tab: the blue talisman takes the white one.
  void refineATalisman() {
    const std::string kept = talismanOf(460400), sacrifice = talismanOf(460300);
    ASSERT_FALSE(kept.empty() || sacrifice.empty()) << "the fixture's talismans";
    ASSERT_TRUE(tapBuilding("Button_enchant"));
    ASSERT_TRUE(until([&] { return bot->find("Refine_Talisman_Btn") != nullptr; })) << server.log();
    bot->wait(0.5);
    shot("workshop");
    ASSERT_TRUE(tap("Refine_Talisman_Btn"));
    RefineTalismanLayer* refine = nullptr;
    ASSERT_TRUE(until([&] { return (refine = onScene<RefineTalismanLayer>()) != nullptr; }));
    bot->wait(0.3);
    shot("talisman_refine_empty");
    ASSERT_TRUE(tap("Change_Btn"));
    ASSERT_TRUE(pickTalisman(refine, kept));
    bot->wait(0.3);
    ASSERT_EQ(refine->m_curTalismanUK, kept);
    auto* materials = dynamic_cast<eng::ui::ListView*>(refine->findDescendant("Item_ListView"));
    ASSERT_NE(materials, nullptr);
    for (size_t i = 0; i < refine->m_materialList.size(); ++i)
      if (refine->m_materialList[i]->UK == sacrifice)
        run->tap(dynamic_cast<eng::ui::Widget*>(
            materials->getItem(i / 4)->findDescendant("Item_Node_" + std::to_string(i % 4 + 1))));
    ASSERT_EQ(refine->m_curSelMaterial.size(), 1u);
    shot("talisman_refine");
    const std::int64_t silver = PlayerMgr::getInstance().m_silver;
    ASSERT_TRUE(tap("Refine_Btn"));
    ASSERT_TRUE(until([&] { return PlayerMgr::getInstance().getTalismanInfo(sacrifice) == nullptr; })) << server.log();
    bot->wait(0.5);
    shot("talisman_refined");
    EXPECT_LT(PlayerMgr::getInstance().m_silver, silver);
    expectAgrees("the talisman refine");
    ASSERT_TRUE(backOnHub());
  }

  // The talismans and their pieces: the client's against the server's stored rows.
  void expectTalismansStored(const std::string& after) {
    SCOPED_TRACE(after);
    const std::string uid = std::to_string(Data::userInt("UId"));
    auto& list = PlayerMgr::getInstance().getTalismanList();
    EXPECT_EQ(static_cast<std::int64_t>(list.size()),
              gstest::peekCount(server.dbPath(), "SELECT COUNT(*) FROM talismans WHERE uid = ?", {uid}));
    for (auto& [uk, t] : list)
      EXPECT_EQ(std::to_string(t.Lv.value_or(0)) + "/" + std::to_string(t.Exp.value_or(0)) + "/" +
                    std::to_string(t.HId.value_or(0)),
                gstest::peekColumn(server.dbPath(),
                                   "SELECT level || '/' || exp || '/' || hero_id FROM talismans WHERE uid = ? AND uq = ?",
                                   {uid, uk})
                    .at(0))
          << uk;
    EXPECT_EQ(PlayerMgr::getInstance().getTalismanPieceNum(kPiece),
              gstest::peekCount(server.dbPath(),
                                "SELECT COALESCE(SUM(count), 0) FROM talisman_pieces WHERE uid = ? AND piece_id = ?",
                                {uid, std::to_string(kPiece)}));
  }

  // The talisman screen from the drop menu, its rob tab, one rob of the first holder.
  void robAPiece() {
    ASSERT_TRUE(tapDropMenu("Button_drop_fabao"));
    ASSERT_TRUE(until([&] { return onScene<TalismanSynthLayer>() != nullptr && bot->find("Rob_Btn"); })) << server.log();
    bot->wait(1.0);
    shot("talisman_synthesis");
    ASSERT_TRUE(tap("Rob_Btn"));
    TalismanRobLayer* rob = nullptr;
    ASSERT_TRUE(until([&] { return (rob = onScene<TalismanRobLayer>()) != nullptr && bot->find("Rob_Record_Btn"); }))
        << server.log();
    bot->wait(0.5);
    shot("rob");
    const std::int64_t robs = rob->m_remainTimes;
    const int pieces = PlayerMgr::getInstance().getTalismanPieceNum(kPiece);
    ASSERT_EQ(TalismanRobLayer::robData().value("Piece", 0), kPiece);
    auto* robButton = under(rob->findDescendant("Enemy_Node_1"), "Rob_Btn");
    ASSERT_NE(robButton, nullptr);
    run->tap(robButton);
    ASSERT_TRUE(until([&] { return PointsLayer::current() != nullptr && bot->find("Button_start"); })) << server.log();
    bot->wait(0.5);
    // A first rob starts from an empty line-up: the player puts heroes on it.
    std::set<int> picked;
    for (int round = 0; round < 3; ++round)
      for (eng::ui::Widget* head : e2e::visibleWidgets(PointsLayer::current(), "Button_head"))
        if (head->getTag() > 0 && picked.insert(head->getTag()).second) {
          run->tap(head);
          bot->wait(0.2);
          break;
        }
    ASSERT_FALSE(PointsLayer::getQueue().empty());
    shot("rob_line_up");
    fightToTheWindow("rob");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(until([&] { return (rob = onScene<TalismanRobLayer>()) != nullptr && rob->m_remainTimes == robs - 1; }))
        << server.log();
    bot->wait(0.5);
    shot("rob_after");
    EXPECT_EQ(PlayerMgr::getInstance().getTalismanPieceNum(kPiece), pieces + (lastWon ? 1 : 0));
    expectTalismansStored("the rob");
    expectAgrees("the rob");
    ASSERT_TRUE(backOnHub());
  }

  // The treasure dungeon: the flop for the day's attempts, tier 1 of the silver dungeon fought.
  void playTheTreasureDungeon() {
    ASSERT_TRUE(tapBuilding("Button_dtfd"));
    ASSERT_TRUE(until([&] { return WonderfulLayer::current() != nullptr && bot->find("Button_flop1"); })) << server.log();
    bot->wait(0.5);
    shot("treasure_flop");
    ASSERT_TRUE(tap("Button_flop1"));
    ASSERT_TRUE(until([&] { return bot->find("Button_get_money") != nullptr; }, 5));
    bot->wait(0.5);
    shot("treasure");
    const std::int64_t attempts = Data::pointsOf(2)[1].LastTimes.get<std::int64_t>();
    ASSERT_TRUE(tap("Button_get_money"));
    ASSERT_TRUE(until([&] { return bot->find("Panel_bg1") != nullptr; }));
    bot->wait(0.5);
    shot("treasure_tiers");
    ASSERT_TRUE(tap("Panel_bg1"));
    ASSERT_TRUE(until([&] { return bot->find("Button_go") != nullptr; }));
    shot("treasure_detail");
    ASSERT_TRUE(tap("Button_go"));
    ASSERT_TRUE(until([&] { return bot->find("Button_start") != nullptr; }));
    bot->wait(0.5);
    shot("treasure_line_up");
    fightToTheWindow("treasure");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(backOnHub());
    EXPECT_EQ(Data::pointsOf(2)[1].LastTimes, attempts - (lastWon ? 1 : 0));
    expectAgrees("the treasure dungeon");
  }

  // The four beasts: an exploration with a charge, then the found dungeon's first difficulty.
  void fightAFourBeast() {
    ASSERT_TRUE(tapBuilding("Button_fourbeast"));
    ASSERT_TRUE(until([&] { return FourBeastLayer::current() != nullptr && bot->find("Button_start"); })) << server.log();
    bot->wait(0.5);
    shot("four_beasts");
    const int charges = FourBeastLayer::keptRecord().value("find_times", 0);
    const int explored = FourBeastLayer::keptRecord().value("use_times", 0);
    ASSERT_TRUE(tap("Button_start"));
    // One charge's result shows in a short popup that goes by itself; several in a list.
    auto results = [] { return scene()->findDescendant("four_beast_find_single") || scene()->findDescendant("four_beast_find"); };
    ASSERT_TRUE(until(results, 20)) << server.log();
    bot->wait(0.5);
    shot("four_beasts_explored");
    EXPECT_EQ(FourBeastLayer::keptRecord().value("find_times", 0), charges - 1);
    EXPECT_EQ(FourBeastLayer::keptRecord().value("use_times", 0), explored + 1);
    expectAgrees("the exploration");
    if (bot->find("Button_ok")) {
      ASSERT_TRUE(tap("Button_ok"));
    }
    ASSERT_TRUE(until([&] { return !results(); }, 10));
    ASSERT_TRUE(tap("Button_fb1"));
    ASSERT_TRUE(until([&] { return bot->find("Button_select1") != nullptr; }));
    bot->wait(0.5);
    shot("four_beasts_picker");
    ASSERT_TRUE(tap("Button_select1"));
    ASSERT_TRUE(until([&] { return bot->find("Button_go") != nullptr; }));
    shot("four_beasts_detail");
    ASSERT_TRUE(tap("Button_go"));
    ASSERT_TRUE(until([&] { return bot->find("Button_start") != nullptr; }));
    bot->wait(0.5);
    shot("four_beasts_line_up");
    fightToTheWindow("four_beasts");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(until([&] { return FourBeastLayer::current() != nullptr && bot->find("Button_fb1"); })) << server.log();
    bot->wait(0.5);
    shot("four_beasts_after");
    expectAgrees("the four-beast fight");
    ASSERT_TRUE(backOnHub());
  }

  // The friend screens (what the drop menu's friend button does; the hub's layout keeps it
  // hidden), the search tab, the other player found by name and asked to be a friend.
  void searchAFriend() {
    FriendMgr::jumpTo(FriendMgr::SearchFriend);
    ASSERT_TRUE(until([&] { return onScene<FriendSearchLayer>() != nullptr && bot->find("Search_Btn"); })) << server.log();
    bot->wait(0.5);
    shot("friend_search");
    ASSERT_TRUE(bot->typeInto("Search_Txt_Field", kFriendName));
    ASSERT_TRUE(tap("Search_Btn"));
    ASSERT_TRUE(until([&] { return bot->find("Make_Friend_Btn") != nullptr; })) << server.log();
    bot->wait(0.5);
    shot("friend_found");
    ASSERT_TRUE(tap("Make_Friend_Btn"));
    const std::string friendUid =
        gstest::peekColumn(server.dbPath(), "SELECT uid FROM accounts WHERE mac = ?", {kFriendMac}).at(0);
    ASSERT_TRUE(until([&] {
      return gstest::peekCount(server.dbPath(), "SELECT COUNT(*) FROM friend_requests WHERE to_uid = ?", {friendUid}) == 1;
    })) << server.log();
    bot->wait(0.5);
    shot("friend_asked");
    ASSERT_TRUE(backOnHub());
  }

  // A stage won; where the tutorial leads from its window, the player follows to the road's end
  // and comes back to the hub.
  void winStage(int n) {
    ASSERT_EQ(player->winStage(1, n), "") << server.log();
    expectClean("stage 1-" + std::to_string(n));
    expectAgrees("stage 1-" + std::to_string(n) + " won");
    if (!e2e::Player::onChapterMap()) {
      player->followTutorial();
      bot->wait(0.5);
      shot("tutorial_end_after_1-" + std::to_string(n));
      ASSERT_TRUE(player->backToHub()) << server.log();
      expectAgrees("the tutorial after stage 1-" + std::to_string(n));
    }
  }
};

TEST_F(PlayThrough, ANewPlayersFirstHour) {
  // A fresh installation: no device id, no settings but the server's address.
  ASSERT_TRUE(startClient()) << server.log();
  ASSERT_TRUE(bot->waitUntil([&] { return run->runningSceneName() == GuideHelper::kFirstBattleScene; }));
  bot->wait(0.5);
  shot("first_battle");

  // The scripted first battle and the hub's first steps, to the naming window.
  ASSERT_TRUE(until([] { return bool(eng::Director::getInstance()->getRunningScene()->findDescendant("Panel_change_name")) &&
                                IndexScene::live() != nullptr; }, 240))
      << "steps seen " << player->steps().size() << "\n" << server.log();
  auto* field = dynamic_cast<eng::ui::TextField*>(bot->waitFor("TextField_1", 5));
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(bot->waitUntil([&] { return !field->getString().empty(); }, 5)) << server.log();
  shot("naming_window");
  const std::string name = field->getString();
  ASSERT_TRUE(bot->tap("Button_ok"));

  // The team named, the three heroes revealed, the walk to the campaign building.
  int reveals = 0;
  ASSERT_TRUE(until([&] {
    if (auto* confirm = bot->find("Confirm_Btn")) {
      bot->wait(0.5);
      bot->screenshot("reveal_" + std::to_string(++reveals));
      bot->run().tap(confirm);
    }
    return BattleLayer::current() != nullptr;
  }, 60)) << "steps seen " << player->steps().size() << "\n" << server.log();
  EXPECT_EQ(Data::userList["Name"], name);
  EXPECT_EQ(reveals, 3);
  bot->wait(0.5);
  shot("chapter_map");
  const std::vector<int> firstSteps = {2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17, 19, 20, 21, 22};
  const std::vector<int>& steps = player->steps();
  EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + static_cast<long>(std::min(steps.size(), firstSteps.size()))),
            firstSteps);
  expectAgrees("the tutorial's first segments");

  // Campaign stages 1-1 to 1-5, each won with its result window.
  for (int n = 1; n <= 5; ++n) {
    winStage(n);
    if (HasFatalFailure()) return;
  }
  shot("chapter_map_1-5");

  // A sweep of stage 1-1 from its detail.
  if (!e2e::Player::onChapterMap()) {
    ASSERT_TRUE(tap("Button_zc"));
    ASSERT_TRUE(until(e2e::Player::onChapterMap));
  }
  ASSERT_TRUE(tap("Panel_guanka1"));
  ASSERT_TRUE(until([] { return PointsLayer::current() != nullptr; }));
  ASSERT_TRUE(until([&] { return bot->find("Button_raids_single") != nullptr; }));
  ASSERT_TRUE(tap("Button_raids_single"));
  ASSERT_TRUE(until([&] { return bot->find("ListView_raids_result") != nullptr; })) << server.log();
  bot->wait(1.5);
  shot("sweep_result");
  ASSERT_TRUE(tap("Button_raids_result_close"));
  expectAgrees("the sweep");
  ASSERT_TRUE(tap("Button_back"));
  ASSERT_TRUE(until(e2e::Player::onChapterMap));
  ASSERT_TRUE(tap("Button_back"));
  ASSERT_TRUE(until([] { return BattleLayer::current() == nullptr && IndexScene::live() != nullptr; }));
  ASSERT_TRUE(backOnHub());
  shot("hub");

  // What the hub offers a new player.
  const std::vector<std::function<void()>> phases = {
      [&] { readTheWelcomeLetter(); }, [&] { growAHero(); },          [&] { drawOfEachKind(); },
      [&] { signToday(); },            [&] { claimAnActivity(); },    [&] { claimTheSilverTask(); },
      // The server's test setting opens what levels 10 to 28 open.
      [&] { raiseTo(28); },            [&] { sayAChatLine(); },       [&] { buyInTheMysticShop(); },
      [&] { refineATalisman(); },      [&] { robAPiece(); },          [&] { playTheTreasureDungeon(); },
      [&] { fightAFourBeast(); },      [&] { searchAFriend(); },      [&] { arenaDefenceAndChallenge(); }};
  for (const auto& phase : phases) {
    phase();
    if (HasFatalFailure()) return;
  }

  std::string seen;
  for (int step : player->steps()) seen += " " + std::to_string(step);
  std::printf("tutorial steps played:%s\n", seen.c_str());
  for (const std::string& s : bot->screens())
    EXPECT_TRUE(std::filesystem::exists(std::string(E2E_OUTPUT_DIR) + "/" + s + ".png")) << s;
}

}  // namespace
