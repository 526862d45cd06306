// The hero reveal and its animation.
#include "Layer/AcquireHeroLayer.h"

#include <string>
#include <vector>

#include "Layer/Alert/AlertLayout.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "common/common.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/actions/Actions.h"
#include "engine/sprite/Animation.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lib/UiHelper.h"

namespace {

// Builds the reveal popup and times its animation. The constructor loads the layout and frames;
// init then fills the texts, places the stars in a hidden info panel and starts playAcquireAnim,
// which positions the skeleton from m_stars and so must come after them. The burst plays once and
// then loops its last frames, while a separate timer uncovers the panel. A frame name the cache
// does not know is skipped here, which shortens the animation.
std::vector<eng::Ptr<eng::SpriteFrame>> burstFrames(int first, int last) {
  auto& cache = eng::SpriteFrameCache::getInstance();
  std::vector<eng::Ptr<eng::SpriteFrame>> frames;
  for (int i = first; i <= last; ++i)
    if (auto f = cache.getSpriteFrameByName("acquire_hero_anim_" + std::to_string(i) + ".png")) frames.push_back(f);
  return frames;
}

}  // namespace

eng::Ptr<AcquireHeroLayer> AcquireHeroLayer::create(int heroId, std::function<void()> onClose, std::optional<int> star,
                                                    std::optional<int> soulNum) {
  auto layer = eng::make<AcquireHeroLayer>();
  layer->init(heroId, std::move(onClose), star, soulNum);
  return layer;
}

AcquireHeroLayer::AcquireHeroLayer() {
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  // Loaded once: reloading would swap the frames under a reveal already playing.
  auto& cache = eng::SpriteFrameCache::getInstance();
  if (!cache.spriteFrameExists("acquire_hero_anim_1.png"))
    cache.addSpriteFramesWithFile(std::string(Constant::ACQUIRE_HERO_ANIM));
}

bool AcquireHeroLayer::init(int heroId, std::function<void()> onClose, std::optional<int> star,
                            std::optional<int> soulNum) {
  m_onClose = std::move(onClose);
  auto* confirm = m_widget->find<eng::ui::Button>("Confirm_Btn");
  confirm->addTouchEventListener(AlertLayout::onEnded([this] { close(); }));
  m_widget->find<eng::ui::Text>("Name_Label")->setString(CardInfo::getCardName(heroId));
  auto* note = m_widget->find<eng::ui::Text>("Convert_Desc_Label");
  // The note belongs to a hero that was turned into souls, so it is hidden without soulNum. With
  // souls but no star, STAR_NUM is filled with an empty text.
  if (soulNum) {
    std::string stars = star ? std::to_string(*star) : std::string();
    std::string souls = std::to_string(*soulNum);
    note->setString(Document::fillTemplate(Document::HeroConvert2Soul, {{"STAR_NUM", stars}, {"SOUL_NUM", souls}}));
  } else {
    note->setVisible(false);
  }
  m_info = m_widget->find("Info_Layout");
  m_info->setVisible(false);
  auto stars = UIHelper::createStarNode(star, UIHelper::kDefaultStarSize);
  stars->setName("Star_Node");
  // Centred on the confirm button and kStarRise above its top edge: a button at y 100 that is 60
  // high puts the stars at 100 + 30 + 22 = 152.
  stars->setPosition(confirm->getPositionX(),
                     confirm->getPositionY() + confirm->getContentSize().height / 2 + kStarRise);
  m_info->addChild(stars, 2);
  // A plain pointer is enough because m_info holds the node as its child; it is good only while
  // the stars stay there.
  m_stars = stars.get();
  playAcquireAnim(heroId);
  return true;
}

void AcquireHeroLayer::playAcquireAnim(int heroId) {
  m_burst = eng::Sprite::create();
  m_burst->setPosition(pWinSize.width / 2, pWinSize.height / 2);
  m_burst->setScale(2);
  m_widget->addChild(m_burst);

  m_skeleton = UiHelper::createSkeleton(heroId, 1.3);
  m_skeleton->setPosition(m_stars->getPositionX(), m_stars->getPositionY() + m_stars->getContentSize().height / 2);
  m_skeleton->setAnimation(0, "stand", true);
  m_skeleton->setScale(1.6);
  m_skeleton->setVisible(false);
  m_info->addChild(m_skeleton);

  // All 25 frames at 0.07 s take 1.75 s, so the hero, shown at 1.05 s, appears while this first
  // run is still playing. The loop after it covers frames 19 to 25, about 0.49 s a round.
  auto once = eng::Animate::create(eng::Animation::create(burstFrames(1, kBurstFrames), kFrameSeconds));
  // The callback is owned by an action on this same sprite, so it takes a plain pointer; a counted
  // one would make the sprite hold itself.
  eng::Sprite* burst = m_burst.get();
  auto glow = [burst] {
    burst->runAction(eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::create(burstFrames(kLoopFirstFrame, kBurstFrames), kFrameSeconds))));
  };
  m_burst->runAction(eng::Sequence::create({once, eng::CallFunc::create(glow)}));
  // An action of the reveal itself, so it goes when the reveal goes.
  eng::performWithDelay(
      this,
      [this] {
        m_skeleton->setVisible(true);
        m_info->setVisible(true);
      },
      kShowAfterFrames * kFrameSeconds);
}

void AcquireHeroLayer::close() {
  // The callback or the removal may drop the last outside reference, so this one keeps the layer
  // alive until the function returns. The callback runs while the layer is still in the scene.
  eng::Ptr<AcquireHeroLayer> keep(this);
  if (m_onClose) m_onClose();
  removeFromParent();
}
