// The tutorial tests' world.
#include "tests/game/guide/GuideWorld.h"

#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "lib/Data.h"
#include "tests/game/support/Probes.h"

namespace guidetest {

// The player and guide records are static and outlive a test, so every new world writes them
// afresh. A test may change them, as the team name test does.
GuideWorld::GuideWorld() {
  Data::userList = {{"Name", "花果山"}, {"Level", 1}};
  Data::GuideList = {{"Guide", {{"Type", 1}, {"Done", -1}, {"data", {{"complete", nlohmann::json::object()},
                                                                     {"detail", nlohmann::json::object()}}}}}};
}

GuideLayer* GuideWorld::open(int step, std::function<void()> action, GuideLayer::Options options) {
  auto overlay = GuideLayer::new_(step, std::move(action), options);
  runFor(0.05);
  return overlay.get();
}

// Looks at direct children only: an overlay hung on another node is found when that node is
// passed.
std::vector<GuideLayer*> GuideWorld::steps(int step, eng::Node* on) {
  std::vector<GuideLayer*> out;
  for (GuideLayer* g : gametest::childrenOf<GuideLayer>(on ? on : scene()))
    if (g->step() == step) out.push_back(g);
  return out;
}

eng::ui::Widget* GuideWorld::control(GuideLayer* overlay, const char* name) {
  return overlay ? dynamic_cast<eng::ui::Widget*>(overlay->findDescendant(name)) : nullptr;
}

// A missing control fails the test but only leaves this helper; the caller's next lines still run.
void GuideWorld::tapControl(GuideLayer* overlay, const char* name) {
  eng::ui::Widget* w = control(overlay, name);
  ASSERT_NE(w, nullptr) << name;
  tapOn(w);
  step();
}

// The listener keeps the pointer, so the counter must outlive the button. Z-order 5 is below an
// overlay's default of 10000. Only a touch that ends on the button counts.
eng::ui::Widget* GuideWorld::buttonBeneath(const eng::Vec2& centre, const eng::Size& size, int* taps) {
  auto button = eng::ui::Layout::create();
  button->setContentSize(size);
  button->setAnchorPoint({0.5, 0.5});
  button->setPosition(centre);
  button->setTouchEnabled(true);
  button->addTouchEventListener([taps](eng::ui::Widget*, eng::ui::TouchEventType type) {
    if (type == eng::ui::TouchEventType::Ended) ++*taps;
  });
  scene()->addChild(button, 5);
  return button.get();
}

}  // namespace guidetest
