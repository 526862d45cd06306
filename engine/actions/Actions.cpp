// The engine's actions.
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/node/Node.h"

namespace eng {

namespace {
double lerp(double a, double b, double t) { return a + (b - a) * t; }
// Cubic Bezier by its four weights, which add up to 1. At t = 0 only a is left and at t = 1 only
// d, so the curve meets both ends.
double bezier(double a, double b, double c, double d, double t) {
  double u = 1 - t;
  return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

void MoveTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = t->getPosition();
}
void MoveTo::update(double t) {
  // The end point is set directly, since interpolating to it could miss by a rounding error.
  if (target_) target_->setPosition(t >= 1 ? to_ : Vec2{lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)});
}

void MoveBy::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = t->getPosition();
}
// The position is worked out from the start point each time, not added to the current one.
// Rounding does not build up, but a position set by other code during the move is overwritten at
// the next update.
void MoveBy::update(double t) {
  if (target_) target_->setPosition(from_ + by_ * t);
}

void ScaleTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  fromX_ = t->getScaleX();
  fromY_ = t->getScaleY();
}
void ScaleTo::update(double t) {
  if (!target_) return;
  if (t >= 1) {
    target_->setScale(toX_, toY_);
    return;
  }
  target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
}

void ScaleBy::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  fromX_ = t->getScaleX();
  fromY_ = t->getScaleY();
}
void ScaleBy::update(double t) {
  // The factor applies to the starting scale: from 2 with a factor of 1.5, halfway gives 2.5 and
  // the end 3.
  if (target_) target_->setScale(lerp(fromX_, fromX_ * byX_, t), lerp(fromY_, fromY_ * byY_, t));
}

// Picks the shorter way round. From 350 to 10 the difference is -340, which becomes 20, so the
// node turns on to 370 and not back through 340 degrees. fmod leaves the difference within one
// turn of zero, so a single correction is enough; exactly 180 either way is kept as it is.
void RotateTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = std::fmod(t->getRotation(), 360.0);
  diff_ = std::fmod(to_ - from_, 360.0);
  if (diff_ > 180) diff_ -= 360;
  if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(double t) {
  if (target_) target_->setRotation(t >= 1 ? from_ + diff_ : from_ + diff_ * t);
}

void RotateBy::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = t->getRotation();
}
void RotateBy::update(double t) {
  if (target_) target_->setRotation(from_ + by_ * t);
}

void FadeTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = t->getOpacity();
}
void FadeTo::update(double t) {
  // Rounds to the nearest step where a bare cast would cut off: 255 to 0 at halfway is 127.5 and
  // gives 128.
  if (target_) target_->setOpacity(static_cast<uint8_t>(std::lround(lerp(from_, to_, t))));
}

void JumpBy::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = t->getPosition();
}
void JumpBy::update(double t) {
  if (!target_) return;
  // frac is the progress within the current jump, and 4 * frac * (1 - frac) is a parabola that
  // peaks at 1 in its middle. With two jumps, t = 0.25 is the top of the first and t = 0.5 the
  // landing between them.
  double frac = std::fmod(t * jumps_, 1.0);
  double y = t >= 1 ? 0 : height_ * 4 * frac * (1 - frac);
  target_->setPosition(from_.x + by_.x * t, from_.y + by_.y * t + y);
}

void JumpTo::startWithTarget(Node* t) {
  JumpBy::startWithTarget(t);
  // Needs the from_ that JumpBy has just read. Working it out at every start makes a repeated jump
  // end at the same point wherever it begins.
  by_ = to_ - from_;
}

void BezierBy::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = t->getPosition();
}
void BezierBy::update(double t) {
  if (!target_) return;
  const auto& c = config_;
  double x = bezier(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t);
  double y = bezier(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t);
  target_->setPosition(from_.x + x, from_.y + y);
}

void BezierTo::startWithTarget(Node* t) {
  BezierBy::startWithTarget(t);
  // The absolute points stay untouched and the offsets are made afresh, so a restart does not
  // subtract a start point twice.
  config_ = {absolute_.controlPoint1 - from_, absolute_.controlPoint2 - from_,
             absolute_.endPosition - from_};
}

