// The robbing screen: the piece stepper wrapping both ways, the cooldown text and its one timer,
// revenge marks, hidden opponents and defence slots, purchases against the last prices, the rob
// that fetches the opponent and opens the line-up, the reloads on refresh and re-entry, the
// records and the rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Layer/Index/PointsLayer.h"
#include "Layer/Talisman/TalismanMgr.h"
#include "Layer/Talisman/TalismanRobLayer.h"
#include "Layer/Talisman/TalismanRobRecord.h"
#include "Layer/Talisman/TalismanRobRuleLayer.h"
#include "common/CardFactory.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "socket/Command.h"
#include "tests/game/support/Probes.h"
#include "tests/game/uikit/UikitWorld.h"

namespace {

using gametest::Answer;
using nlohmann::json;

// The capacity is derived from the uid, so opponent 12 has 5012 and a value shown on the wrong
// card is noticed. isDb set to 1 makes the opponent one to take revenge on.
json opponent(int uid, int isDb = 0) {
  return {{"UId", uid}, {"Name", "对手" + std::to_string(uid)}, {"Level", 30}, {"Capa", 5000 + uid}, {"HeadId", 101020}, {"IsDB", isDb}};
}

// The tests share one recording world, a player with three heroes and the real piece table. They
// compare against that table and not against fixed ids, so its contents may change as long as two
// pieces remain.
class Robbing : public ::testing::Test {
 protected:
  // This is SetUp and not a constructor because ASSERT_GE returns from the function on failure,
  // which gtest allows only in a function returning void.
  void SetUp() override {
    net = &world.record();
    // "YB" is the currency the purchases are tested against and ends up in m_gold; "Gold" is
    // another field and does not touch that balance.
    Data::setUserList({{"UId", 9}, {"Level", 30}, {"YB", 100}, {"Gold", 1000}});
    PlayerMgr::getInstance().initHeroList();
    json heroes = json::array();
    int site = 0;
    // The three ids are the ones the default defence team names, so the slots can find their
    // heroes. The "d" value of 12 is the level a slot shows.
    for (int id : {101020, 102020, 103020}) heroes.push_back({{"Id", id}, {"a", ++site}, {"b", 3}, {"c", 0}, {"d", 12}, {"g", 2}, {"i", 1}});
    PlayerMgr::getInstance().setHeroList(heroes);
    pieces = CardFactory::getInstance().getAllTalismanPiece();
    ASSERT_GE(pieces.size(), 2u);
  }
  // pieceIdx counts from 0 while the screen's m_curIdx counts from 1, so reply(1) leads to an
  // index of 2. The defaults describe a player who may rob at once: 15 robs left, no cooldown, and
  // a price of 20 for either purchase.
  json reply(int pieceIdx, json extra = json::object()) {
    json r = {{"Piece", pieces[static_cast<size_t>(pieceIdx)].Id}, {"Times", 15}, {"BNum", 0}, {"BYB", 20}, {"CDYB", 20},
              {"Time", 0}, {"IsNew", 0}, {"Team", {101020, 102020, 103020}}, {"Capa", 900},
              {"OUser", {opponent(11), opponent(12, 1), opponent(13), opponent(14)}}, {"FTeam", json::array()}};
    // An extra field replaces the default as a whole and is not merged into it: an "OUser" list of
    // two leaves two opponents, not four.
    for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
    return r;
  }
  // Builds the screen straight from a reply, so opening sends no RobInfo and the first one counted
  // in a test comes from what the test did. Earlier screens are not removed here.
  TalismanRobLayer* open(const json& r) {
    auto layer = TalismanRobLayer::create(r);
    world.scene()->addChild(layer);
    world.step();
    return layer.get();
  }
  // Filters the recorded requests by command and keeps their order. The record runs through the
  // whole test, so a second request is expected as a size of 2 with its contents at index 1.
  std::vector<gametest::Envelope> sent(int c) {
    std::vector<gametest::Envelope> out;
    for (const auto& e : net->sent())
      if (e.c == c) out.push_back(e);
    return out;
  }
  // Gives null for an unknown name, which lets a test ask whether a widget is there at all.
  eng::ui::Widget* w(TalismanRobLayer* l, const std::string& name) { return l->m_widget->findOptional(name); }
  // A missing label gives an empty string, so the comparison in the test fails with a readable
  // message instead of a crash.
  std::string text(eng::ui::Widget* root, const char* name) {
    auto* t = root->findOptional<eng::ui::Text>(name);
    return t ? t->getString() : "";
  }
  // The assertion leaves only this helper when the widget is missing; the calling test goes on.
  // The two steps afterwards let the touch take effect, but a reply usually gets more steps from
  // the test itself.
  void tap(eng::ui::Widget* root, const std::string& name) {
    auto* target = root->findOptional(name);
    ASSERT_NE(target, nullptr) << name;
    world.tapOn(target);
    world.step(2);
  }

