// The panorama: drags turn it by 0.07 degrees a point within 42 either way, 4 to 10 moves
// fling it by 20 degrees, and a building opens on release only while taps are allowed.
#include <gtest/gtest.h>

#include "socket/Command.h"
#include "tests/game/hub/HubWorld.h"
#include "tests/game/support/Probes.h"

namespace hubtest {
namespace {

// One drag over the mailbox: the angle before it, the x distance of each move, the angle right
// after the release, the angle once any fling has ended, and whether the building opens.
struct Case {
  const char* what;
  double startAngle;
  std::vector<double> moves;
  double angleAfterMoves;
  double angleAtRest;
  bool opens;
};

class Panorama : public HubTest {};

// Rotation is the summed x distance times 0.07, so 25 points give 1.75. A fling adds 20 in the
// drag's direction: six moves of -3 give -1.26 and then -21.26. From 30 the fling would reach
// 50.28 and is held at 42. Four moves that end where they began neither fling nor open the
// building.
TEST_F(Panorama, DragsFlingsAndTapsByTheTable) {
  const Case cases[] = {
      {"25 points in 3 moves still taps", 0, {10, 10, 5}, 1.75, 1.75, true},
      {"26 points in 3 moves does not", 0, {10, 10, 6}, 1.82, 1.82, false},
      {"3 moves: no fling", 0, {1, 1, 1}, 0.21, 0.21, true},
      {"4 moves fling right", 0, {1, 1, 1, 1}, 0.28, 20.28, false},
      {"10 moves fling right", 0, std::vector<double>(10, 1), 0.7, 20.7, false},
      {"11 moves: no fling", 0, std::vector<double>(11, 1), 0.77, 0.77, true},
      {"released at the start x", 0, {1, 1, -1, -1}, 0, 0, false},
      {"a fling from 30 stops at 42", 30, {1, 1, 1, 1}, 30.28, 42, false},
      {"six moves of -3 from 0", 0, std::vector<double>(6, -3), -1.26, -21.26, false},
  };
  // Opening the mailbox is recognised by its mail request. The answer is set for the command, not
  // for the next request, because several cases open it.
  net.answerCommand(Command::MailList, gametest::Answer::reply(nlohmann::json::array()));
  for (const Case& c : cases) {
    // Set before build() because a new hub takes its starting angle from this stored value.
    IndexScene::setRotationX(c.startAngle);
    build();
    eng::ui::Widget* image = hub->rotationImage();
    ASSERT_NE(image, nullptr);
    // The transport keeps the requests of earlier cases, so only the increase is compared.
    size_t mails = sent(Command::MailList).size();
    drag(uikit::UikitWorld::centreOf(w("Button_mailbox")), c.moves);
    // Read before any time passes, so a fling has not moved the image yet. The next check comes
    // 0.4 s later, when it has come to rest.
    EXPECT_NEAR(image->getRotation(), c.angleAfterMoves, 1e-9) << c.what;
    world.runFor(0.4);
    EXPECT_NEAR(image->getRotation(), c.angleAtRest, 1e-9) << c.what;
    EXPECT_EQ(sent(Command::MailList).size() - mails, c.opens ? 1u : 0u) << c.what;
  }
}

// The angle is stored outside the hub object. Building twice after setting -35 shows that it
// survives a hub being replaced and is not used up by the first build.
TEST_F(Panorama, TheStartAngleOutlivesTheHubAndIsMinusThirteenAtFirst) {
  EXPECT_EQ(IndexScene::getRotationX(), -13);
  build();
  EXPECT_EQ(hub->rotationImage()->getRotation(), -13);
  IndexScene::setRotationX(-35);
  build();
  build();
  EXPECT_EQ(hub->rotationImage()->getRotation(), -35);
}

// Level 12 is below the 15 this building needs, so the tap must give the toast and send no arena
// request. The whole toast list is compared, so an extra message would fail as well.
TEST_F(Panorama, AGatedBuildingOnlyToastsAndTheRechargeBuildingIsHidden) {
  build({{"Level", 12}});
  drag(uikit::UikitWorld::centreOf(w("Button_pvp")), {});
  world.step();
  EXPECT_EQ(toasts(), std::vector<std::string>{"斗法台将在15级开启"});
  EXPECT_TRUE(sent(Command::ArenaInfo).empty());
  EXPECT_FALSE(w("Button_pay")->isVisible());
  EXPECT_FALSE(w("Button_drop_activity")->isVisible());
}

// Opened by its toggle and flown in, the drop menu shows each of its buttons whole inside the
// window, the turned toggle included, and none drawn over another.
TEST_F(Panorama, TheOpenedDropMenuShowsEveryButtonWholeAndNoneOverAnother) {
  build();
  eng::ui::Widget* menu = w("Panel_down2");
  // If the hub starts with the menu open, it is closed first, so that the tap below is sure to be
  // an opening one.
  if (menu->isVisible()) {
    world.tapOn(w("Button_drop_down"));
    world.runFor(0.5);
  }
  ASSERT_FALSE(menu->isVisible()) << "the open menu's toggle took no tap";
  world.tapOn(w("Button_drop_down"));
  // The buttons fly in, so their boxes mean something only after they have landed.
  world.runFor(1.0);
  ASSERT_TRUE(menu->isVisible());
  std::vector<eng::ui::Widget*> shown = {w("Button_drop_down")};
  for (const auto& child : menu->getChildren())
    if (auto* button = dynamic_cast<eng::ui::Widget*>(child.get()); button && button->isVisible()) shown.push_back(button);
  ASSERT_EQ(shown.size(), 7u) << "the toggle and six buttons";
  for (size_t i = 0; i < shown.size(); ++i) {
    const eng::Rect box = shown[i]->getWorldBoundingBox();
    EXPECT_TRUE(gametest::boxInside(box, {0, 0, 1136, 640}))
        << shown[i]->getName() << " reaches out of the window: " << box.minX() << ".." << box.maxX() << ", " << box.minY() << ".." << box.maxY();
    // Starting at i + 1 compares each pair once and no button with itself: 21 pairs for seven
    // buttons.
    for (size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(gametest::boxesOverlap(box, shown[j]->getWorldBoundingBox())) << shown[i]->getName() << " lies over " << shown[j]->getName();
  }
}

}  // namespace
}  // namespace hubtest
