// Frame animations. The frame shown at time e is the last whose start within its loop is at or
// before e; the end of the last loop shows the last frame.
#include "engine/sprite/Animation.h"

#include <cmath>

#include "engine/sprite/Sprite.h"

namespace eng {

Ptr<Animation> Animation::create(const std::vector<Ptr<SpriteFrame>>& frames, double delay, int loops) {
  auto a = make<Animation>();
  for (auto& f : frames) a->addFrame(f, delay);
  a->setLoops(loops);
  return a;
}

Ptr<Animation> Animation::create(const std::vector<std::pair<Ptr<SpriteFrame>, double>>& frames, int loops) {
  auto a = make<Animation>();
  for (auto& [f, d] : frames) a->addFrame(f, d);
  a->setLoops(loops);
  return a;
}

void Animation::addFrame(const Ptr<SpriteFrame>& frame, double delay) {
  if (frame) frames_.push_back({frame, delay > 0 ? toMicros(delay) : 0});
}

Micros Animation::loopDuration() const {
  Micros total = 0;
  for (auto& f : frames_) total += f.delay;
  return total;
}

namespace {
double durationOf(const Ptr<Animation>& a) {
  return a ? toSeconds(a->loopDuration() * a->getLoops()) : 0.0;
}
}  // namespace

Animate::Animate(const Ptr<Animation>& animation) : ActionInterval(durationOf(animation)), animation_(animation) {
  // The duration is the sum of the already rounded delays, not a second rounding of it.
  duration_ = animation ? animation->loopDuration() * animation->getLoops() : 0;
}

Ptr<Animate> Animate::create(const Ptr<Animation>& animation) { return Ptr<Animate>(new Animate(animation)); }

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  auto* s = dynamic_cast<Sprite*>(target);
  original_ = s ? s->getSpriteFrame() : nullptr;
  shown_ = static_cast<size_t>(-1);
  show(0);
}

size_t Animate::frameIndexAt(Micros elapsed) const {
  const auto& frames = animation_->getFrames();
  if (frames.empty()) return 0;
  Micros loop = animation_->loopDuration();
  if (loop <= 0 || elapsed >= duration_) return frames.size() - 1;
  Micros e = elapsed % loop;
  size_t i = 0;
  Micros start = 0;
  while (i + 1 < frames.size() && start + frames[i].delay <= e) start += frames[i++].delay;
  return i;
}

void Animate::update(double t) {
  Micros e = static_cast<Micros>(std::llround(t * static_cast<double>(duration_)));
  show(frameIndexAt(e));
}

void Animate::show(size_t index) {
  if (!animation_ || index >= animation_->getFrames().size() || index == shown_) return;
  if (auto* s = dynamic_cast<Sprite*>(target_)) {
    s->setSpriteFrame(animation_->getFrames()[index].frame);
    shown_ = index;
  }
}

void Animate::stop() {
  ActionInterval::stop();
  if (animation_ && animation_->getRestoreOriginalFrame() && !isDone())
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setSpriteFrame(original_);
}

}  // namespace eng
