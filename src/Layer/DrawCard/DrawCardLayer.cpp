// The recruit screen: filling, the countdown tick, the draw request and its result screen.
#include "Layer/DrawCard/DrawCardLayer.h"

#include <string>
#include <utility>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/DrawCard/DrawKind.h"
#include "Layer/DrawCard/DrawReward.h"
#include "Layer/DrawCard/OneDrawRetLayer.h"
#include "Layer/DrawCard/TenDrawRetLayer.h"
#include "Layer/Index/GuideLayer.h"
#include "common/GameMgr.h"
#include "common/PlayerMgr.h"
#include "common/Tools.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/director/Director.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lib/Data.h"
#include "lib/LoadAsync.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {

using nlohmann::json;

// Runs two recruit shops side by side, each with a state in m_state and a set of widget names from
// this table. init fills state and labels, a one-second timer counts down to the free draws, and a
// touch leads through requestDrawCard to onDrawn, which credits the rewards and opens a result
// screen. The last kind and count are remembered so that the draw-again event can repeat them.
// Timer and event listener live from onEnter to onExit.
struct KindWidgets {
  const char* priceBg;
  const char* single;
  const char* ten;
  const char* costImg;
  const char* costOne;
  const char* costTen;
};

// Any kind other than NORMAL gets the advanced names. The tables are static, so the returned
// reference stays valid.
const KindWidgets& widgetsOf(int kind) {
  static const KindWidgets normal{"Normal_Price_Bg", "Normal_Draw_Btn", "Normal_Draw_Btn_10",
                                  "Normal_Cost_Img_1", "Normal_Cost_Label_1", "Normal_Cost_Label_2"};
  static const KindWidgets advanced{"Advanced_Price_Bg", "Advanced_Draw_Btn", "Advanced_Draw_Btn_10",
                                    "Advaced_Cost_Img_1", "Advanced_Cost_Label_1", "Advanced_Cost_Label_2"};
  return kind == DrawKind::NORMAL ? normal : advanced;
}

// Without a colour the label keeps its default one.
eng::Ptr<eng::Label> textNode(const std::string& text, const Constant::Rgb* colour = nullptr) {
  auto label = eng::Label::createWithTTF(text, std::string(Constant::TEXT_CONFIG::FONT_NAME),
                                         DrawCardLayer::kRemainTimeFontSize);
  if (colour) label->setColor({colour->r, colour->g, colour->b});
  return label;
}

}  // namespace

eng::Ptr<DrawCardLayer> DrawCardLayer::create(std::map<int, DataParser::DrawShopInfo> shops) {
  auto layer = eng::make<DrawCardLayer>();
  layer->init(std::move(shops));
  return layer;
}

DrawCardLayer::DrawCardLayer() {
  setName("DrawCardLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
}

bool DrawCardLayer::init(std::map<int, DataParser::DrawShopInfo> shops) {
  m_shops = std::move(shops);
  for (int kind : {DrawKind::NORMAL, DrawKind::ADVANCED}) {
    ShopState& s = m_state[kind];
    auto it = m_shops.find(kind);
    // A shop missing from the map leaves its state untouched, but its labels and buttons are still
    // set up.
    if (it != m_shops.end()) {
      const auto& shop = it->second;
      s.id = shop.Id;
      s.freeTimes = shop.freeTimes.value_or(0);
      s.remainTime = shop.remainTime.value_or(0);
      // Prices are keyed by draw count, the same 1 or 10 that onDrawn later uses to look them up.
      s.price[1] = shop.priceOne.value_or(0);
      s.price[10] = shop.priceTen.value_or(0);
    }
    const KindWidgets& w = widgetsOf(kind);
    m_widget->find<eng::ui::Text>(w.costOne)->setString(std::to_string(s.price[1]));
    m_widget->find<eng::ui::Text>(w.costTen)->setString(std::to_string(s.price[10]));
    for (const char* name : {w.single, w.ten}) {
      auto* button = m_widget->find<eng::ui::Button>(name);
      // The draw count is the button's tag, read at the touch, so the tags in the layout have to
      // be 1 and 10.
      button->addTouchEventListener(AlertLayout::onEnded([this, kind, button] { requestDrawCard(kind, button->getTag()); }));
    }
  }
  m_widget->find<eng::ui::Button>("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    // Keeps the layer, and with it the button whose handler is running, alive until the handler
    // returns.
    eng::Ptr<DrawCardLayer> keep(this);
    removeFromParent();
  }));
  updateReaminTimeNodes();
  playAnimation();
  // At the tutorial's checkpoint the guide triggers a single advanced draw. Its callback holds a
  // Ptr to this layer, which is one reason onExit removes the guide and clears GuideSprite.
  if (DrawReward::atDrawCheckpoint())
    GuideSprite = GuideLayer::new_(kTutorialStep, [self = eng::Ptr<DrawCardLayer>(this)] {
      if (self->isRunning()) self->requestDrawCard(DrawKind::ADVANCED, 1);
    });
  return true;
}

