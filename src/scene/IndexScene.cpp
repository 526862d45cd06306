// The hub scene: its build, the panorama, the buildings, the drop menu, the info bar, the
// watcher and the class operations that act on the live hub.
#include "scene/IndexScene.h"

#include <algorithm>
#include <cmath>

#include "Layer/Chat/ChatLayer.h"
#include "Layer/Hero/HeroListLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "Layer/PlayerPackage/PackageLayer.h"
#include "Layer/Piece/PieceLayer.h"
#include "Layer/Social/FriendMgr.h"
#include "Layer/Talisman/TalismanMgr.h"
#include "common/DelayCall.h"
#include "common/FuncType.h"
#include "common/GameMgr.h"
#include "common/NavigationMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "conf/Constant.h"
#include "conf/Exp.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/TouchListener.h"
#include "engine/layout/LayoutCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "lib/Data.h"
#include "lib/LoadAsync.h"
#include "lib/SendHelper.h"
#include "lib/UiHelper.h"
#include "lib/config.h"
#include "lib/print.h"
#include "scene/index/IndexHelper.h"
#include "scene/index/IndexState.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

using nlohmann::json;
using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

// The state that outlives a hub.
double g_rotationX = IndexScene::kDefaultAngle;
// While true, the watcher leaves the drop menu as it is when a layer covers the hub. It outlives
// the hub, so a rebuilt hub starts with the same setting until setDisDrop() or reset() changes it.
bool g_dropDisabled = false;
// Set once a bag reply has arrived. From then on openBag() adds the layer without asking the
// server again, until reset().
bool g_bagFetched = false;
// Child count of a hub scene with nothing on top. The first build after a reset records it and
// later hubs reuse it; the watcher calls the hub covered when the scene holds more children than
// this.
std::optional<size_t> g_baseline;
// An owning pointer: the hub stays alive until new_() puts another in its place or reset() clears
// it. The static update methods reach their hub through it and do nothing while it is null.
eng::Ptr<IndexScene> g_live;
eng::Ptr<eng::Scene> g_scene;  // the live hub's scene (the scene owns the hub layer, not back)

// A missing key, or a list that is not an object yet, gives a JSON null instead of throwing.
// Callers can therefore compare the result directly with a cached value, where null equals null.
const json& user(const char* key) {
  static const json none;
  return Data::userList.is_object() && Data::userList.contains(key) ? Data::userList[key] : none;
}

template <class T = Widget>
T* in(Widget* root, const char* name) {
  return root ? root->find<T>(name) : nullptr;
}

// Acts on touch end only.
Widget::TouchHandler onEnd(std::function<void()> fn) {
  return [fn = std::move(fn)](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) fn();
  };
}

// Grows the label by half, shows the new value and shrinks back; nothing when they are equal.
void pop(eng::Node* label, std::int64_t from, std::int64_t to, std::function<void()> setText) {
  if (!label || from == to) return;
  // A pop cut short may leave the label part grown, so its scale goes back to 1 first. The text
  // change pending in the old sequence is dropped with it, and the new sequence writes the newer
  // value at its peak.
  label->stopAllActions();
  label->setScale(1);
  label->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2, 1.5), eng::CallFunc::create(std::move(setText)),
                                          eng::ScaleTo::create(0.2, 1)}));
}

void setAtlas(Widget* root, const char* name, std::int64_t value) {
  if (auto* label = root ? root->findOptional<eng::ui::TextAtlas>(name) : nullptr) label->setString(std::to_string(value));
}

std::int64_t asInt(const json& v) { return v.is_number() ? v.get<std::int64_t>() : 0; }

}  // namespace

// ---- the live hub ----

IndexScene* IndexScene::live() { return g_live.get(); }
eng::Scene* IndexScene::getScene() { return g_scene.get(); }

void IndexScene::reset() {
  g_rotationX = kDefaultAngle;
  g_dropDisabled = false;
  g_bagFetched = false;
  g_baseline.reset();
  g_live = nullptr;
  g_scene = nullptr;
}

