// The arena screen and its resume-or-forfeit panel. Replies come back through the request
// queue, so each reply first checks that its arena is still the open one: a reply after the
// arena closed opens no line-up and no screen.
#include "Layer/Index/PvpLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Layer/Index/GuideLayer.h"
#include "Layer/Index/PointsLayer.h"
#include "Layer/Index/PvpRecord.h"
#include "Layer/Index/point/PointsHelper.h"
#include "Layer/Index/pvp/PvpRank.h"
#include "Layer/Index/pvp/PvpRules.h"
#include "Layer/Index/pvp/PvpShop.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/BuyDFTNum.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutCache.h"
#include "engine/ui/TextAtlas.h"
#include "lib/Data.h"
#include "lib/LoadAsync.h"
#include "lib/SendHelper.h"
#include "lib/UiHelper.h"
#include "scene/battle/BattleWidgets.h"
#include "scene/index/IndexHelper.h"
#include "scene/index/IndexState.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;
using PointsHelper::onTap;

constexpr const char* kCooling = "您当前不能参加斗法台挑战";
constexpr const char* kNoAttempts = "您当前次数不足";
constexpr const char* kNoDefence = "对方防守记录为空";
constexpr const char* kResetAsk = "是否支付50元宝重置战斗cd，让你的队伍可以立即进入战斗？";
constexpr const char* kHeadBg = "res/resource/images/ui/common/hero_icon_bg.png";
// Marks the pending countdown action, so that reloadCd can find and stop it.
constexpr int kCountdownTag = 0x5076;
constexpr int kOpponents = 4;
constexpr int kDefenceSlots = 5;

// Set once the first arena of the run has been built: only that one fills its changing part late.
bool& firstBuilt() {
  static bool built = false;
  return built;
}

// Gives null when the arena state or the key is missing, so readers need no test of their own. The
// result is a copy: changes must be written to Data::PvpList itself.
json field(const char* key) {
  return Data::PvpList.is_object() ? Data::PvpList.value(key, json()) : json();
}
// A missing or unreadable number counts as 0, so a missing Time means no cooldown and a missing
// Times means no attempts left.
int intField(const char* key) { return DataParser::toInt(field(key)).value_or(0); }

// Counts from 1, like the numbers in the panel names, and gives null outside the list.
json opponentAt(int index) {
  const json list = field("OUser");
  if (!list.is_array() || index < 1 || static_cast<size_t>(index) > list.size()) return nullptr;
  return list[static_cast<size_t>(index) - 1];
}

// The state may hold a value as text or as a whole number; anything else, null included, gives an
// empty label.
std::string textOf(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  return "";
}

// The same name may belong to a Text or a TextAtlas, so both kinds are tried. A name found as
// neither is passed over.
void setText(eng::ui::Widget* root, const std::string& name, const std::string& text) {
  if (!root) return;
  if (auto* t = root->findOptional<eng::ui::Text>(name)) t->setString(text);
  else if (auto* a = root->findOptional<eng::ui::TextAtlas>(name)) a->setString(text);
}

// mm:ss; the minutes may run past 99.
std::string clockText(int seconds) {
  char text[24];
  // 125 seconds gives 02:05 and 6000 gives 100:00, since the width of 2 is only a minimum.
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

// The arena whose reply this is, when it is still the open one.
bool stillOpen(const eng::Ptr<PvpLayer>& arena) {
  // Null is a valid argument, as createBack may find no arena. The other two tests tell an arena
  // that was removed, or replaced by a newer one, from the one on screen.
  return arena && arena->getParent() && PvpLayer::current() == arena.get();
}

void openFromState(const json& reply) {
  Data::PvpList = reply;
  // Indexing a missing Team adds it as null, and the test then turns it into an empty list. The
  // rest of the state is kept as it came.
  if (Data::PvpList.is_object() && !Data::PvpList["Team"].is_array()) Data::PvpList["Team"] = json::array();
  PvpLayer::new_();
}

// Hero records of a list whose hero id c is one of the team's, in the list's order.
json recordsOfTeam(const json& records, const json& team) {
  // The order is that of the records, not of the team: records with c 3, 5 and 8 and the team [8,
  // 3] give 3 and then 8.
  json out = json::array();
  if (!records.is_array() || !team.is_array()) return out;
  for (const json& r : records)
    if (r.is_object() && std::find(team.begin(), team.end(), r.value("c", json())) != team.end())
      out.push_back(r);
  return out;
}

}  // namespace

