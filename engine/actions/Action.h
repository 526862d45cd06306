// The action model: an action advances by whole microseconds and, once finished, hands back the
// part of the step it did not use, so a sequence carries the overshoot into its next step.
#pragma once

#include <cstdint>

#include "engine/base/Clock.h"
#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // (Re)starts the action on a target; every restart begins from the target's current state.
  virtual void startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
  }
  // Advances by dt; returns the unused remainder of dt once finished, 0 while running.
  virtual Micros step(Micros dt) = 0;
  // Stopped from outside (the node stopped it, or it was removed with its node).
  virtual void stop() { stopped_ = true; }

  bool isDone() const { return done_; }
  bool isStopped() const { return stopped_; }
  Node* getTarget() const { return target_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }

 protected:
  Node* target_ = nullptr;
  bool done_ = false;
  bool stopped_ = false;
  int tag_ = kInvalidTag;
};

// An action with a known duration: instants take none, intervals their own.
class FiniteTimeAction : public Action {
 public:
  Micros getDuration() const { return duration_; }

 protected:
  Micros duration_ = 0;
};

// Interpolates over its duration; update(1) is applied exactly when the duration is reached.
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
  }
  Micros step(Micros dt) override;
  Micros getElapsed() const { return elapsed_; }
  // t from 0 to 1.
  virtual void update(double t) = 0;

 protected:
  explicit ActionInterval(double seconds) { duration_ = seconds > 0 ? toMicros(seconds) : 0; }
  Micros elapsed_ = 0;
};

// Runs at once; uses none of the step.
class ActionInstant : public FiniteTimeAction {
 public:
  Micros step(Micros dt) override {
    done_ = true;
    execute();
    return dt;
  }
  virtual void execute() = 0;
};

}  // namespace eng