void IndexScene::setRotationX(double degrees) { g_rotationX = degrees; }
double IndexScene::getRotationX() { return g_rotationX; }
// The presence of a value decides, not the value: setDisDrop(0) disables just as setDisDrop(1)
// does, and std::nullopt enables again.
void IndexScene::setDisDrop(std::optional<int> flag) { g_dropDisabled = flag.has_value(); }
bool IndexScene::isDropDisabled() { return g_dropDisabled; }

// Registers the hub and its scene before build(), because build() adds the drop panel to m_scene,
// and updateUserData() and updateState() find the hub through g_live and return early without it.
// The scene goes to the director last, when its contents are complete.
eng::Ptr<IndexScene> IndexScene::new_() {
  AudioMgr::playMusic("Background1");
  auto hub = eng::make<IndexScene>();
  auto scene = eng::Scene::create();
  scene->setName("IndexScene");
  hub->m_scene = scene.get();
  g_scene = scene;
  g_live = hub;
  Data::mScene = scene;
  GameMgr::getInstance().m_mainScene = hub;
  scene->addChild(hub, 0);
  hub->build();
  if (auto* director = eng::Director::getInstance()) {
    if (director->getRunningScene())
      director->replaceScene(scene);
    else
      director->runWithScene(scene);
  }
  Data::status = Data::kStatusHub;
  return hub;
}

void IndexScene::build() {
  setName("IndexLayer");
  m_root = eng::layout::LayoutCache::getInstance().widgetFromFile(kLayout);
  if (!m_root) m_root = Widget::create();
  addChild(m_root, 0);
  IndexHelper::ctreateMovie(this);
  IndexHelper::createVipDownTime(m_root.get());
  wireInfoBar();
  if (Widget* down = m_root->findOptional("Panel_down")) {
    // m_dropPanel takes its reference before the panel leaves its parent; otherwise the removal
    // could free it. The panel becomes a child of the scene beside the hub layer, so it counts
    // towards the baseline, and later lookups of its buttons must start from m_dropPanel, not
    // m_root.
    m_dropPanel = down;
    down->removeFromParent();
    m_scene->addChild(m_dropPanel, 0);
  } else {
    m_dropPanel = Widget::create();
    m_scene->addChild(m_dropPanel, 0);
  }
  // With an empty cache every key reads as changed, so the updateUserData() call that follows
  // fills in all the labels of the new layout.
  m_header = json::object();
  updateUserData();
  placeAnimations();
  wireBuildings();
  wireDropMenu();

  // Taken after the drop panel has moved to the scene, so that the panel is part of the count. A
  // child added to the scene before this point raises the baseline; one added later makes the
  // watcher see a covered hub.
  m_previousCount = m_scene->getChildrenCount();
  buildPanorama();
  if (!g_baseline) g_baseline = m_previousCount;
  IndexHelper::createScrollNotice(this);
  HeroListLayer::setLayer();
  updateState();
  GameMgr::getInstance().showWaitingLayer(false);
  // Kept loaded for the battles: out of sight, at one and a half times the window.
  if (auto loading = eng::SkeletonNode::createFromFolder("res/index/loading")) {
    eng::Size win = eng::Director::getInstance() ? eng::Director::getInstance()->getWinSize() : eng::Size{1136, 640};
    loading->setPosition(win.width * 1.5, win.height * 1.5);
    addChild(loading);
  }
  createGuide();
  if (config::STATUS_CHANGE == config::kModeDevelopment) NavigationMgr::getInstance().jumpToLayer(FuncType::Notice);
}

// ---- panorama ----