PvpLayer* PvpLayer::current() {
  if (!Data::mScene) return nullptr;
  // Gives null as well when the node of that name is not a PvpLayer.
  return dynamic_cast<PvpLayer*>(Data::mScene->getChildByName(kName));
}

void PvpLayer::new_() {
  if (!Data::mScene) return;
  while (eng::Node* old = Data::mScene->getChildByName(kName)) old->removeFromParent();
  auto layer = eng::make<PvpLayer>();
  layer->setName(kName);
  // The layer joins the scene under its name before it is filled, because reloadTimes and reloadCd
  // look it up through current() and would otherwise change nothing.
  Data::mScene->addChild(layer, kZ);
  GameMgr::getInstance().showPlayerInfo(true);
  // An unfinished fight has to be resumed or given up first, so only that panel is built. m_widget
  // is not loaded on this path, which is why the code that may run then tests it.
  if (field("todo").is_object()) {
    PvpFail::create(layer.get());
    return;
  }
  layer->m_widget = eng::layout::LayoutCache::getInstance().widgetFromFile(kLayout);
  if (!layer->m_widget) return;
  layer->addChild(layer->m_widget);
  layer->createHome();
  layer->createGuide();
}

void PvpLayer::onExit() {
  eng::Layer::onExit();
  LoadAsync::release(LoadAsync::FuncName::Pvp);
}

eng::ui::Text* PvpLayer::cdLabel() const {
  return m_widget ? m_widget->findOptional<eng::ui::Text>("Label_last_time") : nullptr;
}

eng::Node* PvpLayer::cdPanel() const { return m_widget ? m_widget->findDescendant("Panel_cd") : nullptr; }

// The stored Time can fall to -1: when a reset writes 0, the next tick still takes 1 off. Callers
// see 0 in that case.
int PvpLayer::cdSeconds() { return std::max(0, intField("Time")); }

