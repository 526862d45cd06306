// The pre-battle screen of every battle kind: the stage detail (enemies, drops, stars, elite
// attempts, sweeps), the line-up, and the start request that hands both sides to the battle.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/BattleOrder.h"
#include "common/HeroPro.h"
#include "engine/node/Scene.h"
#include "engine/sprite/Sprite.h"
#include "lib/StageRecord.h"
#include "scene/battle/BattleUnit.h"

class PointsLayer : public eng::Layer {
 public:
  // Elite attempts per stage per day.
  static constexpr int allAttackNum = 3;
  static constexpr int kDetailZ = 0;
  static constexpr int kLineUpZ = 11;
  static constexpr int kWindowZ = 5;
  static constexpr int kSweepScroll = 200300;
  static constexpr int kIngots = 299998;
  static constexpr int kBigSweep = 10;

  // Opens the screen of a battle kind (1 campaign, 2 treasure, 3 elite, 4 arena, 5 four beasts,
  // 6 robbing): the stage detail, or the line-up for kinds 4 and 6 and mode 2. Replaces the
  // screen open before and becomes Data::mLayer.
  static eng::Ptr<PointsLayer> new_(int kind, const nlohmann::json& data = nullptr, int chapter = 0,
                                    int stage = 0, std::optional<int> defence = std::nullopt,
                                    std::optional<int> mode = std::nullopt);
  // The open pre-battle screen (Data::mLayer), or null.
  static PointsLayer* current();

  // ---- the stage detail ----
  static void removeLayer();
  static eng::Node* getuiLayer();
  // "Image_star2_1" to "_3" up to stars (none when missing).
  static void updateStar(std::optional<int> stars);
  // "Label_day_last_times": attempts left, 3 − LastTimes, "/3".
  static void updateLastTimes();
  // The star row and the sweep panel.
  static void updateRaidsTimes();
  // The sweep result window of a reply of command 19.
  static void createRaidsResult(const nlohmann::json& reply);
  // Empties the cache of computed stat blocks, so the next line-up recomputes them.
  static void resetHeroDataTable();
  static std::map<int64_t, HeroPro>& heroDataTable();

  // ---- the line-up ----
  void createHeroHome();
  // Tab 0 all heroes, 1-3 one position.
  void createSelectHero(int tab = 0);
  // Adds the hero to the line-up or takes it out.
  void createSortHero(int64_t heroId);
  void createSortSiteHero(const std::vector<int64_t>& lineUp);
  // The line-up: hero ids, site 1 first. It outlives the screen and the battle.
  static std::vector<int64_t>& getQueue();
  // The line-up with the hero put where the battle order places it.
  static std::vector<int64_t> insertHero(const std::vector<int64_t>& lineUp, int64_t heroId);
  // Where a member of key n goes in a line-up of these members (0 first): scanned from the last
  // member, it goes after the last one of its place before it in battle order.
  static size_t insertAt(const std::vector<BattleOrder::Key>& members, const BattleOrder::Key& n);
  // Sites open at a player level: 3 below 4, 4 below 8, else 5.
  static int sitesAt(int64_t level);

  // ---- the battle start ----
  void createLineUp();
  void createSendData(const nlohmann::json& reply);
  // Arena: step 1 a challenge (reply of 32), 2 a replay of a record list entry, 3 a resumed
  // fight with the own records given. Steps 2 and 3 need no open screen.
  static void createPvpSendData(int step = 1, const nlohmann::json& own = nullptr,
                                const nlohmann::json& record = nullptr);
  void createFabaoSendData(int step = 1);
  static std::vector<HeroPro> heroSort(std::vector<HeroPro> list);
  // The hero lists handed to the battle: own stat blocks and the enemy waves.
  static std::shared_ptr<BattleHeroLists>& HeroList();

  int kind() const { return m_kind; }
  int chapter() const { return m_chapter; }
  int stage() const { return m_stage; }
  std::optional<int> mode() const { return m_mode; }
  const Data::StageRecordPtr& points() const { return m_PointsData; }
  int siteCount() const { return m_siteCount; }
  const std::vector<int64_t>& shownHeroes() const { return m_shownHeroes; }
  // The enemy preview's units {Id, Quality, Lv, IsBoss}, slot 1 first.
  const std::vector<nlohmann::json>& preview() const { return m_preview; }

  eng::Ptr<eng::Node> uiLayer;   // stage detail
  eng::Ptr<eng::Node> uiLayer2;  // line-up
  eng::Ptr<eng::Node> ListView;  // hero list
  nlohmann::json data;           // arena or rob data
  eng::Ptr<eng::Node> GuideSprite;

 private:
  void createHome();
  void createEnemyPreview();
  void createDropPreview();
  void drawRaidsPanel();
  void sweep(int count);
  void showDetailWindow(eng::Node* at, bool heroWindow, const nlohmann::json& info, int kind, int z,
                        bool centre);
  void hideDetailWindow();
  void closeLineUp();
  void drawSites();
  void sendStageStart();
  static const char* kindName(int kind);

  int m_kind = 1;
  int m_chapter = 0;
  int m_stage = 0;
  std::optional<int> m_defence;
  std::optional<int> m_mode;
  Data::StageRecordPtr m_PointsData;
  int m_siteCount = 3;
  bool m_payWithScrolls = true;
  std::vector<int64_t> m_shownHeroes;
  std::vector<nlohmann::json> m_preview;  // units of the enemy preview, slot 1 first
  eng::Ptr<eng::Sprite> m_background;
  eng::Ptr<eng::Node> m_detailWindow;
  eng::Ptr<eng::Node> m_raidsResult;
};
