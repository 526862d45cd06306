// The server-list overlay: the request behind "Label_change_server", two servers to a row, the
// status picture after each name, the role mark, and choosing a server.
#include <gtest/gtest.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "scene/ServerScene.h"
#include "socket/Command.h"
#include "tests/game/login/LoginStage.h"
#include "tests/game/support/Probes.h"

using gametest::Answer;
using logintest::serverWire;
using nlohmann::json;

namespace {

// Combines the gtest fixture with the login stage, which brings the helpers for opening the
// screen, queuing answers and tapping.
class ServerList : public ::testing::Test, public logintest::Stage {
 protected:
  // Five servers make an odd count, so the last row is half full. The ids run from 1 to 5 and
  // equal the positions, which lets the tests use one number for both. The names differ in length
  // and mix Latin and Chinese characters, which the picture positions depend on.
  json five = json::array({serverWire(1, "一区 昆仑", 1, 1), serverWire(2, "二区 青丘", 2, 1),
                           serverWire(3, "S3", 3, 0), serverWire(4, "四区 蓬莱仙岛", 1, 0),
                           serverWire(5, "五区 瀛洲", 2, 1)});

  // The answer has to be queued before the tap that sends the request, and the step afterwards
  // lets the reply arrive. Until then there is no overlay, so leaving out the step would return
  // null.
  ServerScene* openList(const json& servers) {
    openLoginScreen();
    net.answerNext(Answer::reply(servers));
    tap(login("Label_change_server"));
    world.step();
    return ServerScene::current();
  }
  eng::ui::ListView* list(ServerScene* s) { return s->m_widget->findOptional<eng::ui::ListView>("ListView"); }
  // Turns a server's position, counted from 1, into its row and side. Position 4 gives row (4 - 1)
  // / 2 = 1 and, being even, Button_content2; position 5 gives row 2 and Button_content1.
  eng::ui::Widget* button(ServerScene* s, int k) {
    auto* row = list(s)->getItem(static_cast<size_t>((k - 1) / 2));
    return row->findOptional(k % 2 == 1 ? "Button_content1" : "Button_content2");
  }
};

TEST_F(ServerList, ChangingServerAsksForTheListOnThePhoneChannel) {
  openLoginScreen();
  Data::sdkList["puid"] = "p-9";
  net.answerNext(Answer::reply(five));
  tap(login("Label_change_server"));
  // Two requests in total: one was already sent by the time the login screen was open, and the tap
  // adds the second.
  ASSERT_EQ(sentCount(), 2u);
  EXPECT_EQ(net.last().c, Command::ServerList);
  EXPECT_EQ(net.last().p["chan"], 1);
  EXPECT_EQ(net.last().p["ptid"], "p-9");
  // The request is out but its reply is not yet handled, so no overlay may exist before the step.
  EXPECT_EQ(ServerScene::current(), nullptr);
  world.step();
  ASSERT_NE(ServerScene::current(), nullptr);
  EXPECT_EQ(ServerScene::current()->getParent(), Data::mScene.get());
  EXPECT_EQ(Data::ServerList.size(), 5u);
  EXPECT_EQ(Data::ServerList[3]["Name"], "四区 蓬莱仙岛");
}

TEST_F(ServerList, FiveServersFillThreeRowsAndTheLastHasOneButton) {
  ServerScene* overlay = openList(five);
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(list(overlay)->getItemCount(), 3u);
  // A row is named after the number of its first server, hence 1, 3 and 5 for two servers to a
  // row.
  EXPECT_EQ(list(overlay)->getItem(0)->getName(), "1");
  EXPECT_EQ(list(overlay)->getItem(1)->getName(), "3");
  EXPECT_EQ(list(overlay)->getItem(2)->getName(), "5");
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    auto* b = button(overlay, k);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisibleInTree());
    EXPECT_EQ(b->findOptional<eng::ui::Text>("Label_content_name")->getString(), Data::ServerList[k - 1]["Name"]);
    EXPECT_EQ(b->findOptional("Image_content_role")->isVisible(), Data::ServerList[k - 1]["IsRole"] != 0);
  }
  // The unused button is still in the row, only hidden, so code that walks the rows finds it and
  // has to check whether it is visible.
  EXPECT_FALSE(list(overlay)->getItem(2)->findOptional("Button_content2")->isVisible());
  EXPECT_EQ(world.director().errors().errorCount(), 0);
}

// The counterpart of the odd list: two servers must give one full row, with no empty row after it.
TEST_F(ServerList, AnEvenCountFillsEveryButton) {
  ServerScene* overlay = openList(json::array({serverWire(1, "一区", 1, 1), serverWire(2, "二区", 2, 1)}));
  ASSERT_EQ(list(overlay)->getItemCount(), 1u);
  EXPECT_TRUE(button(overlay, 2)->isVisible());
}

