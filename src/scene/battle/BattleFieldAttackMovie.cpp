// Effect clips: the clip folders (frame sequences or skeletons), their run modes, the start and
// end points of attack clips over the skill's current targets, and hit clips on the target.
#include "scene/battle/BattleFieldAttackMovie.h"

#include <algorithm>
#include <cmath>

#include "conf/HeroS.h"
#include "conf/monsterS.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Sprite.h"
#include "engine/texture/TextureCache.h"
#include "scene/battle/BattleFieldAttackHelper.h"
#include "scene/battle/BattleFieldConfig.h"

namespace BattleFieldAttackMovie {

// The one State shared by the functions here, created on the first call and kept for the life of
// the program.
State& state() {
  static State s;
  return s;
}

// Has to run before clips are asked for: until HeroList is set, unit lookups give null and the
// clip functions return nothing.
void setList(const eng::Ptr<eng::Node>& layer, const BattleHeroListPtr& heroList,
             const BattleSetupTable& setup) {
  State& s = state();
  s.mLayer = layer;
  s.HeroList = heroList;
  s.PointXY = setup.PointXY;
  s.heroDiffSize = setup.heroDiffSize;
  s.beforeAfterSpace = setup.beforeAfterSpace;
}

namespace {

constexpr int kMaxFrames = 100;
constexpr double kFrameTime = 0.04;

bool exists(const std::string& path) {
  auto* d = eng::Director::getInstance();
  return d && d->fileUtils().isFileExist(path);
}

// What the clip folders hold, under the lookup context it was found in.
struct FolderTable {
  std::string context;
  std::map<std::string, ClipFolder> folders;  // by path
  std::map<int, bool> secondHitClips;         // whether the second hit set has the number
};

// The cached answers hold for one lookup context, since the same path may resolve to another file
// under a different one. When the context changes, both maps are replaced together, which also
// ends references handed out by folderOf.
FolderTable& folderTable() {
  static FolderTable table;
  auto* d = eng::Director::getInstance();
  if (!d) return table;
  const std::string& context = d->fileUtils().lookupContext();
  if (table.context != context) table = {context, {}, {}};
  return table;
}

// A folder's clip: a skeleton when both its files are there, else the frames "1.png", "2.png"
// ... up to the first gap, each at the size of the first.
const ClipFolder& folderOf(const std::string& folder) {
  auto& known = folderTable().folders;
  auto it = known.find(folder);
  if (it != known.end()) return it->second;
  ClipFolder out;
  out.skeleton = exists(folder + "skeleton.json") && exists(folder + "skeleton.atlas");
  // Frames are loaded only for a folder without a skeleton, so a skeleton clip has an empty frame
  // list.
  if (!out.skeleton) {
    eng::Size first;
    for (int k = 1; k <= kMaxFrames; ++k) {
      const std::string path = folder + std::to_string(k) + ".png";
      if (!exists(path)) break;
      auto texture = eng::TextureCache::getInstance().addImage(path);
      if (!texture) break;
      const eng::Rect whole(0, 0, texture->width(), texture->height());
      // The first frame's size is passed as the original size of all frames, so createAttactMovie
      // can read the clip's size from the front frame.
      if (k == 1) first = whole.size;
      out.frames.push_back(eng::SpriteFrame::create(texture, whole, false, {}, first));
    }
  }
  // A folder with neither skeleton nor frames is stored as well, so a missing clip does not cause
  // new file checks on each hit.
  return known.emplace(folder, std::move(out)).first->second;
}

// The second set of hit clips replaces the first where it has the number.
bool hasSecondHitClip(int status) {
  // Only the presence of "1.png" is tested, and a negative answer is remembered too.
  auto& known = folderTable().secondHitClips;
  auto it = known.find(status);
  if (it == known.end())
    it = known.emplace(status, exists("res/battle/suffer_attack2/" + std::to_string(status) + "/1.png")).first;
  return it->second;
}

BattleUnit* unitAt(int side, int index) {
  const auto& list = state().HeroList;
  return list ? list->at(side, index) : nullptr;
}

// These unit and skill pairs take their hit clip from the unit's own act folder instead of the
// folders shared by status number.
bool ownHitClip(int64_t id, int skill) {
  if (id == 101095 || id == 101085 || id == 101075 || id == 105160) return skill == 2 || skill == 3;
  return (id == 104070 && skill == 1) || (id == 105130 && skill == 2);
}

bool cycles(int status) {
  const auto& c = BattleFieldConfig::SufferStatusIsCycle;
  return std::find(c.begin(), c.end(), status) != c.end();
}

eng::Ptr<eng::FiniteTimeAction> play(const ClipFolder& f, double frameTime) {
  return eng::Animate::create(eng::Animation::create(f.frames, frameTime));
}

}  // namespace

// Drops the remembered answers so that the next request looks at the files again. References
// obtained from folderOf must not be used after this.
void forgetClipFolders() {
  FolderTable& table = folderTable();
  table.folders.clear();
  table.secondHitClips.clear();
}

// Seconds per frame; a status without an entry uses 0.04.
double sufferFrameTime(int status) {
  const auto& table = BattleFieldConfig::SufferStatusDelayTime();
  auto it = table.find(status);
  return it == table.end() ? kFrameTime : it->second.toDouble();
}

// The hero table is asked first and the monster table only when it has no record. A missing record
// or an unset SufferStatus both end as status 1.
int sufferStatusOf(int64_t id, int skill) {
  if (const auto* h = conf::HeroS::attack(static_cast<int>(id), skill)) return h->SufferStatus.value_or(1);
  if (const auto* m = conf::monsterS::record(static_cast<int>(id), skill)) return m->SufferStatus.value_or(1);
  return 1;
}

// For id 101095 and skill 3, kind 1 with variant 2 gives "res/battle/act/101095_3_2/". Kind 2
// without a variant gives the same folder, as 2 is the default there. Variant 0 with kind 2 forces
// the shared folder of the status.
std::string clipFolder(int64_t id, int skill, int kind, std::optional<int> variant) {
  const std::string unit = std::to_string(id) + "_" + std::to_string(skill);
  if (kind != 2) return "res/battle/act/" + unit + (variant == 2 ? "_2" : "") + "/";
  if (ownHitClip(id, skill) && variant != 0)
    return "res/battle/act/" + unit + "_" + std::to_string(variant.value_or(2)) + "/";
  const int status = sufferStatusOf(id, skill);
  return (hasSecondHitClip(status) ? "res/battle/suffer_attack2/" : "res/battle/suffer_attack/") +
         std::to_string(status) + "/";
}

std::optional<Clip> createAttactMovie(int side, int index, int skill, int kind, int, int,
                                      std::optional<int> variant) {
  // The unit here is the attacker, also for kind 2, so hit clips and their frame counts belong to
  // the one who strikes.
  BattleUnit* u = unitAt(side, index);
  if (!u) return std::nullopt;
  const int64_t id = u->Id;
  const ClipFolder& files = folderOf(clipFolder(id, skill, kind, variant));
  if (files.skeleton) {
    // Only a skeleton clip requires a living attacker; a frame clip is still made after its death.
    // The skeleton is returned without a position or animation set here, which createSufferMovie
    // does for hit clips.
    if (u->blood <= 0) return std::nullopt;
    auto node = eng::SkeletonNode::createFromFolder(clipFolder(id, skill, kind, variant), 1);
    return Clip{node, 2};
  }
  if (files.frames.empty()) return std::nullopt;
  // The sprite starts on the last frame. That is the picture seen in the fade branch, which plays
  // no frames.
  auto sprite = eng::Sprite::createWithSpriteFrame(files.frames.back());
  const int frames = static_cast<int>(files.frames.size());
  if (kind == 2) {
    const int status = sufferStatusOf(id, skill);
    const double frameTime = sufferFrameTime(status);
    // The order of these branches matters: the unit's own loop comes before the rules by status,
    // and the final branch plays once and removes itself. The looping ones stay until something
    // else removes them.
    if (id == 101095 && skill == 3 && variant != 3) {
      sprite->runAction(eng::RepeatForever::create(play(files, frameTime)));
    } else if (status == 11) {
      // The pause is inside the loop, so one second passes before each run of the frames, the
      // first included.
      sprite->runAction(eng::RepeatForever::create(
          eng::Sequence::create({eng::DelayTime::create(1), play(files, frameTime)})));
    } else if (cycles(status)) {
      sprite->runAction(eng::RepeatForever::create(play(files, frameTime)));
    } else if ((status == 1 || status == 21) && !variant) {
      // A faded clip stays invisible until replaced; it goes once faded.
      sprite->runAction(eng::Sequence::create({eng::FadeOut::create(0.3), eng::RemoveSelf::create()}));
    } else {
      sprite->runAction(eng::Sequence::create({play(files, frameTime), eng::RemoveSelf::create()}));
    }
    u->sufferAttackPhotoNum = frames;
    sprite->setAnchorPoint({0.5, 0});
    sprite->setPosition(0, 0);
    return Clip{sprite, 0};
  }
  // These clips play once and stay on their last frame, as no removal follows; the others loop.
  // Either way the owner has to take the node away.
  if (id == 103020 || (id == 101080 && skill == 2))
    sprite->runAction(play(files, kFrameTime));
  else
    sprite->runAction(eng::RepeatForever::create(play(files, kFrameTime)));
  u->bigAttackPhotoNum = frames;
  const eng::Size size = files.frames.front()->getOriginalSize();
  eng::Vec2 at(u->skeleton_x, u->skeleton_y);
  // The skeleton's current position wins over the stored coordinates, so the clip starts where the
  // unit stands now.
  if (u->skeleton) at = u->skeleton->getPosition();
  // With the anchor in the lower left corner, the position is the clip's corner. That is why
  // newMovie_start_site subtracts half the clip height.
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition(newMovie_start_site(side, index, skill, at.x, at.y,
                                          std::floor(u->skeleton_width.value_or(0)),
                                          std::floor(u->skeleton_height.value_or(0)), size.width,
                                          size.height));
  const bool mirrored = u->skeleton && u->skeleton->getScaleX() == -1;
  if (mirrored || id == 150341) sprite->setScaleX(-1);
  return Clip{sprite, 0};
}

// For side 1 with x 100, y 200, w 80, h 120 and a clip height of 60, the start is x 140 and y 200
// + 30 - 30 = 200. Side 2 would start at x 60.
eng::Vec2 newMovie_start_site(int side, int index, int, double x, double y, double w, double h,
                              double, double ch) {
  const BattleUnit* u = state().HeroList ? state().HeroList->at(side, index) : nullptr;
  const int64_t id = u ? u->Id : 0;
  // A quarter up the body, the clip centred on that height, at the front edge.
  double sx = side == 1 ? x + w / 2 : x - w / 2;
  double sy = y + h / 4 - ch / 2;
  if (id == 101020) {
    sx = x;
  } else if (id == 150341) {
    sx = x - w;
    sy = y + h / 3;
  } else if (id == 103020 && side == 2) {
    sx = x;
    sy = y - h;
  } else if (id == 150621 || id == 150630) {
    // This shifts the front edge already computed, so side 1 ends at x - w / 2, the opposite edge
    // of the body.
    sx -= w;
  }
  return {sx, sy};
}

// Starts from the target's x and a quarter of its height above its y, then adjusts by unit and
// skill. The first matching branch is final. Ids without a branch keep the starting point.
std::pair<int, int> endPointFor(int64_t id, int side, int skill, int tx, int ty, int tw, int th,
                                int ax, int aw, double cw, double ch) {
  auto fl = [](double v) { return static_cast<int>(std::floor(v)); };
  // For an attacker on side 1 this is -1, so 101085 with skill 2 and a target at x 600 ends at
  // 520; from side 2 it ends at 680.
  const int toward = side == 1 ? -1 : 1;  // toward the attacker, from the target
  int x = tx, y = ty + th / 4;
  // Measured from the clip's height, not the target's: ty 200 and a clip height of 80 give 180.
  const int quarterUp = fl(ty - ch / 4);
  if (id == 103020) {
    x = side == 1 ? fl(x - cw / 2) : fl(x + cw / 2);
    y = ty - th / 2 + 100;
  } else if (id == 102025) {
    x = side == 1 ? fl(x - cw) : fl(x + cw);
  } else if (id == 101080 && skill == 2) {
    x = side == 1 ? fl(x - cw / 3) : fl(x + cw);
    y = quarterUp;
  } else if (id == 150521 && skill == 0) {
    y = quarterUp;
  } else if (id == 101040 && skill == 1) {
    x = ax + aw;
  } else if (id == 101040 && skill == 0) {
    x -= tw;
  } else if (id == 103025 && skill == 1) {
    x += 100 * toward;
    y = quarterUp;
  } else if (id == 101085 && skill == 2) {
    x += 80 * toward;
    y = quarterUp;
  } else if (id == 101075 && skill == 1) {
    // Skill 1 must be tested before the general 101075 branch, which would otherwise take it and
    // move x as well.
    y = quarterUp;
  } else if (id == 101075) {
    x = side == 1 ? fl(x - cw / 2) : fl(x + cw / 2);
    if (skill == 3) y -= 20;
  } else if (id == 101095 && skill == 2) {
    x += 50 * toward;
  } else if (id == 104070 && skill == 2) {
    x += 70 * toward;
    y -= 30;
  } else if (id == 104070 && skill == 1) {
    y -= 30;
  } else if (id == 105130 && skill == 3) {
    x += side == 1 ? 200 : -200;
    y -= 100;
  }
  return {x, y};
}

// Turns several end points into one for skills that show a single clip over the whole group. Only
// the first record is changed; the others keep their own points.
void mergeEndPoints(int64_t id, int side, int skill, EndPoints& points) {
  const bool merged = ((id == 102020 || id == 101080) && skill == 3) ||
                      ((id == 104060 || id == 101060 || id == 101090 || id == 101095 ||
                        id == 101100 || id == 103020) && skill == 1);
  auto found = points.records.find(points.first);
  // The first target may have no record, because AttactSize skips units it cannot find; then
  // nothing is adjusted.
  if (found == points.records.end()) return;
  auto& first = found->second;
  if (merged && points.records.size() >= 2) {
    const auto& last = points.records.at(points.last);
    if (first.x && first.y && last.x && last.y) {
      const int fx = *first.x, lx = *last.x;
      // Both forms give the midpoint: 400 and 600 become 500 for either side. For y, 100 and 250
      // become 175, while 104060 uses 30 below the lower value, here 70.
      first.x = side == 1 ? fx + (lx - fx) / 2 : fx - (fx - lx) / 2;
      const int lo = std::min(*first.y, *last.y), hi = std::max(*first.y, *last.y);
      first.y = id == 104060 ? lo - 30 : lo + (hi - lo) / 2;
    }
  }
  // Runs after the merge, so it moves the midpoint when there are several targets and the plain
  // end point when there is one. A midpoint of 500 becomes 350 for side 1.
  if (id == 101095 && skill == 1 && first.x && first.y) {
    first.x = *first.x + (side == 1 ? -150 : 150);
    first.y = *first.y - 50;
  }
}

std::optional<EndPoints> AttactSize(int side, int index, int skill, std::optional<int> subIndex) {
  const State& s = state();
  BattleUnit* attacker = s.HeroList ? s.HeroList->at(side, index) : nullptr;
  if (!attacker || attacker->blood <= 0) return std::nullopt;
  // The aim is worked out again with the skill forced, so the rotation plays no part. A range that
  // involves a random draw may choose other targets on each call.
  auto aim = BattleFieldAttackHelper::HeroAttackSite(side, index, skill);
  if (aim.targets.empty()) return std::nullopt;
  // Skill 3 with subIndex 2 looks up "32", without one "3"; whoever stores clips in newMovieTable
  // has to use the same keys.
  std::string key = std::to_string(skill) + (subIndex ? std::to_string(*subIndex) : "");
  auto clip = attacker->newMovieTable.find(key);
  EndPoints out;
  if (clip == attacker->newMovieTable.end() || !clip->second) {
    // These two units get records even without a clip, but with empty coordinates and a null
    // target. Callers must check both before using them. Other units get no result.
    if (attacker->Id != 103025 && attacker->Id != 101095) return std::nullopt;
    for (int t : aim.targets) out.records[t] = {std::nullopt, std::nullopt, nullptr, aim.side, t};
    out.last = aim.targets.back();
    return out;
  }
  const eng::Size clipSize = clip->second->getContentSize();
  for (int t : aim.targets) {
    BattleUnit* target = s.HeroList->at(aim.side, t);
    if (!target) continue;
    auto [x, y] = endPointFor(attacker->Id, side, skill, target->skeleton_x, target->skeleton_y,
                              target->skeleton_width.value_or(0), target->skeleton_height.value_or(0),
                              attacker->skeleton_x, attacker->skeleton_width.value_or(0),
                              clipSize.width, clipSize.height);
    out.records[t] = {x, y, target, aim.side, t};
  }
  out.last = aim.targets.back();
  out.first = aim.targets.front();
  mergeEndPoints(attacker->Id, side, skill, out);
  return out;
}

// The numbers are joined as text: attacker 1, 2 on target 2, 3 with skill 1 gives 12231.
int64_t clipTag(int attackerSide, int attackerIndex, int targetSide, int targetIndex, int skill) {
  return std::stoll(std::to_string(attackerSide) + std::to_string(attackerIndex) +
                    std::to_string(targetSide) + std::to_string(targetIndex) + std::to_string(skill));
}

// The result is an offset within the target's skeleton, not a place on the field. For side 1 and a
// target width of 100, x starts at -20; status 14 then gives x 0 and y 20.
eng::Vec2 sufferSite(int64_t attackerId, int attackerSide, int skill, int status,
                     std::optional<int> variant, double tw, double th) {
  const double pm = attackerSide == 1 ? 1 : -1;
  double x = -pm * std::floor(tw / 5), y = 0;
  switch (status) {
    // Cases that assign with = discard the starting offset, while += and -= build on it.
    case 3: x = 0; break;
    case 4: y -= th / 1.5; break;
    case 15: x = 0; y += th; break;
    case 10: x = 0; y = th / 3; break;
    case 11: x = 0; y = -th / 3; break;
    case 14: x += pm * 20; y += 20; break;
    case 19: x += pm * 30; break;
    case 16: x += pm * tw / 2; y -= th / 2; break;
    case 17: x += pm * tw / 4; y += 5 * th / 4; break;
    case 18: x += pm * tw / 4; y -= th; break;
    case 6: x += pm * tw / 4; y += th; break;
    default: break;
  }
  const auto& sites = BattleFieldConfig::SufferStatusSite();
  // The configured offset is added on top of the case above, with x mirrored for side 2.
  if (auto it = sites.find(status); it != sites.end()) {
    x += pm * it->second.x;
    y += it->second.y;
  }
  // An absent variant also compares unequal to 0, so only an explicit 0 skips these shifts. This
  // matches clipFolder, where 0 selects the shared clip.
  if (variant != 0) {
    if (attackerId == 101095 && skill == 3) {
      x += pm * 20;
      // This tests whether a variant was given, not its number: 130 with one, 30 without.
      y -= variant ? 130 : 30;
    } else if (attackerId == 101085 && skill == 2) {
      y -= 50;
    } else if (attackerId == 101075 && skill == 3) {
      y -= 100;
    } else if (attackerId == 101075 && skill == 2) {
      y -= 20;
    } else if (attackerId == 104070 && skill == 1) {
      x += pm * 20;
    } else if (attackerId == 105130 && skill == 2) {
      y -= 100;
    }
  }
  return {x, y};
}

void createSufferMovie(int attackerSide, int attackerIndex, int targetSide, int targetIndex,
                       int skill, std::optional<int> variant) {
  BattleUnit* attacker = unitAt(attackerSide, attackerIndex);
  BattleUnit* target = unitAt(targetSide, targetIndex);
  // The skeleton is required because the clip becomes its child and follows its movement.
  if (!attacker || !target || !target->skeleton) return;
  auto clip = createAttactMovie(attackerSide, attackerIndex, skill, 2, targetSide, targetIndex,
                                variant);
  if (!clip) return;
  const int64_t id = attacker->Id;
  const int status = sufferStatusOf(id, skill);
  eng::Vec2 at = sufferSite(id, attackerSide, skill, status, variant,
                            target->skeleton_width.value_or(0), target->skeleton_height.value_or(0));
  // The blinking runs beside the frame action that createAttactMovie has already started on the
  // node.
  if (status == 106)
    clip->node->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::FadeOut::create(0.5), eng::FadeIn::create(0.5)})));
  // Only skeleton clips pass this cast. The animation loops except for 105160 and 105130, where it
  // plays once.
  if (auto* skeleton = dynamic_cast<eng::SkeletonNode*>(clip->node.get()))
    skeleton->setAnimation(0, "animation", !(id == 105160 || id == 105130));
  clip->node->setPosition(at);
  clip->node->setScale(kSkeletonScale);
  // One hit clip per attacker, target and skill stands on a unit.
  const int tag = static_cast<int>(clipTag(attackerSide, attackerIndex, targetSide, targetIndex, skill));
  // The old clip must go before the new one is added under the same tag, or repeated hits would
  // pile up on the unit.
  target->skeleton->removeChildByTag(tag);
  target->skeleton->addChild(clip->node, 0, tag);
}

}  // namespace BattleFieldAttackMovie