void DrawCardLayer::onEnter() {
  eng::Layer::onEnter();
  m_timer = schedule([this](double) { updateReaminTimeNodes(); }, 1.0);
  if (auto* d = eng::Director::getInstance())
    m_drawAgain = d->eventDispatcher().addCustomListener(std::string(Constant::EventName::DrawAgain), this,
                                                          [this](const eng::CustomEvent&) { requestDrawCard(m_curType, m_curTimes); });
}

// Undoes what onEnter set up, then announces the global refresh so that other screens can pick up
// what the draws changed. The base class comes last.
void DrawCardLayer::onExit() {
  unschedule(m_timer);
  if (auto* d = eng::Director::getInstance()) {
    d->eventDispatcher().removeListener(m_drawAgain);
    m_drawAgain = 0;
  }
  GameMgr::getInstance().dispatchCustomEvent(std::string(Constant::EventName::Global_Refresh));
  LoadAsync::release(LoadAsync::FuncName::DrawCard);
  if (GuideSprite) {
    GuideSprite->removeFromParent();
    GuideSprite = nullptr;
  }
  eng::Layer::onExit();
}

// Ten draws have a type of their own and are never free. For a single draw, a running countdown
// means paid; at 0 s the normal shop also needs a free draw left, so 2 left at 0 s is free and 2
// left at 30 s is paid.
int DrawCardLayer::drawType(int kind, int count) const {
  if (count == 10) return kTenDraw;
  auto it = m_state.find(kind);
  if (it == m_state.end()) return kPaidDraw;
  const ShopState& s = it->second;
  if (s.remainTime > 0) return kPaidDraw;
  // The advanced shop shows its free label at 0 s whatever the count, so it draws free then; the
  // server refuses a free draw that is not ready instead of charging for it.
  return kind == DrawKind::ADVANCED || s.freeTimes > 0 ? kFreeDraw : kPaidDraw;
}

void DrawCardLayer::requestDrawCard(int kind, int count) {
  // Stored before the request goes out, for the draw-again event.
  m_curType = kind;
  m_curTimes = count;
  json p = {{"Type", drawType(kind, count)}};
  if (auto id = m_state[kind].id) p["Id"] = *id;
  // The layer has to live until the reply, because onDrawn credits the rewards even if the screen
  // was closed.
  eng::Ptr<DrawCardLayer> self(this);
  socketInit::new_({{"c", Command::DrawCard}, {"p", p}},
                   [self, kind, count](const json& reply) { self->onDrawn(kind, count, reply); });
}

// Kind and count come from the request itself, not from m_curType and m_curTimes, which a later
// draw may have changed. Fields missing from the reply leave the counters as they were.
void DrawCardLayer::onDrawn(int kind, int count, const json& reply) {
  ShopState& s = m_state[kind];
  if (auto free = DataParser::intField(reply, "Free")) s.freeTimes = *free;
  if (auto next = DataParser::int64Field(reply, "FreeT")) s.remainTime = *next;
  // value throws on JSON that is not an object, so such a reply is treated as having no rewards.
  json things = reply.is_object() ? reply.value("Things", json::array()) : json::array();
  PlayerMgr::getInstance().acquireReward(things);
  // The rewards are the player's either way; a screen already closed shows nothing.
  if (!isRunning()) return;
  int price = s.price[count];
  if (count == 10)
    addChild(TenDrawRetLayer::create(kind, price, reply), kResultZ);
  else
    addChild(OneDrawRetLayer::create(kind, price, reply), kResultZ);
}

// Besides redrawing, each call takes a second off a running countdown, so an extra call moves the
// clock forward.
void DrawCardLayer::updateReaminTimeNodes() {
  tickNormal();
  tickAdvanced();
}