TEST_F(ServerList, TheStatusPictureSitsAfterTheNameByItsLength) {
  ServerScene* overlay = openList(five);
  struct Case {
    int k;
    // The length of the name in characters, not bytes, with the space counted: 四区 蓬莱仙岛 is 2 + 1 +
    // 4 = 7.
    int chars;
    const char* picture;
  };
  // The names of 2, 7 and 5 characters show that the offset follows the length, and each server
  // has a different status, so a fixed picture would fail too.
  for (const Case& c : {Case{3, 2, "icon_font3.png"}, Case{4, 7, "icon_font1.png"}, Case{5, 5, "icon_font2.png"}}) {
    SCOPED_TRACE(c.k);
    auto* b = button(overlay, c.k);
    auto* label = b->findOptional<eng::ui::Text>("Label_content_name");
    auto* stat = b->findOptional<eng::ui::ImageView>("Image_content_stat");
    EXPECT_EQ(stat->getTextureName(), std::string("res/resource/images/ui/login/") + c.picture);
    double width = stat->getContentSize().width;
    // Each character counts 25 whatever its real width, plus 40, less the picture's own width. For
    // 7 characters the picture's right-hand term is 25 * 7 + 40 = 215 from the label.
    EXPECT_DOUBLE_EQ(stat->getPositionX(), label->getPositionX() + 25 * c.chars + 40 - width);
    EXPECT_DOUBLE_EQ(stat->getPositionY(), label->getPositionY() + 2);
  }
  auto* currentLabel = overlay->m_widget->findOptional<eng::ui::Text>("Label_server_name");
  auto* currentStat = overlay->m_widget->findOptional<eng::ui::ImageView>("Image_server_stat");
  // The current server is shown apart from the list but follows the same rule: 二区 青丘 has 5
  // characters, giving 25 * 5 + 40 = 165 before the width is taken off.
  EXPECT_EQ(currentLabel->getString(), "二区 青丘");
  EXPECT_DOUBLE_EQ(currentStat->getPositionX(),
                   currentLabel->getPositionX() + 25 * 5 + 40 - currentStat->getContentSize().width);
  EXPECT_TRUE(overlay->m_widget->findOptional("Image_server_role")->isVisible());
}

TEST_F(ServerList, ChoosingAListedServerUpdatesTheIdAndTheLoginScreen) {
  ServerScene* overlay = openList(five);
  // One tap has to change the stored id, the stored server record and the login screen together,
  // and close the overlay. The checks below take these in turn.
  tap(button(overlay, 4));
  EXPECT_EQ(Data::ServerId, 4);
  EXPECT_EQ(Data::LoadLoginList["Server"]["Name"], "四区 蓬莱仙岛");
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(login("Label_server_name"))->getString(), "四区 蓬莱仙岛");
  EXPECT_EQ(dynamic_cast<eng::ui::ImageView*>(login("Image_stat"))->getTextureName(),
            "res/resource/images/ui/login/icon_font1.png");
  EXPECT_EQ(ServerScene::current(), nullptr);
  // Looks through the scene's children as well, because current() could be null while the node was
  // still attached.
  EXPECT_TRUE(gametest::childrenOf<ServerScene>(Data::mScene.get()).empty());
  // Every later request names the chosen server.
  tap(login("Button_visitorLogin"));
  // The id travels twice in the login request, in the envelope as m and in the parameters as
  // Server, and both must follow the choice.
  EXPECT_EQ(net.last().value["m"], 4);
  EXPECT_EQ(net.last().p["Server"], 4);
}

TEST_F(ServerList, AnIdTheListDoesNotHoldChangesNothing) {
  ServerScene* overlay = openList(five);
  // A full copy, so the comparison below catches a change to any field and not just to the
  // server's name.
  json before = Data::LoadLoginList;
  // Called directly, because no button stands for an id outside the list.
  ServerScene::ChangeServer(99);
  EXPECT_EQ(Data::ServerId, 2);
  EXPECT_EQ(Data::LoadLoginList, before);
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(login("Label_server_name"))->getString(), "二区 青丘");
  // The overlay stays open and attached, so the player can still pick another server.
  EXPECT_EQ(ServerScene::current(), overlay);
  EXPECT_EQ(overlay->getParent(), Data::mScene.get());
}

TEST_F(ServerList, TheCurrentServerCanBeChosenAgainWhenTheListLacksIt) {
  // The list holds only server 7 while the current one is 2. Unlike the unknown id 99, the current
  // id is accepted although the list lacks it: the overlay closes and the stored server stays as
  // it was.
  ServerScene* overlay = openList(json::array({serverWire(7, "七区", 1, 0)}));
  ASSERT_NE(overlay, nullptr);
  tap(overlay->m_widget->findOptional("Button_change"));
  EXPECT_EQ(Data::ServerId, 2);
  EXPECT_EQ(Data::LoadLoginList["Server"]["Name"], "二区 青丘");
  EXPECT_EQ(ServerScene::current(), nullptr);
}

TEST_F(ServerList, AnEmptyListShowsOnlyTheCurrentServer) {
  // An empty list is still a valid reply, so the overlay opens with no rows. Only a refused
  // request keeps it from opening.
  ServerScene* overlay = openList(json::array());
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(list(overlay)->getItemCount(), 0u);
  EXPECT_EQ(overlay->m_widget->findOptional<eng::ui::Text>("Label_server_name")->getString(), "二区 青丘");
}

TEST_F(ServerList, ARefusedListIsAToastAndNoOverlay) {
  openLoginScreen();
  // An error reply must leave the player on the login screen: one toast with the server's own
  // text, no overlay and an unchanged status.
  net.answerNext(Answer::error(-1, "请求格式错误"));
  tap(login("Label_change_server"));
  world.step();
  EXPECT_EQ(ServerScene::current(), nullptr);
  EXPECT_EQ(gametest::toastTexts(Data::mScene.get()), (std::vector<std::string>{"请求格式错误"}));
  EXPECT_EQ(Data::status, Data::kStatusLogin);
}

}  // namespace