void CardFlip::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  baseScaleX_ = std::abs(t->getScaleX());
  // A base of zero would keep the width at zero for the whole flip. The sign is dropped above
  // because the cosine supplies it: 0 degrees gives the full width, 180 the mirrored one.
  if (baseScaleX_ == 0) baseScaleX_ = 1;
}
void CardFlip::update(double t) {
  if (!target_) return;
  double deg = from_ + delta_ * t;
  target_->setScaleX(baseScaleX_ * std::cos(deg * std::numbers::pi / 180.0));
}

void Show::execute() {
  if (target_) target_->setVisible(true);
}
void Hide::execute() {
  if (target_) target_->setVisible(false);
}
void CallFunc::execute() {
  if (fn_) fn_();
}
void RemoveSelf::execute() {
  if (target_) target_->removeFromParent(cleanup_);
}
void SetOpacity::execute() {
  if (target_) target_->setOpacity(opacity_);
}

// ---- Sequence ----

Sequence::Sequence(ActionList actions) : actions_(std::move(actions)) {
  // Nulls are removed here, so the stepping code can use each entry unchecked.
  std::erase(actions_, nullptr);
  for (auto& a : actions_) duration_ += a->getDuration();
}

// The children are not started here. Each starts when its turn comes, so a second MoveBy reads the
// position the first one left.
void Sequence::startWithTarget(Node* t) {
  FiniteTimeAction::startWithTarget(t);
  index_ = 0;
  currentStarted_ = false;
}

// Passes the unused time down the list within one call. With a 10 ms move, a callback and a 20 ms
// move, a 16 ms step ends the move with 6 ms over, runs the callback, and gives those 6 ms to the
// second move. An empty list finishes at once and returns all of dt.
Micros Sequence::step(Micros dt) {
  while (index_ < actions_.size()) {
    // The local pointer holds the child through its own step, whatever a callback does meanwhile.
    Ptr<FiniteTimeAction> a = actions_[index_];
    if (!currentStarted_) {
      a->startWithTarget(target_);
      currentStarted_ = true;
    }
    dt = a->step(dt);
    // A callback may have stopped this sequence; the check keeps the next child from starting.
    if (stopped_ || !a->isDone()) return 0;
    ++index_;
    currentStarted_ = false;
  }
  done_ = true;
  return dt;
}

void Sequence::stop() {
  Action::stop();
  if (index_ < actions_.size()) actions_[index_]->stop();
}

// ---- Spawn ----

Spawn::Spawn(ActionList actions) : actions_(std::move(actions)) {
  std::erase(actions_, nullptr);
  for (auto& a : actions_) duration_ = std::max(duration_, a->getDuration());
}

void Spawn::startWithTarget(Node* t) {
  FiniteTimeAction::startWithTarget(t);
  elapsed_ = 0;
  // All start together, so each reads the target as it was before the first step.
  for (auto& a : actions_) a->startWithTarget(t);
}

Micros Spawn::step(Micros dt) {
  elapsed_ += dt;
  bool all = true;
  // Steps a copy, which keeps the children alive and the loop valid while their callbacks run.
  auto list = actions_;
  for (auto& a : list) {
    // Finished children are passed over, or an instant would run again on every step until the
    // longest child ends.
    if (!a->isDone()) a->step(dt);
    if (stopped_) return 0;
    all = all && a->isDone();
  }
  if (!all) return 0;
  done_ = true;
  // The remainder is measured from the longest child: with 10 and 25 ms and steps of 16, the
  // second step reaches 32 and returns 7.
  return std::max<Micros>(0, elapsed_ - duration_);
}

void Spawn::stop() {
  Action::stop();
  for (auto& a : actions_) a->stop();
}

// ---- Repeat ----

Repeat::Repeat(const Ptr<FiniteTimeAction>& a, int times) : inner_(a), times_(std::max(times, 0)) {
  duration_ = a ? a->getDuration() * times_ : 0;
}

void Repeat::startWithTarget(Node* t) {
  FiniteTimeAction::startWithTarget(t);
  count_ = 0;
  if (inner_) inner_->startWithTarget(t);
}