void IndexScene::buildPanorama() {
  m_rotation = m_root->findOptional("Image_rotation_bg");
  // Without the background no touch node is made either, since the handlers below use m_rotation
  // unchecked.
  if (!m_rotation) return;
  m_rotation->setRotation(g_rotationX);
  Widget* bg = m_root->findOptional("Image_bg");
  eng::Node* holder = bg ? static_cast<eng::Node*>(bg) : m_root.get();
  auto touchNode = eng::Node::create();
  touchNode->setName("Panorama_touch");
  eng::Size size = holder->getContentSize();
  touchNode->setPosition(size.width / 2, size.height / 2);
  holder->addChild(touchNode, 100);
  auto listener = eng::TouchListener::create();
  // The touch must also reach the building buttons under the panorama. The two work side by side,
  // and m_tapsAllowed settles whether the gesture was a tap or a drag.
  listener->setSwallowTouches(false);
  // Starts a new gesture: m_startX stays fixed to give the fling its direction, while m_lastX
  // follows the finger to give each step. Returning true claims the touch, without which no move
  // or end events would follow.
  listener->onTouchBegan = [this](const eng::Touch& t) {
    m_startX = m_lastX = t.location.x;
    m_moves = 0;
    m_dragged = 0;
    m_tapsAllowed = true;
    return true;
  };
  listener->onTouchMoved = [this](const eng::Touch& t) {
    ++m_moves;
    double dx = t.location.x - m_lastX;
    m_rotation->setRotation(std::clamp(m_rotation->getRotation() + dx * kDragFactor, -kAngleLimit, kAngleLimit));
    // Adds up the distance travelled, not the offset from the start: 8 to the right and 8 back
    // makes 16, so a finger that returns to where it began can still count as a drag. Once over
    // kTapSlop, taps stay blocked until the next touch begins.
    m_dragged += std::abs(dx);
    if (m_dragged > kTapSlop) m_tapsAllowed = false;
    m_lastX = t.location.x;
  };
  // A fling is a gesture whose number of move events lies between kFlingMinMoves and
  // kFlingMaxMoves, both included. Fewer is a tap and more is a slow drag, which simply stays
  // where the finger left it. Within the range the background turns on by kFlingDegrees towards
  // the side where the finger ended, held within the angle limit.
  listener->onTouchEnded = [this](const eng::Touch& t) {
    if (m_moves < kFlingMinMoves || m_moves > kFlingMaxMoves) return;
    double x = t.location.x, angle = m_rotation->getRotation();
    if (x > m_startX) angle += kFlingDegrees;
    if (x < m_startX) angle -= kFlingDegrees;
    angle = std::clamp(angle, -kAngleLimit, kAngleLimit);
    // Ends the turn of an earlier fling, or two rotations would pull the background towards
    // different angles.
    m_rotation->stopAllActions();
    m_rotation->runAction(eng::RotateTo::create(kFlingSeconds, angle));
    m_tapsAllowed = false;
  };
  listener->onTouchCancelled = [](const eng::Touch&) {};
  touchNode->addTouchListener(listener);
}

// ---- buildings and info bar ----

void IndexScene::wireBuildings() {
  struct Building {
    const char* name;
    bool clickSound;
    std::function<void()> open;
  };
  auto jump = [](int func) { return [func] { NavigationMgr::getInstance().jumpToLayer(func); }; };
  const Building buildings[] = {
      {"Button_zc", true, jump(FuncType::Raid)},         {"Button_dtfd", false, jump(FuncType::Treasure)},
      {"Button_mailbox", false, jump(FuncType::MailBox)}, {"Button_pvp", false, jump(FuncType::Arena)},
      {"Button_shop", true, jump(FuncType::Shop)},        {"Button_call", true, jump(FuncType::DrawCard)},
      {"Button_enchant", false, jump(FuncType::Enchant)}, {"Button_signin", false, jump(FuncType::SignIn)},
      {"Button_fourbeast", true, jump(FuncType::FourBeast)}, {"Button_activity", false, jump(FuncType::Activity)},
  };
  for (const Building& b : buildings) {
    Widget* w = m_root->findOptional(b.name);
    if (!w) continue;
    // The entry is captured by value because the table is local to this method and is gone by the
    // time a touch arrives.
    w->addTouchEventListener([this, b](Widget*, TouchEventType type) {
      if (type == TouchEventType::Began && b.clickSound) AudioMgr::playEffect("button_click");
      if (type == TouchEventType::Ended && m_tapsAllowed) b.open();
    });
  }
  // The recharge building has no action: it is not shown.
  if (Widget* pay = m_root->findOptional("Button_pay")) pay->setVisible(false);
}

