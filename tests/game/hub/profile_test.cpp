// The profile window: renaming (spaces removed, empty refused, a random name when none), the
// tutorial's naming mode, the round avatar, the settings' effect switch and gift codes.
#include <gtest/gtest.h>

#include "Layer/Alert/RewardAlert.h"
#include "Layer/Index/GuideLayer.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "conf/Exp.h"
#include "lib/Data.h"
#include "scene/index/IndexHelper.h"
#include "socket/Command.h"
#include "tests/game/hub/HubWorld.h"
#include "tests/game/support/Probes.h"

namespace hubtest {
namespace {

using gametest::Answer;
using nlohmann::json;

// Widgets are looked up under the profile window's root at each call, so the window has to be open
// before win() or rename() is used.
class Profile : public HubTest {
 protected:
  // Gives null both for a name that is not there and for a widget of another type than T.
  template <class T = eng::ui::Widget>
  T* win(const char* name) { return dynamic_cast<T*>(hub->headWindowRoot()->findOptional(name)); }
  // Opens the rename panel, fills in the text and confirms. An answer for the request must be
  // queued before the call, because the steps at the end already deliver it.
  void rename(const std::string& typed) {
    world.tapOn(win("Button_change_name"));
    dynamic_cast<eng::ui::TextField*>(win("TextField_1"))->setString(typed);
    world.tapOn(win("Button_ok"));
    world.step(3);
  }
};

// Spaces inside the name go as well as those around it. The head id is sent along unchanged, and
// after the reply the new name must show both in the window and on the hub's bar.
TEST_F(Profile, ANameIsSentWithEverySpaceRemovedAndTheHeadItHas) {
  build();
  IndexScene::HeadLayer();
  ASSERT_NE(hub->headWindow(), nullptr);
  EXPECT_EQ(hub->headWindow()->getLocalZOrder(), IndexScene::kHeadLayerZ);
  EXPECT_EQ(win<eng::ui::Text>("Label_name")->getString(), "老玩家");
  // The required exp is read from the config table for level 20, so a change of the table does not
  // break the test.
  EXPECT_EQ(win<eng::ui::Text>("Label_team_exp")->getString(), "5/" + std::to_string(conf::Exp::row(20)->Exp));
  net.answerNext(Answer::reply({{"Name", "李四"}, {"HeadId", 101020}}));
  rename("  李 四 ");
  ASSERT_EQ(sent(Command::UpdateProfile).size(), 1u);
  EXPECT_EQ(sent(Command::UpdateProfile)[0].p["Name"], "李四");
  EXPECT_EQ(sent(Command::UpdateProfile)[0].p["HeadId"], 101020);
  EXPECT_EQ(win<eng::ui::Text>("Label_name")->getString(), "李四");
  EXPECT_FALSE(win("Panel_change_name")->isVisible());
  EXPECT_EQ(dynamic_cast<eng::ui::Text*>(w("Label_username"))->getString(), "李四");
}

// Once the spaces are removed nothing is left, so the check has to work on the stripped text and
// not on what was typed.
TEST_F(Profile, ANameOfSpacesOnlyIsRefusedWithoutARequest) {
  build();
  IndexScene::HeadLayer();
  rename("   ");
  EXPECT_TRUE(sent(Command::UpdateProfile).empty());
  EXPECT_EQ(toasts().back(), "请输入正确的名称");
}

// The request goes out as the window opens, so the answer is set before HeadLayer(). The name
// received only fills the text field and still has to be confirmed.
TEST_F(Profile, AnEmptyNameAsksForARandomOneAtOnce) {
  build({{"Name", ""}});
  net.answerCommand(Command::RandomName, Answer::reply({{"Name", "逍遥子"}}));
  IndexScene::HeadLayer();
  world.step(3);
  ASSERT_EQ(sent(Command::RandomName).size(), 1u);
  EXPECT_EQ(win<eng::ui::TextField>("TextField_1")->getString(), "逍遥子");
}

// In mode 2 the cancel button only toasts a request to choose a name and leaves the panel open.
// Confirming the suggested name is the way out: after the reply the window closes and step 15
// opens on the scene.
TEST_F(Profile, TheNamingModeKeepsThePanelUntilANameIsSavedThenOpensStepFifteen) {
  build({{"Name", ""}});
  net.answerCommand(Command::RandomName, Answer::reply({{"Name", "逍遥子"}}));
  IndexScene::HeadLayer(2);
  world.step(3);
  ASSERT_TRUE(win("Panel_change_name")->isVisible());
  world.tapOn(win("Button_cancel"));
  EXPECT_EQ(toasts().back(), "请为您的战队取一个霸气的名字");
  EXPECT_TRUE(win("Panel_change_name")->isVisible());
  net.answerNext(Answer::reply({{"Name", "逍遥子"}, {"HeadId", 101020}}));
  world.tapOn(win("Button_ok"));
  world.step(3);
  EXPECT_EQ(hub->headWindow(), nullptr) << "the window closes";
  auto steps = gametest::childrenOf<GuideLayer>(IndexScene::getScene());
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0]->step(), 15);
}

// The head widget's tag holds the id that was really used, so the fallback can be read from it: 0
// and the two item ids all end up as 101020, while 101030 is kept.
TEST_F(Profile, AHeadThatIsNoHeroOrMonsterIsTheDefaultOne) {
  build();
  for (int id : {0, 200301, 299997}) EXPECT_EQ(IndexHelper::createHeroHead(id)->getTag(), 101020) << id;
  EXPECT_EQ(IndexHelper::createHeroHead(101030)->getTag(), 101030);
  EXPECT_EQ(IndexHelper::createHeroHead()->getTag(), 101020) << "the player's own";
}