// Fills the parts that stay the same while this arena is open and wires the buttons, then hands
// rank, attempts, cooldown and opponents to createChangeDetail. new_ calls it only once m_widget
// is loaded.
void PvpLayer::createHome() {
  eng::ui::Widget* root = m_widget.get();
  // Handlers of the screen's own widgets hold it plainly (they go with it); replies hold it
  // counted, to find out whether it is still the open one.
  onTap(root->findDescendant("Button_close"), [this] {
    GameMgr::getInstance().showPlayerInfo(true);
    removeFromParent();
  });

  const json team = field("Team");
  const size_t members = team.is_array() ? team.size() : 0;
  for (int k = 1; k <= kDefenceSlots; ++k) {
    auto* slot = root->findOptional<eng::ui::Widget>("Image_self_hero_head" + std::to_string(k));
    if (!slot) continue;
    // A team of 3 shows slots 1 to 3 and hides 4 and 5.
    const bool shown = static_cast<size_t>(k) <= members;
    slot->setVisible(shown);
    if (!shown) continue;
    BattleWidgets::loadTexture(slot, kHeadBg);
    auto id = DataParser::toInt(team[static_cast<size_t>(k) - 1]);
    const HeroData* hero = id ? PlayerMgr::getInstance().getHeroData(*id) : nullptr;
    // An id that does not convert, or a hero the player manager does not know, leaves the slot
    // visible with its plain background.
    if (!hero) continue;
    UiHelper::setHeroHeadIconFrame(slot, hero->Id, hero->classOr1(), hero->HStar, 0.94);
    if (auto* lv = slot->findOptional<eng::ui::Text>("Label_hero_level")) {
      lv->setString(std::to_string(hero->lvOr1()));
      lv->setLocalZOrder(10);
    }
  }
  setText(root, "AtlasLabel_attack_value", textOf(field("Capa")));

  // Opened without an opponent index, which makes PointsLayer::createLineUp save the line-up as
  // the defence team instead of starting a fight.
  onTap(root->findDescendant("Button_adjustment"), [] { PointsLayer::new_(BattleType::Arena); });
  onTap(root->findDescendant("Button_rules"), [this] {
    eng::Node* rules = m_widget->findDescendant("Panel_rules");
    if (!rules) return;
    rules->setVisible(true);
    PvpRules::updateData(m_widget.get());
  });
  if (eng::Node* rules = root->findDescendant("Panel_rules"))
    onTap(rules->findDescendant("Button_rules_close"), [rules] { rules->setVisible(false); });
  onTap(root->findDescendant("Button_rank"), [this] {
    eng::Ptr<PvpLayer> self = this;
    socketInit::new_({{"c", Command::ArenaRanking}, {"p", {{"limit", 50}, {"skip", 1}}}}, [self](const json& reply) {
      // m_widget is used only after stillOpen has passed, so a late ranking is dropped. The record
      // and shop replies follow the same rule.
      if (stillOpen(self)) PvpRank::updateData(self->m_widget.get(), reply);
    });
  });
  eng::Node* record = root->findDescendant("Button_record");
  onTap(record, [this] {
    eng::Ptr<PvpLayer> self = this;
    socketInit::new_({{"c", Command::ArenaRecords}, {"p", {{"limit", 10}, {"skip", 1}}}}, [self](const json& reply) {
      if (stillOpen(self)) PvpRecord::updateData(self->m_widget.get(), reply);
    });
  });
  // State 1 puts a dot on the record button, at its right edge and 10 below its top: on a button
  // of 80 by 40 that is (80, 30).
  if (record && intField("State") == 1) {
    auto dot = IndexState::createSprite();
    const eng::Size size = record->getContentSize();
    dot->setPosition(size.width, size.height - 10);
    record->addChild(dot, IndexState::kDotZ);
  }
  onTap(root->findDescendant("Button_shop"), [this] {
    eng::Ptr<PvpLayer> self = this;
    socketInit::new_({{"c", Command::ShopInfo}, {"p", {{"Type", 1}}}}, [self](const json& reply) {
      if (stillOpen(self)) PvpShop::updateData(self->m_widget.get(), reply);
    });
  });
  // Asks for the whole arena state again and rebuilds the screen from it, so every part, not just
  // the opponents, is drawn anew.
  onTap(root->findDescendant("Button_change_hero"), [this] {
    eng::Ptr<PvpLayer> self = this;
    socketInit::new_({{"c", Command::ArenaInfo}, {"p", json::object()}}, [self](const json& reply) {
      if (stillOpen(self)) openFromState(reply);
    });
  });

  if (!firstBuilt()) {
    // Set before the delay starts, so an arena opened while the first is still waiting fills
    // itself at once.
    firstBuilt() = true;
    DelayCall::after(this, 0.01, [this] { createChangeDetail(); });
  } else {
    createChangeDetail();
  }
}

