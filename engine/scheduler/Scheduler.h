// The frame's three phases: actions (delayed calls among them), per-frame updates by ascending
// priority, then timers. Within a phase, work runs in the order it was started; work started
// during a frame first advances in the next one. Entries are weak: a destroyed node takes its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace eng {

class Action;
class Node;
class ErrorBoundary;
using TimerId = uint64_t;

class Scheduler {
 public:
  explicit Scheduler(ErrorBoundary& errors) : errors_(errors) {}

  // Runs one frame's phases with the frame's step.
  void tick(Micros dt);
  uint64_t frameIndex() const { return frame_; }

  void addAction(const Ptr<Action>& action, Node* target);
  void removeAction(Action* action);
  void removeActionByTag(Node* target, int tag);
  void removeAllActionsFor(Node* target);
  Action* getActionByTag(Node* target, int tag) const;
  size_t runningActionCount(Node* target) const;
  size_t totalRunningActions() const;

  void scheduleUpdate(Node* target, int priority, std::function<void(double)> fn);
  void unscheduleUpdate(Node* target);

  // target null: a global timer that is never paused.
  TimerId schedule(Node* target, std::function<void(double)> fn, Micros interval);
  void unschedule(TimerId id);
  void unscheduleTimersFor(Node* target);
  bool isScheduled(TimerId id) const;

  // Everything of a node: actions, update, timers.
  void removeAllFor(Node* target);

 private:
  struct ActionEntry {
    Node* target;
    Ptr<Action> action;
    uint64_t startFrame;
    bool alive = true;
  };
  struct UpdateEntry {
    Node* target;
    int priority;
    uint64_t seq;
    std::function<void(double)> fn;
    uint64_t startFrame;
    bool alive = true;
  };
  struct TimerEntry {
    TimerId id;
    Node* target;
    std::function<void(double)> fn;
    Micros interval;
    Micros elapsed = 0;
    uint64_t startFrame;
    bool alive = true;
  };

  void runActions(Micros dt);
  void runUpdates(Micros dt);
  void runTimers(Micros dt);
  bool blocked(Node* target) const;

  ErrorBoundary& errors_;
  uint64_t frame_ = 0;
  uint64_t seq_ = 0;
  TimerId nextTimer_ = 1;
  std::vector<std::unique_ptr<ActionEntry>> actions_;
  std::vector<std::unique_ptr<UpdateEntry>> updates_;
  std::vector<std::unique_ptr<TimerEntry>> timers_;
};

}  // namespace eng
