// The single-draw result screen.
#include "Layer/DrawCard/OneDrawRetLayer.h"

#include <string>
#include <vector>

#include "Layer/Alert/AlertLayout.h"
#include "common/GameMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "engine/actions/Actions.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Sprite.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

std::vector<eng::Ptr<eng::SpriteFrame>> itemFrames() {
  auto& cache = eng::SpriteFrameCache::getInstance();
  if (!cache.spriteFrameExists("normal_draw_1.png"))
    cache.addSpriteFramesWithFile(OneDrawRetLayer::kItemAnimSheet);
  std::vector<eng::Ptr<eng::SpriteFrame>> frames;
  for (int i = 1; i <= OneDrawRetLayer::kItemAnimFrames; ++i)
    if (auto f = cache.getSpriteFrameByName("normal_draw_" + std::to_string(i) + ".png")) frames.push_back(f);
  return frames;
}

}  // namespace

eng::Ptr<OneDrawRetLayer> OneDrawRetLayer::create(int kind, int price, const nlohmann::json& reply) {
  auto layer = eng::make<OneDrawRetLayer>();
  layer->init(kind, price, reply);
  return layer;
}

OneDrawRetLayer::OneDrawRetLayer() {
  setName("OneDrawRetLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
}

bool OneDrawRetLayer::init(int kind, int price, const nlohmann::json& reply) {
  const nlohmann::json& things = reply.is_object() ? reply.value("Things", nlohmann::json()) : nlohmann::json();
  m_shown = DrawReward::shownOf(things.is_array() && !things.empty() ? things[0] : nlohmann::json());
  m_frame = m_widget->find("Item_Frame");
  m_light = m_widget->find("Light_Bg");
  DrawReward::turnForever(m_light);
  fillCard();
  DrawReward::fillPrice(m_widget->find<eng::ui::ImageView>("Cost_Img"), m_widget->find<eng::ui::Text>("Price_Label"),
                        kind, price);

  auto* again = m_widget->find<eng::ui::Button>("Again_Btn");
  auto* confirm = m_widget->find<eng::ui::Button>("Confirm_Btn");
  confirm->addTouchEventListener(AlertLayout::onEnded([this] { close(); }));
  again->addTouchEventListener(AlertLayout::onEnded([this] {
    eng::Ptr<OneDrawRetLayer> keep(this);
    GameMgr::getInstance().dispatchCustomEvent(std::string(Constant::EventName::DrawAgain));
    close();
  }));

  bool tutorial = DrawReward::atDrawCheckpoint();
  if (m_shown.kind == Constant::RewardType::Hero || m_shown.kind == Constant::RewardType::Hero2Soul) {
    std::function<void()> onClose;
    if (tutorial)
      onClose = [] {
        DrawReward::saveAfterDraw();
        DrawReward::leaveForHub();
      };
    std::optional<int> souls;
    if (m_shown.kind == Constant::RewardType::Hero2Soul) souls = m_shown.count;
    UIHelper::playAcquireHeroAnim(m_shown.recordId, std::move(onClose), m_shown.star, souls);
  } else {
    again->setVisible(false);
    confirm->setVisible(false);
    playItemAnimate();
    if (tutorial) DrawReward::saveAfterDraw();
  }
  return true;
}

void OneDrawRetLayer::fillCard() {
  auto* icon = m_widget->find<eng::ui::ImageView>("Item_Icon");
  auto* frame = dynamic_cast<eng::ui::ImageView*>(m_frame);
  if (DrawReward::isHero(m_shown.id)) {
    if (frame) frame->loadTexture(std::string(Constant::ResName::HeroIconBg));
    icon->loadTexture(CardInfo::getCardIconName(m_shown.id));
    auto stars = UIHelper::createStarNode(m_shown.star, eng::Size{kStarSize, kStarSize});
    stars->setPosition(m_frame->getContentSize().width / 2, kStarY);
    m_frame->addChild(stars);
  } else if (frame) {
    UIHelper::loadItemIcon(frame, icon, m_shown.id);
  }
  if (!DrawReward::isHeroLike(m_shown.id)) {
    m_light->removeFromParent();
    m_light = nullptr;
  }
  auto* num = m_widget->find<eng::ui::Text>("Num_Label");
  if (m_shown.count)
    num->setString(std::to_string(*m_shown.count));
  else
    num->setVisible(false);
  m_widget->find<eng::ui::Text>("Item_Name_Label")->setString(CardInfo::getCardName(m_shown.id));
}

void OneDrawRetLayer::playItemAnimate() {
  m_frame->setVisible(false);
  if (m_light) m_light->setVisible(false);
  auto sprite = eng::Sprite::create();
  sprite->setPosition(m_frame->getPosition());
  m_frame->getParent()->addChild(sprite);
  m_itemAnim = sprite;
  auto once = eng::Animate::create(eng::Animation::create(itemFrames(), kItemAnimFrameSeconds));
  auto done = eng::CallFunc::create([this] {
    m_frame->setVisible(true);
    if (m_light) m_light->setVisible(true);
    m_itemAnim = nullptr;
    m_widget->find("Again_Btn")->setVisible(true);
    m_widget->find("Confirm_Btn")->setVisible(true);
  });
  sprite->runAction(eng::Sequence::create({once, done, eng::RemoveSelf::create()}));
}

void OneDrawRetLayer::close() {
  eng::Ptr<OneDrawRetLayer> keep(this);
  removeFromParent();
}
