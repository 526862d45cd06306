// The test bot's finders, taps and waits over a client run.
#include "tests/e2e/support/TestBot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Layer/Index/GuideLayer.h"
#include "engine/director/Director.h"
#include "engine/layout/LayoutCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/TextField.h"

namespace e2e {

namespace {

// Children in drawing order: by z, then arrival (the order a visit draws them).
std::vector<eng::Node*> drawOrder(eng::Node* node) {
  std::vector<eng::Node*> kids;
  for (const auto& child : node->getChildren()) kids.push_back(child.get());
  // The sort has to be stable: children with z 0, 1, 0 come out as first, third, second, so equal
  // z keeps the order of arrival.
  std::stable_sort(kids.begin(), kids.end(),
                   [](eng::Node* a, eng::Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
  return kids;
}

void collect(eng::Node* node, std::string_view name, std::vector<eng::ui::Widget*>& out) {
  // A hidden node ends the walk for its whole subtree, so a widget under a hidden parent is not
  // found even when its own flag says visible.
  if (!node->isVisible()) return;
  if (node->getName() == name)
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(node)) out.push_back(widget);
  for (eng::Node* child : drawOrder(node)) collect(child, name, out);
}

}  // namespace

std::vector<eng::ui::Widget*> visibleWidgets(eng::Node* root, std::string_view name) {
  std::vector<eng::ui::Widget*> out;
  if (root) collect(root, name, out);
  return out;
}

GuideLayer* shownStep(int step) {
  GuideLayer* g = GuideLayer::current();
  return g && g->step() == step && g->built() && g->getParent() ? g : nullptr;
}

bool TestBot::playStep(int step, std::string_view control, double seconds) {
  if (!waitUntil([&] { return shownStep(step) != nullptr; }, seconds)) {
    ADD_FAILURE() << "step " << step << " never showed (current " << GuideLayer::currentStep() << ")";
    return false;
  }
  // Saved before the tap, since the tap may move the tutorial on. The step is already up by now,
  // so its control gets only 2 seconds to appear.
  screenshot("step_" + std::to_string(step));
  if (tap(control, 2)) return true;
  ADD_FAILURE() << "step " << step << " has no " << control;
  return false;
}

// The first call sets the baseline: faults counted before this bot existed are dropped, and later
// calls report only what is new.
TestBot::TestBot(ClientRun& run) : run_(run) { takeFaults(); }

std::vector<std::string> TestBot::takeFaults() {
  std::vector<std::string> faults;
  size_t frames = run_.frames().framesWithPlaceholders();
  // The frame count is a running total, so only the growth is reported: 3 at the last call and 5
  // now gives "2 frames".
  if (frames > checkerFrames_)
    faults.push_back(std::to_string(frames - checkerFrames_) + " frames drew the missing-picture checker");
  checkerFrames_ = frames;
  // insert().second is true only for a name not seen before, so a picture is reported once per bot
  // however often this runs.
  for (const std::string& name : eng::TextureCache::getInstance().missing())
    if (missing_.insert(name).second) faults.push_back("missing picture " + name);
  for (const auto& [path, why] : eng::layout::LayoutCache::getInstance().failures())
    if (layouts_.insert(path).second) faults.push_back("layout " + why);
  const eng::ErrorBoundary& errors = run_.director().errors();
  const size_t count = static_cast<size_t>(errors.errorCount());
  // The error count can exceed the messages held. With 5 errors and 3 messages, indexes 3 and 4
  // still give a line each, marked "(not kept)".
  for (size_t i = errors_; i < count; ++i)
    faults.push_back("script error " + (i < errors.messages().size() ? errors.messages()[i] : std::string("(not kept)")));
  errors_ = count;
  return faults;
}

std::string TestBot::faultLines(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += "\n  " + fault;
  return text;
}

eng::Node* TestBot::runningScene() const { return run_.director().getRunningScene(); }

bool TestBot::typeInto(std::string_view field, const std::string& text) {
  // The cast gives null both when nothing showed in time and when the widget is no text field, so
  // one check covers both.
  auto* f = dynamic_cast<eng::ui::TextField*>(waitFor(field));
  if (!f) return false;
  f->attachWithIME();
  f->insertText(text);
  return true;
}

eng::ui::Widget* TestBot::find(std::string_view name) const {
  auto found = visibleWidgets(run_.director().getRunningScene(), name);
  return found.empty() ? nullptr : found.back();
}

eng::ui::Widget* TestBot::waitFor(std::string_view name, double seconds) {
  eng::ui::Widget* widget = nullptr;
  // The lambda stores the result of each look, so after a timeout widget holds the null of the
  // last one and the returned bool is not needed.
  waitUntil([&] { return (widget = find(name)) != nullptr; }, seconds);
  return widget;
}

bool TestBot::tap(std::string_view name, double seconds) {
  eng::ui::Widget* widget = waitFor(name, seconds);
  if (!widget) return false;
  eng::Rect box = widget->getWorldBoundingBox();
  tapAt({box.midX(), box.midY()});
  return true;
}

void TestBot::tapAt(const eng::Vec2& at) {
  // Both phases carry touch id 1 and the same point, which makes them one tap without a drag. They
  // are queued together, before the frame runs.
  run_.director().queueTouch(eng::TouchPhase::Began, 1, at);
  run_.director().queueTouch(eng::TouchPhase::Ended, 1, at);
  run_.runner().step();
}

bool TestBot::waitUntil(const std::function<bool()>& pred, double seconds) { return run_.until(pred, seconds); }

void TestBot::wait(double seconds) { run_.runner().runFor(seconds); }

bool TestBot::screenshot(const std::string& screen) {
  // A name used again returns true and keeps the first picture. Names are recorded only after a
  // successful write, so a failed one can be tried again.
  if (std::find(saved_.begin(), saved_.end(), screen) != saved_.end()) return true;
  run_.runner().step();  // the frame drawn with what the last step changed
  if (!run_.screenshot(screen)) return false;
  saved_.push_back(screen);
  return true;
}

}  // namespace e2e
