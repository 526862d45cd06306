// The ten-draw result screen and its slot-by-slot reveal.
#include "Layer/DrawCard/TenDrawRetLayer.h"

#include <cctype>
#include <cmath>
#include <string>

#include "Layer/Alert/AlertLayout.h"
#include "Layer/DrawCard/DrawReward.h"
#include "common/DelayCall.h"
#include "common/GameMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/actions/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

std::string digitsOf(const std::string& name) {
  std::string digits;
  for (char c : name)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  return digits;
}

// Whole turns for the flight: more for a slot that starts further from where it lands.
int turnsFor(const eng::Vec2& target) {
  double dx = target.x - TenDrawRetLayer::kStartX, dy = target.y - TenDrawRetLayer::kStartY;
  double below = TenDrawRetLayer::kStartY - target.y;
  if (below <= 0) return 1;
  return static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy) / below));
}

}  // namespace

eng::Ptr<TenDrawRetLayer> TenDrawRetLayer::create(int kind, int price, const nlohmann::json& reply) {
  auto layer = eng::make<TenDrawRetLayer>();
  layer->init(kind, price, reply);
  return layer;
}

TenDrawRetLayer::TenDrawRetLayer() {
  setName("TenDrawRetLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
}

bool TenDrawRetLayer::init(int kind, int price, const nlohmann::json& reply) {
  for (int i = 1; i <= kSlots; ++i)
    if (auto* slot = m_widget->findOptional("Item_Frame_" + std::to_string(i))) slot->setVisible(false);
  const nlohmann::json& things = reply.is_object() ? reply.value("Things", nlohmann::json()) : nlohmann::json();
  int slot = 0;
  if (things.is_array())
    for (const auto& record : things) {
      if (++slot > kSlots) break;
      DrawReward::Shown shown = DrawReward::shownOf(record);
      reloadRewardNode(slot, shown.id, shown.count, shown.star);
      Slot& s = m_slots.back();
      s.reveal = DrawReward::isHero(shown.id) || (record.is_object() && record.contains("Star"));
      s.revealId = DrawReward::isHero(shown.id) ? shown.id : CardInfo::getWholeCardId(shown.id);
      if (shown.kind == Constant::RewardType::Hero2Soul) s.souls = shown.count;
    }
  DrawReward::fillPrice(m_widget->find<eng::ui::ImageView>("Cost_Img"), m_widget->find<eng::ui::Text>("Price_Label"),
                        kind, price);
  auto* again = m_widget->find<eng::ui::Button>("Again_Btn");
  auto* confirm = m_widget->find<eng::ui::Button>("Confirm_Btn");
  again->setVisible(false);
  confirm->setVisible(false);
  confirm->addTouchEventListener(AlertLayout::onEnded([this] { close(); }));
  again->addTouchEventListener(AlertLayout::onEnded([this] {
    eng::Ptr<TenDrawRetLayer> keep(this);
    GameMgr::getInstance().dispatchCustomEvent(std::string(Constant::EventName::DrawAgain));
    close();
  }));
  playAnim();
  return true;
}

void TenDrawRetLayer::reloadRewardNode(int slot, int shownId, std::optional<int> count, std::optional<int> star) {
  Slot s;
  s.node = m_widget->find("Item_Frame_" + std::to_string(slot));
  s.star = star;
  s.target = s.node->getPosition();
  auto* frame = dynamic_cast<eng::ui::ImageView*>(s.node);
  auto* icon = s.node->find<eng::ui::ImageView>("Item_Icon");
  if (DrawReward::isHero(shownId)) {
    if (frame) frame->loadTexture(std::string(Constant::ResName::HeroIconBg));
    icon->loadTexture(CardInfo::getCardIconName(shownId));
    auto stars = UIHelper::createStarNode(star, eng::Size{kStarSize, kStarSize});
    stars->setPosition(s.node->getContentSize().width / 2, kStarY);
    s.node->addChild(stars, kStarZ);
  } else if (frame) {
    UIHelper::loadItemIcon(frame, icon, shownId);
  }
  s.node->find<eng::ui::Text>("Item_Name_Label")->setString(CardInfo::getCardName(shownId));
  if (count)
    s.node->find<eng::ui::Text>("Num_Label")->setString(std::to_string(*count));
  else
    s.node->find("Num_Bg")->setVisible(false);
  if (DrawReward::isHeroLike(shownId)) {
    if (auto* tpl = m_widget->findOptional("Light_Bg")) {
      auto light = tpl->clone();
      light->setName("Light_Bg_" + digitsOf(s.node->getName()));
      light->setPosition(s.target);
      light->setVisible(false);
      s.node->getParent()->addChild(light, tpl->getLocalZOrder());
      DrawReward::turnForever(light.get());
      s.light = light.get();
    }
  }
  m_slots.push_back(s);
}

void TenDrawRetLayer::playAnim() {
  DelayCall::after(this, kStepSeconds, [this] { startSlot(0); });
}

void TenDrawRetLayer::nextSlotLater(size_t index) {
  DelayCall::after(this, kStepSeconds, [this, index] { startSlot(index); });
}

void TenDrawRetLayer::startSlot(size_t index) {
  if (index >= m_slots.size()) {
    m_widget->find("Again_Btn")->setVisible(true);
    m_widget->find("Confirm_Btn")->setVisible(true);
    return;
  }
  Slot& s = m_slots[index];
  s.node->setVisible(true);
  if (s.reveal) {
    if (s.light) s.light->setVisible(true);
    eng::Ptr<TenDrawRetLayer> self(this);
    // The reveal sits on the scene; once this screen is gone its close starts nothing.
    UIHelper::playAcquireHeroAnim(
        s.revealId, [self, index] {
          if (self->isRunning()) self->nextSlotLater(index + 1);
        },
        s.star, s.souls);
  }
  s.node->setPosition(kStartX, kStartY);
  s.node->setScale(0);
  s.node->setRotation(0);
  auto flight = eng::Spawn::create({eng::MoveTo::create(kFlightSeconds, s.target), eng::ScaleTo::create(kFlightSeconds, 1),
                                    eng::RotateBy::create(kFlightSeconds, 360.0 * turnsFor(s.target))});
  auto landed = eng::CallFunc::create([this, index] {
    Slot& landedSlot = m_slots[index];
    if (landedSlot.light) landedSlot.light->setVisible(true);
    if (!landedSlot.reveal) nextSlotLater(index + 1);
  });
  s.node->runAction(eng::Sequence::create({flight, landed}));
}

void TenDrawRetLayer::close() {
  eng::Ptr<TenDrawRetLayer> keep(this);
  removeFromParent();
}
