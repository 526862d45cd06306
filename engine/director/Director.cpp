// The director and its frame.
#include "engine/director/Director.h"

#include "engine/base/Log.h"

namespace eng {

namespace {
// Advances the engine one frame at a time and keeps the scene stack. Scene requests are only
// recorded, and applyPending carries them out at the top of the next frame, not in the middle of a
// scene's own callback; with nothing running, runWithScene enters its scene at once. In a frame
// the clock moves first, then touches, pollers and the scheduler run, and drawing comes last to
// show their results.
Director* g_current = nullptr;
}

Director* Director::getInstance() { return g_current; }

Director::Director(std::unique_ptr<Backend> backend) : Director(std::move(backend), Config{}) {}

Director::Director(std::unique_ptr<Backend> backend, Config config)
    : designSize_(config.designSize),
      clock_(config.epochStart),
      backend_(backend ? std::move(backend) : std::make_unique<NullBackend>()) {
  previous_ = g_current;
  g_current = this;
}

Director::~Director() {
  // Scenes go first, while the scheduler and dispatchers they unregister from still exist.
  touches_.cancelAll();
  pendingScene_ = nullptr;
  // Moved to a local first, so code run by onExit or cleanup finds an empty stack and no running
  // scene.
  auto stack = std::move(stack_);
  stack_.clear();
  running_ = nullptr;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    // Covered scenes already had their onExit when another was pushed over them.
    if ((*it)->isRunning()) (*it)->onExit();
    (*it)->cleanup();
  }
  stack.clear();
  g_current = previous_;
}

void Director::enterScene(const Ptr<Scene>& s) {
  // Set before onEnter, so code there already sees this scene as the running one.
  running_ = s;
  // Matters for a scene uncovered by a pop, which the push above it had suspended.
  s->setSuspended(false);
  s->onEnter();
}

void Director::runWithScene(const Ptr<Scene>& scene) {
  if (!scene) return;
  if (running_) {
    replaceScene(scene);
    return;
  }
  stack_.push_back(scene);
  enterScene(scene);
}

void Director::replaceScene(const Ptr<Scene>& scene) {
  if (!scene) return;
  if (!running_) {
    runWithScene(scene);
    return;
  }
  pending_ = Pending::Replace;
  pendingScene_ = scene;
}

void Director::pushScene(const Ptr<Scene>& scene) {
  if (!scene) return;
  pending_ = Pending::Push;
  pendingScene_ = scene;
}

void Director::popScene() {
  pending_ = Pending::Pop;
  pendingScene_ = nullptr;
}

void Director::applyPending() {
  // The request is taken and cleared before any scene code runs, so one made in onExit or onEnter
  // survives for the next frame.
  Pending what = std::exchange(pending_, Pending::None);
  Ptr<Scene> next = std::move(pendingScene_);
  pendingScene_ = nullptr;
  if (what == Pending::None) return;
  touches_.cancelAll();
  switch (what) {
    case Pending::Replace: {
      // This handle keeps the old scene alive through onExit and cleanup once its stack slot is
      // overwritten.
      Ptr<Scene> old = stack_.back();
      stack_.back() = next;
      running_ = nullptr;
      old->onExit();
      old->cleanup();
      enterScene(next);
      break;
    }
    case Pending::Push: {
      Ptr<Scene> under = stack_.back();
      // Exited and suspended but not cleaned up, because a later pop enters it again.
      under->onExit();
      under->setSuspended(true);
      stack_.push_back(next);
      enterScene(next);
      break;
    }
    case Pending::Pop: {
      if (stack_.size() < 2) {
        log::warn("popScene with no scene under the running one: ignored");
        return;
      }
      Ptr<Scene> old = stack_.back();
      stack_.pop_back();
      running_ = nullptr;
      old->onExit();
      old->cleanup();
      enterScene(stack_.back());
      break;
    }
    case Pending::None: break;
  }
}

void Director::queueTouch(TouchPhase phase, int id, const Vec2& location) {
  touchQueue_.push_back({phase, id, location});
}

void Director::dispatchTouch(TouchPhase phase, int id, const Vec2& location) {
  touches_.dispatch(running_.get(), phase, id, location);
}

void Director::nativeEvent(int code) {
  if (nativeEvent_) errors_.run("native event", [&] { nativeEvent_(code); });
}

void Director::frame(Micros dt) {
  ++frames_;
  applyPending();
  // A negative step counts as zero, so engine time never runs backwards.
  lastDt_ = dt < 0 ? 0 : dt;
  clock_.advance(lastDt_);
  backend_->pollEvents(*this);
  // Runs until the queue is empty, so a touch queued by a handler is still delivered in this
  // frame.
  while (!touchQueue_.empty()) {
    QueuedTouch t = touchQueue_.front();
    touchQueue_.pop_front();
    dispatchTouch(t.phase, t.id, t.location);
  }
  // Loops over a copy because a poll may add or remove pollers, which would invalidate the
  // iteration; one added here is first polled next frame.
  auto pollers = pollers_;
  for (auto* p : pollers) p->poll();
  scheduler_.tick(lastDt_);
  backend_->render(running_.get(), *this);
}

}  // namespace eng
