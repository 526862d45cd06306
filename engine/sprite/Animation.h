// Frame animation: a list of sprite frames, each shown for its own delay, played a number of
// loops; and the action that plays it on a sprite. For ever is RepeatForever of the action.
#pragma once

#include <utility>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/texture/SpriteFrame.h"

namespace eng {

class Animation : public Ref {
 public:
  struct Frame {
    Ptr<SpriteFrame> frame;
    Micros delay;
  };

  // One delay for every frame.
  static Ptr<Animation> create(const std::vector<Ptr<SpriteFrame>>& frames, double delay, int loops = 1);
  // A delay per frame.
  static Ptr<Animation> create(const std::vector<std::pair<Ptr<SpriteFrame>, double>>& frames, int loops = 1);

  const std::vector<Frame>& getFrames() const { return frames_; }
  int getLoops() const { return loops_; }
  void setLoops(int loops) { loops_ = loops < 1 ? 1 : loops; }
  Micros loopDuration() const;
  // When the action is stopped early, put back the frame the sprite had before.
  void setRestoreOriginalFrame(bool on) { restore_ = on; }
  bool getRestoreOriginalFrame() const { return restore_; }

  void addFrame(const Ptr<SpriteFrame>& frame, double delay);

 private:
  std::vector<Frame> frames_;
  int loops_ = 1;
  bool restore_ = false;
};

class Animate : public ActionInterval {
 public:
  static Ptr<Animate> create(const Ptr<Animation>& animation);
  const Ptr<Animation>& getAnimation() const { return animation_; }

  // Shows the first frame at once (an empty sprite is filled from the start).
  void startWithTarget(Node* target) override;
  void update(double t) override;
  void stop() override;
  // The frame shown at a time since the start, in whole microseconds.
  size_t frameIndexAt(Micros elapsed) const;

 private:
  explicit Animate(const Ptr<Animation>& animation);
  void show(size_t index);

  Ptr<Animation> animation_;
  Ptr<SpriteFrame> original_;
  size_t shown_ = static_cast<size_t>(-1);
};

}  // namespace eng
