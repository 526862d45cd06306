// The end-to-end test bot: plays the real client as a player would. It finds widgets that are
// visible on the running scene by name, taps them through the director's input queue, waits
// for what the game shows with a time limit, and saves a PNG of each screen it reaches.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Widget.h"
#include "tests/e2e/support/ClientRun.h"

class GuideLayer;

namespace e2e {

template <class T>
T* firstOfType(eng::Node* root);

class TestBot {
 public:
  static constexpr double kDefaultWait = 15;

  explicit TestBot(ClientRun& run);

  // The topmost widget of that name that is visible (itself and every parent) on the running
  // scene; null when there is none.
  eng::ui::Widget* find(std::string_view name) const;
  // Waits for such a widget; null when none showed within the limit.
  eng::ui::Widget* waitFor(std::string_view name, double seconds = kDefaultWait);
  // Waits for the widget, then a finger down and up at its middle through the input queue,
  // then one frame; false (and nothing tapped) when it never showed.
  bool tap(std::string_view name, double seconds = kDefaultWait);
  // A finger down and up at a point of the window.
  void tapAt(const eng::Vec2& at);
  // Steps until pred holds; false when the limit passed first.
  bool waitUntil(const std::function<bool()>& pred, double seconds = kDefaultWait);
  // Steps for this much engine time.
  void wait(double seconds);
  // The frame now as a PNG named after the screen, under the test's output folder in the
  // build tree; false when it could not be written. Each name is saved once per bot.
  bool screenshot(const std::string& screen);
  // Waits for the tutorial step, saves the screen as "step_<n>" and taps the step's control (the
  // tap box unless named) like a player; false, with the test failed, when the step never
  // showed or has no such control.
  bool playStep(int step, std::string_view control = "Guide_menu", double seconds = kDefaultWait);
  // The names of the screens saved so far, in order.
  const std::vector<std::string>& screens() const { return saved_; }
  // What went wrong on the screens since the last call (or the bot's start), one line each:
  // frames that drew the missing-picture checker and the pictures reported missing, layout
  // files that failed (an unknown widget type, a bad field), script errors. Empty when clean.
  std::vector<std::string> takeFaults();
  // The same as one text, a line each; "" when clean.
  std::string takeFaultText() { return faultLines(takeFaults()); }
  static std::string faultLines(const std::vector<std::string>& faults);

  // The first node of that class on the running scene, depth first; null when there is none.
  template <class T>
  T* onScene() const {
    return firstOfType<T>(runningScene());
  }
  // Types into a visible text field as the keyboard would; false when it never showed.
  bool typeInto(std::string_view field, const std::string& text);

  ClientRun& run() { return run_; }

 private:
  eng::Node* runningScene() const;
  ClientRun& run_;
  std::vector<std::string> saved_;
  size_t checkerFrames_ = 0;
  size_t errors_ = 0;
  std::set<std::string, std::less<>> missing_;
  std::set<std::string, std::less<>> layouts_;
};

// The current tutorial overlay when it shows that step, built and hung on a parent; else null.
GuideLayer* shownStep(int step);

// The widgets of that name under root that are visible, in drawing order (the last drawn on
// top).
std::vector<eng::ui::Widget*> visibleWidgets(eng::Node* root, std::string_view name);

// The first node of type T under root (root included), depth first in child order; null when none.
template <class T>
T* firstOfType(eng::Node* root) {
  if (!root) return nullptr;
  if (auto* t = dynamic_cast<T*>(root)) return t;
  for (const auto& child : root->getChildren())
    if (T* t = firstOfType<T>(child.get())) return t;
  return nullptr;
}

}  // namespace e2e
