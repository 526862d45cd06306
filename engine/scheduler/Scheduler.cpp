// The frame's phases and their ordering.
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/ErrorBoundary.h"
#include "engine/node/Node.h"

namespace eng {

namespace {
// Finished entries are destroyed only once the list is whole again: an entry's action may own
// the last reference to a node, whose destruction walks the lists to drop its own entries.
template <class V>
void compact(V& v) {
  // A frame in which nothing finished leaves the list untouched. Otherwise the live entries close
  // up in their old order: with b and d finished, [A, b, C, d] becomes [A, C], and gone holds b
  // and d.
  auto first = std::find_if(v.begin(), v.end(), [](const auto& e) { return !e->alive; });
  if (first == v.end()) return;
  V gone;
  auto out = first;
  for (auto it = first; it != v.end(); ++it) {
    if ((*it)->alive)
      *out++ = std::move(*it);  // the slot was emptied: it moved on or into gone
    else
      gone.push_back(std::move(*it));
  }
  // The slots cut off here are already empty, so no entry is destroyed by the erase. The finished
  // ones go when gone leaves scope, after the list is consistent again.
  v.erase(out, v.end());
}
}  // namespace

// A null target is never blocked, which keeps global timers running while nodes are paused.
bool Scheduler::blocked(Node* target) const { return target && target->isSchedulingBlocked(); }

// The frame number rises first. Work added between ticks carries the previous number and runs now,
// while work added by a handler during this tick carries the current one and waits. Compacting
// comes last because the phases hold raw pointers to entries.
void Scheduler::tick(Micros dt) {
  ++frame_;
  runActions(dt);
  runUpdates(dt);
  runTimers(dt);
  compact(actions_);
  compact(updates_);
  compact(timers_);
}

// ---- actions ----

void Scheduler::addAction(const Ptr<Action>& action, Node* target) {
  // The action is started before it is listed, so if starting throws, no entry is left behind.
  action->startWithTarget(target);
  actions_.push_back(std::make_unique<ActionEntry>(ActionEntry{target, action, frame_}));
}

void Scheduler::runActions(Micros dt) {
  // The count is fixed up front because a step may add actions. That can reallocate the vector,
  // but the entries sit behind unique_ptr, so e stays valid.
  size_t n = actions_.size();
  for (size_t i = 0; i < n; ++i) {
    ActionEntry* e = actions_[i].get();
    // alive must be tested before blocked: a dead entry's target may already be destroyed, and
    // blocked calls into it.
    if (!e->alive || e->startFrame == frame_ || blocked(e->target)) continue;
    // The entry's target pointer is weak, so these two references keep the node and the action
    // alive even if the step removes them.
    Ptr<Node> keepTarget(e->target);
    Ptr<Action> keepAction = e->action;
    // Stays true if step throws before isDone is read, so a failing action is retired instead of
    // being stepped again next frame.
    bool finished = true;
    errors_.run("action", [&] {
      keepAction->step(dt);
      finished = keepAction->isDone();
    });
    if (finished || keepAction->isStopped()) e->alive = false;
  }
}

// Only marks the entry and stops the action. The entry itself stays until compact, so a running
// step may remove its own action or another's.
void Scheduler::removeAction(Action* action) {
  for (auto& e : actions_)
    if (e->alive && e->action.get() == action) {
      e->alive = false;
      e->action->stop();
    }
}

// Removes just the first live match in the order of adding; further actions with the same tag go
// on.
void Scheduler::removeActionByTag(Node* target, int tag) {
  for (auto& e : actions_)
    if (e->alive && e->target == target && e->action->getTag() == tag) {
      e->alive = false;
      e->action->stop();
      return;
    }
}

void Scheduler::removeAllActionsFor(Node* target) {
  for (auto& e : actions_)
    if (e->alive && e->target == target) {
      e->alive = false;
      e->action->stop();
    }
}

// The returned pointer does not own the action, and entries already marked finished are not found.
Action* Scheduler::getActionByTag(Node* target, int tag) const {
  for (auto& e : actions_)
    if (e->alive && e->target == target && e->action->getTag() == tag) return e->action.get();
  return nullptr;
}

size_t Scheduler::runningActionCount(Node* target) const {
  return static_cast<size_t>(std::count_if(actions_.begin(), actions_.end(), [target](const auto& e) {
    return e->alive && e->target == target;
  }));
}

size_t Scheduler::totalRunningActions() const {
  return static_cast<size_t>(
      std::count_if(actions_.begin(), actions_.end(), [](const auto& e) { return e->alive; }));
}

// ---- per-frame updates ----

void Scheduler::scheduleUpdate(Node* target, int priority, std::function<void(double)> fn) {
  // A target has one live update at most. Scheduling again replaces the old one, and the fresh seq
  // places it behind others of equal priority.
  unscheduleUpdate(target);
  updates_.push_back(
      std::make_unique<UpdateEntry>(UpdateEntry{target, priority, seq_++, std::move(fn), frame_}));
}

void Scheduler::unscheduleUpdate(Node* target) {
  for (auto& e : updates_)
    if (e->target == target) e->alive = false;
}

// Works on a sorted snapshot of the entries. Updates added by a handler are not in it, and removed
// ones stay valid as memory until compact.
void Scheduler::runUpdates(Micros dt) {
  std::vector<UpdateEntry*> order;
  order.reserve(updates_.size());
  for (auto& e : updates_)
    if (e->alive && e->startFrame != frame_) order.push_back(e.get());
  // Lower priority runs first and seq settles ties: priorities 0, -1, 0 with seq 4, 5, 6 run as 5,
  // 4, 6.
  std::stable_sort(order.begin(), order.end(), [](const UpdateEntry* a, const UpdateEntry* b) {
    return a->priority != b->priority ? a->priority < b->priority : a->seq < b->seq;
  });
  double secs = toSeconds(dt);
  for (UpdateEntry* e : order) {
    // Checked again here because a handler earlier in this frame may have removed or paused this
    // target.
    if (!e->alive || blocked(e->target)) continue;
    Ptr<Node> keep(e->target);
    auto fn = e->fn;  // the handler may unschedule itself
    errors_.run("update", [&] { fn(secs); });
  }
}

// ---- timers ----

TimerId Scheduler::schedule(Node* target, std::function<void(double)> fn, Micros interval) {
  // Ids count up from 1, so 0 is never handed out.
  TimerId id = nextTimer_++;
  // A negative interval becomes 0, which runTimers takes as "every frame".
  timers_.push_back(std::make_unique<TimerEntry>(
      TimerEntry{id, target, std::move(fn), std::max<Micros>(interval, 0), 0, frame_}));
  return id;
}

void Scheduler::unschedule(TimerId id) {
  for (auto& e : timers_)
    if (e->id == id) e->alive = false;
}

void Scheduler::unscheduleTimersFor(Node* target) {
  for (auto& e : timers_)
    if (e->target == target) e->alive = false;
}

bool Scheduler::isScheduled(TimerId id) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [id](const auto& e) { return e->alive && e->id == id; });
}

void Scheduler::runTimers(Micros dt) {
  size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    TimerEntry* e = timers_[i].get();
    if (!e->alive || e->startFrame == frame_ || blocked(e->target)) continue;
    Ptr<Node> keep(e->target);
    auto fn = e->fn;
    double secs = toSeconds(e->interval);
    // An interval of 0 fires once per frame with the real step. It needs its own branch, since the
    // catch-up loop below would never use up its elapsed time.
    if (e->interval == 0) {
      errors_.run("timer", [&] { fn(toSeconds(dt)); });
      continue;
    }
    e->elapsed += dt;
    // Catches up after a long frame. With an interval of 100000 and 30000 left over, a step of
    // 250000 fires twice and keeps 80000. Testing alive each round ends this as soon as the
    // handler unschedules its timer.
    while (e->alive && e->elapsed >= e->interval) {
      e->elapsed -= e->interval;
      errors_.run("timer", [&] { fn(secs); });
    }
  }
}

// Marks the entries in all three lists, after which the phases no longer touch the target, even
// before compact drops them.
void Scheduler::removeAllFor(Node* target) {
  removeAllActionsFor(target);
  unscheduleUpdate(target);
  unscheduleTimersFor(target);
}

}  // namespace eng