// Draws what depends on the current state: rank, attempts, cooldown and up to four opponents. It
// may run a moment after createHome, so it tests the widget again.
void PvpLayer::createChangeDetail() {
  eng::ui::Widget* root = m_widget.get();
  if (!root) return;
  setText(root, "Label_self_rank", textOf(field("Rank")));
  reloadTimes();
  reloadCd();
  for (int i = 1; i <= kOpponents; ++i) {
    auto* panel = root->findOptional<eng::ui::Widget>("Panel_middle_gage" + std::to_string(i));
    if (!panel) continue;
    const json o = opponentAt(i);
    panel->setVisible(o.is_object());
    // With fewer than four opponents the spare panels stay hidden and get no texts, head or
    // challenge button.
    if (!o.is_object()) continue;
    setText(panel, "Label_you_rank1", textOf(o.value("Rank", json())));
    setText(panel, "Label_you_combat1", textOf(o.value("Capa", json())));
    setText(panel, "Label_you_level1", textOf(o.value("Level", json())));
    setText(panel, "Label_you_name1", textOf(o.value("Name", json())));
    // Held counted because the head is added a moment later, and the button must still exist by
    // then.
    eng::Ptr<eng::ui::Widget> holder = panel->findOptional<eng::ui::Widget>("Button_you_head1");
    const std::optional<int> head = DataParser::toInt(o.value("HeadId", json()));
    DelayCall::after(this, 0.01, [holder, head] {
      if (!holder) return;
      // A HeadId that is missing or does not convert falls back to kFallbackHead, so the button
      // still asks for a head.
      eng::Ptr<eng::Node> avatar = IndexHelper::createHeroHead(head.value_or(IndexHelper::kFallbackHead));
      if (!avatar) return;
      const eng::Size size = holder->getContentSize();
      // Half the button's size centres the head: a button of 100 by 100 puts it at (50, 50).
      avatar->setPosition(size.width / 2, size.height / 2);
      avatar->setScale(1.1);
      holder->addChild(avatar, 1);
    });
    onTap(panel->findDescendant("Button_gage1"), [this, i] { challenge(i); });
  }
  onTap(root->findDescendant("Button_add_cd"), [this] { resetCd(); });
  onTap(root->findDescendant("Button_add_num"), [this] { buyTimes(); });
}

// Tests the cooldown first, then the attempts, and sends nothing when either fails; with both
// against the player only the cooldown alert shows. Otherwise it fetches the opponent's team and
// opens the line-up screen.
void PvpLayer::challenge(int index) {
  if (intField("Time") > 0) {
    UIHelper::showAlertBar(kCooling);
    return;
  }
  if (intField("Times") <= 0) {
    UIHelper::showAlertBar(kNoAttempts);
    return;
  }
  const json opponent = opponentAt(index);
  if (!opponent.is_object()) return;
  GameMgr::getInstance().showWaitingLayer(true);
  eng::Ptr<PvpLayer> self = this;
  socketInit::new_({{"c", Command::ArenaOpponentTeam}, {"p", {{"UId", opponent.value("UId", json())}}}},
                   [self, index](const json& reply) {
                     if (!stillOpen(self)) {
                       eng::log::info("arena: the opponent's team came after the arena closed");
                       return;
                     }
                     // Stored before the line-up screen opens, because createPvpSendData later
                     // takes the enemy side from here. A reply without a team becomes an empty
                     // list and ends in the alert below.
                     Data::EPlayHeroList = reply.is_object() ? reply.value("heros", json::array()) : json::array();
                     if (!Data::EPlayHeroList.is_array() || Data::EPlayHeroList.empty()) {
                       UIHelper::showAlertBar(kNoDefence);
                       return;
                     }
                     // The index goes along so that the start request can find the same entry of
                     // OUser again.
                     PointsLayer::new_(BattleType::Arena, index);
                   });
}

void PvpLayer::buyTimes() {
  // The next purchase is priced by row BNum + 1; past the ladder, its last row.
  const conf::LadderRow& row = conf::BuyDFTNum::nextPurchase(std::max(0, intField("BNum")));
  const std::string ask = "消耗" + std::to_string(row.Cost) + "元宝，购买" + std::to_string(row.Get) + "次斗法次数";
  // Neither callback holds the arena. The new counts go into Data::PvpList even if the screen has
  // closed meanwhile, and the next arena drawn from that state shows them.
  UIHelper::showConfirmAlert(ask, [] {
    socketInit::new_({{"c", Command::ArenaBuyTimes}, {"p", json::object()}}, [](const json& reply) {
      if (!reply.is_object()) return;
      if (!Data::PvpList.is_object()) Data::PvpList = json::object();
      // Copied only when the reply carries it, so a reply without the count leaves the old one
      // standing.
      if (reply.contains("Times")) Data::PvpList["Times"] = reply["Times"];
      // The next confirm names the price the server will charge.
      if (reply.contains("BNum")) Data::PvpList["BNum"] = reply["BNum"];
      PvpLayer::reloadTimes();
    });
  });
}