  uikit::UikitWorld world;
  gametest::RecordingTransport* net = nullptr;
  std::vector<PieceCard> pieces;
};

// Stepping back from index 1 must ask for the last piece, and stepping on from the last must ask
// for the first. The request carries the piece's id, not its index.
TEST_F(Robbing, TheStepperWrapsFromTheFirstPieceToTheLastAndBack) {
  auto* rob = open(reply(0));
  EXPECT_EQ(rob->m_curIdx, 1);
  EXPECT_EQ(text(rob->m_widget.get(), "Piece_Name_Label"), pieces[0].Name.value_or(""));
  net->answerNext(Answer::reply(reply(static_cast<int>(pieces.size()) - 1)));
  tap(rob->m_widget.get(), "Pre_Btn");
  ASSERT_EQ(sent(Command::RobInfo).size(), 1u);
  EXPECT_EQ(sent(Command::RobInfo)[0].p["Id"], pieces.back().Id);

  // The second screen is opened over the first, and the request count goes on from one to two.
  auto* last = open(reply(static_cast<int>(pieces.size()) - 1));
  EXPECT_EQ(last->m_curIdx, static_cast<int>(pieces.size()));
  net->answerNext(Answer::reply(reply(0)));
  tap(last->m_widget.get(), "Next_Btn");
  ASSERT_EQ(sent(Command::RobInfo).size(), 2u);
  EXPECT_EQ(sent(Command::RobInfo)[1].p["Id"], pieces.front().Id);
  world.step(3);
  // The index is taken from the piece in the reply, so the stepper does not count ahead of an
  // answer that might not come.
  EXPECT_EQ(last->m_curIdx, 1) << "the reply moves the index";
}

// The hour form starts only above 3600 seconds: 3700 is 1 hour, 1 minute and 40 seconds and reads
// 1:01:40, while exactly 3600 still reads 60:00. Below that the minutes are padded, so 59 reads
// 00:59.
TEST_F(Robbing, TheCooldownTextHidesAtZeroWhereRobbingIsAllowed) {
  const struct {
    int seconds;
    const char* shown;
  } cases[] = {{3700, "1:01:40"}, {7322, "2:02:02"}, {3600, "60:00"}, {59, "00:59"}};
  for (const auto& c : cases) {
    auto* rob = open(reply(0, {{"Time", c.seconds}}));
    EXPECT_TRUE(w(rob, "CD_Desc")->isVisible()) << c.seconds;
    EXPECT_EQ(text(rob->m_widget.get(), "CD_Label"), c.shown) << c.seconds;
    // While the cooldown runs, the rob button answers with a toast. The check after the loop shows
    // that none of the four attempts asked for an opponent's team.
    tap(w(rob, "Enemy_Node_1"), "Rob_Btn");
    EXPECT_EQ(gametest::toastTexts(Data::mScene.get()).back(), "抢夺冷却中，请稍后");
    rob->removeFromParent();
  }
  EXPECT_TRUE(sent(Command::RobOpponentTeam).empty());
  // At zero the text is hidden and the same button goes through, so the cooldown value alone
  // decides between the two paths.
  auto* free = open(reply(0, {{"Time", 0}}));
  EXPECT_FALSE(w(free, "CD_Desc")->isVisible());
  tap(w(free, "Enemy_Node_1"), "Rob_Btn");
  EXPECT_EQ(sent(Command::RobOpponentTeam).size(), 1u);
}

TEST_F(Robbing, TenRefreshesLeaveOneTimerFallingOneASecond) {
  auto* rob = open(reply(0, {{"Time", 100}}));
  // A refresh runs init() again on the living screen. If the old timers stayed, eleven of them
  // would take 33 seconds off in three and leave 67 instead of 97.
  for (int k = 0; k < 10; ++k) rob->init(reply(0, {{"Time", 100}}));
  // The extra 0.02 seconds make sure the third tick has happened without coming near the fourth.
  world.runFor(3.02);
  EXPECT_EQ(rob->m_cdTime, 97);
  EXPECT_EQ(text(rob->m_widget.get(), "CD_Label"), "01:37");
}

// Two opponents are sent for four cards, so one screen covers a plain card, a revenge card and two
// cards that must be hidden.
TEST_F(Robbing, RevengeOpponentsAreRedAndMarkedAndMissingOnesHidden) {
  auto* rob = open(reply(0, {{"OUser", {opponent(11), opponent(12, 1)}}}));
  const auto red = UIHelper::textColor(Constant::COLOR::RED);
  const auto brown = UIHelper::textColor(Constant::Rgb{106, 57, 6});
  auto* plain = w(rob, "Enemy_Node_1");
  auto* revenge = w(rob, "Enemy_Node_2");
  EXPECT_EQ(plain->findOptional<eng::ui::ImageView>("fight_type")->getTextureName(), "res/resource/images/ui/Talisman/fight.png");
  EXPECT_EQ(revenge->findOptional<eng::ui::ImageView>("fight_type")->getTextureName(),
            "res/resource/images/ui/Talisman/counter_attack.png");
  for (const char* name : {"Name_Label", "Cap_Desc_Label", "Capacity_Label"}) {
    EXPECT_EQ(revenge->findOptional<eng::ui::Text>(name)->getTextColor(), red) << name;
    EXPECT_EQ(plain->findOptional<eng::ui::Text>(name)->getTextColor(), brown) << name;
  }
  EXPECT_EQ(text(revenge, "Name_Label"), "对手12");
  EXPECT_EQ(text(revenge, "Capacity_Label"), "5012");
  EXPECT_EQ(text(revenge, "Lv_Label"), "30");
  EXPECT_FALSE(w(rob, "Enemy_Node_3")->isVisible());
  EXPECT_FALSE(w(rob, "Enemy_Node_4")->isVisible());
  // Exactly one child, the portrait; a second would mean that it was added twice.
  EXPECT_EQ(revenge->findOptional("Head_Bg")->getChildren().size(), 1u);
  EXPECT_FALSE(world.screenshot("talisman_rob").empty());
}

TEST_F(Robbing, TheCardTextsAreDarkOnTheirLightPaperAndTheDefenceTextsClearOfTheCards) {
  auto* rob = open(reply(0));
  // Weighted brightness from 0 to 255 in whole numbers, with green counting most. The brown of the
  // names, 106, 57, 6, gives 65837 / 1000 = 65, well under the limit of 128.
  auto brightness = [](const eng::Color4B& c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; };
  for (int i = 1; i <= 4; ++i) {
    auto* card = w(rob, "Enemy_Node_" + std::to_string(i));
    for (const char* name : {"Name_Label", "Cap_Desc_Label", "Capacity_Label", "Lv_Label"})
      EXPECT_LT(brightness(card->findOptional<eng::ui::Text>(name)->getTextColor()), 128) << i << " " << name;
    for (const char* name : {"Defence_Title_Label", "Defence_Cap_Title", "Defence_Cap_Label"}) {
      // This local name hides the fixture's text() helper inside the loop.
      const eng::Rect text = w(rob, name)->getWorldBoundingBox();
      // A box without width could not overlap anything, so an empty label would pass the next
      // check without proving a thing.
      ASSERT_GT(text.size.width, 0) << name;
      EXPECT_FALSE(text.intersectsRect(card->getWorldBoundingBox())) << i << " " << name;
    }
  }
}

// The default team has three ids for five slots. The slot backgrounds exist throughout; it is the
// hero picture inside that is hidden for slots 4 and 5.
TEST_F(Robbing, ADefenceOfThreeHidesSlotsFourAndFive) {
  auto* rob = open(reply(0));
  for (int k = 1; k <= 5; ++k) {
    auto* image = w(rob, "Hero_Icon_Bg_" + std::to_string(k))->findOptional("Hero_Icon_Img");
    EXPECT_EQ(image->isVisible(), k <= 3) << k;
  }
  EXPECT_EQ(text(w(rob, "Hero_Icon_Bg_1"), "Lv_Label"), "12");
  EXPECT_EQ(text(rob->m_widget.get(), "Defence_Cap_Label"), "900");
  // Not a list: no defence at all.
  rob->init(reply(0, {{"Team", "none"}}));
  // The team arrives as a string here, and the pictures drawn for the earlier team of three have
  // to disappear again, the first one included.
  EXPECT_FALSE(w(rob, "Hero_Icon_Bg_1")->findOptional("Hero_Icon_Img")->isVisible());
}

// A balance of 19 is one short of both prices, and 20 is exactly enough, so the limit is tested
// from both sides. The refusal happens before anything is sent.
TEST_F(Robbing, PurchasesAreTestedAgainstTheLastPricesAndTheReplySetsTheScreen) {
  Data::setUserList({{"YB", 19}});
  // Makes sure the new balance has reached PlayerMgr, since a refusal would mean little if the
  // player still had the 100 from SetUp.
  ASSERT_EQ(PlayerMgr::getInstance().m_gold, 19);
  auto* rob = open(reply(0, {{"Time", 50}}));
  tap(rob->m_widget.get(), "Add_Times_Btn");
  tap(rob->m_widget.get(), "CD_Btn");
  EXPECT_TRUE(sent(Command::RobBuyTimes).empty());
  EXPECT_TRUE(sent(Command::RobClearCooldown).empty());
  EXPECT_EQ(gametest::toastTexts(Data::mScene.get()).back(), "元宝不足");

  Data::setUserList({{"YB", 20}});
  net->answerNext(Answer::reply({{"Time", 0}, {"Times", 16}, {"BYB", 40}, {"BNum", 1}, {"CDYB", 20}, {"User", {{"YB", 0}}}}));
  tap(rob->m_widget.get(), "Add_Times_Btn");
  world.step(3);
  ASSERT_EQ(sent(Command::RobBuyTimes).size(), 1u);
  EXPECT_EQ(rob->m_remainTimes, 16);
  // The next price comes from the reply, 40 after 20, and later purchases are tested against it.
  // The same reply brings Time 0, which is why buying robs also hides the cooldown here.
  EXPECT_EQ(rob->m_buyTimesPrice, 40);
  EXPECT_EQ(rob->m_totalBuyTimes, 1);
  EXPECT_EQ(text(rob->m_widget.get(), "Times_Label"), "16");
  EXPECT_FALSE(w(rob, "CD_Desc")->isVisible());
  EXPECT_EQ(PlayerMgr::getInstance().m_gold, 0) << "the balance is the reply's";
}

// Having no robs left does not stop the player at this button: the opponent's team is still
// fetched and the line-up opens.
TEST_F(Robbing, ARobWithNoRobsLeftStillFetchesTheOpponentAndOpensTheLineUp) {
  auto* rob = open(reply(1, {{"Times", 0}}));
  const json heroes = json::array({{{"c", 101020}, {"d", 10}, {"f", 2}, {"g", 3}, {"h", 1}, {"i", 2}, {"b", 1}}});
  net->answerNext(Answer::reply({{"heros", heroes}}));
  tap(w(rob, "Enemy_Node_3"), "Rob_Btn");
  world.step(3);
  ASSERT_EQ(sent(Command::RobOpponentTeam).size(), 1u);
  // The third card belongs to uid 13, the third entry of the default opponents.
  EXPECT_EQ(sent(Command::RobOpponentTeam)[0].p["UId"], 13);
  EXPECT_EQ(Data::EPlayHeroList, heroes);
  // The wanted piece has to be in the shared rob data by the time the line-up opens; reply(1)
  // makes it the second piece of the table.
  EXPECT_EQ(TalismanRobLayer::robData()["pieceId"], pieces[1].Id);
  ASSERT_NE(PointsLayer::current(), nullptr);
}

TEST_F(Robbing, AnOpponentTeamAnsweredAfterTheScreenWentOpensNoLineUp) {
  auto* rob = open(reply(0));
  // The answer comes half a second late, while the tap lasts only two steps, so the screen is
  // removed with the request still open. After that the pointer is not used again.
  net->answerNext(Answer::reply({{"heros", json::array()}}).after(0.5));
  tap(w(rob, "Enemy_Node_1"), "Rob_Btn");
  rob->removeFromParent();
  world.runFor(0.6);
  EXPECT_EQ(PointsLayer::current(), nullptr);
}

// Two ways to the same data are tested: a save writes into the shared rob data directly, and the
// refresh then fetches the whole screen anew. The queued reply must carry the new team too, since
// the screen shows what the reply says.
TEST_F(Robbing, ADefenceSaveMergedThenTheRefreshShowsTheNewTeam) {
  auto* rob = open(reply(0));
  TalismanRobLayer::setData({{"Team", {102020}}, {"Capa", 300}, {"Unknown", 1}});
  EXPECT_EQ(TalismanRobLayer::robData()["Team"], json({102020}));
  EXPECT_FALSE(TalismanRobLayer::robData().contains("Unknown")) << "only fields the data has";
  net->answerNext(Answer::reply(reply(0, {{"Team", {102020}}, {"Capa", 300}})));
  GameMgr::getInstance().dispatchCustomEvent(std::string(Constant::EventName::Global_Refresh));
  world.step(3);
  ASSERT_EQ(sent(Command::RobInfo).size(), 1u);
  // The refresh asks for the piece on show and does not fall back to a default.
  EXPECT_EQ(sent(Command::RobInfo)[0].p["Id"], pieces[0].Id);
  EXPECT_TRUE(w(rob, "Hero_Icon_Bg_1")->findOptional("Hero_Icon_Img")->isVisible());
  // The team shrank from three heroes to one, so the second slot has to be emptied, not merely
  // left undrawn.
  EXPECT_FALSE(w(rob, "Hero_Icon_Bg_2")->findOptional("Hero_Icon_Img")->isVisible());
  EXPECT_EQ(text(rob->m_widget.get(), "Defence_Cap_Label"), "300");
}

// Pushing and popping a scene makes the rob screen leave and enter again. The reload is delayed,
// so two steps after the return nothing has been sent yet, and another 0.12 seconds carry it past
// the tenth.
TEST_F(Robbing, BackFromARobBattleTheScreenReloadsATenthOfASecondAfterEntering) {
  auto* rob = open(reply(0));
  auto battle = eng::Scene::create();
  world.director().pushScene(battle);
  world.step(2);
  Data::TalismanRobLayer = nullptr;  // the rob's end lets go of the screen
  world.director().popScene();
  world.step(2);
  EXPECT_TRUE(sent(Command::RobInfo).empty());
  world.runFor(0.12);
  EXPECT_EQ(sent(Command::RobInfo).size(), 1u);
  (void)rob;
}

// The rob screen, its child screen of records and the reload on closing are tested in one run,
// because the last step depends on the records having been opened from the rob screen.
TEST_F(Robbing, RecordsListTheRobsAndClosingThemReloadsTheRobScreen) {
  auto* rob = open(reply(0, {{"IsNew", 1}}));
  EXPECT_TRUE(w(rob, "Record_Tip_Img")->isVisible());
  // One won and one lost rob: "res" picks the flag, "rd" holds the other player's level, name and
  // head, and "isfc" decides whether the counter-attack button is offered.
  const json records = json::array(
      {{{"res", 1}, {"rd", {{"l", 31}, {"n", "甲"}, {"i", 101020}}}, {"ct", "12-28 11:05"}, {"isfc", 0}, {"id", 7}, {"r", 11}},
       {{"res", 0}, {"rd", {{"l", 29}, {"n", "乙"}, {"i", 102020}}}, {"ct", "12-28 10:00"}, {"isfc", 1}, {"id", 6}, {"r", 12}}});
  net->answerNext(Answer::reply(records));
  tap(rob->m_widget.get(), "Rob_Record_Btn");
  world.step(3);
  auto asks = sent(Command::RobRecords);
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].p["limit"], 20);
  EXPECT_EQ(asks[0].p["skip"], 1);
  EXPECT_EQ(asks[0].p["ty"], 1);
  TalismanRobRecord* screen = nullptr;
  // The records screen hangs under the rob screen, and its type is what it is found by among the
  // children.
  for (const auto& c : rob->getChildren())
    if (auto* r = dynamic_cast<TalismanRobRecord*>(c.get())) screen = r;
  ASSERT_NE(screen, nullptr);
  auto* list = screen->m_widget->findOptional<eng::ui::ListView>("Record_List");
  ASSERT_EQ(list->getItemCount(), 2u);
  EXPECT_EQ(list->getItem(0)->findOptional<eng::ui::ImageView>("Result_Flag")->getTextureName(),
            "res/resource/images/ui/common/win_flag.png");
  EXPECT_EQ(list->getItem(1)->findOptional<eng::ui::ImageView>("Result_Flag")->getTextureName(),
            "res/resource/images/ui/common/lose_flag.png");
  EXPECT_EQ(text(list->getItem(0), "Name_Label"), "甲");
  EXPECT_EQ(text(list->getItem(0), "Lv_Label"), "31");
  EXPECT_EQ(text(list->getItem(0), "Time_Label"), "12-28 11:05");
  EXPECT_FALSE(list->getItem(0)->findOptional("Counter_Attack_Btn")->isVisible());
  EXPECT_TRUE(list->getItem(1)->findOptional("Counter_Attack_Btn")->isVisible());
  EXPECT_FALSE(world.screenshot("talisman_rob_records").empty());

  net->answerNext(Answer::reply(records));
  tap(screen->m_widget.get(), "Defence_Record_Btn");
  world.step(3);
  ASSERT_EQ(sent(Command::RobRecords).size(), 2u);
  // The two tabs differ in "ty" alone, 1 for the player's robs and 2 for the defence records, and
  // changing the tab asks the server again.
  EXPECT_EQ(sent(Command::RobRecords)[1].p["ty"], 2);

  tap(screen->m_widget.get(), "Close_Btn");
  world.step(2);
  EXPECT_EQ(sent(Command::RobInfo).size(), 1u) << "the rob screen reloads";
}

