// The engine's actions: interval (move, scale, rotate, fade, jump, bezier, card flip, delay),
// instant (show, hide, call, remove self, set opacity), composition and easing wrappers.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// Only to_ is known at construction. There is no node yet at that point, so from_ has to be taken
// when the action starts, not in the constructor.
class MoveTo : public ActionInterval {
 public:
  static Ptr<MoveTo> create(double d, const Vec2& to) { return Ptr<MoveTo>(new MoveTo(d, to)); }
  void startWithTarget(Node* t) override;
  void update(double t) override;

 protected:
  MoveTo(double d, const Vec2& to) : ActionInterval(d), to_(to) {}
  Vec2 from_, to_;
};

// The displacement form suits loops. DemoScene repeats {120, 0} then {-120, 0}, 1.5 s each: the
// offsets cancel, so the card is back where it began after 3 s and does not drift.
class MoveBy : public ActionInterval {
 public:
  static Ptr<MoveBy> create(double d, const Vec2& by) { return Ptr<MoveBy>(new MoveBy(d, by)); }
  void startWithTarget(Node* t) override;
  void update(double t) override;

 protected:
  MoveBy(double d, const Vec2& by) : ActionInterval(d), by_(by) {}
  Vec2 from_, by_;
};

class ScaleTo : public ActionInterval {
 public:
  // The uniform form passes s for both axes through the two-axis overload, so there is one
  // construction path.
  static Ptr<ScaleTo> create(double d, double s) { return create(d, s, s); }
  static Ptr<ScaleTo> create(double d, double sx, double sy) {
    return Ptr<ScaleTo>(new ScaleTo(d, sx, sy));
  }
  void startWithTarget(Node* t) override;
  void update(double t) override;

 protected:
  ScaleTo(double d, double sx, double sy) : ActionInterval(d), toX_(sx), toY_(sy) {}
  // The axes are kept apart so that a node with unequal scales can change each from its own start.
  // toX_ and toY_ have no default, so a new constructor must set them.
  double fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class ScaleBy : public ActionInterval {
 public:
  static Ptr<ScaleBy> create(double d, double s) { return create(d, s, s); }
  static Ptr<ScaleBy> create(double d, double sx, double sy) {
    return Ptr<ScaleBy>(new ScaleBy(d, sx, sy));
  }
  void startWithTarget(Node* t) override;
  void update(double t) override;

 protected:
  ScaleBy(double d, double sx, double sy) : ActionInterval(d), byX_(sx), byY_(sy) {}
  double fromX_ = 1, fromY_ = 1, byX_, byY_;
};

// Turns the short way round to an absolute angle.
class RotateTo : public ActionInterval {
 public:
  static Ptr<RotateTo> create(double d, double deg) { return Ptr<RotateTo>(new RotateTo(d, deg)); }
  void startWithTarget(Node* t) override;
  void update(double t) override;

 protected:
  RotateTo(double d, double deg) : ActionInterval(d), to_(deg) {}
  // to_ is an absolute angle, while diff_ is the signed turn towards it and depends on the angle
  // at start. From 350 to 10 degrees the short way is 20, not -340.
  double from_ = 0, to_, diff_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  // Degrees relative to the start. DemoScene loops 360 over 4 s, 90 degrees a second, and since a
  // full turn ends on the angle it began with, the restart does not show.
  static Ptr<RotateBy> create(double d, double deg) { return Ptr<RotateBy>(new RotateBy(d, deg)); }
  void startWithTarget(Node* t) override;
  void update(double t) override;

 protected:
  RotateBy(double d, double deg) : ActionInterval(d), by_(deg) {}
  double from_ = 0, by_;
};

class FadeTo : public ActionInterval {
 public:
  // Opacity runs from 0 to 255. A larger int is reduced modulo 256 by the conversion before it
  // gets here, so 300 arrives as 44.
  static Ptr<FadeTo> create(double d, uint8_t opacity) {
    return Ptr<FadeTo>(new FadeTo(d, opacity));
  }
  void startWithTarget(Node* t) override;
  void update(double t) override;

 protected:
  FadeTo(double d, uint8_t o) : ActionInterval(d), to_(o) {}
  uint8_t from_ = 255, to_;
};

// A FadeTo with its end fixed at 255. It overrides neither startWithTarget nor update, so changes
// to those in FadeTo reach it too. A node meant to appear from nothing needs its opacity lowered
// beforehand.
class FadeIn : public FadeTo {
 public:
  static Ptr<FadeIn> create(double d) { return Ptr<FadeIn>(new FadeIn(d)); }

