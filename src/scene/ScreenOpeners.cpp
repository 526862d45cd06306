// The screens' openers: each entry hands one screen's entry point to the lower layers.
#include "scene/ScreenOpeners.h"

#include "Layer/AcquireHeroLayer.h"
#include "Layer/Activity/ActivityMgr.h"
#include "Layer/Alert/AlertBar.h"
#include "Layer/Alert/ConfirmAlert.h"
#include "Layer/Alert/RewardAlert.h"
#include "Layer/Alert/RewardBriefAlert.h"
#include "Layer/DrawCard/DrawCardLayer.h"
#include "Layer/Hero/HeroInfoLayer.h"
#include "Layer/Hero/HeroListLayer.h"
#include "Layer/Index/BattleLayer.h"
#include "Layer/Index/FourBeastLayer.h"
#include "Layer/Index/MailBoxLayer.h"
#include "Layer/Index/PvpLayer.h"
#include "Layer/Index/TeamUpLayer.h"
#include "Layer/Index/WonderfulLayer.h"
#include "Layer/NoticeLayer.h"
#include "Layer/Refine/RefineMgr.h"
#include "Layer/Shop/ShopLayer.h"
#include "Layer/SignIn/SignInLayer.h"
#include "Layer/Talisman/TalismanMgr.h"
#include "Layer/VIP/VIPShopLayer.h"
#include "Layer/WaitingLayer.h"
#include "Layer/task/taskView.h"
#include "common/Openers.h"
#include "scene/IndexScene.h"
#include "scene/BattleFieldScene.h"
#include "scene/LoadingScene.h"
#include "scene/LoginScene.h"
#include "scene/StartScene.h"
#include "scene/index/IndexHelper.h"

