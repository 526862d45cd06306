// The player model: the client's copy of the account (currencies, levels, skill points, stage
// progress, bag, heroes, talismans and talisman pieces), kept in step with the server's records.
// Records are merged in place, so a screen holding a hero or bag record sees later updates.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/HeroData.h"
#include "common/PackageItem.h"
#include "common/TalismanData.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/scheduler/Scheduler.h"

class PlayerMgr {
 public:
  using Json = nlohmann::json;
  using Package = std::map<int, PackageItem>;
  using HeroMap = std::map<int, HeroData>;
  using TalismanMap = std::map<std::string, TalismanData>;

  static PlayerMgr& getInstance();
  static void destroyInstance();

  // ---- player record ----
  // Takes the scalar fields of a player record (a key it lacks keeps the value held). The skill
  // points and their countdown are not among them: see setSkillPointInfo.
  void setPlayerInfo(const Json& user);
  // Takes SkillPoint and SkillTime from a record as the server sent it, when it carries them.
  // A record applied locally (the stamina tick, a reward) carries neither and so leaves the
  // locally regenerated points alone.
  void setSkillPointInfo(const Json& record);
  struct InstanceProgress {
    int Chapter = 0;
    int Lv = 0;
  };
  InstanceProgress getMaxInstanceInfo(bool elite) const;
  void setMaxInstanceInfo(int chapter, int stage, bool elite);

  // ---- bag ----
  void initPackage();
  void resetPackage();
  // Entries {Id, c or Num}; the counts are stored as given.
  Package& setPackage(const Json& list);
  // None before the first setPackage.
  Package* getPackage();
  std::vector<const PackageItem*> getOwnItemArr() const;
  // The shared record, created from the catalogue when missing (also before the first
  // setPackage: the bag then starts empty).
  PackageItem& getPackageItem(int id);
  std::int64_t getItemNum(int id) const;
  void setPackageItemNum(int id, int n);
  void addPackageItemNum(int id, int n);
  void subPackageItemNum(int id, int n);
  void resetPackageItemNum(int id, int n);

  // ---- rewards ----
  void acquireReward(const Json& list);
  void acquireItem(const Json& entry);
  void acquireHero(const Json& entry);
  void acquireHero2Soul(const Json& entry);
  void addReward(const Json& list);

  // ---- heroes ----
  void initHeroList();
  HeroMap& setHeroList(const Json& list);
  void setHeroData(const Json& record);
  HeroMap& addHero(const Json& record);
  // Merges the given fields (Lv, Exp, Site, CurSoulNum, Capacity) without recomputing.
  void setHeroDataDetail(const Json& fields);
  HeroData* getHeroData(int id);
  const HeroData* getHeroData(int id) const;
  // Every open hero, owned or not (empty before the first setHeroList).
  HeroMap& getHeroList();
  std::map<int, HeroData*> getOwnHeroList();
  std::vector<HeroData*> getOwnHeroArray();
  std::vector<int> getOwnHeroIdList();
  void addHeroSoul(int heroId, int n);
  void heroSort();
  // Nothing for a record that is not an object or names no hero id.
  std::optional<HeroData> parseHeroData(const Json& record);
  static void mergeRecord(HeroData* stored, const HeroData* fresh);

  // ---- talismans and their pieces ----
  void setFaBaos(const Json& faBaos);
  TalismanMap& setTalismanList(const Json& list);
  TalismanData* setTalismanData(const Json& record);
  TalismanData* getTalismanInfo(const std::string& uk);
  void removeTalisman(const std::string& uk);
  TalismanMap& getTalismanList();
  std::vector<TalismanData*> getTalismanArr();
  void setTalismanPieces(const Json& list);
  std::vector<const PackageItem*> getTalismanPieces() const;
  int getTalismanPieceNum(int pieceId) const;
  void addTalismanPieceNum(int pieceId, std::optional<int> n);
  void subTalismanPieceNum(int pieceId, int n);
  static TalismanData parseTalismanData(const Json& record);

  // ---- skill points ----
  // One second of regeneration: +1 every 600 s below 10 points.
  void refreshSkillPoint();

  std::int64_t m_exp = 0;
  int m_lv = 0;
  int m_VIPLv = 0;
  std::int64_t m_totalRecharge = 0;
  std::int64_t m_silver = 0;
  std::int64_t m_gold = 0;
  int m_skillPoint = 0;
  int m_skillRestoreTime = 0;
  int m_skillCost = 0;
  int m_maxChapter = 0, m_maxLevel = 0;
  int m_maxHChapter = 0, m_maxHLevel = 0;
  std::optional<std::int64_t> m_UId;
  std::optional<Package> m_package;
  std::optional<HeroMap> m_heroList;
  std::optional<TalismanMap> m_talismanList;
  std::optional<std::map<int, PackageItem>> m_talismanPieces;
  eng::Ptr<eng::Node> m_scheduleNode;
  eng::TimerId m_scheduleEntryID = 0;

  PlayerMgr() = default;
  ~PlayerMgr();
  PlayerMgr(const PlayerMgr&) = delete;
  PlayerMgr& operator=(const PlayerMgr&) = delete;

 private:
  void startTimer();
  HeroMap& heroMap();
  // The bag's count of the hero's souls; 0 before the bag is set.
  int soulsInBag(int heroId) const;

  HeroMap m_noHeroes;
  TalismanMap m_noTalismans;
  eng::Director* m_timerDirector = nullptr;
};
