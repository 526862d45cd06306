// The screens that the lower layers open or redraw, as functions each screen registers at
// start-up under a typed key, so that common/, lib/ and socket/ include no screen.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/DataParser.h"
#include "common/HeroPro.h"
#include "engine/base/Ref.h"
#include "engine/node/Node.h"

namespace Openers {

// A key names one opener and fixes its signature.
template <class Sig>
struct Key {
  const char* name;
};

void store(std::string_view name, std::any fn);
const std::any* find(std::string_view name);
// Logs once per name that a screen was asked for and none is registered.
void reportMissing(std::string_view name);
bool has(std::string_view name);

template <class R, class... A>
void set(Key<R(A...)> key, std::function<R(A...)> fn) {
  store(key.name, std::any(std::move(fn)));
}

// Runs the opener; without one it logs and gives a default value.
template <class R, class... A, class... Given>
R call(Key<R(A...)> key, Given&&... args) {
  const std::any* held = find(key.name);
  const auto* fn = held ? std::any_cast<std::function<R(A...)>>(held) : nullptr;
  if (!fn || !*fn) {
    reportMissing(key.name);
    if constexpr (std::is_void_v<R>) return;
    else return R{};
  }
  return (*fn)(std::forward<Given>(args)...);
}

// Forgets every opener (tests that check what happens without a screen).
void clear();

using NodePtr = eng::Ptr<eng::Node>;
using Action = std::function<void()>;

// ---- scenes of the login road ----
inline constexpr Key<void()> StartScene{"StartScene"};
inline constexpr Key<void()> LoginScene{"LoginScene"};
inline constexpr Key<void()> LoginSceneSprite{"LoginScene.createSprite"};
inline constexpr Key<void(const nlohmann::json&)> LoadingScene{"LoadingScene"};

// ---- the hub's class operations, acting on the live hub ----
inline constexpr Key<void()> HubUpdatePower{"IndexScene.updatePower"};
inline constexpr Key<void()> HubUpdateExp{"IndexScene.updateExp"};
inline constexpr Key<void()> HubUpdateSilver{"IndexScene.updateSilver"};
inline constexpr Key<void()> HubUpdateGold{"IndexScene.updateGold"};
inline constexpr Key<void()> HubUpdateInfo{"IndexScene.updateInfo"};
inline constexpr Key<void()> HubSetVipDown{"IndexScene.setVipDown"};
inline constexpr Key<void(bool)> HubSetTopVisible{"IndexScene.setTopVisible"};
inline constexpr Key<void(eng::Node*, Action)> ExchangeGold{"IndexHelper.exchange_gold"};
inline constexpr Key<void(eng::Node*)> ExchangePower{"IndexHelper.exchange_power"};
inline constexpr Key<void(int, int)> TeamUp{"TeamUpLayer"};

// ---- overlays and popups ----
inline constexpr Key<NodePtr()> WaitingLayer{"WaitingLayer"};
inline constexpr Key<NodePtr(const std::string&)> AlertBar{"AlertBar"};
// The same type as UIHelper::Message: a text, or a node such as a multi-colour line.
using Message = std::variant<std::string, eng::Ptr<eng::Node>>;
inline constexpr Key<NodePtr(Message, Action)> ConfirmAlert{"ConfirmAlert"};
inline constexpr Key<NodePtr(const nlohmann::json&, std::optional<std::string>, NodePtr)> RewardAlert{"RewardAlert"};
inline constexpr Key<NodePtr(int)> RewardBriefAlert{"RewardBriefAlert"};
inline constexpr Key<NodePtr(int, Action, std::optional<int>, std::optional<int>)> AcquireHero{"AcquireHeroLayer"};

// ---- feature screens opened by function id (the navigation) ----
inline constexpr Key<NodePtr()> HeroList{"HeroListLayer"};
inline constexpr Key<NodePtr(size_t, std::vector<int>, bool)> HeroInfo{"HeroInfoLayer"};
inline constexpr Key<void()> Pvp{"PvpLayer"};
inline constexpr Key<NodePtr(std::map<int, DataParser::DrawShopInfo>)> DrawCard{"DrawCardLayer"};
inline constexpr Key<void(int, const nlohmann::json&, const nlohmann::json&)> Battle{"BattleLayer"};
inline constexpr Key<NodePtr(int, std::optional<std::string>)> Refine{"RefineMgr.createRefineLayer"};
inline constexpr Key<void()> MailBox{"MailBoxLayer"};
inline constexpr Key<NodePtr()> VIPShop{"VIPShopLayer"};
inline constexpr Key<NodePtr(DataParser::SignInCalendar)> SignIn{"SignInLayer"};
inline constexpr Key<void(std::optional<nlohmann::json>, bool)> FourBeast{"FourBeastLayer"};
inline constexpr Key<void(eng::Node*, std::optional<int>)> RobTalisman{"TalismanMgr.openRobLayer"};
inline constexpr Key<void(int)> Wonderful{"WonderfulLayer"};
inline constexpr Key<NodePtr(DataParser::MysteryShopInfo)> Shop{"ShopLayer"};
inline constexpr Key<void(const nlohmann::json&)> Activity{"ActivityMgr.openActivityLayer"};
inline constexpr Key<NodePtr(DataParser::TaskListInfo)> Task{"TaskView"};
inline constexpr Key<NodePtr(const std::string&)> Notice{"NoticeLayer"};

// ---- the battle scene ----
// A battle's first wave from its start table's kind, wave, wave count, chapter and stage, the
// own stat blocks and the enemy side wave by wave; Data::mScene becomes its scene.
struct BattleStart {
  int Type = 0, step = 1, all_step = 1, Instance = 0, Class = 0;
  std::vector<HeroPro> own;
  std::vector<std::vector<HeroPro>> enemyWaves;
};
inline constexpr Key<void(BattleStart)> BattleField{"BattleFieldScene"};

}  // namespace Openers
