// What a skeleton plays: four tracks, each a current entry and a queue, with mixes between
// named pairs. Advancing time poses the skeleton and collects the callbacks in timeline order.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

struct SkeletonEvent {
  enum class Type { Start, End, Complete, Event };
  Type type = Type::Start;
  int track = 0;
  std::string animation;
  std::string event;  // the custom event's name; empty for the other types

  // "start", "end", "complete" or "event".
  const char* typeName() const;
};

class AnimationState {
 public:
  static constexpr int kTracks = 4;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // Replaces what the track plays: the old entry ends at once, the new one starts. An unknown
  // name still makes an entry, one that finishes at the next update. False for unknown names.
  bool setAnimation(int track, const std::string& name, bool loop);
  // Plays after the current entry (a looping one at the end of its current loop); on an empty
  // track it starts at once.
  bool addAnimation(int track, const std::string& name, bool loop);
  // Blends from one animation into the other over the time when one follows the other.
  void setMix(const std::string& from, const std::string& to, double seconds);
  // Ends every live entry, track 0 first; the pose stays.
  void clearTracks();

  void setTimeScale(double scale) { timeScale_ = scale > 0 ? scale : 0; }
  double getTimeScale() const { return timeScale_; }

  // Advances every track by dt (times the time scale) and poses the skeleton.
  void update(Micros dt, Skeleton& skeleton);

  // Callbacks collected since the last take, oldest first.
  bool hasEvents() const { return !events_.empty(); }
  SkeletonEvent takeEvent();

  // The current entry's animation name, or null for an empty track.
  const std::string* currentAnimation(int track) const;
  // Time into the current entry, loops included; 0 for an empty track.
  Micros trackTime(int track) const;
  size_t queuedCount(int track) const;

 private:
  struct Entry;
  struct Track {
    std::unique_ptr<Entry> current;
    std::deque<std::unique_ptr<Entry>> queue;
  };

  std::unique_ptr<Entry> makeEntry(int track, const std::string& name, bool loop) const;
  void start(Track& t, std::unique_ptr<Entry> next, std::unique_ptr<Entry> from, Micros overshoot);
  void advance(Track& t, Micros dt, Skeleton& skeleton);
  void emit(SkeletonEvent::Type type, const Entry& e, const std::string& event = {});
  Micros mixDuration(const std::string& from, const std::string& to) const;

  std::shared_ptr<const SkeletonData> data_;
  std::array<Track, kTracks> tracks_;
  std::map<std::pair<std::string, std::string>, Micros> mixes_;
  std::deque<SkeletonEvent> events_;
  double timeScale_ = 1;
  double carry_ = 0;  // microseconds of scaled time not yet given out
};

}  // namespace eng
