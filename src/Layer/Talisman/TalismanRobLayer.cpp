// The robbing screen: the rob data, the piece stepper, purchases, the cooldown countdown, the
// defence team, the opponents and the reloads after a rob or a defence change.
#include "Layer/Talisman/TalismanRobLayer.h"

#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Index/PointsLayer.h"
#include "Layer/Talisman/TalismanRobRecord.h"
#include "Layer/Talisman/TalismanRobRuleLayer.h"
#include "Layer/Talisman/TalismanMgr.h"
#include "common/CardFactory.h"
#include "common/DataParser.h"
#include "common/DelayCall.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/Tools.h"
#include "common/ToolFuncs/AudioMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "scene/battle/BattleUnit.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;

// The opponents' cards are light paper: their texts keep the dark brown.
constexpr Constant::Rgb kOrdinaryColour{106, 57, 6};
constexpr const char* kRevengeMark = "res/resource/images/ui/Talisman/counter_attack.png";
constexpr const char* kOrdinaryMark = "res/resource/images/ui/Talisman/fight.png";
constexpr double kHeadScale = 1.2;
constexpr int kRaisedZ = 3;
constexpr int kResting = 0;
constexpr int kHeadTag = 1;

// One object shared by the whole module: init replaces it, setData updates it, rob adds pieceId to
// it and the line-up receives it. It belongs to no screen, so it outlives them and keeps the last
// reply until the next one.
json g_robData = json::object();

// Gives 0 for a record that is no object, a missing key or a value that does not convert. A reply
// without "Time" thus reads as no cooldown. The object check comes first because value() throws on
// other JSON types.
int64_t intOf(const json& record, const char* key) {
  return record.is_object() ? DataParser::toInt64(record.value(key, json())).value_or(0) : 0;
}

// Strings are taken out directly because dump() would put quotes around them; a number such as 12
// becomes "12" and null becomes empty text.
std::string textOf(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  return v.dump();
}

void setText(eng::ui::Widget* parent, const char* name, const std::string& text) {
  if (auto* t = parent->findOptional<eng::ui::Text>(name)) t->setString(text);
}

}  // namespace

json& TalismanRobLayer::robData() { return g_robData; }

// Walks the keys already held, not those of the reply. With {Times: 3, Time: 0} held, a reply
// {Times: 2, Id: 7} leaves {Times: 2, Time: 0}. While the data is still empty nothing is taken
// over. No label is redrawn here.
void TalismanRobLayer::setData(const json& reply) {
  if (!reply.is_object() || !g_robData.is_object()) return;
  for (auto it = g_robData.begin(); it != g_robData.end(); ++it)
    if (reply.contains(it.key())) it.value() = reply.at(it.key());
}

eng::Ptr<TalismanRobLayer> TalismanRobLayer::create(const json& reply) {
  auto layer = eng::make<TalismanRobLayer>();
  layer->init(reply);
  return layer;
}