void IndexScene::wireInfoBar() {
  auto on = [this](const char* name, std::function<void()> fn) {
    if (Widget* w = m_root->findOptional(name)) w->addTouchEventListener(onEnd(std::move(fn)));
  };
  on("Button_chat", [this] { openChat(); });
  on("Button_diamond", [] { NavigationMgr::getInstance().jumpToLayer(FuncType::Charge); });
  on("Button_head", [] { IndexScene::HeadLayer(); });
  on("Button_gold", [this] { IndexHelper::exchange_gold(this); });
  on("Button_power", [this] { IndexHelper::exchange_power(this); });
  if (Widget* w = m_root->findOptional("Button_icon_power"))
    w->addTouchEventListener([this](Widget*, TouchEventType type) {
      // The tooltip shows while the icon is held. Canceled is handled like Ended so that it also
      // goes away when the finger slides off the icon.
      if (type == TouchEventType::Began) showPowerTooltip(true);
      if (type == TouchEventType::Ended || type == TouchEventType::Canceled) showPowerTooltip(false);
    });
}

// Adds the looping building animations to the right-hand image and files them in m_anims by key;
// IndexState::create() receives that map with every badge refresh. An animation whose folder fails
// to load is skipped and has no entry, so look keys up with find().
void IndexScene::placeAnimations() {
  Widget* right = m_root->findOptional("Image_right");
  if (!right) return;
  struct Anim {
    const char* key;
    const char* folder;
    const char* animation;
    double rotation;
    eng::Vec2 at;
  };
  const Anim anims[] = {{"zc", "res/index/button_zc", "animation", 0, {30, 800}},
                        {"shop", "res/index/button_shop", "animation_1", 30, {600, 630}},
                        {"call", "res/index/button_call", "animation", 15, {350, 700}},
                        {"fourbeast", "res/index/button_fourbeast", "animation", 45, {860, 610}}};
  for (const Anim& a : anims) {
    auto skeleton = eng::SkeletonNode::createFromFolder(a.folder);
    if (!skeleton) continue;
    skeleton->setAnimation(0, a.animation, true);
    skeleton->setRotation(a.rotation);
    skeleton->setPosition(a.at);
    right->addChild(skeleton);
    m_anims[a.key] = skeleton;
  }
  if (auto it = m_anims.find("shop"); it != m_anims.end()) {
    eng::SkeletonNode* shop = it->second.get();
    // The extra animation is queued on track 1, so the loop on track 0 keeps running beneath it.
    shop->schedule([shop](double) { shop->addAnimation(1, "animation_2", false); }, 7);
    if (Widget* button = m_root->findOptional("Button_shop")) {
      // Holds the button while it has no parent. It then becomes a child of the skeleton, so it
      // takes on the skeleton's position and its 30 degree rotation, and is centred on the bounds
      // of the current pose.
      eng::Ptr<Widget> keep = button;
      button->removeFromParent();
      keep->setAnchorPoint({0.4, 0});
      eng::Rect box = shop->getPoseBounds();
      keep->setPosition(box.midX(), box.midY());
      shop->addChild(keep, 2);
    }
  }
}

// ---- drop menu ----

