// Effect clips of attacks: the attack clip of an attacker (a projectile or a clip shown at the
// target), its start and end points, and the hit clip placed on a struck target.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/node/Node.h"
#include "engine/texture/SpriteFrame.h"
#include "scene/battle/BattleUnit.h"

namespace BattleFieldAttackMovie {

inline constexpr double kSkeletonScale = 1.1;  // hit clips

// What a clip folder holds: a skeleton, or frames (none: no clip).
struct ClipFolder {
  bool skeleton = false;
  std::vector<eng::Ptr<eng::SpriteFrame>> frames;
};

struct State {
  eng::Ptr<eng::Node> mLayer;
  BattleHeroListPtr HeroList;
  std::shared_ptr<BattleGrid> PointXY = std::make_shared<BattleGrid>();
  int heroDiffSize = 80, beforeAfterSpace = 150;
};
State& state();

// Clip folders are looked up once while the game runs under one root and search paths (the
// resources do not change under it), not at every battle or hit. A test that writes clip files
// into a folder already looked up forgets the lookups.
void forgetClipFolders();

void setList(const eng::Ptr<eng::Node>& layer, const BattleHeroListPtr& heroList,
             const BattleSetupTable& setup);

struct Clip {
  eng::Ptr<eng::Node> node;
  int marker = 0;  // 2 for a skeleton clip
};
// The hit clip number of the attacker's skill; none or not a number: 1.
int sufferStatusOf(int64_t attackerId, int skill);
// Seconds a frame of the hit clip with that number shows.
double sufferFrameTime(int status);
// The clip's folder, ending with "/": kind 2 the hit clip, else the attack clip.
std::string clipFolder(int64_t attackerId, int skill, int kind, std::optional<int> variant);

// kind 2: the hit clip of the attacker's skill; any other kind: its attack clip. variant: for an
// attack clip 2 is the "_2" stage; for a hit clip the variant number. Nothing without a clip.
std::optional<Clip> createAttactMovie(int side, int index, int skill, int kind, int targetSide,
                                      int targetIndex, std::optional<int> variant = std::nullopt);

eng::Vec2 newMovie_start_site(int side, int index, int skill, double x, double y, double w,
                              double h, double cw, double ch);

struct EndRecord {
  std::optional<int> x, y;  // absent for a target-only record
  BattleUnit* selectPro = nullptr;
  int live_val = 0;  // target side
  int live_key = 0;  // target index
};
struct EndPoints {
  std::map<int, EndRecord> records;  // by target index
  int last = 0;
  int first = 0;  // the first target in list order
};
// A target's end point for the attacker's clip: (tx, ty + floor(th / 4)) moved by the
// attacker's own rule; ax, aw the attacker's x and width, cw, ch the clip's size.
std::pair<int, int> endPointFor(int64_t attackerId, int side, int skill, int tx, int ty, int tw,
                                int th, int ax, int aw, double cw, double ch);
// The merge of the first target's end point to the middle of the first and the last targets.
void mergeEndPoints(int64_t attackerId, int side, int skill, EndPoints& points);

// End points of skill's clip over its current targets; nothing when the attacker is dead or
// there is no target or clip.
std::optional<EndPoints> AttactSize(int side, int index, int skill,
                                    std::optional<int> subIndex = std::nullopt);

// The tag of a hit clip (and of the statuses its attack applies): the five numbers' digits.
int64_t clipTag(int attackerSide, int attackerIndex, int targetSide, int targetIndex, int skill);
// Where a hit clip stands in the target skeleton's space; tw, th the target's size.
eng::Vec2 sufferSite(int64_t attackerId, int attackerSide, int skill, int status,
                     std::optional<int> variant, double tw, double th);
// Makes and places the attacker's hit clip on the target.
void createSufferMovie(int attackerSide, int attackerIndex, int targetSide, int targetIndex,
                       int skill, std::optional<int> variant = std::nullopt);

}  // namespace BattleFieldAttackMovie