void DrawCardLayer::placeRemainTime(eng::Node* priceBg, eng::Node* button, std::int64_t seconds) {
  auto node = createRemainTimeNode(seconds);
  node->setName(kRemainTimeName);
  node->setAnchorPoint(UIHelper::ANCHOR_MIDDLE);
  // Puts the text under the button: with the button at y 100 and 60 high and a text 20 high, its
  // centre is at 100 - 30 - 10 = 60, less the gap. The button's position is used unconverted, so
  // the button must sit directly in priceBg.
  node->setPosition(button->getPositionX(), button->getPositionY() - button->getContentSize().height / 2 -
                                                node->getContentSize().height / 2 - kRemainTimeGap);
  priceBg->addChild(node);
}

void DrawCardLayer::tickNormal() {
  ShopState& s = m_state[DrawKind::NORMAL];
  const KindWidgets& w = widgetsOf(DrawKind::NORMAL);
  auto* bg = m_widget->find(w.priceBg);
  // Removed on every tick, so the text also goes away once no free draws are left or the countdown
  // has ended.
  bg->removeChildByName(kRemainTimeName);
  // With no free draws left the countdown stands still. Going from 1 to 0 places the free text and
  // turns on the free state in the same tick.
  if (s.freeTimes > 0 && s.remainTime > 0) {
    s.remainTime -= 1;
    placeRemainTime(bg, m_widget->find(w.single), s.remainTime);
  }
  bool free = s.freeTimes > 0 && s.remainTime <= 0;
  if (auto* label = bg->findDescendant("Free_Label")) label->setVisible(free);
  m_widget->find(w.costImg)->setVisible(!free);
}

void DrawCardLayer::tickAdvanced() {
  ShopState& s = m_state[DrawKind::ADVANCED];
  const KindWidgets& w = widgetsOf(DrawKind::ADVANCED);
  auto* bg = m_widget->find(w.priceBg);
  if (s.remainTime > 0) {
    s.remainTime -= 1;
    // The old text is removed just when a new one replaces it, so the free text made at 0 s stays
    // until a new countdown starts.
    bg->removeChildByName(kRemainTimeName);
    placeRemainTime(bg, m_widget->find(w.single), s.remainTime);
  }
  bool free = s.remainTime <= 0;
  if (auto* label = bg->findDescendant("Free_Label")) label->setVisible(free);
  // The cost picture and the free label take turns: one shows when the other is hidden.
  m_widget->find(w.costImg)->setVisible(!free);
}

// At zero or below there is a single free text; otherwise the formatted time and an orange
// description stand side by side without a gap.
eng::Ptr<eng::Node> DrawCardLayer::createRemainTimeNode(std::int64_t seconds) {
  if (seconds <= 0) return textNode(std::string(Document::DrawCard::Free));
  return UIHelper::wrapLinearHorizonNodes(
      0, {textNode(Tools::formatRemainTime(static_cast<double>(seconds))),
          textNode(std::string(Document::DrawCard::FreeRemainTimeDesc), &Constant::COLOR::LIGHT_ORANGE)});
}

void DrawCardLayer::playAnimation() {
  auto* bg = m_widget->find("Bg");
  auto anim = UIHelper::createDrawCardBgAnim();
  // Centred across the panel and flush with its top: an animation 300 high in a panel of 960 has
  // its centre at y 810.
  anim->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height - anim->getContentSize().height / 2);
  bg->addChild(anim);
  UIHelper::DrawCardNPC npc = UIHelper::createDrawCardNPC();
  auto place = [bg, this](const eng::Ptr<eng::SkeletonNode>& figure, const char* priceBg) {
    // A figure that could not be created is skipped, and the screen works without it.
    if (!figure) return;
    auto* price = m_widget->find(priceBg);
    // The figure is placed at the top edge of its price panel, lowered by kNpcDrop: a panel at y
    // 150 and 100 high gives 200 less the drop.
    figure->setPosition(price->getPositionX(), price->getPositionY() + price->getContentSize().height / 2 - kNpcDrop);
    bg->addChild(figure);
  };
  place(npc.Blue, widgetsOf(DrawKind::NORMAL).priceBg);
  place(npc.Red, widgetsOf(DrawKind::ADVANCED).priceBg);
}
