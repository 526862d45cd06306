// The hub tests' world.
#include "tests/game/hub/HubWorld.h"

#include "engine/director/Director.h"
#include "lib/Data.h"
#include "tests/game/support/Probes.h"

namespace hubtest {

using nlohmann::json;

json player() {
  return {{"UId", 10001}, {"Name", "老玩家"}, {"HeadId", 101020}, {"Level", 20}, {"Exp", 5},
          {"Vip", 2},     {"Gold", 1000},     {"YB", 500},        {"Power", 65},  {"MaxPower", 70},
          {"PowerTime", 100}, {"GoldNum", 0}, {"PowerNum", 0},    {"PowerCost", 50}, {"MaxIns", 2}};
}

// net is a reference to the transport that world.record() returns. This works because world is
// declared before net in the class and is therefore constructed first.
HubTest::HubTest() : net(world.record()) {}

// Can be called again within a test: hub then points to the newest scene, and pointers to the
// earlier hub's widgets must not be used any more.
IndexScene* HubTest::build(const json& more) {
  json record = player();
  // update() replaces whole top-level keys, so {"Level", 12} changes the level and leaves the rest
  // of player() as it was.
  record.update(more);
  Data::setUserList(record);
  Data::setGuide({{"done", 74}, {"ty", 6}, {"data", R"({"complete": {"74": 1, "76": 1}, "detail": {}})"}});
  IndexScene::new_();
  world.step(2);
  hub = IndexScene::live();
  return hub;
}

eng::ui::Widget* HubTest::w(const std::string& name) {
  if (!hub) return nullptr;
  if (auto* found = hub->root()->findOptional(name)) return found;
  return hub->dropPanel()->findOptional(name);
}

// An empty dxs gives down and up at the same point, a plain tap. From x 100, {10, 10, 5} moves to
// 110, 120 and 125 and lifts at 125.
void HubTest::drag(const eng::Vec2& at, const std::vector<double>& dxs) {
  auto& d = world.director();
  eng::Vec2 p = at;
  d.dispatchTouch(eng::TouchPhase::Began, 1, p);
  for (double dx : dxs) {
    p.x += dx;
    d.dispatchTouch(eng::TouchPhase::Moved, 1, p);
  }
  d.dispatchTouch(eng::TouchPhase::Ended, 1, p);
}

std::vector<gametest::Envelope> HubTest::sent(int c) {
  std::vector<gametest::Envelope> out;
  for (const auto& e : net.sent())
    if (e.c == c) out.push_back(e);
  return out;
}

std::vector<std::string> HubTest::toasts() { return gametest::toastTexts(IndexScene::getScene()); }

}  // namespace hubtest
