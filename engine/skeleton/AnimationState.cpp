// Track entries through time: events crossed, loops completed, entries ended and followed.
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Plays named animations on parallel tracks, turning elapsed time into a skeleton pose and a queue
// of events. Each track owns one current entry and a queue of followers, and an entry may in turn
// own the one it is blending out. Setting or adding an animation only changes entries and queues
// events; the skeleton is posed by update, which advances each track and then applies its entry.
// Events are stored rather than called back, so the caller collects them after the change and may
// alter tracks while handling them.
struct AnimationState::Entry {
  int track = 0;
  std::string name;
  const SkeletonAnimation* animation = nullptr;  // null when the skeleton lacks it: finishes at once
  bool loop = false;
  Micros time = 0;    // since the entry started, loops included
  // Starts below 0 so that an event keyed at time 0 counts as not yet sent.
  Micros fired = -1;  // events and loop ends up to this time have been sent
  // The entry blended out while this one comes in; it sends no events.
  std::unique_ptr<Entry> from;
  // mixDuration is above 0 only when a blend was set up. mixTime divided by it gives the blend's
  // strength.
  Micros mixTime = 0, mixDuration = 0;

  Micros duration() const { return animation ? animation->duration : 0; }
  // A looping animation of zero length counts as not looping, which keeps the divisions by the
  // duration here and in advance away from zero.
  bool loops() const { return loop && duration() > 0; }
  // With a duration of 1000 and a time of 2300, a looping entry shows 300, while a non-looping one
  // holds its last frame at 1000.
  Micros poseTime() const {
    Micros d = duration();
    if (loops()) return time % d;
    return std::min(time, d);
  }
};

