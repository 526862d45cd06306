// Attack, death and knock-back animations and the events that turn them into hits: hit points
// at "events_..." custom events or at an animation's end, effect clips that fly or play at the
// target, and the delivery of each hit.
#include <cmath>

#include "common/DelayCall.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "conf/HeroS.h"
#include "conf/monsterS.h"
#include "engine/actions/Actions.h"
#include "lib/print.h"
#include "scene/battle/BattleFieldAttack.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldAttackMovie.h"
#include "scene/battle/BattleFieldConfig.h"
#include "scene/battle/BattleWidgets.h"

namespace BattleFieldAttack {

namespace {

using BattleFieldAttackHelper::Targets;

// Matches the part anywhere in the name, so "attack1" is found in "animation_attack1_2" as well as
// in "attack1" itself; where a clip's animation must not match, callers compare with == instead.
bool has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// Cuts at each underscore: "animation_attack1_2" gives "animation", "attack1" and "2". Text
// without one, even empty text, comes back as a single part, so front() may be called on the
// result without a check.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find('_', start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// Null when there is no list or the lookup finds no unit. Delayed calls capture side and index and
// come back here instead of keeping a unit pointer, so a unit gone in the meantime ends the call
// early.
BattleUnit* unitAt(int side, int index) {
  const auto& list = state().HeroList;
  return list ? list->at(side, index) : nullptr;
}

// Indexed by kind, 0 to 3; hitPoint and HeroMovie compare against the same four spellings.
const char* attackNames[4] = {"attack", "attack1", "attack2", "attack3"};

// The skill row (hero, else monster) fields a clip reads.
struct ClipRow {
  // Left empty when no row is found; an empty value is not equal to 1, so such a clip is not
  // flown.
  std::optional<int> IsMove;
  std::optional<conf::Milli> delaytime;
  bool heroRow = false;
};
// The hero table is asked first, then the monster table. heroRow matters to the callers: delaytime
// is taken as seconds per pixel of flight for hero rows alone, while monster rows and missing rows
// fly at 0.0015 s per pixel.
ClipRow clipRow(int64_t id, int kind) {
  if (const auto* h = conf::HeroS::attack(static_cast<int>(id), kind))
    return {h->IsMove, h->delaytime, true};
  if (const auto* m = conf::monsterS::record(static_cast<int>(id), kind)) return {m->IsMove, m->delaytime, false};
  return {};
}

void deliver(int side, int index, int kind, std::string key, std::optional<int> targetIndex,
             int attempt, int suffix);

// Erasing the entry is also what ends work still pending under this key: deliver, fly and the
// flight test look the key up again and stop when it is gone. A missing entry is simply ignored,
// so calling this twice does no harm.
void removeClip(int side, int index, const std::string& key) {
  BattleUnit* u = unitAt(side, index);
  if (!u) return;
  auto it = u->newMovieTable.find(key);
  if (it == u->newMovieTable.end()) return;
  if (it->second) it->second->removeFromParent();
  u->newMovieTable.erase(it);
}

// One clip of a hit point (kind, suffix, optional target index).
void spawn(int side, int index, int kind, const std::string& name, int suffix,
           std::optional<int> targetIndex) {
  State& s = state();
  BattleUnit* u = unitAt(side, index);
  if (!u) return;
  std::optional<BattleFieldAttackMovie::Clip> clip;
  // For this unit the first hit point of a big attack makes no clip and falls through to a direct
  // hit; setting bigAttackNum to 1 lets later hit points of the same attack make one. HeroMovie
  // puts it back to 0 when "attack1" starts.
  bool noClip = u->Id == 105130 && kind == 1 && u->bigAttackNum == 0;
  if (u->Id == 105130 && kind == 1) u->bigAttackNum = 1;
  if (!noClip) {
    // The clip's first target names where it is shown; the end points come at delivery.
    auto aim = BattleFieldAttackHelper::HeroAttackSite(side, index, kind);
    int ts = aim.side, ti = targetIndex.value_or(aim.targets.empty() ? 0 : aim.targets.front());
    clip = BattleFieldAttackMovie::createAttactMovie(side, index, kind, 0, ts, ti,
                                                     suffix ? std::optional<int>(suffix) : std::nullopt);
  }
  // Kind 1 aimed at target 3 gives "13", and without a target "1". deliver reads the length of the
  // key to tell a clip bound to one target from a shared one, so the kind must stay a single
  // digit.
  const std::string key = std::to_string(kind) + (targetIndex ? std::to_string(*targetIndex) : "");
  if (clip) {
    // A frame clip that a later hit point replaces goes, or it would loop on the field for
    // good; a skeleton clip hides itself at its end.
    auto old = u->newMovieTable.find(key);
    if (old != u->newMovieTable.end() && old->second && old->second != clip->node &&
        !dynamic_cast<eng::SkeletonNode*>(old->second.get()))
      old->second->removeFromParent();
    u->newMovieTable[key] = clip->node;
  }
  // Comes before the gameEnd test so that the pause of a big attack is lifted even when the battle
  // is already over.
  if (kind == 1) BattleFieldAttackHelper::removePause(u, 1, std::nullopt);
  if (s.gameEnd > 0) return;
  // Without a clip nothing will arrive later, so the hit is delivered at once, after queuing the
  // follow-up animation that three of the units have.
  if (!clip) {
    if (u->skeleton) {
      if (u->Id == 104010 && kind == 2) u->skeleton->addAnimation(0, "attack2_2", true);
      if (u->Id == 101115 && kind == 1) u->skeleton->addAnimation(0, "attack1_1", true);
      if (u->Id == 105140 && kind == 2) u->skeleton->addAnimation(1, "attack2_2", false);
    }
    // A clip spawned for one target hits that target alone, as its clip would.
    std::optional<Targets> only;
    if (targetIndex) {
      auto aim = BattleFieldAttackHelper::HeroAttackSite(side, index, kind);
      only = Targets{aim.side, {*targetIndex}};
    }
    BattleFieldAttackHelper::AttackResult(side, index, name, only, only ? std::optional<int>(kind) : std::nullopt);
    return;
  }
  eng::Node* node = clip->node.get();
  const bool skeletonClip = clip->marker == 2;
  const int64_t id = u->Id;
  const bool bigHidden = kind == 1 && (id == 104060 || id == 103020 || id == 101060 ||
                                       id == 101090 || id == 103025);
  // 20 is the normal order. With suffix 0 the listed big attacks go to 0, except 103025, which
  // stays at 20; the second stage of 103020, with suffix 2, is at 20 too, while 101090 is at 0
  // whatever the suffix.
  int z = 20;
  if (bigHidden) {
    if (id == 101090 || !(suffix || id == 103025)) z = 0;
    node->setVisible(false);
  } else if (skeletonClip) {
    // A skeleton clip stays hidden until deliver has moved it to its end point and starts its
    // animation.
    node->setVisible(false);
  }
  if (s.mLayer) s.mLayer->addChild(clip->node, z);
  // Shifts the start point toward the enemy, to the right for side 1 and to the left otherwise: 60
  // for most kinds, 110 for kind 2, and 20 up in both cases. It must happen before deliver, which
  // measures the flight from here.
  if (id == 102025) {
    double forward = side == 1 ? 1 : -1;
    double extra = kind == 2 ? 50 : 0;
    node->setPosition(node->getPositionX() + forward * (60 + extra), node->getPositionY() + 20);
  }
  DelayCall::after(s.mLayer.get(), 0.01, [side, index, kind, key, targetIndex, suffix] {
    deliver(side, index, kind, key, targetIndex, 1, suffix);
  });
}

// Flight test every 0.1 s: re-aim when the target moved or died, hit on arrival, chain on.
void fly(int side, int index, int kind, std::string key, int target, eng::Vec2 goal,
         eng::Vec2 launchTarget, int attempt, int suffix);

void deliver(int side, int index, int kind, std::string key, std::optional<int> targetIndex,
             int attempt, int suffix) {
  // Everything is looked up afresh, since this runs after a delay and again on retries. A clip
  // then takes one of three ways: a moving frame clip goes to fly, a skeleton clip is placed and
  // hits through its own animation events, and a still frame clip hits after a timed wait.
  State& s = state();
  BattleUnit* u = unitAt(side, index);
  if (!u) return;
  auto it = u->newMovieTable.find(key);
  if (it == u->newMovieTable.end() || !it->second) return;
  eng::Ptr<eng::Node> clip = it->second;
  if (s.gameEnd > 0) return removeClip(side, index, key);
  // Only a clip with a target in its key limits the end points to that target. A chained flight
  // also has a targetIndex, but its key is one digit long, so it gets the points of all current
  // targets.
  auto points = BattleFieldAttackMovie::AttactSize(side, index, kind,
                                                   key.size() > 1 ? targetIndex : std::nullopt);
  if (!points || points->records.empty()) return removeClip(side, index, key);
  // Records are sorted by target index, so without a given target the lowest index is taken. The
  // next line overrides even a given target for one unit, which aims at the last one.
  int target = targetIndex ? *targetIndex : points->records.begin()->first;
  if (u->Id == 101040 && kind == 2) target = points->last;
  auto p = points->records.find(target);
  if (p == points->records.end()) return removeClip(side, index, key);
  // The record has no unit yet: the same delivery is tried again shortly, with attempt raised so
  // that fly does not treat it as a first launch.
  if (!p->second.selectPro) {
    DelayCall::after(s.mLayer.get(), 0.01, [=] { deliver(side, index, kind, key, targetIndex, attempt + 1, suffix); });
    return;
  }
  const auto& rec = p->second;
  eng::Vec2 goal(rec.x.value_or(0), rec.y.value_or(0));
  ClipRow row = clipRow(u->Id, kind);
  bool frameClip = dynamic_cast<eng::SkeletonNode*>(clip.get()) == nullptr;
  // Time from horizontal distance alone: 400 pixels at the default 0.0015 make 0.6 s. Further down
  // it serves as the wait of a still clip whose row has no delaytime.
  double flight = (row.heroRow && row.delaytime ? row.delaytime->toDouble() : 0.0015) *
                  std::abs(goal.x - clip->getPositionX());
  if (frameClip && row.IsMove == 1) {
    fly(side, index, kind, key, target,
        goal, {static_cast<double>(rec.selectPro->skeleton_x), static_cast<double>(rec.selectPro->skeleton_y)},
        attempt, suffix);
    (void)flight;
    return;
  }
  // Moved while hidden, so the clip is not seen jumping from its start point to the target.
  clip->setPosition(goal);
  clip->setVisible(false);
  const std::string name = attackNames[kind];
  if (!frameClip) {
    // The name is built from kind and suffix: kind 1 with suffix 2 plays "animation_attack1_2".
    // HeroMovie attaches the listener, and hitPoint later splits this name to find the kind again.
    // The target is passed on for 103025 alone, whose clips each hit one target.
    DelayCall::after(u->skeleton.get(), 0.1, [=] {
      BattleUnit* v = unitAt(side, index);
      if (!v) return;
      auto c = v->newMovieTable.find(key);
      if (c == v->newMovieTable.end() || !c->second) return;
      c->second->setVisible(true);
      if (v->is_skeleton_reverse) c->second->setScaleX(-std::abs(c->second->getScaleX()));
      HeroMovie(side, index, "animation_" + name + (suffix ? "_" + std::to_string(suffix) : ""),
                c->second.get(),
                v->Id == 103025 && kind == 1 ? std::optional<int>(target) : std::nullopt);
      // HeroMovie loops this unit's clip, so the hit is given as the clip starts.
      if (v->Id == 101060 && kind == 1) BattleFieldAttackHelper::AttackResult(side, index, name);
    });
    return;
  }
  clip->setVisible(true);
  // With a delaytime the wait is bigAttackPhotoNum times that value, for instance 12 × 0.1 = 1.2
  // s; the flight time is used only when the row has none.
  double wait = row.delaytime ? u->bigAttackPhotoNum * row.delaytime->toDouble() : flight;
  DelayCall::after(s.mLayer.get(), wait, [=] {
    BattleFieldAttackHelper::AttackResult(side, index, name);
    removeClip(side, index, key);
  });
}

void fly(int side, int index, int kind, std::string key, int target, eng::Vec2 goal,
         eng::Vec2 launchTarget, int attempt, int suffix) {
  BattleUnit* u = unitAt(side, index);
  if (!u) return;
  auto it = u->newMovieTable.find(key);
  if (it == u->newMovieTable.end() || !it->second) return;
  eng::Node* clip = it->second.get();
  ClipRow row = clipRow(u->Id, kind);
  // The same rate as in deliver, but the distance is measured from where the clip is now, so a
  // re-aimed clip needs time only for the rest of its way.
  double perPixel = row.heroRow && row.delaytime ? row.delaytime->toDouble() : 0.0015;
  double seconds = perPixel * std::abs(goal.x - clip->getPositionX());
  eng::Vec2 start = clip->getPosition();
  // A re-aimed clip may still be running its old flight, which would pull against the new one.
  clip->stopAllActions();
  // The middle point of the curve lies two thirds of the way along: from x 200 to 500 on side 1 it
  // is at 400. It is 200 above the start on the first attempt only; a re-aimed clip would
  // otherwise climb again in mid-flight.
  if (u->Id == 102025 && kind == 0) {
    double forward = side == 1 ? 1 : -1;
    double dx = goal.x - start.x;
    eng::Vec2 rise(start.x + forward * std::abs(dx) * 2 / 3, attempt == 1 ? start.y + 200 : start.y);
    clip->setRotation(75);
    clip->runAction(eng::Spawn::create(
        {eng::BezierTo::create(seconds, {start, rise, goal}), eng::RotateBy::create(seconds, 690)}));
  } else if ((u->Id == 101040 && kind == 2) || (u->Id == 150341 && kind == 0)) {
    clip->setRotation(-40);
    clip->runAction(eng::Spawn::create(
        {eng::JumpTo::create(seconds, goal, 30, 1), eng::RotateTo::create(seconds, 20)}));
  } else {
    // Turns the clip along the line from attacker to target; at equal height it keeps its
    // rotation. On side 1, from (200, 100) to (500, 200) the slope is 18.4 degrees and the
    // rotation -18.4. On the other side, from (500, 100) to (200, 200), the angle is mirrored to
    // 18.4 and the rotation is -161.6.
    if (u->skeleton_y != static_cast<int>(launchTarget.y)) {
      double ax = u->skeleton_x, ay = u->skeleton_y;
      double angle = std::atan((launchTarget.y - ay) / (launchTarget.x - ax)) * 180 / 3.14;
      if (ax > launchTarget.x) angle = -angle;
      clip->setRotation(side == 1 ? -angle : -(180 - angle));
    }
    clip->runAction(eng::MoveTo::create(seconds, goal));
  }
  // Fixed at launch, so that the arrival test knows which side of the goal counts as reached or
  // passed.
  const double dir = goal.x >= start.x ? 1 : -1;
  // The test holds itself only through its pending call, so a finished flight frees it.
  auto check = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> weak = check;
  *check = [=] {
    BattleUnit* v = unitAt(side, index);
    if (!v) return;
    auto c = v->newMovieTable.find(key);
    if (c == v->newMovieTable.end() || !c->second) return;
    eng::Node* node = c->second.get();
    BattleUnit* t = unitAt(BattleFieldAttackHelper::HeroAttackSite(side, index, kind).side, target);
    // Compares with the whole-number position stored at launch, so a shift of a single pixel
    // already counts as a move.
    bool moved = !t || t->blood <= 0 || t->skeleton_x != static_cast<int>(launchTarget.x) ||
                 t->skeleton_y != static_cast<int>(launchTarget.y);
    if (moved) {
      // Stops the clip where it is and lets deliver work out a new end point for the same target.
      // If that target is no longer among the end points, deliver removes the clip.
      DelayCall::after(state().mLayer.get(), 0.01, [=] {
        BattleUnit* w = unitAt(side, index);
        if (!w) return;
        auto cc = w->newMovieTable.find(key);
        if (cc != w->newMovieTable.end() && cc->second) cc->second->stopAllActions();
        deliver(side, index, kind, key, target, attempt + 1, suffix);
      });
      return;
    }
    // Passing the goal's x is enough, because the test runs only every 0.1 s and may miss the
    // exact spot. The height must match within half a pixel, which holds back the hit until a
    // curved flight has come down.
    bool arrived = (dir > 0 ? node->getPositionX() >= goal.x : node->getPositionX() <= goal.x) &&
                   std::abs(node->getPositionY() - goal.y) < 0.5;
    if (!arrived) {
      if (auto again = weak.lock()) DelayCall::after(node, 0.1, [again] { (*again)(); });
      return;
    }
    // Hits this target alone, then asks for the end points again, so the choice of the next target
    // sees the field as the hit left it. The clip goes on to the next higher index still alive:
    // with targets 1, 3 and 4, if 3 has died, it flies from 1 to 4. The new leg starts as attempt
    // 1. 101095 does not chain its kind 2, as it has a clip for each target.
    DelayCall::after(state().mLayer.get(), 0.01, [=] {
      auto aim = BattleFieldAttackHelper::HeroAttackSite(side, index, kind);
      BattleFieldAttackHelper::AttackResult(side, index, attackNames[kind],
                                            Targets{aim.side, {target}}, kind);
      BattleUnit* w = unitAt(side, index);
      if (!w) return;
      auto points = BattleFieldAttackMovie::AttactSize(side, index, kind);
      std::optional<int> next;
      if (points && !(w->Id == 101095 && kind == 2))
        for (const auto& [ti, r] : points->records)
          if (ti > target && r.selectPro && r.selectPro->blood > 0) {
            next = ti;
            break;
          }
      if (next)
        DelayCall::after(state().mLayer.get(), 0.01, [=] { deliver(side, index, kind, key, next, 1, suffix); });
      else
        DelayCall::after(state().mLayer.get(), 0.01, [=] { removeClip(side, index, key); });
    });
  };
  (*check)();
}

// The hit point of one animation of the unit or of its clip.
void hitPoint(int side, int index, eng::Node* node, const std::string& animation, int k,
              bool customEvent, std::optional<int> targetKey) {
  State& s = state();
  BattleUnit* u = unitAt(side, index);
  if (!u) return;
  // Tells the unit's own animation, which launches clips, from a clip's animation, which delivers
  // the hit.
  const bool own = node == u->skeleton.get();
  // HeroMovie sets stopAttack when a big attack starts; while it is set, hit points of other
  // attacks are dropped.
  if (u->stopAttack && !has(animation, "attack1")) return;
  if (!own && has(animation, "animation")) {
    auto parts = split(animation);
    std::string name = parts.size() > 1 ? parts[1] : "attack";
    int kind = kindOf(name);
    if (customEvent) {
      // The first stage, "animation_attack1", has two parts and launches the second stage instead
      // of hitting. The second stage, "animation_attack1_2", has three parts, so it goes on to the
      // hit and does not launch another.
      if (u->Id == 103020 && kind == 1 && parts.size() < 3) {
        spawn(side, index, 1, name, 2, std::nullopt);
        return;
      }
      BattleFieldAttackHelper::AttackResult(side, index, name);
      return;
    }
    // At the end of the first stage the "_2" animation is queued as a loop. The three-part test
    // below then returns for it, so the loop's ends give no further hits.
    if (u->Id == 101080 && kind == 3 && parts.size() < 3 && has(animation, "attack3")) {
      u->skeleton_animation = node;
      if (auto* clip = dynamic_cast<eng::SkeletonNode*>(node)) clip->addAnimation(1, animation + "_2", true);
    }
    if (u->Id == 101080 && parts.size() >= 3) return;
    // HeroMovie plays the "attack1" clip of the two lingering units nine times, so the counter
    // runs from 0 to 8 over its ends. The hit is given at 0, the repeats are only shown, and the
    // clip is hidden at 8. HeroMovie resets the counter at each "attack1".
    int times = u->ContinuedTimes++;
    bool lingers = u->Id == 101090 || u->Id == 104060;
    if (lingers) {
      if (kind == 1 && times == 8) node->setVisible(false);
      if (kind == 1 && times > 0) return;
    } else {
      node->setVisible(false);
    }
    // Shows the body again that HeroMovie hid while the "attack2" clip was playing.
    if (u->Id == 104070 && kind == 2 && u->skeleton) u->skeleton->setVisible(true);
    if (u->Id == 103025 && kind == 1 && targetKey) {
      auto aim = BattleFieldAttackHelper::HeroAttackSite(side, index, 1);
      BattleFieldAttackHelper::AttackResult(side, index, name, Targets{aim.side, {*targetKey}}, 1);
    } else {
      BattleFieldAttackHelper::AttackResult(side, index, name);
    }
    return;
  }
  if (!own) return;
  // Ends of "stand", "die" and other animations of the unit also arrive here and are no hit
  // points.
  if (animation != "attack" && animation != "attack1" && animation != "attack2" && animation != "attack3")
    return;
  u->attackId = k;
  // These two attacks launch one clip per target, all at once, each with its target in the key so
  // that the clips do not replace each other in newMovieTable.
  if ((u->Id == 103025 && k == 1) || (u->Id == 101095 && k == 2)) {
    auto points = BattleFieldAttackMovie::AttactSize(side, index, k);
    if (u->skeleton) u->skeleton->addAnimation(0, "stand", true);
    if (points)
      for (const auto& [ti, r] : points->records) spawn(side, index, k, animation, 0, ti);
    return;
  }
  (void)s;
  spawn(side, index, k, animation, 0, std::nullopt);
}

void onEvent(int side, int index, eng::Ptr<eng::Node> node, std::optional<int> targetKey,
             const eng::SkeletonEvent& e) {
  BattleUnit* u = unitAt(side, index);
  if (!u) return;
  const int k = kindOf(e.animation);
  using T = eng::SkeletonEvent::Type;
  const bool own = node.get() == u->skeleton.get();
  if (e.type == T::End && e.animation == "suffer_attack") u->sufferStatus = 0;
  // Only the end of the attack that HeroMovie last started counts as the attack's end. It is
  // handled before the hit below, and the unit is looked up again after attackMovieEnd because the
  // old pointer may no longer hold.
  if (own && e.type == T::End && !u->oldmovieStatus.empty() && e.animation == u->oldmovieStatus) {
    attackMovieEnd(side, index, k);
    u = unitAt(side, index);
    if (!u) return;
    if (u->distance == 1) {
      u->movieId = 0;
      createHeroWalk(*u, side);
    }
    const auto& t = state().ctorTable;
    if (t && t->Type == BattleType::Guide && e.animation == "attack1" &&
        u->Id == BattleFieldConfig::Guide::sendBigHero)
      DelayCall::after(state().mLayer.get(), 1.5, [side, index] {
        BattleFieldAttackHelper::createGuide(3, side, index);
      });
  }
  bool hit = false;
  bool custom = false;
  std::string counted = e.animation;
  if (e.type == T::Event) {
    auto parts = split(e.event);
    if (parts.front() == "events") {
      hit = true;
      custom = true;
      counted = parts.size() > 1 ? parts[1] : e.animation;
      // An event such as "events_attack1" marks "attack1" as having hit points of its own. The End
      // of that animation then finds the mark and gives no extra hit; animations without such
      // events hit at their End.
      u->eventData[counted] = 1;
      if (!own) counted = e.animation;
    } else if (parts.front() == "start" && has(e.animation, "attack1")) {
      BattleFieldAttackHelper::removeBigSkeleton(*u);
    }
  } else if (e.type == T::End && !u->eventData.count(e.animation)) {
    hit = true;
  }
  if (!hit) return;
  hitPoint(side, index, node.get(), own ? (custom ? counted : e.animation) : e.animation, k, custom,
           targetKey);
}

void listen(int side, int index, eng::Node* node, std::optional<int> targetKey) {
  // Frame clips have no animation events and fail this cast; their hits are timed by deliver or
  // fly.
  auto* skeleton = dynamic_cast<eng::SkeletonNode*>(node);
  if (!skeleton) return;
  eng::Ptr<eng::Node> keep(node);
  // The node itself is not captured as an owner: its listener dies with it.
  eng::Node* raw = node;
  skeleton->setListener([side, index, raw, targetKey](const eng::SkeletonEvent& e) {
    onEvent(side, index, eng::Ptr<eng::Node>(raw), targetKey, e);
  });
}

// Big attacks whose animation never reaches a hit point or an end: the freeze and spotlight
// still end.
void watchBigAttack(int side, int index) {
  BattleUnit* u = unitAt(side, index);
  if (!u || !u->skeleton) return;
  // Stays 0 when the skeleton has no "attack1", so the check then comes after the grace time
  // alone.
  double length = 0;
  if (const auto* a = u->skeleton->skeleton().data().findAnimation("attack1"))
    length = eng::toSeconds(a->duration);
  DelayCall::after(u->skeleton.get(), length + kBigAttackGrace, [side, index] {
    BattleUnit* v = unitAt(side, index);
    // A changed movieStatus means the big attack has already given way to something else, and
    // there is nothing left to release.
    if (!v || v->movieStatus != "attack1") return;
    BattleFieldAttackHelper::removeBigSkeleton(*v);
    BattleFieldAttackHelper::removePause(v, 1, std::nullopt);
  });
}

void die(int side, int index) {
  State& s = state();
  BattleUnit* u = unitAt(side, index);
  if (!u) return;
  // Must read movieStatus before it becomes "die" below, or a unit killed during its big attack
  // would leave the pause in place.
  if (u->movieStatus == "attack1") BattleFieldAttackHelper::removePause(u, 1, std::nullopt);
  AudioMgr::playEffect(BattleFieldConfig::Audio::battle_die);
  if (side == 1) {
    BattleWidgets::setPercent(u->blood_per.get(), 0);
    BattleWidgets::setPercent(BattleFieldAttackHelper::hudWidget("ProgressBar_fine", index), 0);
    BattleFieldAttackHelper::showGasMovie(*u, index, false);
  }
  u->movieStatus = "die";
  // While FuHuoNum is 0, rows 1 to 3 are searched for effect 17. The first one found hands over to
  // SpecialSkills and returns, so statuses, children and bars are kept and the "die" animation is
  // not queued here.
  if (!u->FuHuoNum) {
    if (const auto* rows = conf::HeroS::attacks(static_cast<int>(u->Id)))
      for (int k = 1; k <= 3; ++k) {
        auto r = rows->find(k);
        if (r == rows->end()) continue;
        const auto& effects = r->second.Effect;
        if (std::find(effects.begin(), effects.end(), 17) == effects.end()) continue;
        BattleFieldAttackHelper::SpecialSkills(side, index, side, index, k, 0, 1);
        return;
      }
  }
  BattleFieldAttackHelper::stopDoneMovie(*u);
  // The value stored for a status is the tag of its node on the skeleton. Keys outside 1 to 30 are
  // kept; erase returns the next entry, so the loop advances by itself only when nothing was
  // erased.
  for (auto it = u->skillStatus.begin(); it != u->skillStatus.end();) {
    if (it->first >= 1 && it->first <= 30) {
      if (u->skeleton) u->skeleton->removeChildByTag(static_cast<int>(it->second));
      it = u->skillStatus.erase(it);
    } else {
      ++it;
    }
  }
  if (u->skeleton) {
    u->skeleton->clearTracks();
    u = unitAt(side, index);
    if (!u || !u->skeleton) return;
    u->skeleton->setMix("suffer_attack", "die", 0.1);
    u->skeleton->setAnimation(0, "suffer_attack", false);
    u->skeleton->addAnimation(0, "die", false);
  }
  if (u->layerColor || BattleFieldAttackHelper::state().last_use_bigAttackId == u->Id)
    BattleFieldAttackHelper::removeBigSkeleton(*u);
  if (u->skeleton) u->skeleton->removeAllChildren();
  u->blood_perBg = nullptr;
  u->blood_per = nullptr;
  if (u->sboss_icon) u->sboss_icon->removeFromParent();
  u->sboss_icon = nullptr;
  // The captured pointer keeps the skeleton alive without the unit. It lies for 2 s and then fades
  // for 3 s.
  eng::Ptr<eng::SkeletonNode> skeleton = u->skeleton;
  DelayCall::after(s.mLayer.get(), 2, [skeleton] {
    if (skeleton) skeleton->runAction(eng::FadeOut::create(3));
  });
}

void knockBack(int side, int index) {
  State& s = state();
  BattleUnit* u = unitAt(side, index);
  if (!u || !u->skeleton) return;
  // Side 1 is pushed left, the other side right, and the result is held within 0 to 1136: with a
  // space of 150, a side 1 unit at x 100 would reach -50 and stops at 0.
  double x = u->skeleton_x + (side == 1 ? -s.beforeAfterSpace : s.beforeAfterSpace);
  x = std::clamp(x, 0.0, 1136.0);
  eng::Vec2 goal(x, u->skeleton_y);
  u->skeleton->stopAllActions();
  u->skeleton_walk_action = nullptr;
  u->skeleton->addAnimation(0, "stand", true);
  u->skeleton->runAction(eng::JumpTo::create(0.3, goal, 30, 1));
  if (u->sboss_icon) u->sboss_icon->runAction(eng::JumpTo::create(0.3, goal, 30, 1));
  // Waits a little longer than the 0.3 s jump, so the position read is the landing place. Until
  // then skeleton_x and skeleton_y still hold the old place; storing the new one makes flights
  // aimed at this unit re-aim.
  DelayCall::after(u->skeleton.get(), 0.4, [side, index] {
    BattleUnit* v = unitAt(side, index);
    if (!v || !v->skeleton) return;
    v->skeleton_x = static_cast<int>(std::floor(v->skeleton->getPositionX()));
    v->skeleton_y = static_cast<int>(std::floor(v->skeleton->getPositionY()));
    v->movieStatus = "stand";
    nextAttack(side, index, 1);
  });
}

}  // namespace

// Starts a named animation on the unit or, for "animation_..." names, on the given clip; a null
// node means the unit itself. The guards rank the requests: "die" passes them all, a walking unit
// otherwise accepts only "back" and names containing "attack1", and during a big attack the other
// attacks are refused while clip animations still run.
void HeroMovie(int side, int index, const std::string& name, eng::Node* node,
               std::optional<int> targetKey) {
  State& s = state();
  BattleUnit* u = unitAt(side, index);
  if (!u) return;
  if (!node) node = u->skeleton.get();
  if (!node) return;
  if (u->blood <= 0 && name != "die") return;
  if (s.gameEnd > 0 && name != "die") return;
  if (u->movieStatus == "walk" && !has(name, "attack1") && name != "back" && name != "die") return;
  if (u->movieStatus == "attack1" && (name == "attack" || name == "attack2" || name == "attack3"))
    return;
  // Attached before anything is queued, so that the events of the new animation are heard.
  listen(side, index, node, targetKey);

  if (name == "attack" || name == "attack1" || name == "attack2" || name == "attack3") {
    if (BattleFieldAttackHelper::isSkillImpact(*u)) {
      nextAttack(side, index);
      return;
    }
    // onEvent compares an ending animation with this name to recognise the attack's end.
    u->oldmovieStatus = name;
    u->movieId = 0;
    auto* skeleton = u->skeleton.get();
    if (!skeleton) return;
    if (name == "attack1") {
      u->ContinuedTimes = 0;
      u->bigAttackNum = 0;
      if (BattleFieldConfig::isBossHero(u->Id)) skeleton->setLocalZOrder(19);
      skeleton->stopAllActions();
      u->skeleton_walk_action = nullptr;
      if (u->movieStatus != "attack1" && !u->movieStatus.empty())
        skeleton->setMix(u->movieStatus, "attack1", 0.1);
      // From a walk, "stand" takes over track 0 and the attack goes on track 2; otherwise the
      // attack is on track 1. movieId keeps the number of the track used.
      if (u->movieStatus == "walk") {
        skeleton->addAnimation(0, "stand", false);
        skeleton->addAnimation(2, "attack1", false);
        u->movieId = 2;
      } else {
        skeleton->addAnimation(1, "attack1", false);
        u->movieId = 1;
      }
      u->stopAttack = 1;
      u->movieStatus = "attack1";
      // A unit frozen by someone else's big attack must run again, or its own would stand still.
      if (u->pause == 1) {
        skeleton->resume();
        u->pause = 0;
      }
      BattleFieldAttackHelper::createBigSkeleton(*u);
      watchBigAttack(side, index);
      return;
    }
    if (u->Id == 101100 && name == "attack2") skeleton->addAnimation(0, "stand", false);
    skeleton->addAnimation(1, name, false);
    u->movieStatus = name;
    return;
  }
  if (name == "die") return die(side, index);
  if (name == "back") return knockBack(side, index);
  if (has(name, "animation")) {
    auto* clip = dynamic_cast<eng::SkeletonNode*>(node);
    if (!clip) return;
    clip->setAnimation(0, name, u->Id == 101060);
    if ((u->Id == 101090 || u->Id == 104060) && has(name, "attack1"))
      for (int n = 0; n < 8; ++n) clip->addAnimation(0, name, false);
    if (u->Id == 104070 && has(name, "attack2") && u->skeleton) u->skeleton->setVisible(false);
  }
}

}  // namespace BattleFieldAttack
