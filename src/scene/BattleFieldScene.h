// The battle's scene, one per wave: builds both sides' units from the start table and the
// stat blocks, places them on the grid, builds the head-up display and starts the loop.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/node/Scene.h"
#include "scene/battle/BattleUnit.h"

class BattleFieldScene : public eng::Layer {
 public:
  // Starts wave ctorTable->step: pushed over the running scene on wave 1, replacing it later.
  // resultSoFar: the own units as they stood at the end of the previous wave (none on wave 1).
  static eng::Ptr<BattleFieldScene> new_(const BattleCtorTablePtr& ctorTable,
                                         std::optional<std::vector<BattleUnitPtr>> resultSoFar,
                                         std::shared_ptr<const BattleHeroLists> oldHeroList);
  // A decided wave: its game-end state and the silver and chests the next wave shows.
  static void setGameEnd(int gameEnd, int64_t gold, int chests);

  // Values kept across the waves of one battle.
  struct Battle {
    int gameEnd = 0;  // 0 running, 1 won, 2 lost
    int64_t m_Gold = 0;
    int m_Chest = 0;
    BattleChestRate m_chestRate;
  };
  static Battle& battle();
  // Every battle module back to its start (a new run, or a test).
  static void resetBattle();

  static constexpr int kLayerTag = 1;
  static constexpr int kLayerZ = 2;
  static constexpr int kTimeOut = 90;
  // Toasts of the head-up display.
  static constexpr const char* kArenaAutoOnly = "竞技场中只允许自动战斗";
  static constexpr const char* kGuideNoLeave = "新手引导中禁止退出";

  BattleHeroListPtr HeroList = std::make_shared<BattleHeroList>();
  std::map<int64_t, BattleUnitPtr> HeroIdPro;
  std::shared_ptr<BattleGrid> PointXY = std::make_shared<BattleGrid>();
  int heroDiffSize = 80, beforeAfterSpace = 150;
  int TimeOut = kTimeOut;
  int gas = 1000;
  double Skeleton_scale = 1.1;
  int autoAttack = 0;
  eng::Ptr<eng::Node> uiLayer, TopLayer, Label_gold, Label_chest;
  eng::Ptr<eng::Node> timerLabel, pauseWindow;
  eng::Scene* mScene = nullptr;  // the engine scene that holds this layer
  BattleCtorTablePtr ctorTable;
  std::shared_ptr<const BattleHeroLists> oldHeroList;
  std::optional<std::vector<BattleUnitPtr>> gameResultData;
  BattleSetupTable setupTable;
  bool bossMode = false;

  // Head-up display (BattleFieldSceneHud.cpp).
  void createHud();
  void createHeads();
  void createAutoButton();
  void createTopBar();
  void timerTick();
  std::string timerText() const;
  void openPause();
  void closePause();
  void onAutoTouched();

 private:
  void buildOwnList();
  void buildEnemyList();
  void assignSites();
  void setUpUnits();
  void resetUnit(BattleUnit& unit, int side);
  void placeUnit(int side, int index);
};