void IndexScene::wireDropMenu() {
  Widget* panel = m_dropPanel.get();
  auto on = [panel](const char* name, std::function<void()> fn) {
    if (Widget* w = panel->findOptional(name)) w->addTouchEventListener(onEnd(std::move(fn)));
  };
  on("Button_drop_hero", [] { NavigationMgr::getInstance().jumpToLayer(FuncType::HeroList); });
  on("Button_drop_pack", [this] { openBag(); });
  // The layer goes on the scene, not on the hub, so the scene's child count rises and the watcher
  // notices that the hub is covered.
  on("Button_drop_mix", [this] { m_scene->addChild(PieceLayer::create(), kBagZ); });
  on("Button_drop_task", [] { NavigationMgr::getInstance().jumpToLayer(FuncType::Task); });
  on("Button_drop_task_today", [] { NavigationMgr::getInstance().jumpToLayer(FuncType::TaskToday); });
  on("Button_drop_fabao", [] { TalismanMgr::getInstance().openSynthLayer(); });
  on("Button_drop_friend", [] { FriendMgr::jumpTo(FriendMgr::FriendList); });
  // No action: not shown.
  if (Widget* w = panel->findOptional("Button_drop_activity")) w->setVisible(false);
  on("Button_drop_down", [panel] {
    AudioMgr::playEffect("index_extend");
    Widget* menu = panel->findOptional("Panel_down2");
    if (!menu) return;
    // The button is a toggle: a visible menu is sent mode 2 and nothing flies; otherwise mode 1 is
    // sent first and the entries then fly in.
    if (menu->isVisible()) {
      IndexScene::setDropAction(2);
      return;
    }
    IndexScene::setDropAction(1);
    struct Fly {
      const char* name;
      double first, rest;
    };
    // Each entry starts at x 600, runs 15 past its resting place and settles back:
    // Button_drop_task goes from 600 to 15 and then to 30. To move an entry, change both numbers
    // together.
    const Fly flies[] = {{"Button_drop_task", 15, 30},        {"Button_drop_task_today", 120, 135},
                         {"Button_drop_fabao", -80, -65},     {"Button_drop_mix", 219, 234},
                         {"Button_drop_friend", 219, 234},    {"Button_drop_pack", 321, 336},
                         {"Button_drop_hero", 430, 445}};
    for (const Fly& f : flies) {
      Widget* w = menu->findOptional(f.name);
      if (!w || !w->isVisible()) continue;
      // The menu may be opened again while entries are still flying; the old flight must end
      // before the position is reset.
      w->stopAllActions();
      w->setPosition(600, 9);
      w->runAction(eng::Sequence::create({eng::MoveTo::create(0.3, {f.first, 9}), eng::MoveTo::create(0.4, {f.rest, 9})}));
    }
  });
}

void IndexScene::setDropAction(int mode) {
  if (g_live) IndexHelper::setDropAction(g_live->m_dropPanel.get(), mode);
}

void IndexScene::setTopVisible(bool visible) {
  if (g_live && g_live->m_dropPanel) g_live->m_dropPanel->setVisible(visible);
}

// Fetches the package on the first use and opens the bag from the reply; later calls open it at
// once. The opener looks up the live hub when it runs, so a reply that arrives after a hub change
// adds the bag to the current hub, or does nothing if there is none.
void IndexScene::openBag() {
  auto open = [] {
    if (IndexScene* hub = IndexScene::live()) hub->m_scene->addChild(PackageLayer::create(), kBagZ);
  };
  if (PlayerMgr::getInstance().getPackage() || g_bagFetched) {
    open();
    return;
  }
  socketInit::new_({{"c", Command::Package}, {"p", json::object()}}, [open](const json& reply) {
    PlayerMgr::getInstance().setPackage(reply);
    // Needed beside getPackage(): a package that still tests false after the reply would otherwise
    // be requested on each opening.
    g_bagFetched = true;
    open();
  });
}

// Asks for the messages on every opening, with no cache. The layer is added to whichever scene is
// running when the reply comes, which need not be the hub's.
void IndexScene::openChat() {
  socketInit::new_({{"c", Command::ChatMessages}, {"p", json::object()}}, [](const json& reply) {
    if (auto* d = eng::Director::getInstance())
      if (eng::Scene* running = d->getRunningScene()) running->addChild(ChatLayer::create(reply), kChatZ);
  });
}

// ---- info bar ----

void IndexScene::updateInfo() {
  updateSilver();
  updateGold();
  updateExp();
  updatePower();
  updateVip();
}

void IndexScene::setExpBar() {
  auto* bar = m_root->findOptional<eng::ui::LoadingBar>("ProgressBar_exp");
  if (!bar) return;
  const conf::ExpRow* row = conf::Exp::row(static_cast<int>(Data::userInt("Level", 1)));
  // At the last level the table needs -1: the bar is full.
  if (!row || row->Exp <= 0) {
    bar->setPercent(100);
    return;
  }
  // Exp is measured against the need of the current level: 150 of 600 gives 25 percent. The clamp
  // keeps the bar in range when Exp is negative or already above the row's need.
  bar->setPercent(std::clamp(static_cast<double>(Data::userInt("Exp")) * 100 / row->Exp, 0.0, 100.0));
}