Micros Repeat::step(Micros dt) {
  if (!inner_ || times_ == 0) {
    done_ = true;
    return dt;
  }
  // Overshoot goes into the next round. Instants hand dt back whole, so all their rounds run
  // within one step.
  while (true) {
    dt = inner_->step(dt);
    if (stopped_ || !inner_->isDone()) return 0;
    if (++count_ >= times_) {
      done_ = true;
      return dt;
    }
    // The restart reads the target's current state, so a repeated MoveBy keeps travelling while a
    // repeated MoveTo stays at its goal.
    inner_->startWithTarget(target_);
  }
}

void Repeat::stop() {
  Action::stop();
  if (inner_) inner_->stop();
}

// ---- RepeatForever ----

void RepeatForever::startWithTarget(Node* t) {
  Action::startWithTarget(t);
  if (inner_) inner_->startWithTarget(t);
}

// Never sets done_, so it ends only by being stopped. A 25 ms step over a 10 ms action completes
// two rounds and goes 5 ms into the third.
Micros RepeatForever::step(Micros dt) {
  if (!inner_) return 0;
  while (true) {
    dt = inner_->step(dt);
    if (stopped_ || !inner_->isDone()) return 0;
    inner_->startWithTarget(target_);
    // A loop that takes no time runs once per frame, not for ever within one.
    if (dt == 0 || inner_->getDuration() == 0) return 0;
  }
}

void RepeatForever::stop() {
  Action::stop();
  if (inner_) inner_->stop();
}

// ---- easing ----

EaseAction::EaseAction(const Ptr<ActionInterval>& inner, Ease kind, double rate)
    : ActionInterval(0), inner_(inner), kind_(kind), rate_(rate) {
  duration_ = inner ? inner->getDuration() : 0;
}

void EaseAction::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  if (inner_) inner_->startWithTarget(t);
}

void EaseAction::update(double t) {
  // The wrapper keeps the clock and calls only the inner update, never its step. The last call
  // passes exactly 1, so actions with an exact end value reach it whatever the curve's rounding.
  if (inner_) inner_->update(t >= 1 ? 1.0 : apply(kind_, rate_, t));
}

void EaseAction::stop() {
  ActionInterval::stop();
  if (inner_) inner_->stop();
}

// Maps linear progress to eased progress; only In, Out and InOut use rate. InOut joins two
// mirrored halves: with rate 2, 0.25 gives 0.125 and 0.75 gives 0.875.
double EaseAction::apply(Ease kind, double rate, double t) {
  constexpr double pi = std::numbers::pi;
  switch (kind) {
    case Ease::In: return std::pow(t, rate);
    case Ease::Out: return std::pow(t, 1 / rate);
    case Ease::InOut:
      t *= 2;
      return t < 1 ? 0.5 * std::pow(t, rate) : 1.0 - 0.5 * std::pow(2 - t, rate);
    case Ease::SineIn: return 1 - std::cos(t * pi / 2);
    case Ease::SineOut: return std::sin(t * pi / 2);
    case Ease::SineInOut: return -0.5 * (std::cos(pi * t) - 1);
    // Dips below 0 first, to about -0.088 at halfway, so the target backs away before it sets off;
    // BackOut mirrors this and passes 1 before settling.
    case Ease::BackIn: {
      const double s = 1.70158;
      return t * t * ((s + 1) * t - s);
    }
    case Ease::BackOut: {
      const double s = 1.70158;
      t -= 1;
      return t * t * ((s + 1) * t + s) + 1;
    }
    // The formula alone would end at 1 - 1/1024, hence the separate case for 1.
    case Ease::ExponentialOut: return t == 1 ? 1 : 1 - std::pow(2, -10 * t);
  }
  return t;
}

// The wait runs as an action on the node, so stopping that action before the delay is over also
// cancels the call. With a null node, fn is dropped without being run.
Action* performWithDelay(Node* node, std::function<void()> fn, double seconds) {
  if (!node) return nullptr;
  return node->runAction(Sequence::create({DelayTime::create(seconds), CallFunc::create(std::move(fn))}));
}

}  // namespace eng