namespace {

using Openers::NodePtr;

// R and A are deduced from the key alone, so the key's type fixes the signature and a lambda that
// cannot be called that way fails to compile. The lambda is then wrapped in the matching
// std::function and stored under the key.
template <class R, class... A, class F>
void add(Openers::Key<R(A...)> key, F&& f) {
  Openers::set(key, std::function<R(A...)>(std::forward<F>(f)));
}

// Openers:: names the key and the leading :: names the scene class of the same name. These entries
// switch scenes themselves and drop the pointer that new_ returns. The exception is
// LoginSceneSprite, which only refreshes the buttons of the login scene last built and does
// nothing before there is one.
void loginRoad() {
  add(Openers::StartScene, [] { ::StartScene::new_(); });
  add(Openers::LoginScene, [] { ::LoginScene::new_(); });
  add(Openers::LoginSceneSprite, [] { ::LoginScene::createSprite(); });
  add(Openers::LoadingScene, [](const nlohmann::json& reply) { ::LoadingScene::new_(reply); });
}

// The IndexScene entries carry no hub pointer: the calls are static and act on the live hub, so a
// caller needs neither the hub nor its header.
void hub() {
  add(Openers::HubUpdatePower, [] { IndexScene::updatePower(); });
  add(Openers::HubUpdateExp, [] { IndexScene::updateExp(); });
  add(Openers::HubUpdateSilver, [] { IndexScene::updateSilver(); });
  add(Openers::HubUpdateGold, [] { IndexScene::updateGold(); });
  add(Openers::HubUpdateInfo, [] { IndexScene::updateInfo(); });
  add(Openers::HubSetVipDown, [] { IndexScene::setVipDown(); });
  add(Openers::HubSetTopVisible, [](bool visible) { IndexScene::setTopVisible(visible); });
  // The caller supplies the parent node, and done is moved on to exchange_gold, which decides when
  // it runs.
  add(Openers::ExchangeGold, [](eng::Node* parent, Openers::Action done) {
    IndexHelper::exchange_gold(parent, std::move(done));
  });
  add(Openers::ExchangePower, [](eng::Node* parent) { IndexHelper::exchange_power(parent); });
  add(Openers::TeamUp, [](int oldLevel, int oldPower) { TeamUpLayer::new_(oldLevel, oldPower); });
}

// Each entry returns the node it built as a NodePtr, and the lambda does not attach it to a
// parent. The explicit return type turns the concrete pointer into the base type that callers
// know.
void popups() {
  add(Openers::WaitingLayer, []() -> NodePtr { return ::WaitingLayer::create(); });
  add(Openers::AlertBar, [](const std::string& text) -> NodePtr { return ::AlertBar::create(text); });
  add(Openers::ConfirmAlert, [](Openers::Message message, Openers::Action onConfirm) -> NodePtr {
    return ::ConfirmAlert::create(std::move(message), std::move(onConfirm));
  });
  // The rewards come by reference and are handed straight on, while title and extra come by value
  // so they can be moved into the alert.
  add(Openers::RewardAlert, [](const nlohmann::json& rewards, std::optional<std::string> title, NodePtr extra) -> NodePtr {
    return ::RewardAlert::create(rewards, std::move(title), std::move(extra));
  });
  add(Openers::RewardBriefAlert, [](int id) -> NodePtr { return ::RewardBriefAlert::create(id); });
  // Star and souls are passed on as optionals, so an absent value reaches AcquireHeroLayer as
  // absent and not as zero.
  add(Openers::AcquireHero, [](int heroId, Openers::Action onClose, std::optional<int> star,
                               std::optional<int> souls) -> NodePtr {
    return AcquireHeroLayer::create(heroId, std::move(onClose), star, souls);
  });
}

// Two kinds of entry are mixed here. Those returning NodePtr hand the caller a node built by
// create or createRefineLayer; those returning nothing leave the opening to the screen's own new_
// or manager. Moving an entry from one kind to the other changes its key's signature and so its
// callers.
void features() {
  add(Openers::HeroList, []() -> NodePtr { return HeroListLayer::create(); });
  add(Openers::HeroInfo, [](size_t index, std::vector<int> ids, bool skills) -> NodePtr {
    return HeroInfoLayer::create(index, std::move(ids), skills);
  });
  add(Openers::Pvp, [] { PvpLayer::new_(); });
  add(Openers::DrawCard, [](std::map<int, DataParser::DrawShopInfo> shops) -> NodePtr {
    return DrawCardLayer::create(std::move(shops));
  });
  add(Openers::Battle, [](int kind, const nlohmann::json& chapter, const nlohmann::json& stage) {
    BattleLayer::new_(kind, chapter, stage);
  });
  add(Openers::Refine, [](int kind, std::optional<std::string> uk) -> NodePtr {
    return RefineMgr::createRefineLayer(kind, std::move(uk));
  });
  add(Openers::MailBox, [] { MailBoxLayer::new_(); });
  add(Openers::VIPShop, []() -> NodePtr { return VIPShopLayer::create(); });
  add(Openers::SignIn, [](DataParser::SignInCalendar calendar) -> NodePtr {
    return SignInLayer::create(std::move(calendar));
  });
  // The optional record is moved on as it came, so FourBeastLayer can still tell an absent record
  // from an empty one.
  add(Openers::FourBeast, [](std::optional<nlohmann::json> record, bool onTop) {
    FourBeastLayer::new_(std::move(record), onTop);
  });
  add(Openers::RobTalisman, [](eng::Node* current, std::optional<int> piece) { TalismanMgr::openRobLayer(current, piece); });
  add(Openers::Wonderful, [](int chapter) { WonderfulLayer::new_(chapter); });
  add(Openers::Shop, [](DataParser::MysteryShopInfo shop) -> NodePtr { return ShopLayer::create(std::move(shop)); });
  add(Openers::Activity, [](const nlohmann::json& reply) { ActivityMgr::getInstance().openActivityLayer(reply); });
  add(Openers::Task, [](DataParser::TaskListInfo tasks) -> NodePtr { return TaskView::create(std::move(tasks)); });
  add(Openers::Notice, [](const std::string& text) -> NodePtr { return NoticeLayer::create(text); });
  // Translates the plain BattleStart into the two structures the battle scene takes, so callers
  // need not know either of them. Type, step, all_step, Instance and Class are copied across one
  // by one: a field added to BattleStart has no effect until it is copied here too.
  add(Openers::BattleField, [](Openers::BattleStart start) {
    auto t = std::make_shared<BattleCtorTable>();
    t->Type = start.Type;
    t->step = start.step;
    t->all_step = start.all_step;
    t->Instance = start.Instance;
    t->Class = start.Class;
    // Start is this call's own copy, so moving own and enemyWaves out of it leaves the caller's
    // lists alone. Both structures are shared pointers, so the scene can keep them after this
    // lambda returns.
    auto lists = std::make_shared<BattleHeroLists>();
    lists->own = std::move(start.own);
    lists->enemyWaves = std::move(start.enemyWaves);
    BattleFieldScene::new_(t, std::nullopt, lists);
  });
}

}  // namespace

// Registering only stores lambdas and builds no screen. The groups write different keys, so their
// order does not matter; a new screen needs an add in one of them before its key can be used.
void registerScreenOpeners() {
  loginRoad();
  hub();
  popups();
  features();
}
