// The one global store of login data, the player record, tutorial record, red-dot flags,
// chapter lists and arena data; its setters apply the rules on exp, level, stamina and chapters.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/ToolFuncs/CardInfo.h"
#include "lib/DataHelper.h"
#include "lib/StageRecord.h"
#include "engine/base/Ref.h"
#include "engine/node/Scene.h"

namespace eng {
class Director;
}

namespace Data {

// The hero sort helper, reached as Data::DataHelper.
namespace DataHelper = ::DataHelper;

// Game status.
inline constexpr int kStatusEntry = 0;
inline constexpr int kStatusStart = 1;
inline constexpr int kStatusLogin = 2;
inline constexpr int kStatusLoading = 3;
inline constexpr int kStatusHub = 4;

// Seconds per stamina point; the countdown restarts here.
inline constexpr int kPowerSeconds = 360;

// The red-dot flags (1 shows the dot).
struct StateFlags {
  int GTaskState = 0;
  int DTaskState = 0;
  int QdState = 0;
  int ZMState = 0;
  int MailState = 0;
  int DTFDState = 0;
  int DFTState = 0;
  int GNewsState = 0;
  int ActState = 0;
  int FourBeastState = 0;
  int EquipState = 0;
};

// One chapter of a family as command 8 describes it.
struct ChapterRecord {
  std::vector<StageRecordPtr> Detail;  // stage 1 first, never null
  nlohmann::json LastTimes;                         // family 2: attempts left in the chapter
  nlohmann::json Open;
  std::string Name;
  int InstanceLen = 0;
};

// Chapter families: 1 normal, 2 treasure dungeon, 3 elite, 4 unused, 5 four beasts.
inline constexpr int kFamilies = 5;
using ChapterList = std::map<int, ChapterRecord>;  // by chapter number

// ---- fields ----
extern int ServerId;
extern std::string Version;
extern std::string Tocken;
extern std::string Device;
extern std::string Mac;
extern int status;
extern int MaxAllIns;
extern eng::Ptr<eng::Scene> mScene;
extern eng::Ptr<eng::Node> mLayer;
extern nlohmann::json GuideList;
extern nlohmann::json LoadLoginList;
extern nlohmann::json sdkList;
extern nlohmann::json startList;
extern nlohmann::json userList;
extern nlohmann::json ServerList;
extern nlohmann::json HeroList;
extern nlohmann::json PlayHeroList;
extern nlohmann::json EPlayHeroList;
// AllPointsList[family - 1][chapter].
extern std::array<ChapterList, kFamilies> AllPointsList;
extern nlohmann::json GoPointsList;
extern nlohmann::json PvpList;
extern nlohmann::json PvpHeroList;
extern nlohmann::json PvpShopList;
extern nlohmann::json PvpStartList;
extern StateFlags State;
extern nlohmann::json mailboxList;
extern eng::Ptr<eng::Node> TalismanRobLayer;

// The chapters of a family (1 to 5).
ChapterList& pointsOf(int family);
// Stage s (from 1) of a held chapter of a family, or null.
StageRecordPtr stageOf(int family, int chapter, int stage);

// ---- typed reads of the player record ----
bool userHas(const char* key);
// A whole number of userList; fallback when absent or not a number.
int64_t userInt(const char* key, int64_t fallback = 0);
// The tutorial record's last checkpoint; absent without a record or a whole-number Done.
std::optional<int64_t> guideDone();

// ---- setters ----
void setUserList(const nlohmann::json& record);
// Fills Id from b and Num from c in the caller's record when absent, then applies the gain.
void setMoneyDetailById(nlohmann::json& item);
void setLoadLogin(const nlohmann::json& reply);
void setServerList(const nlohmann::json& list);
void setSdkList(const nlohmann::json& record);
void setGuide(const nlohmann::json& record);
void setState(const nlohmann::json& record);
void setPointsList(int family, const nlohmann::json& reply);
void setPvpStartList(const nlohmann::json& reply);
// A server record in its stored form (n -> Name, ip -> Ip, ...).
nlohmann::json storeServerRecord(const nlohmann::json& wire);

// ---- the two login commands ----
void sendLoginHttp();
// mode 2: token renewal.
void sendGameHttp(int mode = 0);

// ---- the one-second tick ----
void UpdateCountDown();
void UpdateVipDown();

// Loads the module: the initial values and the one-second tick (never paused).
void load(eng::Director& director);
// The account teardown: back to the logged-out state.
void destroyInstance();

}  // namespace Data