void IndexScene::drawPower() {
  Widget* holder = m_root->findOptional("power_bg");
  if (!holder) return;
  // The old digits go before MaxPower is checked, so when it is missing the display is left empty
  // and m_powerNode is null. Callers must check the node after this call.
  if (m_powerNode) m_powerNode->removeFromParent();
  m_powerNode = nullptr;
  if (!Data::userHas("MaxPower")) {
    print("出错了，最大体力为空。");
    return;
  }
  // Drawn as one string such as 35/120, so a change to either number rebuilds the whole node.
  auto digits = UiHelper::getFontNum(std::to_string(Data::userInt("Power")) + "/" + std::to_string(Data::userInt("MaxPower")), 2);
  if (!digits.layer) return;
  digits.layer->setAnchorPoint({0, 0});
  digits.layer->setPosition(25, 15);
  holder->addChild(digits.layer);
  m_powerNode = digits.layer;
  // Remembers what is on screen, which updatePower() compares to avoid redrawing the same numbers.
  m_curPower = Data::userInt("Power");
  m_curMaxPower = Data::userInt("MaxPower");
}

// Writes changed values straight into the layout without the pop animation, then stores them in
// m_header. The m_cur fields must be kept in step here, because the animated updates use them as
// the old value when deciding whether a label has changed.
void IndexScene::updateUserData() {
  IndexScene* hub = g_live.get();
  if (!hub) return;
  Widget* root = hub->m_root.get();
  json& cache = hub->m_header;
  auto changed = [&](const char* key) { return !cache.contains(key) || cache[key] != user(key); };
  if (changed("HeadId")) {
    if (Widget* bg = root->findOptional("Image_head_bg")) {
      if (hub->m_headNode) hub->m_headNode->removeFromParent();
      hub->m_headNode = IndexHelper::createHeroHead();
      hub->m_headNode->setPosition(30, 35);
      hub->m_headNode->setScale(0.95);
      bg->addChild(hub->m_headNode, 1);
    }
  }
  if (changed("Vip")) setAtlas(root, "AtlasLabel_vip", Data::userInt("Vip"));
  if (changed("Gold")) {
    setAtlas(root, "AtlasLabel_gold", Data::userInt("Gold"));
    // Mind the names: the user key Gold is the silver amount held in m_curSilver, and the key YB
    // is the gold amount held in m_curGold.
    hub->m_curSilver = Data::userInt("Gold");
  }
  if (changed("YB")) {
    setAtlas(root, "AtlasLabel_diamond", Data::userInt("YB"));
    hub->m_curGold = Data::userInt("YB");
  }
  if (changed("Power") || changed("MaxPower")) hub->drawPower();
  if (changed("Level")) {
    if (auto* l = root->findOptional<eng::ui::Text>("Label_level")) l->setString(std::to_string(Data::userInt("Level")));
    hub->m_curLv = static_cast<int>(Data::userInt("Level"));
  }
  if (changed("Name")) {
    if (auto* l = root->findOptional<eng::ui::Text>("Label_username"))
      l->setString(user("Name").is_string() ? user("Name").get<std::string>() : "");
  }
  if (changed("TotalExp")) {
    hub->setExpBar();
    hub->m_curExp = Data::userInt("Exp");
  }
  // The cache is written after all the comparisons. Keys missing from the user list are stored as
  // null and so count as unchanged next time.
  for (const char* key : {"HeadId", "Vip", "Gold", "YB", "Power", "MaxPower", "Level", "Name", "TotalExp"})
    cache[key] = user(key);
}