 private:
  explicit FadeIn(double d) : FadeTo(d, 255) {}
};

// A FadeTo with its end fixed at 0. Fading alone does not take the node out of the scene, which is
// why DemoScene follows it with RemoveSelf for the damage number.
class FadeOut : public FadeTo {
 public:
  static Ptr<FadeOut> create(double d) { return Ptr<FadeOut>(new FadeOut(d)); }

 private:
  explicit FadeOut(double d) : FadeTo(d, 0) {}
};

// Hops along a straight line: height of each jump, number of jumps.
class JumpBy : public ActionInterval {
 public:
  // A zero by gives a hop on the spot: DemoScene uses {0, 0}, height 30 and one jump over 1.2 s,
  // so the card lands where it took off and the loop can repeat.
  static Ptr<JumpBy> create(double d, const Vec2& by, double height, int jumps) {
    return Ptr<JumpBy>(new JumpBy(d, by, height, jumps));
  }
  void startWithTarget(Node* t) override;
  void update(double t) override;

 protected:
  JumpBy(double d, const Vec2& by, double h, int j) : ActionInterval(d), by_(by), height_(h), jumps_(j) {}
  Vec2 from_, by_;
  double height_;
  int jumps_;
};

class JumpTo : public JumpBy {
 public:
  static Ptr<JumpTo> create(double d, const Vec2& to, double height, int jumps) {
    return Ptr<JumpTo>(new JumpTo(d, to, height, jumps));
  }
  void startWithTarget(Node* t) override;

 private:
  // The base gets an empty displacement because the distance to to_ is unknown until the node's
  // position is. The inherited update works from by_, so startWithTarget must fill by_ in before
  // the first update.
  JumpTo(double d, const Vec2& to, double h, int j) : JumpBy(d, {}, h, j), to_(to) {}
  Vec2 to_;
};

struct BezierConfig {
  Vec2 controlPoint1, controlPoint2, endPosition;
};

// Cubic bezier relative to the start position.
class BezierBy : public ActionInterval {
 public:
  static Ptr<BezierBy> create(double d, const BezierConfig& c) {
    return Ptr<BezierBy>(new BezierBy(d, c));
  }
  void startWithTarget(Node* t) override;
  void update(double t) override;

 protected:
  BezierBy(double d, const BezierConfig& c) : ActionInterval(d), config_(c) {}
  Vec2 from_;
  BezierConfig config_;
};

class BezierTo : public BezierBy {
 public:
  static Ptr<BezierTo> create(double d, const BezierConfig& c) {
    return Ptr<BezierTo>(new BezierTo(d, c));
  }
  void startWithTarget(Node* t) override;

 private:
  BezierTo(double d, const BezierConfig& c) : BezierBy(d, c), absolute_(c) {}
  // Holds the caller's points as given. The inherited update reads config_ as offsets from the
  // start, so config_ is what a start may rewrite; without this copy a second start, as in a
  // repeat, would have lost the absolute points.
  BezierConfig absolute_;
};

// A card turning about its vertical axis: x scale follows the cosine of the angle.
class CardFlip : public ActionInterval {
 public:
  static Ptr<CardFlip> create(double d, double fromDeg, double deltaDeg) {
    return Ptr<CardFlip>(new CardFlip(d, fromDeg, deltaDeg));
  }
  void startWithTarget(Node* t) override;
  void update(double t) override;

 private:
  CardFlip(double d, double from, double delta) : ActionInterval(d), from_(from), delta_(delta) {}
  // Angles are in degrees, and delta_ is a turn, not an end angle: from 90 with a delta of -90
  // ends at 0. baseScaleX_ keeps the node's own x scale apart from the cosine factor.
  double from_, delta_, baseScaleX_ = 1;
};

class DelayTime : public ActionInterval {
 public:
  static Ptr<DelayTime> create(double d) { return Ptr<DelayTime>(new DelayTime(d)); }
  // Nothing changes on the node; the interval's running time is the whole effect. In DemoScene's
  // bar it holds the full state for 0.5 s before the reset.
  void update(double) override {}

 private:
  explicit DelayTime(double d) : ActionInterval(d) {}
};

// ---- instant ----

class Show : public ActionInstant {
 public:
  // make can be used here because the default constructor is public. Classes with a private
  // constructor call new inside their own create instead.
  static Ptr<Show> create() { return make<Show>(); }
  void execute() override;
};

class Hide : public ActionInstant {
 public:
  static Ptr<Hide> create() { return make<Hide>(); }
  void execute() override;
};

class CallFunc : public ActionInstant {
 public:
  static Ptr<CallFunc> create(std::function<void()> fn) { return Ptr<CallFunc>(new CallFunc(std::move(fn))); }
  void execute() override;