TEST_F(Profile, EffectsSwitchedOnAgainPlayAtFullVolumeAndTheSliderShowsIt) {
  build();
  // The test needs effects off at the start, so that the first tap on the switch turns them on and
  // the second turns them off again.
  AudioMgr::stopAllEffects();
  IndexScene::HeadLayer();
  world.tapOn(win("Button_set"));
  auto* set = win("userWindow_set");
  ASSERT_NE(set, nullptr);
  world.tapOn(set->findOptional("Button_audio"));
  EXPECT_FALSE(AudioMgr::getSilenceAudio());
  EXPECT_EQ(AudioMgr::getEffectVol(), 1);
  // The slider shows percent while the volume runs up to 1, so full volume reads 100 and silence
  // reads 0.
  EXPECT_EQ(set->findOptional<eng::ui::Slider>("Slider_audio")->getPercent(), 100);
  world.tapOn(set->findOptional("Button_audio"));
  EXPECT_TRUE(AudioMgr::getSilenceAudio());
  EXPECT_EQ(set->findOptional<eng::ui::Slider>("Slider_audio")->getPercent(), 0);
}

// The help and settings windows and the gift-code window opened from the settings cover the
// profile window exactly, not a corner of the screen beside it.
TEST_F(Profile, TheWindowsOpenedFromTheProfileCoverIt) {
  build();
  IndexScene::HeadLayer();
  const eng::Rect profile = win("Panel_window")->getWorldBoundingBox();
  // Without a real size, windows with empty boxes could match each other and the comparisons below
  // would prove nothing.
  ASSERT_GT(profile.size.width, 0);
  world.tapOn(win("Button_help"));
  ASSERT_NE(win("Panel_help"), nullptr);
  EXPECT_EQ(win("Panel_help")->getWorldBoundingBox(), profile);
  // The help window covers the whole profile, including the settings button, so it is hidden
  // before the next tap.
  win("Panel_help")->setVisible(false);
  world.tapOn(win("Button_set"));
  ASSERT_NE(win("userWindow_set"), nullptr);
  EXPECT_EQ(win("userWindow_set")->getWorldBoundingBox(), profile);
  world.tapOn(win("Button_exchange_code"));
  ASSERT_NE(win("exchange_code"), nullptr);
  EXPECT_EQ(win("exchange_code")->getWorldBoundingBox(), profile);
}

// The two rewards take different ways. Five of 200301 go into the bag, while 299997 is silver and
// raises Gold from 1000 to 2000.
TEST_F(Profile, AGiftCodesRewardsGoToTheBagAndTheRecordWithAPopupOnTop) {
  build();
  // The bag is emptied first, so the count of 5 can only come from the gift code.
  PlayerMgr::getInstance().setPackage(json::array());
  IndexScene::HeadLayer();
  world.tapOn(win("Button_set"));
  world.tapOn(win("Button_exchange_code"));
  auto* code = win("exchange_code");
  ASSERT_NE(code, nullptr);
  // The leading space is deliberate: names are stripped of spaces, but a code has to reach the
  // server unchanged.
  dynamic_cast<eng::ui::TextField*>(code->findOptional("TextField_code"))->setString(" XIANYOU2026");
  net.answerNext(Answer::reply({{"rewards", "1|200301|0|5,1|299997|0|1000"}}));
  world.tapOn(code->findOptional("Button_ok"));
  world.step(3);
  EXPECT_EQ(sent(Command::RedeemCode)[0].p["c"], " XIANYOU2026") << "sent as typed";
  EXPECT_EQ(PlayerMgr::getInstance().getItemNum(200301), 5);
  EXPECT_EQ(Data::userInt("Gold"), 2000);
  auto popups = gametest::childrenOf<RewardAlert>(IndexScene::getScene());
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->getLocalZOrder(), IndexHelper::kRewardPopupZ);
  EXPECT_NE(win("exchange_code"), nullptr) << "the window stays";
}

// Entries are separated by commas and fields by "|". The second field is the id and the fourth the
// amount; a faulty entry is dropped without an error. No hub is needed, so this is a plain TEST.
TEST(GiftCodeText, MalformedEntriesAreSkipped) {
  EXPECT_EQ(IndexHelper::parseRewardText("1|200301|0|5,1|299997|0|1000"),
            json::parse(R"([{"Id": 200301, "Num": 5}, {"Id": 299997, "Num": 1000}])"));
  // In order: three fields only, an id that is no number, an amount of 0, a negative amount and a
  // fraction. None of them may leave a partial reward behind.
  EXPECT_EQ(IndexHelper::parseRewardText("1|200301|5,1|x|0|2,1|200302|0|0,1|200303|0|-4,1|200304|0|2.5"),
            json::parse(R"([])")) << "too few fields, not whole, not above 0";
  // Empty text gives an empty array and not null, so a caller can loop over the result without a
  // check.
  EXPECT_EQ(IndexHelper::parseRewardText(""), json::array());
  // Empty pieces do not exist for the split: a leading "|" still reads four fields.
  EXPECT_EQ(IndexHelper::parseRewardText("|1|200305|0|3"), json::parse(R"([{"Id": 200305, "Num": 3}])"));
}

}  // namespace
}  // namespace hubtest
