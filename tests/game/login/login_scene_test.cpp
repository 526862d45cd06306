// The start and login scenes: the account login off the phone, the suggested server, the four
// buttons by Stat and the phone-side login, the game login as visitor or account, and logout.
#include <gtest/gtest.h>

#include "common/PlatformBridge.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "lib/Data.h"
#include "tests/game/login/LoginStage.h"
#include "tests/game/support/Probes.h"

using nlohmann::json;

namespace {

class LoginScreen : public ::testing::Test, public logintest::Stage {};

// No answer is scripted, so only the request is looked at. Without a phone login it must leave out
// the account id and the token instead of sending them empty.
TEST_F(LoginScreen, OffThePhoneTheRoadSendsTheAccountLoginOnChannelOne) {
  StartScene::new_();
  EXPECT_EQ(Data::status, Data::kStatusStart);
  EXPECT_EQ(Data::mScene.get(), world.director().getRunningScene());
  ASSERT_EQ(sentCount(), 1u);
  EXPECT_EQ(net.last().c, Command::AccountLogin);
  EXPECT_EQ(net.last().p["chan"], 1);
  EXPECT_FALSE(net.last().p.contains("ptid"));
  EXPECT_FALSE(net.last().p.contains("toc"));
}

TEST_F(LoginScreen, TheReplyOpensTheLoginScreenWithTheSuggestedServer) {
  openLoginScreen();
  EXPECT_EQ(Data::status, Data::kStatusLogin);
  // The server's id, name and status all come from the scripted reply. Its status 2 picks the
  // picture whose name ends in 2.
  EXPECT_EQ(Data::ServerId, 2);
  EXPECT_EQ(world.director().getRunningScene(), Data::mScene.get());
  EXPECT_EQ(Data::mScene->getName(), "LoginScene");
  auto* name = dynamic_cast<eng::ui::Text*>(login("Label_server_name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), "二区 青丘");
  auto* stat = dynamic_cast<eng::ui::ImageView*>(login("Image_stat"));
  ASSERT_NE(stat, nullptr);
  EXPECT_EQ(stat->getTextureName(), "res/resource/images/ui/login/icon_font2.png");
  EXPECT_FALSE(login("Label_version")->isVisible());
  EXPECT_EQ(dynamic_cast<eng::ui::ImageView*>(login("Image_bg"))->getTextureName(),
            "res/resource/images/ui/common/start_bg.jpg");
  EXPECT_EQ(world.director().errors().errorCount(), 0);
}

struct ButtonCase {
  int stat;
  int isLogin;
  bool login, loginout, visitor, go;
};

TEST_F(LoginScreen, ButtonsFollowTheServerStatAndThePhoneLogin) {
  openLoginScreen();
  // A phone login shows the go and logout buttons whatever the Stat. Without one the login button
  // shows, and the visitor button joins it unless Stat is 1.
  const ButtonCase cases[] = {
      {0, 0, true, false, true, false},
      {1, 0, true, false, false, false},
      {0, 1, false, true, false, true},
      {1, 1, false, true, false, true},
      {3, 0, true, false, true, false},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, since the same four checks run for each row.
    SCOPED_TRACE(testing::Message() << "Stat " << c.stat << ", isLogin " << c.isLogin);
    Data::LoadLoginList["Stat"] = c.stat;
    Data::sdkList["isLogin"] = c.isLogin;
    // The values go straight into the shared data and the screen is drawn again from them, so no
    // new login is needed for each row.
    LoginScene::createSprite();
    EXPECT_EQ(login("Button_login")->isVisible(), c.login);
    EXPECT_EQ(login("Button_loginout")->isVisible(), c.loginout);
    EXPECT_EQ(login("Button_visitorLogin")->isVisible(), c.visitor);
    EXPECT_EQ(login("Button_go")->isVisible(), c.go);
  }
}

TEST_F(LoginScreen, WithoutVisitorLoginTheLoginButtonMovesToTheMiddle) {
  // Stat 1 takes the visitor button away, which leaves the login button alone.
  openLoginScreen(logintest::accountLoginReply(1));
  auto* button = login("Button_login");
  EXPECT_FALSE(login("Button_visitorLogin")->isVisible());
  // The x is fixed, but the y is taken from the height of the go button, so a change to that
  // button moves this one.
  EXPECT_EQ(button->getPosition(), eng::Vec2(568, login("Button_go")->getContentSize().height));
}

TEST_F(LoginScreen, TheAccountButtonSaysThereAreNoPhoneAccountsHereAndSendsNothing) {
  openLoginScreen();
  tap(login("Button_login"));
  // The one request counted is the account login that opened the screen.
  EXPECT_EQ(sentCount(), 1u);
  EXPECT_EQ(gametest::toastTexts(Data::mScene.get()), (std::vector<std::string>{PlatformBridge::kNoPhoneAccounts}));
}

TEST_F(LoginScreen, TheVisitorButtonSendsTheGameLoginAsAVisitor) {
  openLoginScreen();
  tap(login("Button_visitorLogin"));
  ASSERT_EQ(sentCount(), 2u);
  EXPECT_EQ(net.last().c, Command::GameLogin);
  // Type 1 is the visitor's login; a phone account goes as type 2, as the test of the go button
  // shows.
  EXPECT_EQ(net.last().p["ty"], 1);
  EXPECT_EQ(net.last().p["chan"], 1);
  EXPECT_EQ(net.last().p["dev"], Data::Device);
  // The waiting overlay takes the second tap: one game login only.
  tap(login("Button_visitorLogin"));
  EXPECT_EQ(sentCount(), 2u);
}

TEST_F(LoginScreen, APhoneLoginWhileTheScreenIsUpOnlySwitchesTheButtons) {
  openLoginScreen();
  // The login data is stored first, then the bridge reports success, and the redraw reads the
  // stored data.
  Data::setSdkList({{"puid", "p-42"}, {"channel", 7}, {"token", "t"}, {"isLogin", 1}});
  onBridgeLoginSuccess("{'puid':'p-42','channel':7,'token':'t','isLogin':1}");
  LoginScene::createSprite();
  // Still only the account login from opening the screen; the game login waits for the go button.
  EXPECT_EQ(sentCount(), 1u);
  EXPECT_TRUE(login("Button_go")->isVisible());
  EXPECT_TRUE(login("Button_loginout")->isVisible());
  EXPECT_FALSE(login("Button_login")->isVisible());
  tap(login("Button_go"));
  ASSERT_EQ(sentCount(), 2u);
  // The tap sends what the phone login stored: its own channel 7 and account id, not channel 1 of
  // the visitor.
  EXPECT_EQ(net.last().p["ty"], 2);
  EXPECT_EQ(net.last().p["chan"], 7);
  EXPECT_EQ(net.last().p["ptid"], "p-42");
}

TEST_F(LoginScreen, LoggingOutBuildsTheScreenAgainWithTheLoginButton) {
  openLoginScreen();
  Data::sdkList["isLogin"] = 1;
  LoginScene::createSprite();
  // Kept only to compare addresses after the logout; the old widget is not used again.
  eng::ui::Widget* before = LoginScene::widget();
  tap(login("Button_loginout"));
  EXPECT_EQ(Data::sdkList["isLogin"], 0);
  EXPECT_NE(LoginScene::widget(), before);
  // The new screen is already the current one in the data, but the director needs a frame to make
  // it the running scene.
  world.step();
  EXPECT_EQ(world.director().getRunningScene(), Data::mScene.get());
  EXPECT_TRUE(login("Button_login")->isVisible());
  EXPECT_FALSE(login("Button_go")->isVisible());
  // Logging out works on the local data alone and sends no request of its own.
  EXPECT_EQ(sentCount(), 1u);
}

TEST_F(LoginScreen, AStatusThatIsNoWholeNumberShowsNoStatusPicture) {
  json reply = logintest::accountLoginReply();
  // The status becomes part of the picture's file name, as 2 does in icon_font2.png. A value that
  // is no whole number must therefore choose no picture, while the server's name is still shown.
  reply["server"]["s"] = "2.png/../../x";
  openLoginScreen(reply);
  EXPECT_FALSE(login("Image_stat")->isVisible());
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(login("Label_server_name"))->getString(), "二区 青丘");
}

}  // namespace