 private:
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  // Kept as long as the action, and run again on each pass when the action is repeated, so
  // anything captured by pointer must outlive the action.
  std::function<void()> fn_;
};

class RemoveSelf : public ActionInstant {
 public:
  static Ptr<RemoveSelf> create(bool cleanup = true) { return Ptr<RemoveSelf>(new RemoveSelf(cleanup)); }
  void execute() override;

 private:
  explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
  bool cleanup_;
};

class SetOpacity : public ActionInstant {
 public:
  static Ptr<SetOpacity> create(uint8_t o) { return Ptr<SetOpacity>(new SetOpacity(o)); }
  void execute() override;

 private:
  explicit SetOpacity(uint8_t o) : opacity_(o) {}
  uint8_t opacity_;
};

// ---- composition ----

using ActionList = std::vector<Ptr<FiniteTimeAction>>;

// Steps in turn; a finished step hands its overshoot to the next within the same frame.
class Sequence : public FiniteTimeAction {
 public:
  // The list is taken by value and moved on, so a braced list of different finite actions can be
  // passed directly.
  static Ptr<Sequence> create(ActionList actions) { return Ptr<Sequence>(new Sequence(std::move(actions))); }
  void startWithTarget(Node* t) override;
  Micros step(Micros dt) override;
  void stop() override;

 private:
  explicit Sequence(ActionList actions);
  ActionList actions_;
  // index_ is the current action and currentStarted_ tells whether it has been started yet.
  // Starting each one only at its turn lets a second MoveBy measure from where the first left the
  // node.
  size_t index_ = 0;
  bool currentStarted_ = false;
};

// All at once; finishes with the longest.
class Spawn : public FiniteTimeAction {
 public:
  static Ptr<Spawn> create(ActionList actions) { return Ptr<Spawn>(new Spawn(std::move(actions))); }
  void startWithTarget(Node* t) override;
  Micros step(Micros dt) override;
  void stop() override;

 private:
  explicit Spawn(ActionList actions);
  ActionList actions_;
  Micros elapsed_ = 0;
};

// Takes any FiniteTimeAction, so a whole Sequence or Spawn can be the repeated unit. times_ is the
// fixed goal and count_ the progress of the current run.
class Repeat : public FiniteTimeAction {
 public:
  static Ptr<Repeat> create(const Ptr<FiniteTimeAction>& a, int times) {
    return Ptr<Repeat>(new Repeat(a, times));
  }
  void startWithTarget(Node* t) override;
  Micros step(Micros dt) override;
  void stop() override;

 private:
  Repeat(const Ptr<FiniteTimeAction>& a, int times);
  Ptr<FiniteTimeAction> inner_;
  int times_;
  int count_ = 0;
};

// Never finishes; each loop restarts the inner action from the node's state.
class RepeatForever : public Action {
 public:
  // This derives from Action, not FiniteTimeAction, so it cannot go into a Sequence, Spawn or
  // Repeat. Wrap it around those instead, as the outermost action.
  static Ptr<RepeatForever> create(const Ptr<FiniteTimeAction>& a) {
    return Ptr<RepeatForever>(new RepeatForever(a));
  }
  void startWithTarget(Node* t) override;
  Micros step(Micros dt) override;
  void stop() override;

 private:
  explicit RepeatForever(const Ptr<FiniteTimeAction>& a) : inner_(a) {}
  Ptr<FiniteTimeAction> inner_;
};

// ---- easing ----

enum class Ease { In, Out, InOut, SineIn, SineOut, SineInOut, BackIn, BackOut, ExponentialOut };

class EaseAction : public ActionInterval {
 public:
  // inner must be an ActionInterval, because easing works by reshaping the progress given to
  // update. Sequence and Spawn are not intervals, so ease their members one by one.
  static Ptr<EaseAction> create(const Ptr<ActionInterval>& inner, Ease kind, double rate = 2.0) {
    return Ptr<EaseAction>(new EaseAction(inner, kind, rate));
  }
  void startWithTarget(Node* t) override;
  void update(double t) override;
  void stop() override;
  // Static and given all it needs as arguments, so a curve can be evaluated without an action or a
  // node.
  static double apply(Ease kind, double rate, double t);

 private:
  EaseAction(const Ptr<ActionInterval>& inner, Ease kind, double rate);
  Ptr<ActionInterval> inner_;
  Ease kind_;
  double rate_;
};

// Calls fn after seconds, as an action of the node (stopping its actions cancels the call).
Action* performWithDelay(Node* node, std::function<void()> fn, double seconds);

}  // namespace eng