// The order matters: wireControls looks up widgets in the loaded layout, and init later searches
// m_pieceList for the piece in the reply.
TalismanRobLayer::TalismanRobLayer() {
  setName("TalismanRobLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_pieceList = CardFactory::getInstance().getAllTalismanPiece();
  wireControls();
  // The listener captures a bare pointer to this screen, so it must be removed before the screen
  // is gone; cleanup and the destructor both see to that.
  if (auto* d = eng::Director::getInstance())
    m_refreshListener = d->eventDispatcher().addCustomListener(std::string(Constant::EventName::Global_Refresh), nullptr,
                                                               [this](const eng::CustomEvent&) { reload(); });
  // The global handle marks the current rob screen. cleanup clears it only if it still points
  // here, and onEnter takes an empty handle as the sign to reload.
  Data::TalismanRobLayer = this;
}

TalismanRobLayer::~TalismanRobLayer() { stopListening(); }

// An id of 0 means nothing is registered, which lets cleanup and the destructor both call this
// without removing twice.
void TalismanRobLayer::stopListening() {
  if (!m_refreshListener) return;
  if (auto* d = eng::Director::getInstance()) d->eventDispatcher().removeListener(m_refreshListener);
  m_refreshListener = 0;
}

void TalismanRobLayer::wireControls() {
  // A control missing from the layout is skipped, so the rest of the screen still gets wired.
  auto on = [this](const char* name, std::function<void()> fn) {
    if (auto* w = m_widget->findOptional(name)) w->addTouchEventListener(AlertLayout::onEnded(std::move(fn)));
  };
  on("Close_Btn", [this] {
    // Holds a reference until the handler returns, because leaving the parent may drop the last
    // other one while this code is still running.
    eng::Ptr<TalismanRobLayer> keep(this);
    removeFromParent();
  });
  on("Rule_Desc_Btn", [this] { addChild(TalismanRobRuleLayer::create(), 10); });
  // Opponents are numbered from 1 in the widget names and in rob; i is captured by value, so each
  // button keeps its own number.
  for (int i = 1; i <= kOpponents; ++i)
    if (auto* node = m_widget->findOptional("Enemy_Node_" + std::to_string(i)))
      if (auto* b = node->findOptional("Rob_Btn")) b->addTouchEventListener(AlertLayout::onEnded([this, i] { rob(i); }));
  on("Rob_Record_Btn", [this] {
    eng::Ptr<TalismanRobLayer> self(this);
    socketInit::new_({{"c", Command::RobRecords}, {"p", {{"limit", kRecordsLimit}, {"skip", 1}, {"ty", 1}}}},
                     [self](const json& reply) {
                       if (!self->getParent()) return;  // the screen went while the records came
                       self->addChild(TalismanRobRecord::create(reply), 10);
                     });
  });
  on("Pre_Btn", [this] { step(-1); });
  on("Next_Btn", [this] { step(1); });
  on("Refresh_Btn", [this] { reload(); });
  // The price is read at the touch, so after a purchase the next one is checked against the price
  // that came with its reply.
  on("Add_Times_Btn", [this] { buy(Command::RobBuyTimes, m_buyTimesPrice); });
  on("CD_Btn", [this] { buy(Command::RobClearCooldown, m_buyCDPrice); });
  on("Defence_Btn", [] { PointsLayer::new_(BattleType::TalismanRob, g_robData, 0, 0, 1); });
  if (auto* talisman = m_widget->findOptional("Talisman_Btn"))
    talisman->addTouchEventListener([this](eng::ui::Widget* sender, eng::ui::TouchEventType type) {
      switch (type) {
        case eng::ui::TouchEventType::Began:
          AudioMgr::playEffect("interface_switching");
          sender->setLocalZOrder(kRaisedZ);
          break;
        case eng::ui::TouchEventType::Canceled:
          sender->setLocalZOrder(kResting);
          break;
        case eng::ui::TouchEventType::Ended: {
          // Turns the position counted from 1 into an index. Should it ever be 0, the cast yields
          // a huge number, which the size check below rejects, and no piece is passed on.
          const size_t at = static_cast<size_t>(m_curIdx - 1);
          TalismanMgr::getInstance().toggleToSynth(at < m_pieceList.size() ? std::optional<int>(m_pieceList[at].Id)
                                                                            : std::nullopt);
          break;
        }
        default:
          break;
      }
    });
}

// Runs once from create and again for each reply that fetch receives, so everything here must bear
// repeating on a screen already filled.
bool TalismanRobLayer::init(const json& reply) {
  g_robData = reply.is_object() ? reply : json::object();
  const int64_t piece = intOf(g_robData, "Piece");
  // The reply decides which piece is current: if its id is the third in the list, k is 2 and
  // m_curIdx becomes 3. An id not in the list leaves the position as it was.
  for (size_t k = 0; k < m_pieceList.size(); ++k)
    if (m_pieceList[k].Id == piece) m_curIdx = static_cast<int>(k) + 1;
  const size_t at = static_cast<size_t>(m_curIdx - 1);
  if (at < m_pieceList.size())
    setText(m_widget.get(), "Piece_Name_Label", m_pieceList[at].Name.value_or(""));

  setText(m_widget.get(), "Times_Label", std::to_string(intOf(g_robData, "Times")));
  m_totalBuyTimes = intOf(g_robData, "BNum");
  m_remainTimes = intOf(g_robData, "Times");
  m_buyTimesPrice = intOf(g_robData, "BYB");
  m_buyCDPrice = intOf(g_robData, "CDYB");
  m_cdTime = intOf(g_robData, "Time");
  reloadCDInfo();
  // A second schedule would take two seconds off the cooldown per second, so later calls keep the
  // running timer and only reset m_cdTime.
  if (!m_countdownRunning) {
    schedule([this](double) { updateCD(); }, 1.0);
    m_countdownRunning = true;
  }
  if (auto* tip = m_widget->findOptional("Record_Tip_Img")) tip->setVisible(intOf(g_robData, "IsNew") == 1);
  reloadDefenceTeam(g_robData.value("Team", json()));
  setText(m_widget.get(), "Defence_Cap_Label", std::to_string(intOf(g_robData, "Capa")));
  reloadEnemyList(g_robData.value("OUser", json()));
  return true;
}

// Called after each change of m_cdTime. At 0 the whole cooldown block is hidden and its label is
// left alone.
void TalismanRobLayer::reloadCDInfo() {
  auto* desc = m_widget->findOptional("CD_Desc");
  if (!desc) return;
  desc->setVisible(m_cdTime > 0);
  if (m_cdTime > 0) setText(desc, "CD_Label", Tools::formatRemainTime(static_cast<double>(m_cdTime)));
}

// Counts down locally between replies and stops at 0. The tick from 1 to 0 still calls
// reloadCDInfo, which hides the block.
void TalismanRobLayer::updateCD() {
  if (m_cdTime <= 0) return;
  --m_cdTime;
  reloadCDInfo();
}

// Slot k shows the hero whose id is at k - 1. With two ids in the team, slots 3 to 5 hide their
// image, as does a slot whose id finds no hero. Anything but an array counts as an empty team.
void TalismanRobLayer::reloadDefenceTeam(const json& team) {
  const json list = team.is_array() ? team : json::array();
  for (int k = 1; k <= kDefenceSlots; ++k) {
    auto* slot = m_widget->findOptional("Hero_Icon_Bg_" + std::to_string(k));
    if (!slot) continue;
    auto* image = slot->findOptional<eng::ui::ImageView>("Hero_Icon_Img");
    if (!image) continue;
    const HeroData* hero = nullptr;
    if (static_cast<size_t>(k) <= list.size())
      if (auto id = DataParser::toInt(list[static_cast<size_t>(k - 1)])) hero = PlayerMgr::getInstance().getHeroData(*id);
    image->setVisible(hero != nullptr);
    if (!hero) continue;
    image->loadTexture(CardInfo::getCardIconName(hero->Id));
    if (auto* frame = slot->findOptional<eng::ui::ImageView>("Frame_Img")) UIHelper::loadHeroIconFrame(frame, hero->TotalClass);
    setText(slot, "Lv_Label", std::to_string(hero->Lv.value_or(1)));
    UIHelper::reloadStarNode(image, hero->Star);
  }
}

// With three opponents in the list, nodes 1 to 3 are filled and node 4 is hidden; an entry that is
// no object hides its node too.
void TalismanRobLayer::reloadEnemyList(const json& opponents) {
  const json list = opponents.is_array() ? opponents : json::array();
  for (int i = 1; i <= kOpponents; ++i) {
    auto* node = m_widget->findOptional("Enemy_Node_" + std::to_string(i));
    if (!node) continue;
    const bool shown = static_cast<size_t>(i) <= list.size() && list[static_cast<size_t>(i - 1)].is_object();
    node->setVisible(shown);
    if (!shown) continue;
    const json& o = list[static_cast<size_t>(i - 1)];
    // Mark and colour are set in both cases because the nodes are reused: a node that showed a
    // revenge target may hold an ordinary one after the next fetch.
    const bool revenge = intOf(o, "IsDB") == 1;
    if (auto* mark = node->findOptional<eng::ui::ImageView>("fight_type")) mark->loadTexture(revenge ? kRevengeMark : kOrdinaryMark);
    setText(node, "Name_Label", textOf(o.value("Name", json())));
    setText(node, "Capacity_Label", std::to_string(intOf(o, "Capa")));
    setText(node, "Lv_Label", std::to_string(intOf(o, "Level")));
    const Constant::Rgb colour = revenge ? Constant::COLOR::RED : kOrdinaryColour;
    for (const char* name : {"Name_Label", "Cap_Desc_Label", "Capacity_Label"})
      if (auto* t = node->findOptional<eng::ui::Text>(name)) t->setTextColor(UIHelper::textColor(colour));
    if (auto* head = node->findOptional("Head_Bg")) {
      // Clears the icon of the previous fill, which would otherwise stay beneath the new one.
      head->removeAllChildren();
      auto icon = UIHelper::createRoundHeroIcon(static_cast<int>(intOf(o, "HeadId")));
      icon->setPosition(head->getContentSize().width / 2, head->getContentSize().height / 2);
      icon->setScale(kHeadScale);
      head->addChild(icon, 0, kHeadTag);
    }
  }
}

// The captured pointer keeps the screen alive until the reply arrives, and the flag drops a reply
// that comes after cleanup. m_curIdx is not touched here; init sets it from the reply.
void TalismanRobLayer::fetch(int pieceId) {
  eng::Ptr<TalismanRobLayer> self(this);
  socketInit::new_({{"c", Command::RobInfo}, {"p", {{"Id", pieceId}}}}, [self](const json& reply) {
    if (self->m_cleanedUp) return;
    self->init(reply);
  });
}

// Asks again for the piece now shown; with an empty piece list nothing is sent.
void TalismanRobLayer::reload() {
  const size_t at = static_cast<size_t>(m_curIdx - 1);
  if (at < m_pieceList.size()) fetch(m_pieceList[at].Id);
}

void TalismanRobLayer::step(int by) {
  if (m_pieceList.empty()) return;
  const int n = static_cast<int>(m_pieceList.size());
  // Wraps at both ends. With 5 pieces, stepping back from position 1 gives (0 - 1) % 5 = -1, then
  // 4, the last index. Adding n is needed because the remainder of a negative number is negative
  // in C++. Stepping on from position 5 gives index 0.
  const int next = ((m_curIdx - 1 + by) % n + n) % n;
  fetch(m_pieceList[static_cast<size_t>(next)].Id);
}

// Checks the local countdown first, then that the opponent number, counted from 1, lies within the
// current list. Only then is the opponent's team requested.
void TalismanRobLayer::rob(int opponent) {
  if (m_cdTime > 0) {
    UIHelper::showAlertBar(Document::TalismanRobCD);
    return;
  }
  const json list = g_robData.value("OUser", json());
  if (!list.is_array() || static_cast<size_t>(opponent) > list.size()) return;
  const json& o = list[static_cast<size_t>(opponent - 1)];
  const size_t at = static_cast<size_t>(m_curIdx - 1);
  // Fixed at the touch and captured by value, so stepping to another piece while the request runs
  // does not change which piece is recorded.
  const int pieceId = at < m_pieceList.size() ? m_pieceList[at].Id : 0;
  eng::Ptr<TalismanRobLayer> self(this);
  socketInit::new_({{"c", Command::RobOpponentTeam}, {"p", {{"UId", o.is_object() ? o.value("UId", json()) : json()}}}},
                   [self, opponent, pieceId](const json& reply) {
                     if (self->m_cleanedUp) return;  // the screen went: no line-up
                     // The opposing heroes and the piece id are stored before the line-up opens,
                     // since opening it passes on the rob data. A reply that is no object gives an
                     // empty hero list.
                     Data::EPlayHeroList = reply.is_object() ? reply.value("heros", json::array()) : json::array();
                     g_robData["pieceId"] = pieceId;
                     PointsLayer::new_(BattleType::TalismanRob, g_robData, opponent);
                   });
}

// Serves both purchases, which differ only in command and price. Gold equal to the price is
// enough; with less, a message is shown and nothing is sent.
void TalismanRobLayer::buy(int command, int64_t price) {
  if (PlayerMgr::getInstance().m_gold < price) {
    UIHelper::showAlertBar(Document::CommonMsg::GoldShortage);
    return;
  }
  eng::Ptr<TalismanRobLayer> self(this);
  socketInit::new_({{"c", command}, {"p", json::object()}}, [self](const json& reply) {
    if (!self->m_cleanedUp) self->takePurchase(reply);
  });
}

// Updates the members that the buttons and the countdown read. A reply with Time 0 therefore hides
// the cooldown block and lets rob go ahead at once.
void TalismanRobLayer::takePurchase(const json& reply) {
  m_cdTime = intOf(reply, "Time");
  m_remainTimes = intOf(reply, "Times");
  m_buyTimesPrice = intOf(reply, "BYB");
  m_totalBuyTimes = intOf(reply, "BNum");
  m_buyCDPrice = intOf(reply, "CDYB");
  setText(m_widget.get(), "Times_Label", std::to_string(m_remainTimes));
  reloadCDInfo();
}

// The first entry is left out because create has already filled the screen from its reply.
void TalismanRobLayer::onEnter() {
  eng::Layer::onEnter();
  // Back from a rob battle (its end let go of the screen): fetch what changed.
  if (m_enteredBefore && !Data::TalismanRobLayer) DelayCall::after(this, kReenterReloadSeconds, [this] { reload(); });
  m_enteredBefore = true;
}

// The flag limits the teardown to one run and tells pending replies to do nothing, while the base
// cleanup runs on each call.
void TalismanRobLayer::cleanup() {
  if (!m_cleanedUp) {
    m_cleanedUp = true;
    // Must come before the refresh event dispatched below; otherwise this screen would answer its
    // own event with a reload.
    stopListening();
    // A newer rob screen may have taken over the handle, and its entry must stay.
    if (Data::TalismanRobLayer.get() == this) Data::TalismanRobLayer = nullptr;
    // Forget only ourselves: a rob screen opened beneath is not the one the manager holds.
    TalismanMgr& mgr = TalismanMgr::getInstance();
    if (mgr.m_synthLayer.get() == this) mgr.m_synthLayer = nullptr;
    GameMgr::getInstance().dispatchCustomEvent(std::string(Constant::EventName::Global_Refresh));
  }
  eng::Layer::cleanup();
}