// The price in the question is fixed text, unlike the ladder price in buyTimes. If the reply sets
// Time to 0, the running countdown makes it -1 at its next tick, hides the panel and ends.
void PvpLayer::resetCd() {
  UIHelper::showConfirmAlert(std::string(kResetAsk), [] {
    socketInit::new_({{"c", Command::ArenaResetCooldown}, {"p", json::object()}}, [](const json& reply) {
      // A reply without Time leaves the cooldown as it was.
      if (!reply.is_object() || !reply.contains("Time")) return;
      if (!Data::PvpList.is_object()) Data::PvpList = json::object();
      // Not redrawn: a running countdown takes the value at its next tick.
      Data::PvpList["Time"] = reply["Time"];
    });
  });
}

// Static, so that a reply can call it without holding a layer: it redraws whichever arena is open,
// and does nothing when there is none.
void PvpLayer::reloadTimes() {
  PvpLayer* arena = current();
  if (arena && arena->m_widget) setText(arena->m_widget.get(), "Label_last_times", textOf(field("Times")));
}

namespace {
// "Panel_last_times_bg" just left of "Panel_cd" while a cooldown shows, moved right by the
// cooldown panel's width when it does not. Worked out from the cooldown panel each time, so a
// redraw without a cooldown never moves it further.
void placeTimes(eng::ui::Widget* root, bool cooling) {
  eng::Node* cd = root->findDescendant("Panel_cd");
  eng::Node* times = root->findDescendant("Panel_last_times_bg");
  // Both panels are needed for the sum; if one is missing, neither is moved, shown or hidden.
  if (!cd || !times) return;
  cd->setVisible(cooling);
  // With Panel_cd at 400 and 120 wide, and the times panel 100 wide, the times panel goes to 300
  // during a cooldown and to 420 without one.
  const double x = cd->getPositionX() - times->getContentSize().width;
  times->setPositionX(cooling ? x : x + cd->getContentSize().width);
}
}  // namespace

void PvpLayer::reloadCd() {
  PvpLayer* arena = current();
  if (!arena || !arena->m_widget) return;
  // The pending tick is stopped before a new one starts; two at once would each take a second off
  // Time, and the clock would run double.
  arena->m_widget->stopActionByTag(kCountdownTag);
  const int left = intField("Time");
  placeTimes(arena->m_widget.get(), left > 0);
  // With no time left the old tick stays stopped and no new one is started.
  if (left <= 0) return;
  setText(arena->m_widget.get(), "Label_last_time", clockText(left));
  arena->startCountdown();
}

void PvpLayer::startCountdown() {
  // Each action waits one second and fires once; tick starts the next. It runs on m_widget, the
  // node on which reloadCd looks for the tag.
  if (eng::Action* a = DelayCall::after(m_widget.get(), 1.0, [this] { tick(); })) a->setTag(kCountdownTag);
}

void PvpLayer::tick() {
  if (!Data::PvpList.is_object()) return;
  // The seconds left live only in Data::PvpList, so a value written there between ticks is counted
  // on from. From 2, one tick shows 00:01 and starts another, and the next reaches 0 and hides the
  // panel.
  const int left = intField("Time") - 1;
  Data::PvpList["Time"] = left;
  if (left > 0) {
    setText(m_widget.get(), "Label_last_time", clockText(left));
    startCountdown();
    return;
  }
  placeTimes(m_widget.get(), false);
}