// The user list decides whether there is a change, but the number shown comes from PlayerMgr. Both
// must be updated before the refresh event is sent: once the key is cached, a later call with the
// same list value returns early.
void IndexScene::updateSilver() {
  IndexScene* hub = g_live.get();
  if (!hub || hub->m_header.value("Gold", json()) == user("Gold")) return;
  std::int64_t to = PlayerMgr::getInstance().m_silver;
  auto* label = hub->m_root->findOptional<eng::ui::TextAtlas>("AtlasLabel_gold");
  // The label may be null here, but pop() then returns before the callback that uses it can run.
  pop(label, hub->m_curSilver, to, [label, to] { label->setString(std::to_string(to)); });
  hub->m_curSilver = to;
  hub->m_header["Gold"] = user("Gold");
}

void IndexScene::updateGold() {
  IndexScene* hub = g_live.get();
  if (!hub || hub->m_header.value("YB", json()) == user("YB")) return;
  hub->m_header["YB"] = user("YB");
  std::int64_t to = PlayerMgr::getInstance().m_gold;
  auto* label = hub->m_root->findOptional<eng::ui::TextAtlas>("AtlasLabel_diamond");
  pop(label, hub->m_curGold, to, [label, to] { label->setString(std::to_string(to)); });
  hub->m_curGold = to;
}

// Has no cache check of its own: pop() skips the animation when the level equals m_curLv, and the
// bar is recalculated on each call, so experience gained within a level shows too.
void IndexScene::updateExp() {
  IndexScene* hub = g_live.get();
  if (!hub) return;
  auto& model = PlayerMgr::getInstance();
  int to = model.m_lv;
  auto* label = hub->m_root->findOptional<eng::ui::Text>("Label_level");
  pop(label, hub->m_curLv, to, [label, to] { label->setString(std::to_string(to)); });
  hub->m_curLv = to;
  hub->m_curExp = model.m_exp;
  hub->setExpBar();
}

void IndexScene::updatePower() {
  IndexScene* hub = g_live.get();
  if (!hub || hub->m_header.value("Power", json()) == user("Power")) return;
  hub->m_header["Power"] = user("Power");
  if (hub->m_curPower == Data::userInt("Power") && hub->m_curMaxPower == Data::userInt("MaxPower")) return;
  hub->drawPower();
  if (hub->m_powerNode) {
    // Unlike the labels in pop(), this node has just been created by drawPower(), so there is no
    // earlier action to stop and no scale to reset.
    hub->m_powerNode->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2, 1.5), eng::ScaleTo::create(0.2, 1)}));
  }
}

void IndexScene::updateVip() {
  IndexScene* hub = g_live.get();
  if (!hub || hub->m_header.value("Vip", json()) == user("Vip")) return;
  setAtlas(hub->m_root.get(), "AtlasLabel_vip", Data::userInt("Vip"));
  hub->m_header["Vip"] = user("Vip");
}

void IndexScene::setVipDown() {
  if (g_live) IndexHelper::createVipDownTime(g_live->m_root.get());
}

void IndexScene::showPowerTooltip(bool on) {
  // An old tooltip is removed whatever the argument, so two touch downs in a row cannot stack two
  // of them.
  if (m_powerTip) {
    m_powerTip->removeFromParent();
    m_powerTip = nullptr;
  }
  if (!on) return;
  m_powerTip = IndexHelper::createPowerTooltip();
  if (m_powerTip) addChild(m_powerTip, kHubLayerZ);
}

// ---- badges, watcher and the tutorial check ----

void IndexScene::updateState() {
  IndexScene* hub = g_live.get();
  if (!hub) return;
  IndexState::create(hub, hub->m_root.get(), hub->m_dropPanel.get(), hub->m_anims);
  eng::Scene* scene = hub->m_scene;
  DelayCall::after(scene, kWatcherDelay, [hub] { hub->watch(); });
}