TEST_F(Robbing, TheRulesAreNineNumberedLinesInTheirColours) {
  auto rules = TalismanRobRuleLayer::create();
  world.scene()->addChild(rules);
  world.step();
  auto* list = rules->m_widget->findOptional<eng::ui::ListView>("Rule_List_View");
  ASSERT_EQ(list->getItemCount(), 9u);
  std::vector<eng::Label*> labels;
  // The lambda calls itself through the captured reference, so it needs a named std::function. It
  // visits a node before its children and children in order, which puts a rule's number ahead of
  // its text in the list.
  std::function<void(eng::Node*)> collect = [&](eng::Node* n) {
    if (auto* l = dynamic_cast<eng::Label*>(n)) labels.push_back(l);
    for (const auto& c : n->getChildren()) collect(c.get());
  };
  // Item 3 is the fourth rule, so its number label reads 4; number and text are separate labels
  // because their colours differ.
  collect(list->getItem(3));
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->getString(), "4、");
  EXPECT_EQ(labels[0]->getColor(), (eng::Color3B{195, 124, 16}));
  EXPECT_EQ(labels[1]->getColor(), (eng::Color3B{242, 240, 200}));
  // The text must wrap within the list's width less 24 on either side; the extra 1 allows for
  // rounding.
  EXPECT_LE(labels[1]->getContentSize().width, list->getContentSize().width - 2 * 24 + 1);
  EXPECT_FALSE(world.screenshot("talisman_rob_rules").empty());
}

