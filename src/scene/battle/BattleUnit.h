// The records every battle module shares: the unit a stat block becomes on the field with the
// keys the battle keeps on it, the two unit lists, the start table and the grid.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/HeroPro.h"
#include "conf/Milli.h"
#include "lib/StageRecord.h"
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/node/Node.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"

// Battle kinds, as the start table's Type carries them.
namespace BattleType {
inline constexpr int Guide = -1, Raid = 1, Treasure = 2, HeroicRaid = 3, Arena = 4, FourBeast = 5,
                     TalismanRob = 6;
}

// A chest an enemy dropped; cleared once collected.
struct BattleChest {
  eng::Ptr<eng::Node> moveLayer, button;
  double move_x = 0, move_y = 0;
  int64_t Id = 0;
};

// A unit on the field: its stat block (HeroPro) and the run-time keys of the loop, the attacks,
// the effects and the head-up display.
struct BattleUnit : HeroPro {
  // loop (reset at every wave start)
  std::optional<int> movieId;
  int attackObj = 1;
  int nextAttack = 0;
  std::string movieStatus = "stand";
  int status = 0;  // 0 not engaged, 1 engaged, 5 hit-stop
  int distance = 0;
  bool DelayStatus = false;
  int stopAttack = 0;
  int pause = 0;
  int sufferStatus = 0;
  double startWalkTime = 0;
  std::optional<int> skeleton_width, skeleton_height;
  eng::Ptr<eng::Action> skeleton_walk_action, skeleton_walk_action_icon, nextAttackAction;

  // attacks and hits
  std::string oldmovieStatus;
  int attackId = 0;
  std::map<std::string, int> eventData;
  std::map<std::string, eng::Ptr<eng::Node>> newMovieTable;  // "k" or "k" + target index
  eng::Ptr<eng::Node> skeleton_animation;
  int ContinuedTimes = 0;
  int bigAttackNum = 0;
  int sufferAttackPhotoNum = 0, bigAttackPhotoNum = 0;
  eng::Ptr<eng::Node> layerColor;

  // status effects
  std::map<int, int64_t> skillStatus;  // code -> tag of the application that set it
  std::map<int, std::vector<conf::Milli>> HeroS_EffectE;
  std::map<int, int> StopSkillStatus;
  std::optional<int> MiaoShaNum, FuHuoNum;
  int64_t last_Effect = 0;
  std::optional<int64_t> suffer_hero_Id;

  // recorded rolls: six lists (damage factor, hit, status, instant kill, revive, crit)
  std::array<std::vector<int>, 6> randTable;
  std::map<int, int> pvpRandTimes;

  // placement
  int _site = 0;
  int skeleton_x = 0, skeleton_y = 0;
  eng::Ptr<eng::SkeletonNode> skeleton;
  eng::Ptr<eng::Sprite> blood_perBg;
  eng::Ptr<eng::ProgressTimer> blood_per;
  bool is_skeleton_reverse = false;
  eng::Ptr<eng::Node> sboss_icon;
  std::vector<std::optional<BattleChest>> ChestDown;

  // head-up display (own units)
  eng::Ptr<eng::Node> headBgSprite, headSprite, gasMovie, bloodMovie;

  bool alive() const { return blood > 0; }
  int quality() const { return Quality.value_or(1); }
};

using BattleUnitPtr = std::shared_ptr<BattleUnit>;

// HeroList: [1] own units (left, walking right), [2] enemies (right, mirrored); index from 1.
struct BattleHeroList {
  std::array<std::vector<BattleUnitPtr>, 2> sides;

  std::vector<BattleUnitPtr>& side(int s) { return sides[static_cast<size_t>(s == 2 ? 1 : 0)]; }
  const std::vector<BattleUnitPtr>& side(int s) const {
    return sides[static_cast<size_t>(s == 2 ? 1 : 0)];
  }
  // Null outside the list.
  BattleUnit* at(int s, int index) const {
    if (s != 1 && s != 2) return nullptr;
    const auto& list = side(s);
    if (index < 1 || static_cast<size_t>(index) > list.size()) return nullptr;
    return list[static_cast<size_t>(index) - 1].get();
  }
  int count(int s) const { return static_cast<int>(side(s).size()); }
};
using BattleHeroListPtr = std::shared_ptr<BattleHeroList>;

// What the mode screens hand in: own stat blocks, and the enemy side wave by wave.
struct BattleHeroLists {
  std::vector<HeroPro> own;
  std::vector<std::vector<HeroPro>> enemyWaves;
};

// The start table: one per battle, the same object through every wave.
struct BattleCtorTable {
  int Type = BattleType::Raid;
  int step = 1, all_step = 3;
  std::optional<int> Instance, Class;
  std::vector<int64_t> Team;
  // The chapter's own stage record, shared with the map and the pre-battle screen.
  Data::StageRecordPtr m_PointsData = std::make_shared<Data::StageRecord>();
  std::optional<int> autoAttack;
  std::optional<int> PvpStep;
  nlohmann::json PvpOuser, FabaoOuser;
  std::optional<int64_t> PvpUid, FabaoUid, FabaoPieceId;
  std::optional<int> FabaoTy;
  std::optional<int> pvpRecord;
  std::optional<int> pvpFailGo;  // 1: a resumed arena fight
};
using BattleCtorTablePtr = std::shared_ptr<BattleCtorTable>;

// A site of the grid: standing point and attack range.
struct BattleSite {
  int x = 0, y = 0, s = 0;
  friend bool operator==(const BattleSite&, const BattleSite&) = default;
};

// PointXY[side][row][site], all from 1.
struct BattleGrid {
  std::array<std::array<std::array<BattleSite, 5>, 3>, 2> sites{};

  BattleSite& at(int side, int row, int site) {
    return sites[static_cast<size_t>(side - 1)][static_cast<size_t>(row - 1)]
                [static_cast<size_t>(site - 1)];
  }
  const BattleSite& at(int side, int row, int site) const {
    return sites[static_cast<size_t>(side - 1)][static_cast<size_t>(row - 1)]
                [static_cast<size_t>(site - 1)];
  }
  static bool valid(int side, int row, int site) {
    return side >= 1 && side <= 2 && row >= 1 && row <= 3 && site >= 1 && site <= 5;
  }
};

// Wave -> enemy index -> item ids it drops as chests.
using BattleChestRate = std::map<int, std::map<int, std::vector<int64_t>>>;

// The loop set-up table handed to every battle module's setList at a wave start.
struct BattleSetupTable {
  // Shared by every module: the boss wave widens ranges as units are placed.
  std::shared_ptr<BattleGrid> PointXY = std::make_shared<BattleGrid>();
  int heroDiffSize = 80, beforeAfterSpace = 150;
  std::array<conf::Milli, 2> SpeedTable{};
  BattleChestRate m_chestRate;
  int gameEnd = 0;
  BattleCtorTablePtr ctorTable;
  eng::Ptr<eng::Node> uiLayer;
  std::shared_ptr<const BattleHeroLists> oldHeroList;
  eng::Ptr<eng::Node> Label_gold, Label_chest;
  int autoAttack = 0;
  int64_t m_Gold = 0;
  int m_Chest = 0;
};
