// The director: the live engine instance that owns time, the scene stack and the frame.
// Replace, push and pop take effect at the start of the next frame; the last request wins.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/ErrorBoundary.h"
#include "engine/base/Geometry.h"
#include "engine/events/EventDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Backend.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

// Something polled once per frame before the scheduler runs (finished HTTP transfers).
class FramePoller {
 public:
  virtual ~FramePoller() = default;
  virtual void poll() = 0;
  // Stepped runs: wait (in real time, up to budget) for work started since the last call.
  virtual void waitForFresh(std::chrono::milliseconds budget) { (void)budget; }
};

class Director {
 public:
  struct Config {
    Size designSize{1136, 640};
    Micros epochStart = Clock::realEpochMicros();
  };

  explicit Director(std::unique_ptr<Backend> backend = nullptr);
  Director(std::unique_ptr<Backend> backend, Config config);
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // The live director, or null when none exists.
  static Director* getInstance();

  Scheduler& scheduler() { return scheduler_; }
  EventDispatcher& eventDispatcher() { return events_; }
  TouchDispatcher& touchDispatcher() { return touches_; }
  ErrorBoundary& errors() { return errors_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Backend& backend() { return *backend_; }
  // Resource root, search paths and the writable folder of this run.
  FileUtils& fileUtils() { return files_; }

  // Always the design size: the game lays out in design units.
  Size getWinSize() const { return designSize_; }
  Size getVisibleSize() const { return designSize_; }
  Vec2 getVisibleOrigin() const { return {0, 0}; }

  // The first scene starts at once; later changes wait for the next frame.
  void runWithScene(const Ptr<Scene>& scene);
  void replaceScene(const Ptr<Scene>& scene);
  void pushScene(const Ptr<Scene>& scene);
  void popScene();
  Scene* getRunningScene() const { return running_.get(); }
  // The scene a change will bring in at the next frame, if one waits.
  Scene* getPendingScene() const { return pendingScene_.get(); }
  size_t sceneStackDepth() const { return stack_.size(); }

  // One frame: pending scene change, time, input, pollers, scheduler, drawing.
  void frame(Micros dt);
  uint64_t frameCount() const { return frames_; }
  double getDeltaTime() const { return toSeconds(lastDt_); }

  // Input queued by a backend or a test, delivered in the next frame's input phase.
  void queueTouch(TouchPhase phase, int id, const Vec2& location);
  // Delivered at once through the real dispatch.
  void dispatchTouch(TouchPhase phase, int id, const Vec2& location);

  void addFramePoller(FramePoller* p) { pollers_.push_back(p); }
  void removeFramePoller(FramePoller* p) { std::erase(pollers_, p); }
  const std::vector<FramePoller*>& framePollers() const { return pollers_; }

  // Platform events for the game (focus gained 1, restored 2), delivered by the backend.
  void setNativeEventHandler(std::function<void(int)> fn) { nativeEvent_ = std::move(fn); }
  void nativeEvent(int code);

  void end() { ending_ = true; }
  bool isEnding() const { return ending_; }

 private:
  enum class Pending { None, Replace, Push, Pop };
  struct QueuedTouch {
    TouchPhase phase;
    int id;
    Vec2 location;
  };
  void applyPending();
  void enterScene(const Ptr<Scene>& s);

  Size designSize_;
  Clock clock_;
  FileUtils files_;
  ErrorBoundary errors_;
  Scheduler scheduler_{errors_};
  EventDispatcher events_{errors_};
  TouchDispatcher touches_{errors_};
  std::unique_ptr<Backend> backend_;

  std::vector<Ptr<Scene>> stack_;
  Ptr<Scene> running_;
  Pending pending_ = Pending::None;
  Ptr<Scene> pendingScene_;
  std::deque<QueuedTouch> touchQueue_;
  std::vector<FramePoller*> pollers_;
  std::function<void(int)> nativeEvent_;
  uint64_t frames_ = 0;
  Micros lastDt_ = 0;
  bool ending_ = false;
  Director* previous_ = nullptr;
};

}  // namespace eng