void PvpLayer::createGuide() {
  // May be empty, and an empty optional equals neither number, so no guide is shown then.
  const std::optional<int64_t> done = Data::guideDone();
  if (done == 64) {
    // The step's action is kept by the overlay: it finds the arena again rather than hold it.
    PvpLayer* arena = this;
    GuideSprite = GuideLayer::new_(65, [arena] {
      // The plain pointer is only compared here; it is used once the match shows that this arena
      // is the open one. The counted pointer made next then lasts until the reply.
      if (PvpLayer::current() != arena) return;
      eng::Ptr<PvpLayer> self = arena;
      // The guide goes straight to the first opponent, without the cooldown and attempts tests of
      // challenge().
      const json opponent = opponentAt(1);
      socketInit::new_({{"c", Command::ArenaOpponentTeam},
                        {"p", {{"UId", opponent.is_object() ? opponent.value("UId", json()) : json()}}}},
                       [self](const json& reply) {
                         if (!stillOpen(self)) return;
                         Data::EPlayHeroList = reply.is_object() ? reply.value("heros", json::array()) : json::array();
                         if (!Data::EPlayHeroList.is_array() || Data::EPlayHeroList.empty()) {
                           UIHelper::showAlertBar(kNoDefence);
                           return;
                         }
                         PointsLayer::new_(BattleType::Arena, 1);
                         // Laid over the line-up screen just opened. Its action looks that screen
                         // up again, starts the fight there if it is still open, and then passes
                         // 69 on to createGuide.
                         GuideLayer::new_(66, [] {
                           if (PointsLayer* lineUp = PointsLayer::current()) lineUp->createLineUp();
                           SendHelper::createGuide(5, 69);
                         });
                       });
    });
  } else if (done == 69) {
    GuideSprite = GuideLayer::new_(69);
  }
}

namespace PvpFail {

// Attaches the resume-or-forfeit panel to the arena, so it goes when the arena goes. Its two
// handlers capture nothing and read the unfinished fight again when tapped.
void create(PvpLayer* arena) {
  if (!arena) return;
  eng::Ptr<eng::ui::Widget> panel = eng::layout::LayoutCache::getInstance().widgetFromFile(kLayout);
  if (!panel) return;
  arena->addChild(panel);
  onTap(panel->findDescendant("Button_fail_go"), [] { createAttackGo(); });
  onTap(panel->findDescendant("Button_fail_back"), [] { createBack(); });
}

void createAttackGo() {
  const json todo = field("todo");
  // The state may have been replaced since the panel was built; without an unfinished fight there
  // is nothing to resume.
  if (!todo.is_object()) return;
  const json sd = todo.value("sd", json()), rd = todo.value("rd", json());
  // h holds the own hero records and sd the own side, whose team picks the ones that fight; rh and
  // rd do the same for the opponent.
  const json own = recordsOfTeam(todo.value("h", json()), sd.is_object() ? sd.value("team", json()) : json());
  // Must be set before the call below, because step 3 takes the enemy side from
  // Data::EPlayHeroList rather than from an argument.
  Data::EPlayHeroList = recordsOfTeam(todo.value("rh", json()), rd.is_object() ? rd.value("team", json()) : json());
  PointsLayer::createPvpSendData(3, own);
}

void createBack() {
  const json todo = field("todo");
  const json rd = todo.is_object() ? todo.value("rd", json()) : json();
  // Null when no arena is open; stillOpen then refuses the last reply and no screen is opened.
  eng::Ptr<PvpLayer> arena = PvpLayer::current();
  // Reports the fight as ended with res 0 and asks for the arena state only in the reply, so the
  // state is requested after the end has been answered. Sent side by side, the state could still
  // carry the unfinished fight and bring this panel back.
  socketInit::new_({{"c", Command::ArenaChallengeEnd},
                    {"p", {{"r", rd.is_object() ? rd.value("a", json()) : json()}, {"res", 0}, {"d", ""}}}},
                   [arena](const json&) {
                     socketInit::new_({{"c", Command::ArenaInfo}, {"p", json::object()}}, [arena](const json& reply) {
                       if (stillOpen(arena)) openFromState(reply);
                     });
                   });
}

}  // namespace PvpFail