// The manager sends the request itself and creates the screen when the answer arrives, so the
// screen can be looked up in Data only after the steps. The second piece gives an index of 2.
TEST_F(Robbing, TheManagerOpensTheScreenFromTheReplyForTheWantedPiece) {
  net->answerNext(Answer::reply(reply(1)));
  TalismanMgr::openRobLayer(nullptr, pieces[1].Id);
  world.step(3);
  ASSERT_EQ(sent(Command::RobInfo).size(), 1u);
  EXPECT_EQ(sent(Command::RobInfo)[0].p["Id"], pieces[1].Id);
  ASSERT_NE(Data::TalismanRobLayer, nullptr);
  EXPECT_EQ(static_cast<TalismanRobLayer*>(Data::TalismanRobLayer.get())->m_curIdx, 2);
  // Closing it lets go of it and raises the refresh.
  auto* rob = static_cast<TalismanRobLayer*>(Data::TalismanRobLayer.get());
  tap(rob->m_widget.get(), "Close_Btn");
  EXPECT_EQ(Data::TalismanRobLayer, nullptr);
}

TEST_F(Robbing, TheManagerPlacesTheScreenAndHoldsOnlyTheOneItSwitchedTo) {
  // Starts from a new manager, since a screen held from an earlier test would change what toggling
  // does.
  TalismanMgr::destroyInstance();
  TalismanMgr& mgr = TalismanMgr::getInstance();
  // The synthesis screen held in front.
  mgr.toggleToSynth();
  world.step();
  // This reference keeps the synthesis screen alive after the switch has taken it off the scene,
  // so its missing parent can still be checked.
  eng::Ptr<eng::Node> synth = mgr.m_synthLayer;
  ASSERT_NE(synth, nullptr);

  // The way in by function id or the package: the default piece, z 0 beneath, the screen to close
  // closed, nothing held anew.
  auto package = eng::Layer::create();
  synth->setLocalZOrder(TalismanMgr::kBackZ);  // as the package sends it back
  world.scene()->addChild(package, TalismanMgr::kFrontZ);
  net->answerNext(Answer::reply(reply(0)));
  // No piece is named, so the request must ask for the default one. The queued reply may be for
  // another piece, as only the request is checked.
  TalismanMgr::openRobLayer(package.get());
  world.step(3);
  ASSERT_EQ(sent(Command::RobInfo).size(), 1u);
  EXPECT_EQ(sent(Command::RobInfo)[0].p["Id"], CardFactory::getInstance().getDefaultTalismanPiece()->Id);
  auto* beneath = static_cast<TalismanRobLayer*>(Data::TalismanRobLayer.get());
  ASSERT_NE(beneath, nullptr);
  EXPECT_EQ(beneath->getParent(), world.scene());
  EXPECT_EQ(beneath->getLocalZOrder(), 0);
  EXPECT_EQ(package->getParent(), nullptr) << "the screen to close";
  // Opening by this way must leave the manager's hold alone; the rob screen is reachable through
  // Data but is not the held one.
  EXPECT_EQ(mgr.m_synthLayer, synth);
  // Closing that rob screen leaves the held synthesis screen held.
  tap(beneath->m_widget.get(), "Close_Btn");
  EXPECT_EQ(mgr.m_synthLayer, synth);

  // The switch from the synthesis screen: the rob screen at z 10 takes its place and is held;
  // closing it lets go of it.
  net->answerNext(Answer::reply(reply(1)));
  mgr.toggleToRob(pieces[1].Id);
  world.step(3);
  auto* front = static_cast<TalismanRobLayer*>(Data::TalismanRobLayer.get());
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(sent(Command::RobInfo).back().p["Id"], pieces[1].Id);
  EXPECT_EQ(front->getLocalZOrder(), TalismanMgr::kFrontZ);
  // Despite its name, m_synthLayer holds whichever of the two screens was switched to, so after
  // the toggle it is the rob screen. That is why closing this one clears it, while closing the
  // earlier one did not.
  EXPECT_EQ(mgr.m_synthLayer.get(), front);
  EXPECT_EQ(synth->getParent(), nullptr);
  tap(front->m_widget.get(), "Close_Btn");
  EXPECT_EQ(mgr.m_synthLayer, nullptr);
}

}  // namespace