const char* SkeletonEvent::typeName() const {
  switch (type) {
    case Type::Start:
      return "start";
    case Type::End:
      return "end";
    case Type::Complete:
      return "complete";
    case Type::Event:
      return "event";
  }
  // Reached only by a value outside the enum.
  return "";
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
AnimationState::~AnimationState() = default;

std::unique_ptr<AnimationState::Entry> AnimationState::makeEntry(int track, const std::string& name,
                                                                 bool loop) const {
  auto e = std::make_unique<Entry>();
  e->track = track;
  e->name = name;
  e->animation = data_->findAnimation(name);
  e->loop = loop;
  return e;
}

// The pair has a direction: a mix set from a to b does not serve b to a. An unlisted pair gives 0,
// a hard switch.
Micros AnimationState::mixDuration(const std::string& from, const std::string& to) const {
  auto it = mixes_.find({from, to});
  return it == mixes_.end() ? 0 : it->second;
}

// A time that is zero, negative or not a number removes the pair's mix, so mixes_ holds positive
// durations only.
void AnimationState::setMix(const std::string& from, const std::string& to, double seconds) {
  Micros d = seconds > 0 ? toMicros(seconds) : 0;
  if (d > 0)
    mixes_[{from, to}] = d;
  else
    mixes_.erase({from, to});
}

void AnimationState::emit(SkeletonEvent::Type type, const Entry& e, const std::string& event) {
  events_.push_back({type, e.track, e.name, event});
}

// The queue must not be empty; check hasEvents first.
SkeletonEvent AnimationState::takeEvent() {
  SkeletonEvent e = std::move(events_.front());
  events_.pop_front();
  return e;
}

void AnimationState::start(Track& t, std::unique_ptr<Entry> next, std::unique_ptr<Entry> from,
                           Micros overshoot) {
  emit(SkeletonEvent::Type::Start, *next);
  // The part of the frame that ran past the predecessor's end already belongs to this entry. fired
  // is still -1, so advance can send the events within it.
  next->time = overshoot;
  if (from && from->animation && next->animation) {
    next->mixDuration = mixDuration(from->name, next->name);
    if (next->mixDuration > 0) {
      // A blend is one level deep: if b is still blending in from a when c starts, a is dropped
      // and c blends from b alone.
      from->from.reset();
      next->from = std::move(from);
      next->mixTime = overshoot;
    }
  }
  t.current = std::move(next);
}

bool AnimationState::setAnimation(int track, const std::string& name, bool loop) {
  if (track < 0 || track >= kTracks) return false;
  Track& t = tracks_[static_cast<size_t>(track)];
  // Queued entries vanish without events, since they never sent a Start either.
  t.queue.clear();
  std::unique_ptr<Entry> old = std::move(t.current);
  if (old) emit(SkeletonEvent::Type::End, *old);
  auto next = makeEntry(track, name, loop);
  bool found = next->animation != nullptr;
  start(t, std::move(next), std::move(old), 0);
  return found;
}

// The result tells whether the name is known, not whether the entry was queued: an unknown name is
// queued too and finishes when its turn comes.
bool AnimationState::addAnimation(int track, const std::string& name, bool loop) {
  if (track < 0 || track >= kTracks) return false;
  Track& t = tracks_[static_cast<size_t>(track)];
  auto next = makeEntry(track, name, loop);
  bool found = next->animation != nullptr;
  if (t.current)
    t.queue.push_back(std::move(next));
  else
    start(t, std::move(next), nullptr, 0);
  return found;
}

void AnimationState::clearTracks() {
  for (Track& t : tracks_) {
    t.queue.clear();
    if (auto old = std::move(t.current)) emit(SkeletonEvent::Type::End, *old);
  }
}

void AnimationState::advance(Track& t, Micros dt, Skeleton& skeleton) {
  if (!t.current) return;
  Entry* e = t.current.get();
  if (e->from) {
    e->from->time += dt;
    e->mixTime += dt;
  }
  e->time += dt;

  // Each round handles one entry. Several short entries can therefore start and finish within a
  // single long frame, with their events in timeline order.
  for (;;) {
    const Micros d = e->duration();
    const Micros now = e->time;
    // The moment the entry stops: its end, or the end of the loop under way when one waits.
    Micros stop = -1;
    // Sends the events after fired, up to and including now, so none is sent twice across updates.
    // One keyed beyond the duration is never reached.
    if (!e->loops()) {
      if (e->animation)
        for (const EventKey& k : e->animation->events)
          if (k.time > e->fired && k.time <= std::min(now, d))
            emit(SkeletonEvent::Type::Event, *e, k.name);
      if (now >= d) {
        emit(SkeletonEvent::Type::Complete, *e);
        stop = d;
      }
    } else {
      Micros from = std::max<Micros>(e->fired, 0);
      // A frame that spans very many loops sends the callbacks of the last few only.
      constexpr Micros kMaxLoops = 64;
      // k is the loop in which the last update stopped.
      Micros k = from / d;
      // With a duration of 10, fired at 0 and now at 1000, k jumps from 0 to 36 and fired to 360,
      // leaving the 64 loop ends from 370 to 1000.
      if (now / d - k > kMaxLoops) {
        k = now / d - kMaxLoops;
        e->fired = k * d;
      }
      // With a duration of 1000, an event at 200, fired at 900 and now at 2300, this sends
      // Complete (1000), Event (1200), Complete (2000), Event (2200).
      for (; k * d <= now; ++k) {
        for (const EventKey& ev : e->animation->events) {
          Micros at = k * d + ev.time;
          if (at > e->fired && at <= now) emit(SkeletonEvent::Type::Event, *e, ev.name);
        }
        Micros end = (k + 1) * d;
        if (end > e->fired && end <= now) {
          emit(SkeletonEvent::Type::Complete, *e);
          // A waiting entry takes over at this loop end, so later loops are not played and their
          // events not sent.
          if (!t.queue.empty()) {
            stop = end;
            break;
          }
        }
      }
    }
    if (stop < 0) {
      e->fired = now;
      return;
    }

    // The entry finishes: its last frame stays on the bones its successor does not key.
    if (e->animation) skeleton.apply(*e->animation, d, 1);
    emit(SkeletonEvent::Type::End, *e);
    std::unique_ptr<Entry> done = std::move(t.current);
    if (t.queue.empty()) return;
    std::unique_ptr<Entry> next = std::move(t.queue.front());
    t.queue.pop_front();
    done->time = now;
    // The time past the stop is handed on: an entry that stops at 1000 when now is 1300 starts its
    // successor at 300.
    start(t, std::move(next), std::move(done), now - stop);
    // The old pointer must not be used any more: start has either destroyed that entry or made it
    // the new one's from.
    e = t.current.get();
  }
}

void AnimationState::update(Micros dt, Skeleton& skeleton) {
  // Scaled time in whole microseconds; the fraction left over is carried to the next update.
  Micros scaled = dt;
  if (timeScale_ != 1) {
    // At a scale of 0.5, a step of 16667 gives 8333.5: 8333 is played and 0.5 carried, so the next
    // equal step plays 8334.
    double exact = static_cast<double>(std::max<Micros>(dt, 0)) * timeScale_ + carry_;
    scaled = static_cast<Micros>(std::floor(exact));
    carry_ = exact - static_cast<double>(scaled);
  }
  if (scaled < 0) scaled = 0;
  const std::vector<int>* order = nullptr;
  // Tracks are applied in index order, so a higher track overrides the bones it shares with lower
  // ones, and the last track with a draw order key decides the order.
  for (Track& t : tracks_) {
    advance(t, scaled, skeleton);
    Entry* e = t.current.get();
    if (!e) continue;
    double alpha = 1;
    if (e->from) {
      // The outgoing pose goes on at full strength first, then the incoming one is laid over it:
      // 50 of a 200 mix gives alpha 0.25.
      if (e->from->animation) skeleton.apply(*e->from->animation, e->from->poseTime(), 1);
      alpha = std::min(1.0, static_cast<double>(e->mixTime) / static_cast<double>(e->mixDuration));
      if (e->mixTime >= e->mixDuration) e->from.reset();
    }
    if (e->animation) {
      skeleton.apply(*e->animation, e->poseTime(), alpha);
      if (const DrawOrderKey* k = e->animation->drawOrderAt(e->poseTime())) order = &k->order;
    }
  }
  // A null order returns the slots to the setup order, so a draw order lasts only while a playing
  // entry supplies it.
  skeleton.setDrawOrder(order);
}

// The pointer refers to the entry's own name, so copy it before changing the track or updating.
const std::string* AnimationState::currentAnimation(int track) const {
  if (track < 0 || track >= kTracks) return nullptr;
  const auto& c = tracks_[static_cast<size_t>(track)].current;
  return c ? &c->name : nullptr;
}

Micros AnimationState::trackTime(int track) const {
  if (track < 0 || track >= kTracks) return 0;
  const auto& c = tracks_[static_cast<size_t>(track)].current;
  return c ? c->time : 0;
}

size_t AnimationState::queuedCount(int track) const {
  if (track < 0 || track >= kTracks) return 0;
  return tracks_[static_cast<size_t>(track)].queue.size();
}

}  // namespace eng
