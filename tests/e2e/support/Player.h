// The routes every player walks, played through the test bot: tutorial steps and level-up popups
// served while waiting, a campaign stage fought from the chapter map to its result window and
// back. Each returns what stopped it ("" when it went through), so tests assert on it and
// benchmarks can walk the same road.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/support/TestBot.h"

namespace e2e {

class Player {
 public:
  explicit Player(TestBot& bot) : bot_(bot) {}

  // Taps the shown tutorial step's own control (the big-attack hint, the tap box or the arrow
  // box); false when no step is shown, it has no such control, or it is a hint that lets touches
  // through (the test decides whether to use what it points at).
  bool serveStep();
  // Closes the level-up popup when it shows; false when there is none.
  bool closeLevelUp();
  // Steps until pred holds, serving tutorial steps and level-up popups on the way.
  bool until(const std::function<bool()>& pred, double seconds = TestBot::kDefaultWait);
  // Waits (serving as above) for the widget, then taps it.
  bool tap(const std::string& name, double seconds = TestBot::kDefaultWait);

  // Follows the tutorial's road while it leads: serves its steps, confirms hero reveals and
  // level-up popups, until no step it can tap has shown for a few seconds.
  void followTutorial(double quietSeconds = 3, double limit = 180);
  // Closes screen after screen by their own buttons until the hub stands alone.
  bool backToHub(double seconds = 30);
  static bool hubAlone();

  // Stage n of the chapter shown on the map (or already open in its pre-battle screen): its
  // detail, the line-up, the fight with its waves, the result window, and back to the map (or
  // left at the window when a tutorial step shows over it, for the caller to follow). From the
  // hub it opens the map first.
  // Screens are saved as <what>_<chapter>-<n>.
  std::string winStage(int chapter, int n);
  static bool onChapterMap();

  // The tutorial steps shown so far, in order.
  const std::vector<int>& steps() const { return steps_; }
  TestBot& bot() { return bot_; }

 private:
  TestBot& bot_;
  std::vector<int> steps_;
};

// Drags the hub's panorama like a finger until the building of that name stands well inside the
// window; false when it never did.
bool bringIntoView(TestBot& bot, std::string_view name);

}  // namespace e2e