// Compares the scene's child count with the baseline on each update. With a baseline of 2, opening
// the bag gives 3: the menu is sent mode 2 and updateStateStatus becomes 1. Closing it gives 2
// again, and the stored 1 makes uncovered() run once. With nothing on top, the status stays 0 and
// nothing happens.
void IndexScene::watch() {
  m_watching = true;
  m_scene->scheduleUpdate(
      [this](double) {
        size_t n = m_scene->getChildrenCount();
        // The fallback of 2 stands for the hub layer and the drop panel, which build() places on
        // the scene.
        size_t baseline = g_baseline.value_or(2);
        if (n > baseline) {
          // Acts only when the count changes, so a menu the player reopens under a standing layer
          // is not folded on the next update. One more layer, say from 3 to 4 children, folds it
          // again.
          if (n != m_previousCount && !g_dropDisabled) setDropAction(2);
          updateStateStatus = 1;
        } else if (updateStateStatus == 1) {
          uncovered();
          updateStateStatus = 0;
        } else {
          updateStateStatus = 0;
        }
        m_previousCount = n;
      },
      1);
}

// Runs when the last covering layer has gone. It stops the watcher while the hub state is
// requested, and the reply refreshes the badges and starts it again. The menu returns at once,
// without waiting for the reply.
void IndexScene::uncovered() {
  m_scene->unscheduleUpdate();
  m_watching = false;
  createGuide();
  // Keeps the hub alive until the reply, even if another hub has replaced it by then. The reply's
  // data is still stored in that case, since it belongs to the player and not to one hub.
  eng::Ptr<IndexScene> self(this);
  socketInit::new_({{"c", Command::HubState}, {"p", {{"id", DataPro::NoticesScrollId}}}},
                   [self](const json& reply) {
                     Data::setState(reply);
                     // A hub replaced meanwhile draws nothing.
                     if (g_live != self) return;
                     IndexState::create(self.get(), self->m_root.get(), self->m_dropPanel.get(), self->m_anims);
                     GameMgr::getInstance().showWaitingLayer(false);
                     self->watch();
                   },
                   socketInit::kSilentStep);
  setDropAction(1);
}

// Starts guide step 76 from level 6 on, unless the guide data lists it as complete. Missing or
// malformed guide data counts as not complete. It is checked at build and again each time the hub
// is uncovered, so a player who reached level 6 in another layer gets it on return.
void IndexScene::createGuide() {
  const json& guide = Data::GuideList.is_object() ? Data::GuideList.value("Guide", json()) : json();
  // Points into guide, so it must not be used beyond guide's lifetime. It stays null when any
  // level of the nested data is absent or not an object.
  const json* complete = nullptr;
  if (guide.is_object())
    if (auto d = guide.find("data"); d != guide.end() && d->is_object())
      if (auto c = d->find("complete"); c != d->end() && c->is_object()) complete = &*c;
  if (complete && complete->contains("76")) return;
  if (Data::userInt("Level") < 6) return;
  SendHelper::createGuideStart(76);
  // Set before the guide layer appears, so the watcher does not fold the menu because of it. It
  // remains set until setDisDrop() is called without a value or reset() runs.
  setDisDrop(1);
  GuideLayer::new_(76);
}

// ---- stage ----

void IndexScene::onEnter() {
  eng::Layer::onEnter();
  if (auto* d = eng::Director::getInstance()) {
    // The handle is kept so that onExit() can remove exactly this listener. Entering registers a
    // new one each time, and without the removal a single event would run updateInfo() several
    // times.
    m_listener = d->eventDispatcher().addCustomListener(std::string(Constant::EventName::RefreshPlayerInfo), this,
                                                        [](const eng::CustomEvent&) { IndexScene::updateInfo(); });
    m_listening = true;
  }
  updateInfo();
  LoadAsync::release(LoadAsync::FuncName::Index);
  // Set here as well as in new_(), because a hub can come back on stage without being built again.
  Data::mScene = eng::Ptr<eng::Scene>(m_scene);
}

void IndexScene::onExit() {
  // The flag guards against removing a handle that was never obtained, as when onEnter() ran
  // without a director.
  if (m_listening)
    if (auto* d = eng::Director::getInstance()) d->eventDispatcher().removeListener(m_listener);
  m_listening = false;
  eng::Layer::onExit();
}

void IndexScene::HeadLayer(int mode) { IndexHelper::openHeadLayer(mode); }
void IndexScene::createUserWindowHead() { IndexHelper::createUserWindowHead(); }
